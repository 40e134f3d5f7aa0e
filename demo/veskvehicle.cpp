// The player's vehicle (the Claw), its controls, intro and hand-over, the
// camera that follows it, and the player's bullets.
#include <algorithm>

#include "veskdemo.h"

rynRect clawBodyRect = {200.0f, 32.0f, 128.0f, 128.0f};
rynRect clawPrevBodyRect = {200.0f, 32.0f, 128.0f, 128.0f};
rynRect clawArmRect = {400.0f, 200.0f, 256.0f, 256.0f};
rynRect clawHandRect = {100.0f, 200.0f, 64.0f, 64.0f};
rynRect clawTargetRect = {300.0f, 60.0f, 32.0f, 32.0f};
float clawTargetAngle = 0.0f;
float clawHandAngle = 0.0f;
HealthArmor clawLife = {100, 100};
int32_t weaponAmmo[3] = {999, 20, 10};
int32_t bombCount[3] = {0, 0, 0};
int32_t selectedWeapon = 0;
int32_t selectedBomb = 0;
bool controlEnabled = false;
bool hoverOn = true;
bool clawInvulnerable = false;
bool clawPaused = false;
bool clawHitFlash = false;
bool clawAlive = true;
int32_t clawBody = -1;
int clawIntroInterpolater = -1;

bool cameraFollowActive = true;
BulletSlot playerBullets[kPlayerBulletSlots];

namespace {

constexpr int kArmPoints = 21;
constexpr float kMoveSpeed = 3.5f; // m/s
constexpr float kFireInterval = 0.1f;
constexpr float kBulletSpeed = 10.0f;
constexpr int kHandRecoilFrame = 25;
constexpr float kPartFrameDelay = 0.02f;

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

int bodyAnimator = -1;
int armAnimator = -1;
int handAnimator = -1;
int shoulderLinker = -1;
int wristLinker = -1;
float clawMass = 0.0f;
float prevTargetAngle = 0.0f;
bool laserTargetFlag = true;
contactTag clawTag = {kTagClaw, &clawLife};

const float* followX = nullptr;
const float* followPrevX = nullptr;

float lastShot = 0.0f;
int bulletImage = -1;

// One drawing of the vehicle in the current colour and the given rectangles.
void drawPass(rynRect& body, rynRect& arm, rynRect& hand, const rynRect& target) {
    const int bodyFrame = rynAnimatorGetIndex(bodyAnimator);
    const int armFrame = rynAnimatorGetIndex(armAnimator);
    const int handFrame = rynAnimatorGetIndex(handAnimator);
    rynLinkerBind0(shoulderLinker, &body, &arm);
    // The table has one point per arm frame; a longer arm sprite holds the last.
    const int armPoint = std::min(std::max(armFrame, 0), kArmPoints - 1);
    rynLinkerBind2(wristLinker, &kFullTex, &arm, &kCorner, 0.0f, armPoint, &kFullTex, &hand,
                   &kHandLinkOrigin, clawHandAngle, 0);
    rynGraphicsRenderSprite4(demoRes.clawHand, handFrame, &hand, clawHandAngle, &kCorner);
    rynGraphicsRenderSprite0(demoRes.clawArm, armFrame, &arm);
    rynGraphicsRenderSprite4(demoRes.clawBody, bodyFrame, &body, 0.0f, &kCorner);
    rynGraphicsRenderImg1(demoRes.clawTarget, &target, clawTargetAngle);
}

bool clawFire() {
    const float fromX = rynRectMidX(&clawHandRect);
    const float fromY = rynRectMidY(&clawHandRect);
    const float toX = rynRectMidX(&clawTargetRect);
    const float toY = rynRectMidY(&clawTargetRect);
    const float d = rynMathDistance(fromX, fromY, toX, toY);
    if (d == 0.0f) {
        return false;
    }
    const float angle = rynMathDegree(fromX, fromY, toX, toY);
    return playerBulletFire(fromX, fromY, angle, (toX - fromX) / d, (toY - fromY) / d);
}

} // namespace

void clawCreate(void) {
    // Held until clawStep chooses their directions.
    bodyAnimator = spriteAnimatorCreate(demoRes.clawBody, kPartFrameDelay, RYN_ANIMATOR_HOLD);
    armAnimator = spriteAnimatorCreate(demoRes.clawArm, kPartFrameDelay, RYN_ANIMATOR_HOLD);
    handAnimator = spriteAnimatorCreate(demoRes.clawHand, kPartFrameDelay, RYN_ANIMATOR_HOLD);
    shoulderLinker = rynLinkerCreate(kBodyShoulder, kArmShoulder);
    wristLinker = rynLinkerCreate(kArmHand, kHandWrist);

    clawLife.health = 100;
    clawLife.armor = 100;
    clawTag.kind = kTagClaw;
    clawTag.owner = &clawLife;

    rynPhysBodyDefSetUserData(&clawTag);
    rynPhysBodyDefSetFilterGroupIndex(kGroupPlayer);
    rynPhysBodyDefSetPos(200.0f, 32.0f);
    rynPhysBodyDefSetRectShapeType(128.0f, 168.0f); // drawn height plus 40
    rynPhysBodyDefSetDensity(1.0f);
    rynPhysBodyDefSetFixedRotation(true);
    rynPhysBodyDefSetPosListener(&clawBodyRect.x, &clawBodyRect.y);
    clawBody = rynPhysBodyCreate();
    clawMass = rynPhysBodyGetMass(clawBody);
    clawPrevBodyRect = clawBodyRect;

    rynDispManagerAdd(clawDraw, nullptr, nullptr, nullptr, &kLayer);
    rynInteractionManagerAdd(clawControl, nullptr, &controlEnabled);
    rynExecManagerAdd(clawStep, nullptr, nullptr);
    const rynKeybBehaviour keys = {0, clawKeyHandler, RYN_BEHAVIOUR_ON_PRESS};
    rynKeybBehaviourAdd(&keys);
    laserTargetAdd(&laserTargetFlag, &clawBodyRect, clawLaserHit, nullptr);

    for (int32_t slot = 1; slot <= 3; ++slot) {
        hudSetAmmo(slot, weaponAmmo[slot - 1]);
    }
    for (int32_t slot = 1; slot <= 3; ++slot) {
        hudSetBombs(slot, bombCount[slot - 1]);
    }
}

void clawDraw(void*) {
    drawWithShadow(true, [](bool shadow) {
        if (!shadow) {
            drawPass(clawBodyRect, clawArmRect, clawHandRect, clawTargetRect);
            return;
        }
        // The linkers place the shadow's arm and hand on the shadow's body.
        rynRect body = shadowRect(clawBodyRect, kShadowDropped);
        rynRect arm = shadowRect(clawArmRect, kShadowDropped);
        rynRect hand = shadowRect(clawHandRect, kShadowDropped);
        drawPass(body, arm, hand, shadowRect(clawTargetRect, kShadowDropped));
    });
    // The flash goes over the finished vehicle: drawn by the shadow pass it
    // would end up under the body.
    if (clawHitFlash) {
        rynGraphicsSetBlendingMode(kBlendAdd);
        rynGraphicsSetColor1(&kFlash);
        rynGraphicsRenderImg0(demoRes.particleLit, &clawBodyRect);
        clawHitFlash = false;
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

    rynVec2 velocity = {0.0f, 0.0f};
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
            selectedWeapon = i + 1;
            hudSelectWeapon(selectedWeapon);
        } else {
            selectedBomb = i - 2;
            hudSelectBomb(selectedBomb);
        }
        break;
    }

    rynPhysBodySetLinearVelocity(clawBody, velocity.x, velocity.y);

    clawTargetRect.x = mouse->x - clawTargetRect.width / 2.0f + rynGraphicsGetCamPosX(mainCamera);
    clawTargetRect.y = mouse->y - clawTargetRect.height / 2.0f + rynGraphicsGetCamPosY(mainCamera);

    if (mouse->leftButton) {
        if (selectedWeapon >= 1 && selectedWeapon <= 3 && weaponAmmo[selectedWeapon - 1] > 0) {
            clawTargetAngle += 15.0f;
            if (clawFire()) {
                --weaponAmmo[selectedWeapon - 1];
                hudSetAmmo(selectedWeapon, weaponAmmo[selectedWeapon - 1]);
            }
        } else {
            int32_t next = 0;
            for (int32_t slot = 1; slot <= 3; ++slot) {
                if (weaponAmmo[slot - 1] > 0) {
                    next = slot;
                    break;
                }
            }
            selectedWeapon = next;
            hudSelectWeapon(next);
        }
    }
}

void clawKeyHandler(int32_t keyCode) {
    if (keyCode == RYN_KEY_Q) {
        clawPaused = !clawPaused;
        demoToggleFramePause(clawPaused);
    } else if (keyCode == RYN_KEY_1) {
        clawInvulnerable = !clawInvulnerable;
    }
}

void clawStep(void*) {
    if (hoverOn) {
        const rynVec2 force = {0.0f, 2.0f * clawMass};
        const rynVec2 pos = {rynRectMidX(&clawBodyRect), rynRectMidY(&clawBodyRect)};
        rynPhysBodyApplyForce(clawBody, force, pos);
    }
    animatorRunOnce(bodyAnimator, clawBodyRect.y - clawPrevBodyRect.y > 0.0f);
    animatorRunOnce(armAnimator, clawTargetRect.y > clawBodyRect.y);
    const float towardsTarget =
        rynMathDegree(clawHandRect.x, clawHandRect.y, clawTargetRect.x, clawTargetRect.y);
    clawHandAngle = static_cast<float>(static_cast<int>(towardsTarget + 43.0f) % 360);
    // The hand recoils while the target turns (each shot turns it).
    const bool firing = clawTargetAngle != prevTargetAngle;
    if (firing && rynAnimatorIsLastFrameActive(handAnimator)) {
        rynAnimatorSetIndex(handAnimator, kHandRecoilFrame);
    }
    animatorRunOnce(handAnimator, firing);
    hudSetVisible(clawTargetRect.y > 200.0f && clawBodyRect.y > 100.0f);
    if (clawInvulnerable) {
        clawLife.health = 100;
        clawLife.armor = 100;
    }
    hudSetHealth(clawLife.health);
    hudSetArmor(clawLife.armor);
    clawPrevBodyRect = clawBodyRect;
    prevTargetAngle = clawTargetAngle;
    if (clawLife.health <= 0 && clawAlive) {
        clawAlive = false;
        creditsStart();
    }
}

void clawLaserHit(void*) {
    healthArmorHit(clawLife);
    clawHitFlash = true;
}

void clawIntroStep(void) {
    const float v = rynInterpolaterGetValue(clawIntroInterpolater);
    rynPhysBodySetXForm1(clawBody, 200.0f, v, 0.0f);
    clawTargetRect.x = 450.0f;
    clawTargetRect.y = v + 32.0f;
    if (rynInterpolaterIsFinished(clawIntroInterpolater)) {
        hoverOn = true;
        hudSelectBomb(2);
        demoSetScene(clawHandOver);
        hudSetTranslucent(true);
    }
}

void clawHandOver(void) {
    controlEnabled = true;
    demoSetScene(nullptr);
}

void cameraFollowInit(void) {
    cameraFollowActive = true;
    rynExecManagerAdd(cameraFollowStep, nullptr, &cameraFollowActive);
}

void cameraFollowTrack(const float* currentX, const float* previousX) {
    followX = currentX;
    followPrevX = previousX;
}

void cameraFollowStep(void*) {
    if (followX == nullptr || followPrevX == nullptr) {
        return; // nothing tracked yet
    }
    rynGraphicsAddCamPosX(mainCamera, *followX - *followPrevX);
    rynDispManagerSetCullRegionPos(rynGraphicsGetCamPosX(mainCamera),
                                   rynGraphicsGetCamPosY(mainCamera));
}

void playerBulletsInit(void) {
    for (BulletSlot& slot : playerBullets) {
        slot.inUse = false;
        slot.spent = false;
        slot.body = -1;
    }
    lastShot = 0.0f;
    rynDispManagerAdd(playerBulletsDraw, nullptr, nullptr, nullptr, &kLayer);
    rynExecManagerAdd(playerBulletsStep, nullptr, nullptr);
    bulletImage = demoRes.wpnBullet;
}

bool playerBulletFire(float x, float y, float angle, float dx, float dy) {
    const float now = rynSystemGetElapsedSeconds();
    if (now - lastShot < kFireInterval) {
        return false;
    }
    BulletSlot* slot = nullptr;
    for (BulletSlot& s : playerBullets) {
        if (!s.inUse) {
            slot = &s;
            break;
        }
    }
    if (slot == nullptr) {
        return false;
    }
    slot->inUse = true;
    slot->spent = false;
    slot->rect = {0.0f, 0.0f, 10.0f, 10.0f};
    slot->tag.kind = kTagPlayerBullet;
    slot->tag.owner = slot;
    rynPhysBodyDefSetPos(x, y);
    rynPhysBodyDefSetAngle(angle);
    rynPhysBodyDefSetRectShapeType(slot->rect.width, slot->rect.height - 2.0f);
    rynPhysBodyDefSetDensity(1.0f);
    rynPhysBodyDefSetFriction(2.0f);
    rynPhysBodyDefSetRestitution(0.2f);
    rynPhysBodyDefSetBullet(true);
    rynPhysBodyDefSetUserData(&slot->tag);
    rynPhysBodyDefSetFilterGroupIndex(kGroupPlayer);
    rynPhysBodyDefSetPosListener(&slot->rect.x, &slot->rect.y);
    rynPhysBodyDefSetAngleListener(&slot->angle);
    slot->body = rynPhysBodyCreate();
    rynPhysBodyWakeUp(slot->body);
    rynPhysBodySetLinearVelocity1(slot->body, dx * kBulletSpeed, dy * kBulletSpeed);
    lastShot = now;
    return true;
}

void bulletPoolStep(BulletSlot* slots, int count) {
    const rynRect view = {rynGraphicsGetCamPosX(mainCamera), rynGraphicsGetCamPosY(mainCamera),
                          1024.0f, 800.0f};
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
    bulletPoolStep(playerBullets, kPlayerBulletSlots);
}

void playerBulletsDraw(void*) {
    // White, so the bullets do not take the tint of whatever drew before them.
    rynGraphicsSetColor1(&kWhite);
    for (const BulletSlot& slot : playerBullets) {
        if (slot.inUse) {
            rynGraphicsSetBlendingMode(kBlendAlpha);
            rynGraphicsRenderImg4(bulletImage, &slot.rect, slot.angle, &kCorner);
        }
    }
}
