// Animators: a frame index that steps with the engine clock, once per delay.
#include "ryngame.h"

#include "ryncore.h"
#include "rynutil.h"

#include <cmath>
#include <cstdlib>

#include "common/rynassert.h"
#include "common/rynregistry.h"

namespace {

struct Animator {
    int32_t id;
    int32_t index;
    int32_t count;
    float delay;
    float lastStep;
    int32_t mode;
};

struct State {
    ryn::Registry<Animator> records;
    int32_t nextId = 0;
} state;

// Walks the list with its one cursor; an unknown ID is the caller's fault.
Animator* find(int animatorID) {
    return RYN_REGISTRY_REQUIRE(state.records, animatorID, "animator!=NULL");
}

// The clock is a 32-bit float, so two samples taken exactly one delay apart
// can differ by a hair less than the delay (0.4f - 0.3f < 0.1f). Allow the
// rounding of the operands, one unit in the last place each, so that an
// animation queried exactly once per delay steps on every query.
bool isDue(float now, float lastStep, float delay) {
    const float n = std::fabs(now);
    const float d = std::fabs(delay);
    const double slack = static_cast<double>(std::nextafter(n, INFINITY) - n) +
                         static_cast<double>(std::nextafter(d, INFINITY) - d);
    return static_cast<double>(now) - static_cast<double>(lastStep) + slack >=
           static_cast<double>(delay);
}

int32_t step(const Animator& a) {
    switch (a.mode) {
    case RYN_ANIMATOR_FORWARD_ONCE:
        return rynMathClampInt(a.index + 1, 0, a.count - 1);
    case RYN_ANIMATOR_BACKWARD_ONCE:
        return a.index - 1 < 0 ? 0 : a.index - 1;
    case RYN_ANIMATOR_BACKWARD_LOOP:
        return a.index - 1 < 0 ? a.count - 1 : a.index - 1;
    case RYN_ANIMATOR_FORWARD_LOOP: {
        // A true modulo: a negative frame set by the caller comes back into
        // 0 .. count - 1 instead of staying negative.
        const int32_t r = (a.index + 1) % a.count;
        return r < 0 ? r + a.count : r;
    }
    default:
        return a.index;
    }
}

} // namespace

extern "C" {

void rynAnimatorInit(void) {
    state.records.open();
}

void rynAnimatorDeInit(void) {
    state.records.releaseAll();
}

int rynAnimatorCreate(int count, float delay) {
    RYN_ASSERT(count>0);
    Animator* a = state.records.create(state.nextId);
    a->index = 0;
    a->count = count;
    a->delay = delay;
    a->lastStep = 0.0f;
    a->mode = RYN_ANIMATOR_HOLD;
    // The ID is spent only once the record is registered.
    state.nextId++;
    return a->id;
}

void rynAnimatorDestroy(int animatorID) {
    Animator* a = find(animatorID);
    state.records.remove(a);
}

void rynAnimatorSetIndex(int animatorID, int index) {
    find(animatorID)->index = index;
}

void rynAnimatorSetDelay(int animatorID, float delay) {
    find(animatorID)->delay = delay;
}

void rynAnimatorSetExecutionMode(int animatorID, int mode) {
    find(animatorID)->mode = mode;
}

int rynAnimatorGetIndex(int animatorID) {
    Animator* a = find(animatorID);
    const float now = rynSystemGetElapsedSeconds();
    if (!isDue(now, a->lastStep, a->delay)) {
        return a->index;
    }
    a->index = step(*a);
    a->lastStep = now;
    return a->index;
}

bool rynAnimatorIsFirstFrameActive(int animatorID) {
    return find(animatorID)->index == 0;
}

bool rynAnimatorIsLastFrameActive(int animatorID) {
    const Animator* a = find(animatorID);
    return a->index + 1 == a->count;
}

} // extern "C"
