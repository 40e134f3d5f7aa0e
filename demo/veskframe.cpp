// Start-up, resources, the frame, post-processing, slow motion and pause;
// the frame's state: the resources, input records, camera, scene target and
// the scene function.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "veskdemo.h"

#ifdef VESK_TESTING
#include "veskdemo_testaccess.h"
#endif

namespace {

// Decides three things together: the window mode, whether the cursor shows, and the rect that the
// finished picture is stretched over in demoDrawFrame.
constexpr bool kUseFullScreen = true;
constexpr int kNoProgram = 0; // GLSL program 0: the fixed pipeline

// All that the frame functions share. The IDs start at -1 and become usable in demoInitScene, so
// slow motion, pause and drawing need it to have run. The input records are refreshed by
// demoListenInput and handed out by reference, so a caller sees them change.
struct FrameState {
    DemoResources res{};
    rynEngineDesc desc{}; // the engine keeps its address
    rynKeyboardState keyboard{};
    rynMouseState mouse{};
    rynGamepadState gamepad{};
    int gamepadSlot = 0;
    int mainCamera = -1;
    int sceneTarget = -1;
    int sceneTargetImage = -1;
    int frameTimer = -1;
    bool shadowsEnabled = true;
    int postProcess = kNoProgram; // the program the target is drawn through
    demoSceneFunction scene = nullptr;
    int32_t tracedScore = 0;
    bool drawing = true; // false: benchmarks time the update alone
};
FrameState state;

const rynColor kFinalColor = {1.0f, 1.0f, 1.0f, 1.0f};
const rynRect kFullScreenRect = {0.0f, 0.0f, 1024.0f, 800.0f};
const rynRect kWindowedRect = {0.0f, 0.0f, 1024.0f, 768.0f};

// VESK_TRACE=1 makes the game tell its milestones on standard error, so a
// player-driving script can wait for them instead of guessing times.
bool traceOn() {
    // The variable is read once, at the first call, and the answer kept; changing it later has no
    // effect. Only the first character counts, so unset, empty, "0" and "01" all mean off.
    static const bool on = [] {
        const char* v = std::getenv("VESK_TRACE");
        return v != nullptr && *v != '\0' && *v != '0';
    }();
    return on;
}

// Tells scenes apart by function address. The names go into the trace and into the state hash, so
// renaming one changes what scripts wait for and what a replay compares. A scene not listed here
// becomes "other".
const char* sceneName(demoSceneFunction scene) {
    if (scene == nullptr) {
        return "none";
    }
    if (scene == titleScreen) {
        return "title";
    }
    if (scene == levelBuild) {
        return "level";
    }
    if (scene == clawIntroStep) {
        return "intro";
    }
    if (scene == clawHandOver) {
        return "hand-over";
    }
    if (scene == creditsDraw) {
        return "credits";
    }
    return "other";
}

// Scheduled by demoStartSlowMotion. It goes back to no post-processing, whatever was selected
// before, and that also turns the shadows on again.
void endSlowMotion(void*) {
    rynTimerUpdateDelaySeconds(state.frameTimer, kFramePeriod);
    demoSelectPostProcess(kPostNone);
}

// Out of front every read leaves the record as it was, so the player's pad
// stays the one it was.
void listenGamepad() {
    // The slot in use is read first, and the others are tried only when it has no pad. If the pad
    // moves from slot 0 to slot 1, the loop finds it there and later calls start at slot 1.
    rynInputListenGamepad(state.gamepadSlot, &state.gamepad);
    if (state.gamepad.connected) {
        return; // the player's pad is there: no need to look for another (each call polls SDL)
    }
    const int count = rynInputGetGamepadCount();
    // The loop stops at the first connected pad, so the record keeps that pad's data and is not
    // overwritten by a later slot. With no pad found the slot number stays as it was.
    for (int slot = 0; slot < count && !state.gamepad.connected; ++slot) {
        rynInputListenGamepad(slot, &state.gamepad);
        if (state.gamepad.connected) {
            state.gamepadSlot = slot;
        }
    }
}

// What a replay checks: what the game decided from its inputs, never pixels
// (the driver's) or sound (the device's timing).
void feedStateHash(void*) {
    // The order and size of what is fed are part of the hash, so adding, moving or widening a
    // value makes hashes recorded earlier differ. The named parts split it by subject.
    const int32_t score = hudScore();
    rynEngineHashPart("score");
    rynEngineHashBytes(&score, sizeof score);
    rynEngineHashPart("vehicle");
    // With no vehicle only the part's name goes in, so having none and having one give different
    // input.
    if (const rynRect* body = clawBodyRect()) {
        rynEngineHashBytes(body, sizeof *body);
    }
    const float camera[3] = {rynGraphicsGetCamPosX(state.mainCamera),
                             rynGraphicsGetCamPosY(state.mainCamera),
                             rynGraphicsGetCamZoom(state.mainCamera)};
    // Every body of the world (Defenders, barrels, boxes, bullets...) in the order
    // made; positions and angles only, as IDs depend on what the process made before.
    rynEngineHashPart("entities");
    rynPhysWorldForEachBody(
        [](int32_t, float x, float y, float angle, void*) {
            const float placed[3] = {x, y, angle};
            rynEngineHashBytes(placed, sizeof placed);
        },
        nullptr);
    rynEngineHashPart("camera");
    rynEngineHashBytes(camera, sizeof camera);
    rynEngineHashPart("scene");
    // The name is hashed and not the function pointer, because addresses can differ from run to
    // run.
    const char* scene = sceneName(state.scene);
    rynEngineHashBytes(scene, std::strlen(scene));
    // Tuning changes how the game plays, so two runs with different settings should not pass for
    // the same.
    const DemoTuning& tuning = demoTuning();
    const float tuned[3] = {tuning.thrust, tuning.slowMotionPeriod, tuning.gravity};
    rynEngineHashPart("tuning");
    rynEngineHashBytes(tuned, sizeof tuned);
}

void fillDescriptor() {
    rynEngineDesc& desc = state.desc;
    // Input is read from the engine's loop and not from demoFrame, so keys and pad are still
    // handled while the frame timer is stopped.
    desc.loopCallback = demoListenInput;
    desc.width = static_cast<int32_t>(kScreenWidth);
    desc.height = static_cast<int32_t>(kScreenHeight);
    desc.fullScreen = kUseFullScreen;
    desc.showCursor = !kUseFullScreen;
    desc.title = "Vesk Demo";
    desc.resourceFolder = "\\rsc\\VeskDemo\\";
    desc.icon = nullptr;
    desc.instance = nullptr; // no instance handle on this platform
}

} // namespace

// The world into the target, then the target through the post-process
// program onto the screen.
void demoDrawFrame(void) {
    // The scene function runs before the display list, so what it draws lies beneath the listed
    // objects. It runs inside the target as well, so the post-process covers it.
    rynGraphicsBeginScene();
    rynGraphicsSetRenderingTarget(state.sceneTarget);
    rynGraphicsClearRenderingTarget();
    rynGraphicsActiveCam(state.mainCamera);
    // The scene may call demoSetScene while it runs; the new one is then first called on the next
    // frame.
    if (state.scene != nullptr) {
        state.scene();
    }
    rynDispManagerExecute();
    rynPhysRendererExecute();
    rynGraphicsSetRenderingTarget(-1);

    // The target already holds the finished picture, so it replaces what is on the screen instead
    // of blending with it.
    rynGraphicsSetBlendingMode(kBlendOff);
    // The game camera is put aside here, as its position and zoom are already in the picture and
    // must not be applied twice.
    rynGraphicsActiveCam(-1);
    rynGraphicsSetColor1(&kFinalColor);
    rynGraphicsActiveGLSLShader(state.postProcess);
    rynGraphicsRenderImg0(state.sceneTargetImage,
                          kUseFullScreen ? &kFullScreenRect : &kWindowedRect);
    // Back to the fixed pipeline, or the next frame's world would be drawn through the
    // post-process program too.
    rynGraphicsActiveGLSLShader(kNoProgram);
    rynGraphicsEndScene();
}

// Returns false when a needed graphics capability is missing, and then no resource has been
// loaded. The descriptor must be filled before rynEngineInit reads it, and the capabilities are
// asked for only after that call.
bool demoStartUp(void) {
    fillDescriptor();
    rynEngineSetStateHash(feedStateHash, nullptr, 60); // once a second at the frame rate
    rynEngineInit(&state.desc); // a failed start shows in the capability report
    if (!demoWriteCapabilityReport()) {
        return false;
    }
    demoInitScene();
    return true;
}

int demoMain(void) {
    if (!demoStartUp()) {
        // Unlike a silent exit, say why and report the failure in the status.
        std::string missing;
        const std::pair<bool, const char*> capabilities[] = {
            {rynGraphicsIsSupportGLSL(), "GLSL"},
            {rynGraphicsIsSupportRectTex(), "rectangle textures"},
            {rynGraphicsIsSupportFBOSupport(), "frame-buffer objects"}};
        // Joins the names with commas: without GLSL and frame-buffer objects the text is "GLSL,
        // frame-buffer objects". It cannot be empty, since start-up returns false only if at least
        // one of the three is absent.
        for (const auto& [present, name] : capabilities) {
            if (!present) {
                missing += missing.empty() ? name : std::string(", ") + name;
            }
        }
        std::fprintf(stderr, "VeskDemo: cannot run without %s (see log.txt)\n", missing.c_str());
        rynEngineExit();
        return 1;
    }
    rynEngineRun(); // ends the process
    return 0;
}

// Writes the three answers to log.txt and returns whether all are present. Both ways out return
// the same value, so the file never decides whether the game starts.
bool demoWriteCapabilityReport(void) {
    const bool glsl = rynGraphicsIsSupportGLSL();
    const bool rectTex = rynGraphicsIsSupportRectTex();
    const bool fbo = rynGraphicsIsSupportFBOSupport();
    FILE* log = std::fopen("log.txt", "w");
    if (log == nullptr) {
        // An unwritable report does not stop the game (the capabilities
        // decide), but the player hears why there is none.
        std::fprintf(stderr, "VeskDemo: cannot write log.txt: %s\n", std::strerror(errno));
        return glsl && rectTex && fbo;
    }
    std::fputs(glsl ? "GLSL is OK \n" : "GLSL is MISSING \n", log);
    std::fputs(rectTex ? "Rect Texture is OK \n" : "Rect Texture is MISSING \n", log);
    std::fputs(fbo ? "FBO is OK \n" : "FBO is MISSING \n", log);
    std::fclose(log);
    return glsl && rectTex && fbo;
}

// Fills the table that demoResources hands out. It must run after the engine's start, and before a
// scene, Defender or turret is made, as these take their sprite IDs from it.
void demoLoadResources(void) {
    DemoResources& r = state.res;
    r.music = rynAudioCreate("VeskDemo.mp3", false);
    // Program n is built from fragment n - 1.
    static const char* const kFragments[kPostShockWave] = {
        "GLSLScript/grayscale.frag", "GLSLScript/sharpen.frag", "GLSLScript/diognalblur.frag",
        "GLSLScript/inverted.frag",  "GLSLScript/emboss.frag",  "GLSLScript/multiplier.frag",
        "GLSLScript/shockwave.frag"};
    r.postProcess[kPostNone] = kNoProgram;
    // The last index used is kPostShockWave - 1, the end of kFragments, so a new program needs
    // both a fragment in its place in the list and a new upper bound.
    for (int n = kPostGrayscale; n <= kPostShockWave; ++n) {
        r.postProcess[n] = rynGraphicsCreateGLSLShader("GLSLScript/fixed.vert", kFragments[n - 1]);
    }
    r.electricalHose = rynGraphicsCreateImg("ElectricGate/ElectricalHose.TGA");
    r.font = rynGraphicsCreateFont("rynFont.TGA");
    r.logo = rynGraphicsCreateImg("rynLogo.TGA");
    r.veskRun = rynGraphicsCreateSprite("VeskRun/");
    r.wallBg = rynGraphicsCreateImg("BgWall/WallBG128.TGA");
    r.wallEdge = rynGraphicsCreateImg("BgWall/WallEdge32.TGA");
    r.columnPart = rynGraphicsCreateImg("Column/ColumnPart.TGA");
    r.columnBlock = rynGraphicsCreateImg("Column/ColumnBlock.TGA");
    r.elevator = rynGraphicsCreateImg("Elevator/Elevator01.TGA");
    r.elevatorPart = rynGraphicsCreateImg("Elevator/ElevatorPart.TGA");
    r.clawOthers = rynGraphicsCreateImg("BgTiles/ClawOthers.tga");
    r.clawPit = rynGraphicsCreateImg("BgTiles/ClawPit.tga");
    r.particleLit = rynGraphicsCreateImg("ParticleLit.tga");
    r.hut = rynGraphicsCreateImg("BgTiles/Hut01.tga");
    r.fence = rynGraphicsCreateImg("BgTiles/Fence01.tga");
    r.label = rynGraphicsCreateImg("BgTiles/Label01.tga");
    r.door = rynGraphicsCreateImg("BgTiles/DoorGeneral01.tga");
    r.cargoBox = rynGraphicsCreateImg("CargoBox.tga");
    r.airVent = rynGraphicsCreateSprite("AirVent/");
    r.barrel = rynGraphicsCreateImg("Barrel.tga");
    r.barrelSlowMotion = rynGraphicsCreateImg("BarrelSlowMotion.tga");
    r.platform = rynGraphicsCreateImg("Platform.tga");
    r.clawBody = rynGraphicsCreateSprite("Claw\\ClawBodyAnim\\");
    r.clawArm = rynGraphicsCreateSprite("Claw\\ClawArmAnim\\");
    r.clawHand = rynGraphicsCreateSprite("Claw\\ClawHandAnim\\");
    r.clawTarget = rynGraphicsCreateImg("Claw\\ClawTarget.tga");
    r.defenderAvoid = rynGraphicsCreateSprite("Defender\\Avoid\\");
    r.defenderRotate = rynGraphicsCreateSprite("Defender\\Rotate\\");
    r.defenderFire = rynGraphicsCreateSprite("Defender\\Fire\\");
    r.neonQ2K = rynGraphicsCreateImg("NeonQ2K/Q2K.TGA");
    r.neonQ2KParty = rynGraphicsCreateImg("NeonQ2K/Q2KParty.TGA");
    r.neonQ2KSymbol = rynGraphicsCreateImg("NeonQ2K/Q2KSymbol.TGA");
    static const char* const kIcons[8] = {"Weapon/BulletIcon.TGA",  "Weapon/AcidIcon.TGA",
                                          "Weapon/LawIcon.TGA",     "Weapon/LaserIcon.TGA",
                                          "Weapon/GravityIcon.TGA", "Weapon/GuidedIcon.TGA",
                                          "Weapon/MisketIcon.TGA",  "Weapon/CristalIcon.TGA"};
    // The icon's place in this list is its index in weaponIcons, so the order matters to whatever
    // picks an icon by number.
    for (int i = 0; i < 8; ++i) {
        r.weaponIcons[i] = rynGraphicsCreateImg(kIcons[i]);
    }
    r.turret = rynGraphicsCreateSprite("Turret/");
    r.wpnBullet = rynGraphicsCreateImg("Weapon/WpnBullet.TGA");
    r.ewpnBullet = rynGraphicsCreateImg("Weapon/EWpnBullet.TGA");
    r.explosion = rynGraphicsCreateSprite("MushroomExplosion/");
    r.hudLayout = rynGraphicsCreateImg("HUD/InVehicleGUILayout.tga");
    r.hudHealth = rynGraphicsCreateImg("HUD/InVehicleHealth.tga");
    r.hudArmor = rynGraphicsCreateImg("HUD/InVehicleArmor.tga");
    r.hudDangerLed = rynGraphicsCreateImg("HUD/DangerLed.tga");
    r.hudEngineLed = rynGraphicsCreateImg("HUD/EngineLed.tga");
    r.hudWeapon = rynGraphicsCreateSprite("HUD/Weapon/");
    r.hudWeaponTxt = rynGraphicsCreateSprite("HUD/WeaponTxt/");
    r.hudWeaponBtn = rynGraphicsCreateSprite("HUD/WeaponBtn/");
    r.hudBombBar = rynGraphicsCreateSprite("HUD/BombBar/");
    r.hudAmmoBar = rynGraphicsCreateSprite("HUD/AmmoBar/");
    r.hudBombPanelShadow = rynGraphicsCreateImg("HUD/BombPanelShadow.tga");
    r.hudBomb = rynGraphicsCreateSprite("HUD/Bomb/");
    r.hudCockpitGlow = rynGraphicsCreateImg("HUD/CockpitGlow.tga");
    r.hudCockpitStill = rynGraphicsCreateSprite("HUD/CockpitStill/");
    r.hudCockpitCrash = rynGraphicsCreateSprite("HUD/CockpitCrash/");
    r.hudCockpitExplode = rynGraphicsCreateSprite("HUD/CockpitExplode/");
}

void demoCreatePhysicsWorld(void) {
    // Set before the world and its bodies exist, so that all of them are made at the same scale.
    rynPhysWorldSetMeterOfPixelRatio(100.0f);
    rynPhysAABB box;
    box.lowerBound = {0.0f, 0.0f};
    box.upperBound = {1000000.0f, 100000.0f};
    rynPhysWorldCreate(box, rynVec2{0.0f, demoTuning().gravity}, true);
    // The one contact listener of the world; what a contact means is then worked out from the tags
    // set as user data on the bodies.
    rynPhysContactSetListener(contactDispatch);
}

// Order matters here: resources come before the music and the title scene that use them, and the
// target before the image taken from it. The frame timer comes after all of these, since demoFrame
// needs the world, the target and a scene.
void demoInitScene(void) {
    // The game makes no GL call of its own: the renderer may batch.
    rynGraphicsSetBatching(true);
    rynDispManagerSetCullRegion(0.0f, 0.0f, 1024.0f, 768.0f);
    rynDispManagerSetLayerCount(10);
    state.mainCamera = rynGraphicsCreateCam();
    demoLoadResources();
    demoCreatePhysicsWorld();
    state.sceneTarget = rynGraphicsCreateRenderingTarget(1024, 512, 3);
    state.sceneTargetImage = rynGraphicsRenderingTargetGetImgID(state.sceneTarget);
    rynGraphicsActiveGLSLShader(kNoProgram);
    rynAudioPlay(state.res.music);
    demoSetScene(titleScreen);
    // This timer drives the whole game: each time it fires, demoFrame does one update and one
    // picture. Slow motion and pause work by changing or stopping it.
    state.frameTimer = rynTimerCreate(kFramePeriod, nullptr, demoFrame);
    demoConsoleInit();
}

void demoListenInput(void) {
    rynInputListenKeyboard(&state.keyboard);
    rynInputListenMouse(&state.mouse);
    listenGamepad();
    // The behaviours run after all three devices are read, so a handler that looks at another
    // device finds this round's state.
    rynKeybBehaviourExecute(&state.keyboard);
    rynGamepadBehaviourExecute(state.gamepadSlot, &state.gamepad);
}

// One tick of the game. Physics goes before the step list, so steps such as defenderStep work with
// the positions of this frame, and drawing goes last to show the result of both.
void demoFrame(void*) {
    rynInteractionManagerExecute(&state.keyboard, &state.mouse);
    rynPhysWorldSetGravity(rynVec2{0.0f, demoTuning().gravity}); // no-op unless tuned
    rynPhysWorldUpdate();
    rynExecManagerExecute();

    if (state.drawing) {
        demoDrawFrame();
    } else if (state.scene != nullptr) {
        // Scene functions also move the game on, as the intro's step does, so the scene is called
        // even when nothing is drawn.
        state.scene();
    }

    // The score is compared once a frame, so several gains within one frame give a single line
    // with the total.
    if (hudScore() != state.tracedScore) {
        state.tracedScore = hudScore();
        demoTrace("score %d", static_cast<int>(state.tracedScore));
    }
    // Checked every frame: holding Escape (or the pad's Back) restarts the
    // credits each frame.
    if (state.keyboard.ESCAPE || state.gamepad.back) {
        creditsStart();
    }
}

void demoSetScene(demoSceneFunction scene) {
    // Setting the scene that is already running is allowed and leaves no line in the trace.
    if (scene != state.scene) {
        demoTrace("scene %s", sceneName(scene));
    }
    state.scene = scene;
}

demoSceneFunction demoGetScene(void) {
    return state.scene;
}

// Chooses the program for the next drawn picture. Shadows are off with any of the numbered
// effects. kPostNone and numbers out of range both give the fixed pipeline with shadows, so a bad
// number cannot index past the table.
void demoSelectPostProcess(int number) {
    state.shadowsEnabled = false;
    if (number >= kPostGrayscale && number <= kPostShockWave) {
        state.postProcess = state.res.postProcess[number];
    } else {
        state.postProcess = kNoProgram;
        state.shadowsEnabled = true;
    }
}

// Slows the game by making the frame timer wait longer; the work done in each frame stays the
// same. With twice the period everything that moves by a fixed amount per frame moves at half
// speed.
void demoStartSlowMotion(void) {
    rynTimerUpdateDelaySeconds(state.frameTimer, demoTuning().slowMotionPeriod);
    demoSelectPostProcess(kPostGrayscale);
    rynScheduledManagerAdd1(endSlowMotion, nullptr, kSlowMotionSeconds);
}

// Stopping the timer stops demoFrame as a whole: physics, steps, scene and drawing, and also its
// check of Escape. The way out of a pause therefore has to come through the input behaviours.
void demoToggleFramePause(bool pause) {
    if (pause) {
        rynTimerStop(state.frameTimer);
    } else {
        rynTimerStart(state.frameTimer);
    }
}

// Takes a printf format, so the arguments must match it in type. A score of 5000 gives a line such
// as "vesk 12.345: score 5000". With tracing off it returns before any formatting.
void demoTrace(const char* format, ...) {
    if (!traceOn()) {
        return;
    }
    std::fprintf(stderr, "vesk %.3f: ", static_cast<double>(rynSystemGetElapsedSeconds()));
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    // Flushed line by line, so that a script reading the output sees each milestone as it happens.
    std::fflush(stderr);
}

const DemoResources& demoResources(void) {
    return state.res;
}

// A reference to the live record, not a snapshot: copy what must be compared with a later reading.
const rynGamepadState& demoGamepad(void) {
    return state.gamepad;
}

int demoGamepadSlot(void) {
    return state.gamepadSlot;
}

const rynMouseState& demoMouseState(void) {
    return state.mouse;
}

int demoMainCamera(void) {
    return state.mainCamera;
}

// Follows the last call of demoSelectPostProcess and is true until the first one.
bool demoShadowsEnabled(void) {
    return state.shadowsEnabled;
}

// With false, demoFrame still runs input, physics, steps and the scene, but leaves out the target,
// the display list and the final picture.
void demoSetFrameDrawing(bool drawing) {
    state.drawing = drawing;
}

#ifdef VESK_TESTING
veskTest::FrameProbe veskTest::frame() {
    return {state.desc, state.sceneTarget, state.sceneTargetImage, state.postProcess,
            state.shadowsEnabled};
}
#endif
