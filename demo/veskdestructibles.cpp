// Placeholder until this part of the game lands.
#include "veskdemo.h"

void contactDispatch(const rynPhysContact* contact) {}
void laserSystemInit(void) {}
void laserBeamAdd(float x1, float y1, float x2, float y2, const bool* on) {}
void laserTargetAdd(const bool* active, const rynRect* rect, laserTargetCallback callback,
                    void* userData) {}
void laserCheckStep(void* unused) {}
Barrel* barrelCreate(int32_t layer, float x, float y, bool slowMotion) {
    return nullptr;
}
void barrelDraw(void* barrel) {}
void barrelStep(void* barrel) {}
void barrelDetonate(void* barrel) {}
CargoBox* cargoBoxCreate(int32_t layer, float x, float y) {
    return nullptr;
}
void cargoBoxDraw(void* box) {}
void cargoBoxLaserHit(void* box) {}
GateGroup* gateGroupCreate(float period) {
    return nullptr;
}
void gateGroupAdd(GateGroup* group, Gate* gate) {}
Gate* gateCreate(void) {
    return nullptr;
}
void gateSetUpA(Gate* gate, float x) {}
void gateSetUpB(Gate* gate, float x) {}
void gateSetUpC(Gate* gate, float x) {}
void gateDraw(void* gate) {}
void gateGroupStep(void* group) {}
void explosionsInit(void) {}
void explosionSpawn(int sprite, const rynRect* rect, float angle, const rynColor* color) {}
void explosionsDraw(void* unused) {}
void explosionsStep(void* unused) {}
void explosionChainReact(const rynPhysExplosionHit* hit) {}
int explosionsInUse(void) {
    return {};
}
void debrisInit(void) {}
void debrisShatter(const rynRect* rect, int columns, int rows, int image, int frame, float angle,
                   float speed, float shrink, float spin) {}
void debrisStep(void* unused) {}
void debrisDraw(void* unused) {}
int debrisInUse(void) {
    return {};
}
