// Placeholder until this part of the game lands.
#include "veskdemo.h"

void wallTileBlockCreate(int i, int j) {}
void wallEdgeRowCreate(float x, float y, int count) {}
void wallEdgeColumnCreate(float x, float y, int count) {}
void columnCreate(float x, float y, int count) {}
Prop* propCreate(int image, int32_t layer, float x, float y, float w, float h, bool shadow) {
    return nullptr;
}
Prop* animatedPropCreate(int sprite, int32_t layer, float x, float y, float w, float h,
                         float frameDelay, bool shadow) {
    return nullptr;
}
Prop* dynamicPropCreate(int image, int32_t layer, float x, float y, float w, float h, bool shadow) {
    return nullptr;
}
Prop* platformCreate(int image, int32_t layer, float x, float y, float w, float h, bool shadow) {
    return nullptr;
}
void platformWithBarrelsCreate(float x, float y) {}
Neon* neonCreate(int image, float x, float y, float w, float h) {
    return nullptr;
}
Neon* blinkingNeonCreate(int image, float x, float y, float w, float h, float startDelay,
                         float period) {
    return nullptr;
}
Neon* lampCreate(int image, float x, float y, float w, float h, float r, float g, float b, float a,
                 float startDelay, float period) {
    return nullptr;
}
void wallTileDraw(void* tile) {}
void wallEdgeDraw(void* block) {}
void columnPartDraw(void* piece) {}
void columnBlockDraw(void* piece) {}
void propDraw(void* prop) {}
void neonDraw(void* neon) {}
SceneryCounts sceneryCounts(void) {
    return {};
}
