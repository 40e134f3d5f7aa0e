/* The Ryn showcase: a camera following a box you push through a pile of
 * crates, images, sprites and primitives, text, particles, music with its
 * live spectrum, and the whole world drawn into a render target and back
 * through a GLSL program.
 *
 * Keys: A / D push, W hovers, Space sets off a blast, G toggles the grey
 * post-process, P toggles the physics overlay, Escape quits.
 * Run it from the build folder, where rsc/VeskDemo/ is generated. */
#include <stdio.h>
#include <string.h>

#include "ryncore.h"
#include "rynengine.h"
#include "rynservices.h"
#include "rynutil.h"

#define SCREEN_W 800
#define SCREEN_H 450
#define CRATES 24
#define PARTICLES 96
#define BARS 48

typedef struct Box {
    rynRect rect; /* written by the physics world */
    float angle;
    int32_t body;
} Box;

typedef struct Particle {
    float vx, vy;
    float life;
} Particle;

static rynEngineDesc desc;
static rynKeyboardState keyboard, previousKeyboard;
/* Presses seen by the input pass, kept until the next frame acts on them. */
static bool blastPressed, greyPressed, overlayPressed;
static rynMouseState mouse;

static Box player;
static Box crates[CRATES];
static int worldCam;
static int target = -1;
static int targetImg = -1;
static int greyProgram = 0;
static bool grey = false;
static bool overlay = false;
static int font, wallImg, crateImg, clawSprite, particleImg;
static int music = -1;
static float lastFrameTime = 0;

static rynPointSprite sparks[PARTICLES];
static Particle sparkMotion[PARTICLES];

static bool pressed(int32_t now, int32_t before) {
    return now != 0 && before == 0;
}

static void createBox(Box* box, float x, float y, float w, float h, float density) {
    rynRectSet(&box->rect, x, y, w, h);
    box->angle = 0;
    rynPhysBodyDefSetPos(x, y);
    rynPhysBodyDefSetRectShapeType(w, h);
    rynPhysBodyDefSetDensity(density);
    rynPhysBodyDefSetFriction(0.6f);
    rynPhysBodyDefSetPosListener(&box->rect.x, &box->rect.y);
    rynPhysBodyDefSetAngleListener(&box->angle);
    box->body = rynPhysBodyCreate();
}

static void createWorld(void) {
    rynPhysAABB box = {{-1000, -1000}, {5000, 3000}};
    rynVec2 gravity = {0, -2};
    rynPhysWorldSetMeterOfPixelRatio(100);
    rynPhysWorldCreate(box, gravity, true);

    static Box ground;
    createBox(&ground, -500, 0, 4000, 32, 0);
    createBox(&player, 100, 40, 48, 48, 1);
    for (int i = 0; i < CRATES; i++) {
        /* A pyramid of crates. */
        int row = 0, first = 0, width = 7;
        while (i >= first + width) {
            first += width;
            width--;
            row++;
        }
        float x = 700 + row * 16 + (i - first) * 33;
        createBox(&crates[i], x, 33 + row * 33, 32, 32, 0.5f);
    }
}

static void blast(void) {
    float cx = rynRectMidX(&player.rect);
    float cy = rynRectMidY(&player.rect);
    rynPhysModelExplosion(cx, cy, 260, 1.2f, NULL);
    for (int i = 0; i < PARTICLES; i++) {
        float angle = rynMathRandomFloat(0, 360);
        float speed = rynMathRandomFloat(2, 9);
        sparks[i].position.x = cx;
        sparks[i].position.y = cy;
        sparkMotion[i].vx = rynMathCos(angle) * speed;
        sparkMotion[i].vy = rynMathSin(angle) * speed;
        sparkMotion[i].life = rynMathRandomFloat(0.5f, 1.0f);
    }
}

static void update(float dt) {
    if (keyboard.A) {
        rynPhysBodySetLinearVelocityX(player.body, -3.5f);
    } else if (keyboard.D) {
        rynPhysBodySetLinearVelocityX(player.body, 3.5f);
    }
    if (keyboard.W) {
        /* Just over the weight: a slow climb. */
        float m = rynPhysBodyGetMass(player.body);
        rynVec2 force = {0, 2.6f * m};
        rynVec2 at = {rynRectMidX(&player.rect), rynRectMidY(&player.rect)};
        rynPhysBodyApplyForce(player.body, force, at);
    }
    if (blastPressed) {
        blast();
    }
    if (greyPressed) {
        grey = !grey;
    }
    if (overlayPressed) {
        overlay = !overlay;
        rynPhysRendererSetEnabled(overlay);
    }
    blastPressed = greyPressed = overlayPressed = false;
    rynPhysWorldUpdate();

    for (int i = 0; i < PARTICLES; i++) {
        Particle* p = &sparkMotion[i];
        if (p->life <= 0) {
            sparks[i].color.alpha = 0;
            continue;
        }
        p->life -= dt;
        p->vy -= 0.15f;
        sparks[i].position.x += p->vx;
        sparks[i].position.y += p->vy;
        rynColorSet(&sparks[i].color, 1.0f, 0.6f + 0.4f * p->life, 0.2f, p->life);
    }
    /* The camera keeps the player a third of the way in. */
    rynGraphicsSetCamPos(worldCam, player.rect.x - SCREEN_W / 3.0f, 0);
}

static void drawWorld(float now) {
    static const rynPoint corner = {0, 0};
    rynGraphicsActiveCam(worldCam);

    /* Wall tiles behind everything, only those in view. */
    rynGraphicsSetBlendingMode(RYN_BLEND_OFF);
    rynGraphicsSetColor0(0.8f, 0.8f, 0.85f, 1);
    float left = rynGraphicsGetCamPosX(worldCam);
    int firstTile = (int)(left / 128) - 1;
    for (int tx = firstTile; tx < firstTile + SCREEN_W / 128 + 3; tx++) {
        for (int ty = 0; ty < SCREEN_H / 128 + 1; ty++) {
            rynRect r = {tx * 128.0f, 32 + ty * 128.0f, 128, 128};
            rynGraphicsRenderImg0(wallImg, &r);
        }
    }

    /* Ground as a primitive. */
    rynGraphicsSetColor0(0.25f, 0.27f, 0.3f, 1);
    rynGraphicsRenderSolidRect0(left - 10, 0, SCREEN_W + 20, 32);
    rynGraphicsSetColor0(0.9f, 0.7f, 0.2f, 1);
    rynGraphicsRenderLine0(left - 10, 32, left + SCREEN_W + 10, 32, 2);

    /* Crates turn about their lower-left corner, as the world reports them. */
    rynGraphicsSetBlendingMode(RYN_BLEND_ALPHA);
    rynGraphicsSetColor0(1, 1, 1, 1);
    for (int i = 0; i < CRATES; i++) {
        rynGraphicsRenderImg4(crateImg, &crates[i].rect, crates[i].angle, &corner);
    }

    /* The player: an animated sprite over its box, and a ring around it. */
    int frames = rynGraphicsGetCountOfImgInSprite(clawSprite);
    int frame = frames > 0 ? (int)(now * 12) % frames : 0;
    rynRect body = {player.rect.x - 40, player.rect.y - 8, 128, 128};
    rynGraphicsRenderSprite0(clawSprite, frame, &body);
    rynGraphicsSetColor0(0.3f, 0.9f, 1.0f, 0.8f);
    rynGraphicsRenderLineElips0(rynRectMidX(&player.rect), rynRectMidY(&player.rect), 90, 90, 32,
                                1);

    /* Sparks as point sprites, added on top. */
    rynGraphicsSetBlendingMode(RYN_BLEND_ADD_ALPHA);
    rynGraphicsRenderPointSprite1(particleImg, 24, PARTICLES, sparks);

    rynGraphicsSetBlendingMode(RYN_BLEND_OFF);
    rynGraphicsSetColor0(1, 1, 1, 1);
    rynPhysRendererExecute();
}

static void drawSpectrum(void) {
    const float* spectrum = rynAudioGetSpectrum();
    rynGraphicsSetBlendingMode(RYN_BLEND_ADD);
    for (int i = 0; i < BARS; i++) {
        float level = 0;
        for (int k = 0; k < 4; k++) {
            level += spectrum[1 + i * 4 + k];
        }
        float h = rynMathClampFloat(level * 600, 2, 120);
        rynGraphicsSetColor0(0.2f, 0.5f + i / (2.0f * BARS), 1.0f, 1);
        rynGraphicsRenderSolidRect0(SCREEN_W - 20 - (BARS - i) * 6.0f, SCREEN_H - 140, 4, h);
    }
}

static void draw(float now) {
    rynGraphicsBeginScene();
    if (target >= 0) {
        rynGraphicsSetRenderingTarget(target);
        rynGraphicsClearRenderingTarget();
        drawWorld(now);
        rynGraphicsSetRenderingTarget(-1);
        rynGraphicsActiveCam(-1);
        if (grey && greyProgram > 0) {
            rynGraphicsActiveGLSLShader(greyProgram);
        }
        rynRect screen = {0, 0, SCREEN_W, SCREEN_H};
        rynGraphicsSetBlendingMode(RYN_BLEND_OFF);
        rynGraphicsSetColor0(1, 1, 1, 1);
        rynGraphicsRenderImg0(targetImg, &screen);
        rynGraphicsActiveGLSLShader(0);
    } else {
        drawWorld(now);
        rynGraphicsActiveCam(-1);
    }

    drawSpectrum();
    rynGraphicsSetBlendingMode(RYN_BLEND_ALPHA);
    rynGraphicsSetColor0(1, 1, 1, 1);
    rynGraphicsRenderText(font, 1, 16, 12, SCREEN_H - 26, 0, "Ryn showcase");
    rynGraphicsRenderText(font, 0, 12, 12, SCREEN_H - 44, 0,
                          "A/D push  W hover  SPACE blast  G grey %s  P overlay %s  ESC quit",
                          grey ? "on" : "off", overlay ? "on" : "off");
    rynGraphicsRenderText(font, 0, 12, 12, 40, 0, "x %5.0f   time %5.1f s", player.rect.x, now);
    rynGraphicsEndScene();
}

static void frame(void* unused) {
    (void)unused;
    float now = rynSystemGetElapsedSeconds();
    float dt = lastFrameTime > 0 ? now - lastFrameTime : 1.0f / 60;
    lastFrameTime = now;
    update(dt);
    draw(now);
}

/* Runs on every engine pass, so short presses between two frames count. */
static void readInput(void) {
    previousKeyboard = keyboard;
    rynInputListenKeyboard(&keyboard);
    rynInputListenMouse(&mouse);
    blastPressed |= pressed(keyboard.SPACE, previousKeyboard.SPACE);
    greyPressed |= pressed(keyboard.G, previousKeyboard.G);
    overlayPressed |= pressed(keyboard.P, previousKeyboard.P);
    if (keyboard.ESCAPE) {
        rynEngineExit();
    }
}

static bool startUp(void) {
    desc.loopCallback = readInput;
    desc.width = SCREEN_W;
    desc.height = SCREEN_H;
    desc.showCursor = true;
    desc.title = "Ryn showcase";
    desc.resourceFolder = "/rsc/VeskDemo/";
    if (!rynEngineInit(&desc)) {
        fprintf(stderr, "The window could not be opened.\n");
        return false;
    }
    /* Everything is drawn through Ryn, so the renderer may batch. */
    rynGraphicsSetBatching(true);
    rynGraphicsSetBgColor0(0.05f, 0.05f, 0.08f);
    worldCam = rynGraphicsCreateCam();
    font = rynGraphicsCreateFont("rynFont.TGA");
    wallImg = rynGraphicsCreateImg("BgWall/WallBG128.TGA");
    crateImg = rynGraphicsCreateImg("CargoBox.tga");
    clawSprite = rynGraphicsCreateSprite("Claw/ClawBodyAnim/");
    particleImg = rynGraphicsCreatePointSprite("ParticleLit.tga");
    if (rynGraphicsIsSupportFBOSupport()) {
        target = rynGraphicsCreateRenderingTarget(1024, 512, 4);
        targetImg = rynGraphicsRenderingTargetGetImgID(target);
    }
    if (rynGraphicsIsSupportGLSL()) {
        greyProgram =
            rynGraphicsCreateGLSLShader("GLSLScript/fixed.vert", "GLSLScript/grayscale.frag");
        rynGraphicsActiveGLSLShader(0);
    }
    createWorld();
    music = rynAudioCreate("VeskDemo.mp3", true);
    rynAudioPlay(music);
    rynTimerCreate(1.0f / 60.0f, NULL, frame);
    return true;
}

#ifdef RYN_SHOWCASE_TESTING
/* Tests run the loop themselves, draw the last frame's state again and read
 * the world's target back (-1 without one). */
bool showcaseStartUp(void);
void showcaseDrawAgain(void);
int showcaseTarget(void);

bool showcaseStartUp(void) {
    return startUp();
}

void showcaseDrawAgain(void) {
    draw(lastFrameTime);
}

int showcaseTarget(void) {
    return target;
}
#else
int main(void) {
    if (!startUp()) {
        return 1;
    }
    rynEngineSetIdle(true); /* rest between frames */
    rynEngineRun();
    return 0;
}
#endif
