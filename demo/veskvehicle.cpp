// Placeholder until this part of the game lands.
#include "veskdemo.h"

rynRect clawBodyRect{};
rynRect clawPrevBodyRect{};
rynRect clawArmRect{};
rynRect clawHandRect{};
rynRect clawTargetRect{};
float clawTargetAngle{};
HealthArmor clawLife{};
int32_t weaponAmmo[3]{};
int32_t bombCount[3]{};
int32_t selectedWeapon{};
int32_t selectedBomb{};
bool controlEnabled{};
bool hoverOn{};
bool clawInvulnerable{};
bool clawPaused{};
bool clawHitFlash{};
bool clawAlive{};
int32_t clawBody{};
int clawIntroInterpolater{};
void clawCreate(void) {}
void clawDraw(void* unused) {}
void clawStep(void* unused) {}
void clawControl(void* unused, const rynKeyboardState* keyboard, const rynMouseState* mouse) {}
void clawKeyHandler(int32_t keyCode) {}
void clawLaserHit(void* unused) {}
void clawIntroStep(void) {}
void clawHandOver(void) {}
bool cameraFollowActive{};
void cameraFollowInit(void) {}
void cameraFollowTrack(const float* currentX, const float* previousX) {}
void cameraFollowStep(void* unused) {}
BulletSlot playerBullets[kPlayerBulletSlots]{};
void playerBulletsInit(void) {}
bool playerBulletFire(float x, float y, float angle, float dx, float dy) {
    return {};
}
void playerBulletsStep(void* unused) {}
void playerBulletsDraw(void* unused) {}
