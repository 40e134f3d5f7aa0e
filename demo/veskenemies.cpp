// Defenders, the ceiling turret and the enemies' shared bullet pool; their
// one state block.
#include <cfloat>

#include "veskdemo.h"

#ifdef VESK_TESTING
#include "veskdemo_testaccess.h"
#endif

// Normal facing looks left (fires towards -x); mirrored looks right.
const rynRect kTexNormal = {0.0f, 0.0f, 1.0f, 1.0f};
// Starting at 1 with a width of -1 reads the picture from right to left. Facing is tested by
// comparing addresses with these two constants, so a Defender must point at one of them and not at
// a copy.
const rynRect kTexMirrored = {1.0f, 0.0f, -1.0f, 1.0f};

namespace {

const rynColor kBulletGlow = {1.0f, 0.8f, 0.8f, 0.4f};
const int32_t kBulletLayer = 5;

constexpr float kBulletSpeed = 10.0f;
constexpr float kDefenderFireInterval = 0.2f;
constexpr int32_t kDefenderHitsToExplode = 20;
constexpr int32_t kTurretHitsToExplode = 10;

// Records are handed out by pointer, and the managers, the physics and the laser are given
// addresses inside them, so a record must stay where it is once created.
struct EnemiesState {
    RecordList<Defender> defenders;
    RecordList<Turret> turrets;
    // Shared by every Defender: what they chase, and their (equal) mass.
    const rynRect* defenderTarget = nullptr;
    // Each defenderCreate writes this again, which holds only while all Defenders have the same
    // size and density.
    float defenderMass = 0.0f;
    BulletSlot bullets[kEnemyBulletSlots] = {};
};
EnemiesState state;

// Offsets for one frame of the sweep. The aim point only gives a direction, as enemyBulletFire
// brings each shot to the same speed.
struct MuzzleRow {
    float ox, oy; // muzzle from the turret's centre
    float ax, ay; // aim point from the muzzle
};

// One row per frame of the turret's sweep; frames 7 to 10 share the last row.
const MuzzleRow kMuzzleTable[] = {
    {20.0f, -30.0f, 500.0f, -100.0f}, {20.0f, -30.0f, 300.0f, -100.0f},
    {0.0f, -30.0f, 100.0f, -300.0f},  {-10.0f, -30.0f, -150.0f, -300.0f},
    {-5.0f, -10.0f, -450.0f, -50.0f}, {3.0f, -2.0f, -600.0f, -50.0f},
    {3.0f, -2.0f, -650.0f, -50.0f},   {3.0f, -2.0f, -750.0f, -50.0f},
};
constexpr int kMuzzleRows = sizeof kMuzzleTable / sizeof kMuzzleTable[0];

// A turret sprite with more frames than the table keeps the last row: the
// sweep's far end, where frames 7 to 10 already aim.
const MuzzleRow& muzzleRow(int frame) {
    // With eight rows the index stays within 0 to 7, so frame 10 reads row 7 and a negative frame
    // reads row 0.
    return kMuzzleTable[rynMathClampInt(frame, 0, kMuzzleRows - 1)];
}

// Animator and sprite must change together, because drawing takes the frame number from one and
// the picture from the other.
void show(Defender* d, int animator, int sprite) {
    d->currentAnimator = animator;
    d->currentSprite = sprite;
}

// Forces act at the middle of the rect so that they move the body without turning it.
void applyForceAtCentre(int32_t body, const rynRect& rect, float fx, float fy) {
    rynPhysBodyApplyForce(body, rynVec2{fx, fy}, rynVec2{rynRectMidX(&rect), rynRectMidY(&rect)});
}

} // namespace

// ---- Defenders ----------------------------------------------------------------------

void defenderSetTarget(const rynRect* target) {
    // Only the pointer is kept, so the target rect must live as long as it is set. defenderStep
    // reads it anew each step and so follows a moving target; null makes the Defenders idle.
    state.defenderTarget = target;
}

// Makes a Defender at a fixed starting place; defenderPlace moves it from there. The alive flag is
// shared with the display list, the step list and the laser, so clearing it is how a Defender
// leaves the game.
Defender* defenderCreate(void) {
    Defender* d = recordAdd(state.defenders);
    d->alive = true;
    d->layer = 3;
    d->rect = {100.0f, 250.0f, 100.0f, 50.0f};
    d->facing = &kTexNormal;
    d->lastShot = 0.0f;
    d->hits = 0;
    d->tag = {kTagDefender, d};
    rynDispManagerAdd(defenderDraw, d, &d->alive, nullptr, &d->layer);
    rynExecManagerAdd(defenderStep, d, &d->alive);
    d->avoidAnimator =
        spriteAnimatorCreate(demoResources().defenderAvoid, 0.02f, RYN_ANIMATOR_FORWARD_LOOP);
    d->rotateAnimator =
        spriteAnimatorCreate(demoResources().defenderRotate, 0.03f, RYN_ANIMATOR_FORWARD_ONCE);
    d->fireAnimator =
        spriteAnimatorCreate(demoResources().defenderFire, 0.01f, RYN_ANIMATOR_FORWARD_LOOP);
    show(d, d->avoidAnimator, demoResources().defenderAvoid);
    // The body definition is built up by these setters and used by rynPhysBodyCreate, so all of
    // them must come before that call.
    rynPhysBodyDefSetUserData(&d->tag);
    rynPhysBodyDefSetPos(d->rect.x, d->rect.y);
    rynPhysBodyDefSetRectShapeType(d->rect.width, d->rect.height);
    rynPhysBodyDefSetDensity(1.0f);
    rynPhysBodyDefSetFilterGroupIndex(kGroupEnemies);
    rynPhysBodyDefSetFixedRotation(true);
    // The physics writes the body's position straight into the rect, so steps and drawing read the
    // rect and never ask for the position.
    rynPhysBodyDefSetPosListener(&d->rect.x, &d->rect.y);
    d->body = rynPhysBodyCreate();
    state.defenderMass = rynPhysBodyGetMass(d->body);
    laserTargetAdd(&d->alive, &d->rect, defenderLaserHit, d);
    return d;
}

void defenderPlace(Defender* defender, float x, float y) {
    if (defender->body >= 0) { // an exploded Defender has no body left to move
        rynPhysBodySetXForm1(defender->body, x, y, 0.0f);
    }
}

// Chooses one of four states by the target's place: idle, turn, approach or fire. Take a target
// 700 to the right and 10 below a Defender that looks left: it first turns, then is pushed right
// until the distance is within 600, then stops and fires.
void defenderStep(void* data) {
    Defender* d = static_cast<Defender*>(data);
    const float cx = rynRectMidX(&d->rect);
    const float cy = rynRectMidY(&d->rect);
    // Applied in every state. Scaling a force by the mass makes the acceleration independent of
    // it: here 2, and 1 for the approach below.
    applyForceAtCentre(d->body, d->rect, 0.0f, 2.0f * state.defenderMass);

    // Without a target every Defender idles as if the target were far away.
    if (state.defenderTarget == nullptr ||
        !rynMathIsInRangeFloat(rynRectMidX(state.defenderTarget) - cx, -1000.0f, 1000.0f)) {
        show(d, d->avoidAnimator, demoResources().defenderAvoid);
    } else {
        PositioningData pos;
        pos.dx = rynRectMidX(state.defenderTarget) - cx;
        pos.dy = rynRectMidY(state.defenderTarget) - cy;
        pos.farX = !rynMathIsInRangeFloat(pos.dx, -600.0f, 600.0f);
        pos.farY = !rynMathIsInRangeFloat(pos.dy, -40.0f, 40.0f);
        // Turning is needed when the target is on the side the Defender does not look at. A dx of
        // exactly 0 counts as left, so a target straight above or below cannot make it turn back
        // and forth.
        pos.turnToMirrored = pos.dx > 0.0f && d->facing == &kTexNormal;
        pos.turn = pos.turnToMirrored || (pos.dx <= 0.0f && d->facing == &kTexMirrored);

        if (pos.farX || pos.farY || pos.turn) {
            if (pos.turn) {
                show(d, d->rotateAnimator, demoResources().defenderRotate);
                // The facing flips only when the turn has played to its end. The animator runs
                // once, so it is set back to frame 0 for the next turn to play in full.
                if (rynAnimatorIsLastFrameActive(d->rotateAnimator)) {
                    rynAnimatorSetIndex(d->rotateAnimator, 0);
                    d->facing = pos.turnToMirrored ? &kTexMirrored : &kTexNormal;
                }
            } else {
                show(d, d->avoidAnimator, demoResources().defenderAvoid);
                if (pos.farY) {
                    applyForceAtCentre(d->body, d->rect, 0.0f,
                                       rynMathSign(pos.dy) * state.defenderMass);
                }
                if (pos.farX) {
                    applyForceAtCentre(d->body, d->rect, rynMathSign(pos.dx) * state.defenderMass,
                                       0.0f);
                }
            }
        } else {
            // Forces from the approach leave the body with some speed; it is cleared on each
            // firing step so that the Defender holds its place.
            rynPhysBodySetLinearVelocity(d->body, 0.0f, 0.0f);
            show(d, d->fireAnimator, demoResources().defenderFire);
            const float now = rynSystemGetElapsedSeconds();
            if (now - d->lastShot > kDefenderFireInterval) {
                // The shot goes level along the facing and is not aimed at the target's exact
                // height, which is within about 40 here.
                const float side = d->facing == &kTexNormal ? -400.0f : 400.0f;
                enemyBulletFire(cx, cy, cx + side, cy);
                d->lastShot = now;
            }
        }
    }

    // Tested with >= because several hits may be counted between two steps. Clearing alive keeps
    // the step from running again, so the score is given once, and the body ID of -1 tells
    // defenderPlace that there is nothing to move.
    if (d->hits >= kDefenderHitsToExplode) {
        explosionSpawn(demoResources().explosion, &d->rect, 0.0f, &kWhite);
        scoreAdd(5000);
        d->alive = false;
        rynPhysBodyDestroy(d->body);
        d->body = -1;
    }
}

void defenderDraw(void* data) {
    const Defender* d = static_cast<const Defender*>(data);
    const int frame = rynAnimatorGetIndex(d->currentAnimator); // steps even when off screen
    if (!demoIsVisible(d->rect, 20.0f)) {                      // 20: room for the shadow
        return;
    }
    // The frame is read once and captured, so the shadow and the Defender show the same picture.
    drawWithShadow(true, [d, frame](bool shadow) {
        const rynRect rect = shadow ? shadowRect(d->rect, kShadowDropped) : d->rect;
        rynGraphicsRenderSprite2(d->currentSprite, frame, &rect, d->facing);
    });
}

void defenderLaserHit(void* data) {
    Defender* d = static_cast<Defender*>(data);
    // The pieces are cut from the frame on show at this moment. A rect of 100 by 50 gives 100
    // pieces of 10 by 5, which shrink away in about 50 steps.
    debrisShatter(&d->rect, 10, 10, d->currentSprite, rynAnimatorGetIndex(d->currentAnimator), 0.0f,
                  0.5f, 0.1f, 10.0f);
    d->alive = false; // the body stays in the world
}

// ---- Turret -------------------------------------------------------------------------

Turret* turretCreate(int32_t layer, float x, float y) {
    Turret* t = recordAdd(state.turrets);
    t->layer = layer;
    t->animator = spriteAnimatorCreate(demoResources().turret, 0.25f, RYN_ANIMATOR_FORWARD_LOOP);
    t->active = true;
    t->rect = {x, y, 48.0f, 70.0f};
    t->angle = 0.0f;
    t->hits = 0;
    // No frame has this number, so the first step sees a change and fires at once.
    t->lastFrame = -1;
    rynDispManagerAdd(turretDraw, t, &t->active, &t->rect, &t->layer);
    rynExecManagerAdd(turretStep, t, &t->active);
    t->tag = {kTagTurret, t};
    rynPhysBodyDefSetUserData(&t->tag);
    rynPhysBodyDefSetPos(x, y);
    rynPhysBodyDefSetRectShapeType(48.0f, 70.0f);
    rynPhysBodyDefSetDensity(0.0f);
    t->body = rynPhysBodyCreate();
    return t;
}

void turretStep(void* data) {
    Turret* t = static_cast<Turret*>(data);
    // The step reads the frame itself, so the turret fires off-screen too.
    const int frame = rynAnimatorGetIndex(t->animator);
    // One shot for each new frame, not for each step: at 0.25 seconds a frame that is about four
    // shots a second. On frame 2 a turret centred at (124, 235) fires from (124, 205) towards
    // (224, -95).
    if (frame != t->lastFrame) {
        t->lastFrame = frame;
        const MuzzleRow& row = muzzleRow(frame);
        const float mx = rynRectMidX(&t->rect) + row.ox;
        const float my = rynRectMidY(&t->rect) + row.oy;
        enemyBulletFire(mx, my, mx + row.ax, my + row.ay);
    }
    // Ends the turret as defenderStep ends a Defender: explosion and score first, then the flag
    // and the body.
    if (t->hits >= kTurretHitsToExplode) {
        explosionSpawn(demoResources().explosion, &t->rect, t->angle, &kWhite);
        scoreAdd(4000);
        t->active = false;
        rynPhysBodyDestroy(t->body);
        t->body = -1;
    }
}

void turretDraw(void* data) {
    const Turret* t = static_cast<const Turret*>(data);
    const int frame = rynAnimatorGetIndex(t->animator);
    drawWithShadow(true, [t, frame](bool shadow) {
        const rynRect rect = shadow ? shadowRect(t->rect, kShadowGrown) : t->rect;
        rynGraphicsRenderSprite4(demoResources().turret, frame, &rect, t->angle, &kCorner);
    });
}

// ---- Enemy bullets ------------------------------------------------------------------

void enemyBulletsInit(void) {
    for (BulletSlot& s : state.bullets) {
        s.inUse = false;
        s.spent = false;
    }
    rynDispManagerAdd(enemyBulletsDraw, nullptr, nullptr, nullptr, &kBulletLayer);
    rynExecManagerAdd(enemyBulletsStep, nullptr, nullptr);
}

// Fires from the first point towards the second. The distance between them sets only the
// direction, never the speed.
void enemyBulletFire(float x1, float y1, float x2, float y2) {
    const float d = rynMathDistance(x1, y1, x2, y2);
    // Two equal points give no direction, and the division below would be by zero.
    if (d == 0.0f) {
        return;
    }
    BulletSlot* slot = poolFreeSlot(state.bullets);
    if (slot == nullptr) {
        return; // pool full: the shot is dropped
    }
    slot->inUse = true;
    slot->spent = false;
    slot->rect = {x1, y1, 20.0f, 10.0f};
    // The tag points back at its slot, which works because the pool is a fixed array whose slots
    // never move.
    slot->tag = {kTagEnemyBullet, slot};
    bulletBodyCreate(slot, x1, y1, rynMathDegree(x1, y1, x2, y2), kGroupEnemies);
    // Dividing by the distance leaves a direction of length 1. From (0, 0) to (30, 40) the
    // distance is 50, so the velocity is (6, 8), which has length kBulletSpeed.
    rynPhysBodySetLinearVelocity1(slot->body, (x2 - x1) / d * kBulletSpeed,
                                  (y2 - y1) / d * kBulletSpeed);
    // Values no real position or angle takes, so that the first step cannot
    // find the new bullet standing still.
    slot->angle = FLT_MIN;
    slot->prevX = FLT_MIN;
    slot->prevY = FLT_MIN;
}

// The rules for moving and ending bullets are in bulletPoolStep, which works on the pool it is
// given.
void enemyBulletsStep(void*) {
    bulletPoolStep(state.bullets, kEnemyBulletSlots);
}

void enemyBulletsDraw(void*) {
    for (const BulletSlot& s : state.bullets) {
        if (!s.inUse) {
            continue;
        }
        // Additive blending makes overlapping bullets brighten each other and what lies behind
        // them.
        rynGraphicsSetBlendingMode(kBlendAdd);
        rynGraphicsSetColor1(&kBulletGlow);
        rynGraphicsRenderImg4(demoResources().ewpnBullet, &s.rect, s.angle, &kCorner);
    }
}

#ifdef VESK_TESTING
veskTest::EnemiesProbe veskTest::enemies() {
    return {state.bullets};
}

int veskTest::defendersCreated() {
    return static_cast<int>(state.defenders.size());
}

int veskTest::turretsCreated() {
    return static_cast<int>(state.turrets.size());
}
#endif
