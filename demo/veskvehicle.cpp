// The player's vehicle (the Claw), its controls, intro and hand-over, the
// camera that follows it, and the player's bullets; their one state block.
#include <algorithm>

#include "veskdemo.h"

#ifdef VESK_TESTING
#include "veskdemo_testaccess.h"
#endif

namespace {

constexpr int kArmPoints = 21;
constexpr float kFireInterval = 0.1f;
constexpr float kBulletSpeed = 10.0f;
constexpr int kHandRecoilFrame = 25;
constexpr float kPartFrameDelay = 0.02f;
// The pad: the right stick puts the aiming point this far from the body's
// centre, in the stick's direction; the right trigger fires from halfway.
constexpr float kPadAimReach = 300.0f;
constexpr float kPadFirePull = 0.5f;
// A hit is felt as a short knock, the high-frequency motor stronger.
constexpr float kHitRumbleLow = 0.4f;
constexpr float kHitRumbleHigh = 0.8f;
constexpr int kHitRumbleMilliseconds = 150;

const int32_t kLayer = 5;
// The linker's origin is measured from the rectangle's centre: (0.5, 0.5)
// puts the turning point on the corner the hand is drawn turned about.
const rynPoint kHandLinkOrigin = {0.5f, 0.5f};
const rynColor kFlash = {0.0f, 0.4f, 0.8f, 0.5f};

// Linker 1: the body's shoulder meets the arm's shoulder.
const rynPoint kBodyShoulder[1] = {{0.369f, 0.785f}};
const rynPoint kArmShoulder[1] = {{0.44f, 0.645f}};
// Linker 2: where the hand sits on the arm, one point per arm frame.
const rynPoint kArmHand[kArmPoints] = {
    {0.555f, 0.3f},  {0.54f, 0.295f},  {0.515f, 0.285f}, {0.475f, 0.275f}, {0.425f, 0.27f},
    {0.365f, 0.28f}, {0.305f, 0.305f}, {0.255f, 0.335f}, {0.205f, 0.382f}, {0.156f, 0.44f},
    {0.13f, 0.525f}, {0.115f, 0.62f},  {0.13f, 0.69f},   {0.155f, 0.745f}, {0.185f, 0.79f},
    {0.22f, 0.83f},  {0.255f, 0.845f}, {0.275f, 0.855f}, {0.3f, 0.86f},    {0.31f, 0.865f},
    {0.32f, 0.865f}};
const rynPoint kHandWrist[1] = {{0.14f, 0.86f}};

struct VehicleState {
    rynRect bodyRect = {200.0f, 32.0f, 128.0f, 128.0f};
    rynRect prevBodyRect = {200.0f, 32.0f, 128.0f, 128.0f};
    rynRect armRect = {400.0f, 200.0f, 256.0f, 256.0f};
    rynRect handRect = {100.0f, 200.0f, 64.0f, 64.0f};
    rynRect targetRect = {300.0f, 60.0f, 32.0f, 32.0f};
    float targetAngle = 0.0f;
    float prevTargetAngle = 0.0f;
    float handAngle = 0.0f; // degrees, set every frame by clawStep
    HealthArmor life = {100, 100};
    contactTag tag = {kTagClaw, &life};
    int32_t weaponAmmo[3] = {999, 20, 10};
    int32_t bombCount[3] = {0, 0, 0};
    int32_t selectedWeapon = 0;
    int32_t selectedBomb = 0;
    bool controlEnabled = false;
    bool hoverOn = true;
    bool invulnerable = false;
    bool paused = false;
    bool hitFlash = false;
    bool alive = true;
    bool laserTargetFlag = true;
    int32_t body = -1;
    float mass = 0.0f;
    // Health and armour together as clawStep last left them: less is a hit.
    int32_t lifeSeen = 200;
    // The aim follows the device moved last: the pad's right stick while
    // aimByPad, in the direction (aimX, aimY); the mouse once it moves.
    bool aimByPad = false;
    float aimX = 1.0f;
    float aimY = 0.0f;
    float mouseX = 0.0f; // the cursor at the previous control frame
    float mouseY = 0.0f;
    int introInterpolater = -1;
    int bodyAnimator = -1;
    int armAnimator = -1;
    int handAnimator = -1;
    int shoulderLinker = -1;
    int wristLinker = -1;

    // The camera's follow of the vehicle.
    bool cameraFollowActive = true;
    const float* followX = nullptr;
    const float* followPrevX = nullptr;

    // The player's bullets.
    BulletSlot bullets[kPlayerBulletSlots] = {};
    float lastShot = 0.0f;
    int bulletImage = -1;
};
VehicleState state;

// One drawing of the vehicle in the current colour and the given rectangles.
void drawPass(rynRect& body, rynRect& arm, rynRect& hand, const rynRect& target) {
    const int bodyFrame = rynAnimatorGetIndex(state.bodyAnimator);
    const int armFrame = rynAnimatorGetIndex(state.armAnimator);
    const int handFrame = rynAnimatorGetIndex(state.handAnimator);
    rynLinkerBind0(state.shoulderLinker, &body, &arm);
    // The table has one point per arm frame; a longer arm sprite holds the last.
    const int armPoint = std::min(std::max(armFrame, 0), kArmPoints - 1);
    rynLinkerBind2(state.wristLinker, &kFullTex, &arm, &kCorner, 0.0f, armPoint, &kFullTex, &hand,
                   &kHandLinkOrigin, state.handAngle, 0);
    rynGraphicsRenderSprite4(demoResources().clawHand, handFrame, &hand, state.handAngle, &kCorner);
    rynGraphicsRenderSprite0(demoResources().clawArm, armFrame, &arm);
    rynGraphicsRenderSprite4(demoResources().clawBody, bodyFrame, &body, 0.0f, &kCorner);
    rynGraphicsRenderImg1(demoResources().clawTarget, &target, state.targetAngle);
}

bool clawFire() {
    const float fromX = rynRectMidX(&state.handRect);
    const float fromY = rynRectMidY(&state.handRect);
    const float toX = rynRectMidX(&state.targetRect);
    const float toY = rynRectMidY(&state.targetRect);
    const float d = rynMathDistance(fromX, fromY, toX, toY);
    if (d == 0.0f) {
        return false;
    }
    const float angle = rynMathDegree(fromX, fromY, toX, toY);
    return playerBulletFire(fromX, fromY, angle, (toX - fromX) / d, (toY - fromY) / d);
}

void togglePause() {
    state.paused = !state.paused;
    demoToggleFramePause(state.paused);
}

// Places the aiming point from the mouse, or around the vehicle from the
// pad's right stick; a stick let go leaves the aim where it pointed.
void aim(const rynMouseState* mouse, const rynGamepadState& pad) {
    if (mouse->x != state.mouseX || mouse->y != state.mouseY) {
        state.aimByPad = false;
    }
    state.mouseX = mouse->x;
    state.mouseY = mouse->y;
    const float tilt = rynMathDistance(0.0f, 0.0f, pad.rightX, pad.rightY);
    if (tilt > 0.0f) {
        state.aimByPad = true;
        state.aimX = pad.rightX / tilt;
        state.aimY = pad.rightY / tilt;
    }
    if (state.aimByPad) {
        state.targetRect.x = rynRectMidX(&state.bodyRect) + state.aimX * kPadAimReach -
                             state.targetRect.width / 2.0f;
        state.targetRect.y = rynRectMidY(&state.bodyRect) + state.aimY * kPadAimReach -
                             state.targetRect.height / 2.0f;
        return;
    }
    state.targetRect.x =
        mouse->x - state.targetRect.width / 2.0f + rynGraphicsGetCamPosX(demoMainCamera());
    state.targetRect.y =
        mouse->y - state.targetRect.height / 2.0f + rynGraphicsGetCamPosY(demoMainCamera());
}

} // namespace

void clawCreate(void) {
    // Held until clawStep chooses their directions.
    state.bodyAnimator =
        spriteAnimatorCreate(demoResources().clawBody, kPartFrameDelay, RYN_ANIMATOR_HOLD);
    state.armAnimator =
        spriteAnimatorCreate(demoResources().clawArm, kPartFrameDelay, RYN_ANIMATOR_HOLD);
    state.handAnimator =
        spriteAnimatorCreate(demoResources().clawHand, kPartFrameDelay, RYN_ANIMATOR_HOLD);
    state.shoulderLinker = rynLinkerCreate(kBodyShoulder, kArmShoulder);
    state.wristLinker = rynLinkerCreate(kArmHand, kHandWrist);

    state.life.health = 100;
    state.life.armor = 100;
    state.lifeSeen = state.life.health + state.life.armor;
    state.tag.kind = kTagClaw;
    state.tag.owner = &state.life;

    rynPhysBodyDefSetUserData(&state.tag);
    rynPhysBodyDefSetFilterGroupIndex(kGroupPlayer);
    rynPhysBodyDefSetPos(200.0f, 32.0f);
    rynPhysBodyDefSetRectShapeType(128.0f, 168.0f); // drawn height plus 40
    rynPhysBodyDefSetDensity(1.0f);
    rynPhysBodyDefSetFixedRotation(true);
    rynPhysBodyDefSetPosListener(&state.bodyRect.x, &state.bodyRect.y);
    state.body = rynPhysBodyCreate();
    state.mass = rynPhysBodyGetMass(state.body);
    state.prevBodyRect = state.bodyRect;

    rynDispManagerAdd(clawDraw, nullptr, nullptr, nullptr, &kLayer);
    rynInteractionManagerAdd(clawControl, nullptr, &state.controlEnabled);
    rynExecManagerAdd(clawStep, nullptr, nullptr);
    const rynKeybBehaviour keys = {0, clawKeyHandler, RYN_BEHAVIOUR_ON_PRESS};
    rynKeybBehaviourAdd(&keys);
    const rynGamepadBehaviour buttons = {RYN_GAMEPAD_ANY, 0, clawPadHandler,
                                         RYN_BEHAVIOUR_ON_PRESS};
    rynGamepadBehaviourAdd(&buttons);
    laserTargetAdd(&state.laserTargetFlag, &state.bodyRect, clawLaserHit, nullptr);

    for (int32_t slot = 1; slot <= 3; ++slot) {
        hudSetAmmo(slot, state.weaponAmmo[slot - 1]);
    }
    for (int32_t slot = 1; slot <= 3; ++slot) {
        hudSetBombs(slot, state.bombCount[slot - 1]);
    }
}

void clawDraw(void*) {
    drawWithShadow(true, [](bool shadow) {
        if (!shadow) {
            drawPass(state.bodyRect, state.armRect, state.handRect, state.targetRect);
            return;
        }
        // The linkers place the shadow's arm and hand on the shadow's body.
        rynRect body = shadowRect(state.bodyRect, kShadowDropped);
        rynRect arm = shadowRect(state.armRect, kShadowDropped);
        rynRect hand = shadowRect(state.handRect, kShadowDropped);
        drawPass(body, arm, hand, shadowRect(state.targetRect, kShadowDropped));
    });
    // The flash goes over the finished vehicle: drawn by the shadow pass it
    // would end up under the body.
    if (state.hitFlash) {
        rynGraphicsSetBlendingMode(kBlendAdd);
        rynGraphicsSetColor1(&kFlash);
        rynGraphicsRenderImg0(demoResources().particleLit, &state.bodyRect);
        state.hitFlash = false;
    }
}

void clawControl(void*, const rynKeyboardState* keyboard, const rynMouseState* mouse) {
    if (keyboard->Z) {
        demoSelectPostProcess(kPostNone);
    } else if (keyboard->X) {
        demoSelectPostProcess(kPostGrayscale);
    } else if (keyboard->C) {
        demoSelectPostProcess(kPostSharpen);
    } else if (keyboard->V) {
        demoSelectPostProcess(kPostDiagonalBlur);
    } else if (keyboard->B) {
        demoSelectPostProcess(kPostMultiplier);
    } else if (keyboard->N) {
        demoSelectPostProcess(kPostInverted);
    } else if (keyboard->M) {
        demoSelectPostProcess(kPostEmboss);
    }

    const float kMoveSpeed = demoTuning().thrust; // m/s, tunable from the console
    // The left stick flies as far as it is pushed; a held key wins on its axis.
    const rynGamepadState& pad = demoGamepad();
    rynVec2 velocity = {pad.leftX * kMoveSpeed, pad.leftY * kMoveSpeed};
    if (keyboard->W) {
        velocity.y = kMoveSpeed;
    }
    if (keyboard->S) {
        velocity.y = -kMoveSpeed;
    }
    if (keyboard->A) {
        velocity.x = -kMoveSpeed;
    }
    if (keyboard->D) {
        velocity.x = kMoveSpeed;
    }

    // One chain over the six slot keys: with several held, only the first counts.
    const int32_t slotKeys[6] = {keyboard->K1, keyboard->K2, keyboard->K3,
                                 keyboard->K4, keyboard->K5, keyboard->K6};
    for (int i = 0; i < 6; ++i) {
        if (!slotKeys[i]) {
            continue;
        }
        if (i < 3) {
            state.selectedWeapon = i + 1;
            hudSelectWeapon(state.selectedWeapon);
        } else {
            state.selectedBomb = i - 2;
            hudSelectBomb(state.selectedBomb);
        }
        break;
    }

    rynPhysBodySetLinearVelocity(state.body, velocity.x, velocity.y);

    aim(mouse, pad);

    if (mouse->leftButton || pad.rightTrigger >= kPadFirePull) {
        if (state.selectedWeapon >= 1 && state.selectedWeapon <= 3 &&
            state.weaponAmmo[state.selectedWeapon - 1] > 0) {
            state.targetAngle += 15.0f;
            if (clawFire()) {
                --state.weaponAmmo[state.selectedWeapon - 1];
                hudSetAmmo(state.selectedWeapon, state.weaponAmmo[state.selectedWeapon - 1]);
            }
        } else {
            int32_t next = 0;
            for (int32_t slot = 1; slot <= 3; ++slot) {
                if (state.weaponAmmo[slot - 1] > 0) {
                    next = slot;
                    break;
                }
            }
            state.selectedWeapon = next;
            hudSelectWeapon(next);
        }
    }
}

void clawKeyHandler(int32_t keyCode) {
    if (keyCode == RYN_KEY_Q) {
        togglePause();
    } else if (keyCode == RYN_KEY_1) {
        state.invulnerable = !state.invulnerable;
    }
}

void clawPadHandler(int32_t, int32_t button, const rynGamepadState*) {
    if (button == RYN_GAMEPAD_BUTTON_START) {
        togglePause();
        return;
    }
    // As the slot keys: only while the player has control and the frame runs.
    if (!state.controlEnabled || state.paused) {
        return;
    }
    if (button == RYN_GAMEPAD_BUTTON_RIGHT_SHOULDER) {
        state.selectedWeapon = state.selectedWeapon % 3 + 1;
        hudSelectWeapon(state.selectedWeapon);
    } else if (button == RYN_GAMEPAD_BUTTON_LEFT_SHOULDER) {
        state.selectedBomb = state.selectedBomb % 3 + 1;
        hudSelectBomb(state.selectedBomb);
    }
}

void clawStep(void*) {
    // Hits land between two steps (contacts, laser checks).
    if (state.life.health + state.life.armor < state.lifeSeen && demoGamepad().connected) {
        rynInputRumbleGamepad(demoGamepadSlot(), kHitRumbleLow, kHitRumbleHigh,
                              kHitRumbleMilliseconds);
    }
    if (state.hoverOn) {
        const rynVec2 force = {0.0f, 2.0f * state.mass};
        const rynVec2 pos = {rynRectMidX(&state.bodyRect), rynRectMidY(&state.bodyRect)};
        rynPhysBodyApplyForce(state.body, force, pos);
    }
    animatorRunOnce(state.bodyAnimator, state.bodyRect.y - state.prevBodyRect.y > 0.0f);
    animatorRunOnce(state.armAnimator, state.targetRect.y > state.bodyRect.y);
    const float towardsTarget =
        rynMathDegree(state.handRect.x, state.handRect.y, state.targetRect.x, state.targetRect.y);
    state.handAngle = static_cast<float>(static_cast<int>(towardsTarget + 43.0f) % 360);
    // The hand recoils while the target turns (each shot turns it).
    const bool firing = state.targetAngle != state.prevTargetAngle;
    if (firing && rynAnimatorIsLastFrameActive(state.handAnimator)) {
        rynAnimatorSetIndex(state.handAnimator, kHandRecoilFrame);
    }
    animatorRunOnce(state.handAnimator, firing);
    hudSetVisible(state.targetRect.y > 200.0f && state.bodyRect.y > 100.0f);
    if (state.invulnerable) {
        state.life.health = 100;
        state.life.armor = 100;
    }
    hudSetHealth(state.life.health);
    hudSetArmor(state.life.armor);
    state.lifeSeen = state.life.health + state.life.armor;
    state.prevBodyRect = state.bodyRect;
    state.prevTargetAngle = state.targetAngle;
    if (state.life.health <= 0 && state.alive) {
        state.alive = false;
        demoTrace("vehicle destroyed at x %.0f y %.0f", static_cast<double>(state.bodyRect.x),
                  static_cast<double>(state.bodyRect.y));
        creditsStart();
    }
}

void clawLaserHit(void*) {
    healthArmorHit(state.life);
    state.hitFlash = true;
}

bool* clawInvulnerableFlag(void) {
    return &state.invulnerable;
}

const rynRect* clawBodyRect(void) {
    return &state.bodyRect;
}

void clawIntroStart(void) {
    // From 32 to 350: out of its bay, in 4 seconds.
    state.introInterpolater = rynInterpolaterCreate(32.0f, 350.0f, 4.0f);
    rynInterpolaterStart(state.introInterpolater);
    demoSetScene(clawIntroStep);
}

void clawIntroStep(void) {
    const float v = rynInterpolaterGetValue(state.introInterpolater);
    rynPhysBodySetXForm1(state.body, 200.0f, v, 0.0f);
    state.targetRect.x = 450.0f;
    state.targetRect.y = v + 32.0f;
    if (rynInterpolaterIsFinished(state.introInterpolater)) {
        state.hoverOn = true;
        state.selectedBomb = 2; // what the HUD shows: the pad's shoulder steps on from it
        hudSelectBomb(2);
        demoSetScene(clawHandOver);
        hudSetTranslucent(true);
    }
}

void clawHandOver(void) {
    state.controlEnabled = true;
    demoSetScene(nullptr);
}

void cameraFollowInit(void) {
    state.cameraFollowActive = true;
    rynExecManagerAdd(cameraFollowStep, nullptr, &state.cameraFollowActive);
}

void cameraFollowVehicle(void) {
    state.followX = &state.bodyRect.x;
    state.followPrevX = &state.prevBodyRect.x;
}

void cameraFollowStop(void) {
    state.cameraFollowActive = false;
}

void cameraFollowStep(void*) {
    if (state.followX == nullptr || state.followPrevX == nullptr) {
        return; // nothing tracked yet
    }
    rynGraphicsAddCamPosX(demoMainCamera(), *state.followX - *state.followPrevX);
    rynDispManagerSetCullRegionPos(rynGraphicsGetCamPosX(demoMainCamera()),
                                   rynGraphicsGetCamPosY(demoMainCamera()));
}

void playerBulletsInit(void) {
    for (BulletSlot& slot : state.bullets) {
        slot.inUse = false;
        slot.spent = false;
        slot.body = -1;
    }
    state.lastShot = 0.0f;
    rynDispManagerAdd(playerBulletsDraw, nullptr, nullptr, nullptr, &kLayer);
    rynExecManagerAdd(playerBulletsStep, nullptr, nullptr);
    state.bulletImage = demoResources().wpnBullet;
}

bool playerBulletFire(float x, float y, float angle, float dx, float dy) {
    const float now = rynSystemGetElapsedSeconds();
    if (now - state.lastShot < kFireInterval) {
        return false;
    }
    BulletSlot* slot = poolFreeSlot(state.bullets);
    if (slot == nullptr) {
        return false;
    }
    slot->inUse = true;
    slot->spent = false;
    slot->rect = {0.0f, 0.0f, 10.0f, 10.0f};
    slot->tag.kind = kTagPlayerBullet;
    slot->tag.owner = slot;
    bulletBodyCreate(slot, x, y, angle, kGroupPlayer);
    rynPhysBodySetLinearVelocity1(slot->body, dx * kBulletSpeed, dy * kBulletSpeed);
    state.lastShot = now;
    return true;
}

void bulletPoolStep(BulletSlot* slots, int count) {
    const rynRect view = {rynGraphicsGetCamPosX(demoMainCamera()),
                          rynGraphicsGetCamPosY(demoMainCamera()), 1024.0f, 800.0f};
    for (int i = 0; i < count; ++i) {
        BulletSlot& slot = slots[i];
        if (!slot.inUse) {
            continue;
        }
        const bool stopped =
            slot.rect.x == slot.prevX && slot.rect.y == slot.prevY && slot.angle == slot.prevAngle;
        // The view first: the test looks for the bullet's corners inside it.
        if (stopped || !rynIntersectionRectAndRect(&view, &slot.rect) || slot.spent) {
            slot.inUse = false;
            slot.spent = false;
            rynPhysBodyDestroy(slot.body);
            slot.body = -1;
        }
    }
    for (int i = 0; i < count; ++i) {
        BulletSlot& slot = slots[i];
        if (slot.inUse) {
            slot.prevX = slot.rect.x;
            slot.prevY = slot.rect.y;
            slot.prevAngle = slot.angle;
        }
    }
}

void playerBulletsStep(void*) {
    bulletPoolStep(state.bullets, kPlayerBulletSlots);
}

void playerBulletsDraw(void*) {
    // White, so the bullets do not take the tint of whatever drew before them.
    rynGraphicsSetColor1(&kWhite);
    for (const BulletSlot& slot : state.bullets) {
        if (slot.inUse) {
            rynGraphicsSetBlendingMode(kBlendAlpha);
            rynGraphicsRenderImg4(state.bulletImage, &slot.rect, slot.angle, &kCorner);
        }
    }
}

#ifdef VESK_TESTING
veskTest::VehicleProbe veskTest::vehicle() {
    VehicleState& v = state;
    return {v.bodyRect,     v.prevBodyRect,   v.armRect, v.handRect,          v.targetRect,
            v.targetAngle,  v.handAngle,      v.life,    v.weaponAmmo,        v.selectedWeapon,
            v.selectedBomb, v.controlEnabled, v.hoverOn, v.invulnerable,      v.paused,
            v.hitFlash,     v.alive,          v.body,    v.introInterpolater, v.cameraFollowActive,
            v.bullets};
}
#endif
