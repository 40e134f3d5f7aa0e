// VeskDemo: the game's shared declarations. One source per part of the game:
//   veskframe.cpp          start-up, resources, the frame, post-processing, slow motion, pause
//   vesklevel.cpp          the level builder and the elevator
//   veskvehicle.cpp        the player's vehicle, camera follow, player bullets
//   veskenemies.cpp        Defenders, the turret, enemy bullets
//   veskdestructibles.cpp  the damage model: contact rules, barrels, cargo boxes
//   vesklasers.cpp         laser beams and their targets, electric gates
//   veskeffects.cpp        explosions, debris
//   veskdraw.cpp           drawing and animation helpers of every part
//   veskscenery.cpp        wall tiles and edges, columns, props, platforms, neon signs, lamps
//   veskhud.cpp            the heads-up display and the score
//   vesktitle.cpp          the title and credits screens
//   veskconsole.cpp        console commands and variables, the tuning window
// Everything runs on the one thread of the engine loop. Coordinates are world
// pixels with y upwards unless a comment says screen.
#ifndef VESKDEMO_H
#define VESKDEMO_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ryncore.h"
#include "rynengine.h"
#include "ryngame.h"
#include "rynservices.h"
#include "ryntypes.h"
#include "rynutil.h"

// ---- Game records --------------------------------------------------------------
// Game records (the vehicle, Defenders, barrels, props, laser beams, bullets,
// debris...) belong to the state block of the part that makes them and live
// until the program ends: the engine's managers keep their addresses, and a
// flag (alive, active, inUse) takes a record out of play instead of freeing
// it. One-of-a-kind records are members of the block, pools are arrays in it,
// and records made one at a time are kept in a RecordList.
template <typename Record> using RecordList = std::vector<std::unique_ptr<Record>>;

// Keeps a new record, made from init, in the list; the pointer stays valid for good.
template <typename Record> Record* recordAdd(RecordList<Record>& list, Record init = Record{}) {
    return list.emplace_back(std::make_unique<Record>(std::move(init))).get();
}

// The first slot of a pool whose inUse flag is down, or null when all are taken.
template <typename Slot, std::size_t N> Slot* poolFreeSlot(Slot (&pool)[N]) {
    for (Slot& slot : pool) {
        if (!slot.inUse) {
            return &slot;
        }
    }
    return nullptr;
}

// ---- Start-up and frame (veskframe.cpp) ---------------------------------------

// Drawing values every part of the game uses.
inline constexpr rynColor kWhite = {1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr rynColor kShadow = {0.0f, 0.0f, 0.0f, 0.5f}; // shadow passes
inline constexpr rynPoint kCorner = {0.0f, 0.0f};             // turn about the lower-left corner
inline constexpr rynRect kFullTex = {0.0f, 0.0f, 1.0f, 1.0f}; // the whole picture

constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;

// The blending modes of rynGraphicsSetBlendingMode the game draws with.
inline constexpr int kBlendOff = 0;   // opaque
inline constexpr int kBlendAdd = 1;   // glow: source plus destination
inline constexpr int kBlendAlpha = 3; // see-through by the picture's alpha

// Collision filter groups: bodies of the same negative group never collide.
inline constexpr int32_t kGroupPlayer = -4;  // the vehicle, its bullets and the platforms
inline constexpr int32_t kGroupEnemies = -5; // Defenders and enemy bullets

// The frame timer's delay, normally and in slow motion, and how long slow motion lasts.
inline constexpr float kFramePeriod = 0.016f;
inline constexpr float kSlowMotionFramePeriod = 0.1f;
inline constexpr float kSlowMotionSeconds = 3.0f;

// Post-process programs by number, as demoSelectPostProcess takes them.
enum PostProcess : int {
    kPostNone = 0, // no program: the target drawn as it is, with shadows
    kPostGrayscale = 1,
    kPostSharpen = 2,
    kPostDiagonalBlur = 3,
    kPostInverted = 4,
    kPostEmboss = 5,
    kPostMultiplier = 6,
    kPostShockWave = 7,
};
inline constexpr int kPostProcessCount = kPostShockWave + 1;

// Every resource of the game, in loading order; -1 until loaded.
struct DemoResources {
    int32_t music;
    int postProcess[kPostProcessCount]; // by PostProcess number; [kPostNone] is 0, no program
    int electricalHose;
    int font;
    int logo;
    int veskRun; // sprite
    int wallBg, wallEdge;
    int columnPart, columnBlock;
    int elevator, elevatorPart;
    int clawOthers, clawPit;
    int particleLit;
    int hut, fence, label, door;
    int cargoBox;
    int airVent; // sprite
    int barrel, barrelSlowMotion;
    int platform;
    int clawBody, clawArm, clawHand; // sprites
    int clawTarget;
    int defenderAvoid, defenderRotate, defenderFire; // sprites
    int neonQ2K, neonQ2KParty, neonQ2KSymbol;
    int weaponIcons[8]; // loaded only
    int turret;         // sprite
    int wpnBullet, ewpnBullet;
    int explosion; // sprite
    int hudLayout, hudHealth, hudArmor, hudDangerLed, hudEngineLed;
    int hudWeapon, hudWeaponTxt, hudWeaponBtn, hudBombBar, hudAmmoBar; // sprites
    int hudBombPanelShadow;
    int hudBomb; // sprite
    int hudCockpitGlow;
    int hudCockpitStill;                    // sprite
    int hudCockpitCrash, hudCockpitExplode; // sprites, loaded only
};

typedef void (*demoSceneFunction)(void);

// The program's entry: fills the descriptor, starts the engine, writes the
// capability report and runs the game. Returns only when a capability is
// missing (non-zero status); otherwise the engine ends the process with 0.
int demoMain(void);
// demoMain without the main loop: true when the scene was set up. Tests drive
// the loop themselves through the engine's testing hooks.
bool demoStartUp(void);
bool demoWriteCapabilityReport(void);
void demoInitScene(void);
void demoLoadResources(void);
void demoCreatePhysicsWorld(void);
// Reads the keyboard, the mouse and the player's pad, and runs the key and
// pad behaviours: the engine's per-pass callback.
void demoListenInput(void);
void demoFrame(void* unused);
void demoSetScene(demoSceneFunction scene);
demoSceneFunction demoGetScene(void);
void demoSelectPostProcess(int number);
void demoStartSlowMotion(void);
void demoToggleFramePause(bool pause);
// What the other parts read of the frame's state: the loaded resources, the
// world camera, and whether things draw their shadows (off while a
// post-process program runs).
const DemoResources& demoResources(void);
// The player's pad: the one in the slot read last time while it stays
// connected, else the first one connected; all zero and not connected
// without one. Its slot is where rumble goes.
const rynGamepadState& demoGamepad(void);
int demoGamepadSlot(void);
int demoMainCamera(void);
bool demoShadowsEnabled(void);
// Benchmarks only: false runs the frame's update without its drawing (the
// scene function still runs).
void demoSetFrameDrawing(bool drawing);
// Draws the current state as the frame does (world into the scene target,
// target onto the screen, swap) without updating anything; for tests.
void demoDrawFrame(void);
// Whether the rectangle, grown by pad on every side (room for rotation or a
// shadow), meets the display's cull region: callbacks that draw many pieces
// skip those off screen.
bool demoIsVisible(const rynRect& rect, float pad);
// One milestone line on standard error when VESK_TRACE is set (scene changes,
// score changes, the vehicle destroyed); for scripts that drive the real program.
// (MinGW checks formats against the printf it was told to use, C99's here.)
#ifdef __MINGW_PRINTF_FORMAT
#define VESK_PRINTF_FORMAT __MINGW_PRINTF_FORMAT
#else
#define VESK_PRINTF_FORMAT printf
#endif
void demoTrace(const char* format, ...) __attribute__((format(VESK_PRINTF_FORMAT, 1, 2)));

// ---- Drawing helpers (veskdraw.cpp) -----------------------------------------------

// Where a shadow lies against its picture: moved by (dx, dy), grown by grow
// in width and height.
struct ShadowPlace {
    float dx, dy, grow;
};
inline constexpr ShadowPlace kShadowGrown = {0.0f, 0.0f, 8.0f};    // things that stand or hang
inline constexpr ShadowPlace kShadowDropped = {5.0f, 5.0f, 15.0f}; // things that hover
rynRect shadowRect(const rynRect& rect, const ShadowPlace& place);

// The shadow pass every part draws its things with: alpha blending; while
// shadows are on and the thing casts one, draw(true) in the shadow colour
// (the callback places it with shadowRect); then draw(false) in white.
template <typename Draw> void drawWithShadow(bool castsShadow, Draw&& draw) {
    rynGraphicsSetBlendingMode(kBlendAlpha);
    if (castsShadow && demoShadowsEnabled()) {
        rynGraphicsSetColor1(&kShadow);
        draw(true);
    }
    rynGraphicsSetColor1(&kWhite);
    draw(false);
}

// An animator over every frame of the sprite, in the given RYN_ANIMATOR_*
// mode. A sprite that failed to load still gets one frame (drawn untextured)
// instead of failing the animator's contract.
int spriteAnimatorCreate(int sprite, float frameDelay, int mode);
// Runs the animator once towards its last frame (forward) or its first.
void animatorRunOnce(int animator, bool forward);

// ---- Contact tags (veskdestructibles.cpp reads them) ------------------------------

enum ContactKind : int32_t {
    kTagClaw = 0,
    kTagPlayerBullet = 1,
    kTagEnemyBullet = 2,
    kTagBarrel = 3,
    kTagTurret = 5,
    kTagDefender = 6,
};

struct contactTag {
    int32_t kind;
    void* owner;
};

// Owner of the vehicle's tag: the damage model lowers armour, then health.
struct HealthArmor {
    int32_t health;
    int32_t armor;
};
// The damage model (veskdestructibles.cpp): one hit takes a point of armour
// while there is some, then a point of health; neither goes below 0.
void healthArmorHit(HealthArmor& life);

// A bullet slot, shared layout of the player's and the enemies' pools.
struct BulletSlot {
    bool inUse;
    bool spent;
    rynRect rect;
    float angle;
    float prevX, prevY, prevAngle;
    int32_t body;
    contactTag tag;
};

// Creates the slot's body (veskdestructibles.cpp): a light, bouncy bullet of
// the collision group at (x, y), turned by angle degrees, its box the slot's
// rectangle less 2 pixels of height; the physics world writes its position
// and angle into the slot. The body is awake, still without velocity.
void bulletBodyCreate(BulletSlot* slot, float x, float y, float angle, int32_t group);

// ---- Level (vesklevel.cpp) -------------------------------------------------------

void levelBuild(void);
void elevatorStep(void* unused);

// ---- Vehicle (veskvehicle.cpp) ---------------------------------------------------

void clawCreate(void);
// Where the vehicle's body is drawn, for what chases it; valid for good.
const rynRect* clawBodyRect(void);
void clawDraw(void* unused);
void clawStep(void* unused);
void clawControl(void* unused, const rynKeyboardState* keyboard, const rynMouseState* mouse);
void clawKeyHandler(int32_t keyCode);
void clawPadHandler(int32_t pad, int32_t button, const rynGamepadState* gamepad);
void clawLaserHit(void* unused);
// Starts the intro's lift: the vehicle rises out of its bay in 4 seconds
// while clawIntroStep is the scene function.
void clawIntroStart(void);
void clawIntroStep(void);
void clawHandOver(void);

void cameraFollowInit(void);
// The camera follows the vehicle's moves along x from now on.
void cameraFollowVehicle(void);
// The camera stays where it is (the credits move it themselves).
void cameraFollowStop(void);
void cameraFollowStep(void* unused);

constexpr int kPlayerBulletSlots = 50;
void playerBulletsInit(void);
bool playerBulletFire(float x, float y, float angle, float dx, float dy);
void playerBulletsStep(void* unused);
// Frees the slots whose bullets stopped, left the view or were spent, then
// remembers where the others are (both pools step this way).
void bulletPoolStep(BulletSlot* slots, int count);
void playerBulletsDraw(void* unused);

// ---- Enemies (veskenemies.cpp) -----------------------------------------------------

struct PositioningData {
    bool farX;
    bool farY;
    bool turn;
    bool turnToMirrored;
    float dx;
    float dy;
};

struct Defender {
    bool alive;
    int32_t layer;
    rynRect rect;
    const rynRect* facing; // &kTexNormal or &kTexMirrored
    int currentAnimator;
    int currentSprite;
    int avoidAnimator, rotateAnimator, fireAnimator;
    int32_t body;
    contactTag tag;
    float lastShot;
    int32_t hits;
};

struct Turret {
    int32_t body;
    int32_t layer;
    int animator;
    bool active;
    rynRect rect;
    float angle;
    int32_t hits;
    contactTag tag;
    int32_t lastFrame;
};

extern const rynRect kTexNormal;   // (0, 0, 1, 1)
extern const rynRect kTexMirrored; // (1, 0, -1, 1)

void defenderSetTarget(const rynRect* target);
Defender* defenderCreate(void);
void defenderPlace(Defender* defender, float x, float y);
void defenderDraw(void* defender);
void defenderStep(void* defender);
void defenderLaserHit(void* defender);
Turret* turretCreate(int32_t layer, float x, float y);
void turretDraw(void* turret);
void turretStep(void* turret);

constexpr int kEnemyBulletSlots = 100;
void enemyBulletsInit(void);
void enemyBulletFire(float x1, float y1, float x2, float y2);
void enemyBulletsStep(void* unused);
void enemyBulletsDraw(void* unused);

// ---- Destructibles, lasers and effects ------------------------------------------
// veskdestructibles.cpp: the contact rules, barrels and cargo boxes;
// vesklasers.cpp: lasers and gates; veskeffects.cpp: explosions and debris.

struct Barrel {
    int32_t body;
    int32_t layer;
    bool alive;
    rynRect rect;
    float angle;
    bool slowMotion;
    int32_t hits;
    contactTag tag;
};

struct CargoBox {
    int32_t body;
    int32_t layer;
    bool alive;
    rynRect rect;
    float angle;
};

struct Gate {
    rynRect hose1;
    float hose1Angle;
    rynRect hose2;
    float hose2Angle;
    rynRect emitter;
    float emitterAngle;
    int32_t beamCount;
    float stepX, stepY;
    bool beamOn;
    rynRect bounds; // hoses and beam, turned any way: for culling
};

struct GateGroup {
    int gates; // ID-keyed list of Gate*
    float period;
    float lastSwitch;
    int32_t index;
};

typedef void (*laserTargetCallback)(void* userData);

void contactDispatch(const rynPhysContact* contact);

void laserSystemInit(void);
void laserBeamAdd(float x1, float y1, float x2, float y2, const bool* on);
void laserTargetAdd(const bool* active, const rynRect* rect, laserTargetCallback callback,
                    void* userData);
void laserCheckStep(void* unused);

Barrel* barrelCreate(int32_t layer, float x, float y, bool slowMotion);
void barrelDraw(void* barrel);
void barrelStep(void* barrel);
void barrelDetonate(void* barrel);

CargoBox* cargoBoxCreate(int32_t layer, float x, float y);
void cargoBoxDraw(void* box);
void cargoBoxLaserHit(void* box);

GateGroup* gateGroupCreate(float period);
void gateGroupAdd(GateGroup* group, Gate* gate);
Gate* gateCreate(void);
void gateSetUpA(Gate* gate, float x);
void gateSetUpB(Gate* gate, float x);
void gateSetUpC(Gate* gate, float x);
void gateDraw(void* gate);
void gateGroupStep(void* group);

constexpr int kExplosionSlots = 5;
constexpr int kDebrisPieces = 1000;
void explosionsInit(void);
void explosionSpawn(int sprite, const rynRect* rect, float angle, const rynColor* color);
void explosionsDraw(void* unused);
void explosionsStep(void* unused);
void explosionChainReact(const rynPhysExplosionHit* hit);

// One piece of the debris pool; frame -1 draws a plain image.
struct DebrisPiece {
    bool inUse;
    float angle, speed, shrink, spin;
    int image;
    int frame;
    rynRect rect;
    rynRect tex;
    float dirX, dirY;
};

void debrisInit(void);
void debrisShatter(const rynRect* rect, int columns, int rows, int image, int frame, float angle,
                   float speed, float shrink, float spin);
void debrisStep(void* unused);
void debrisDraw(void* unused);

// ---- Scenery (veskscenery.cpp) -----------------------------------------------------

struct Prop {
    int image;
    int32_t body; // -1 without one
    int32_t layer;
    bool visible;
    bool castsShadow;
    rynRect rect;
    float angle;
    int animator; // -1 for a still image
};

struct Neon {
    int image;
    rynRect rect;
    rynColor color;
    bool visible;
    float lastToggle;
    float period;
};

void wallTileBlockCreate(int i, int j);
void wallEdgeRowCreate(float x, float y, int count);
void wallEdgeColumnCreate(float x, float y, int count);
void columnCreate(float x, float y, int count);
Prop* propCreate(int image, int32_t layer, float x, float y, float w, float h, bool shadow);
Prop* animatedPropCreate(int sprite, int32_t layer, float x, float y, float w, float h,
                         float frameDelay, bool shadow);
Prop* dynamicPropCreate(int image, int32_t layer, float x, float y, float w, float h, bool shadow);
Prop* platformCreate(int image, int32_t layer, float x, float y, float w, float h, bool shadow);
void platformWithBarrelsCreate(float x, float y);
Neon* neonCreate(int image, float x, float y, float w, float h);
Neon* blinkingNeonCreate(int image, float x, float y, float w, float h, float startDelay,
                         float period);
Neon* lampCreate(int image, float x, float y, float w, float h, float r, float g, float b, float a,
                 float startDelay, float period);
void wallTileDraw(void* tile);
void wallEdgeDraw(void* block);
void columnPartDraw(void* piece);
void columnBlockDraw(void* piece);
void propDraw(void* prop);
void neonDraw(void* neon);

// ---- Heads-up display and score (veskhud.cpp) ----------------------------------

void hudInit(void);
void hudDraw(void* unused);
void hudSelectWeapon(int32_t slot);
void hudSelectBomb(int32_t slot);
void hudSetAmmo(int32_t slot, int32_t count);
void hudSetBombs(int32_t slot, int32_t count);
void hudSetHealth(int32_t value);
void hudSetArmor(int32_t value);
void hudSetVisible(bool visible);
void hudHide(void);
void hudSetTranslucent(bool translucent);
void scoreAdd(int32_t points);
int32_t hudScore(void);

// ---- Console and tuning (veskconsole.cpp) -----------------------------------------

// Values the console and the tuning window change while the game runs; the
// defaults are the game's own.
struct DemoTuning {
    float thrust = 3.5f; // the vehicle's speed under the steering keys, m/s
    float slowMotionPeriod = kSlowMotionFramePeriod;
    float gravity = -2.0f; // the physics world's, m/s^2 (the world is made with it)
};
DemoTuning& demoTuning(void);
// Registers the game's commands, variables and tuning window (after the scene set-up).
void demoConsoleInit(void);
// The vehicle's god-mode flag (veskvehicle.cpp) and the mouse record (veskframe.cpp).
bool* clawInvulnerableFlag(void);
const rynMouseState& demoMouseState(void);

// ---- Title and credits (vesktitle.cpp) -------------------------------------------

extern const char kTitleText[]; // 14 characters
void titleScreen(void);
void creditsStart(void);
void creditsDraw(void);
void creditsEnd(void* unused);

#endif
