// Placeholder until this part of the game lands.
#include "veskdemo.h"

HudState hud{};
void hudInit(void) {}
void hudDraw(void* unused) {}
void hudSelectWeapon(int32_t slot) {}
void hudSelectBomb(int32_t slot) {}
void hudSetAmmo(int32_t slot, int32_t count) {}
void hudSetBombs(int32_t slot, int32_t count) {}
void hudSetHealth(int32_t value) {}
void hudSetArmor(int32_t value) {}
void hudSetVisible(bool visible) {}
void hudHide(void) {}
void hudSetTranslucent(bool translucent) {}
void scoreAdd(int32_t points) {}
