// Placeholder until this part of the game lands.
#include "veskdemo.h"

const rynRect kTexNormal = {0, 0, 1, 1};
const rynRect kTexMirrored = {0, 0, 1, 1};
void defenderSetTarget(const rynRect* target) {}
Defender* defenderCreate(void) {
    return nullptr;
}
void defenderPlace(Defender* defender, float x, float y) {}
void defenderDraw(void* defender) {}
void defenderStep(void* defender) {}
void defenderLaserHit(void* defender) {}
Turret* turretCreate(int32_t layer, float x, float y) {
    return nullptr;
}
void turretDraw(void* turret) {}
void turretStep(void* turret) {}
BulletSlot enemyBullets[kEnemyBulletSlots]{};
void enemyBulletsInit(void) {}
void enemyBulletFire(float x1, float y1, float x2, float y2) {}
void enemyBulletsStep(void* unused) {}
void enemyBulletsDraw(void* unused) {}
