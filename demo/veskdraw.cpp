// Drawing and animation helpers every part of the game uses: the cull test,
// where shadows lie, and animators over sprites.
#include <algorithm>

#include "veskdemo.h"

bool demoIsVisible(const rynRect& rect, float pad) {
    const rynRect grown = {rect.x - pad, rect.y - pad, rect.width + 2.0f * pad,
                           rect.height + 2.0f * pad};
    return rynDispManagerIsVisible(&grown);
}

rynRect shadowRect(const rynRect& rect, const ShadowPlace& place) {
    return {rect.x + place.dx, rect.y + place.dy, rect.width + place.grow,
            rect.height + place.grow};
}

int spriteAnimatorCreate(int sprite, float frameDelay, int mode) {
    const int animator =
        rynAnimatorCreate(std::max(1, rynGraphicsGetCountOfImgInSprite(sprite)), frameDelay);
    rynAnimatorSetExecutionMode(animator, mode);
    return animator;
}

void animatorRunOnce(int animator, bool forward) {
    rynAnimatorSetExecutionMode(animator,
                                forward ? RYN_ANIMATOR_FORWARD_ONCE : RYN_ANIMATOR_BACKWARD_ONCE);
}
