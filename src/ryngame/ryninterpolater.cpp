// Interpolaters: a value moving linearly from a start to an end over a duration.
#include "ryngame.h"

#include "ryncore.h"
#include "rynutil.h"

#include <cstdlib>

#include "common/rynassert.h"
#include "common/rynregistry.h"

namespace {

struct Interpolater {
    int32_t id;
    bool finished;
    bool increasing;
    float startValue;
    float endValue;
    float rate; // value units per second
    float startTime;
    // Not yet started: the value stays at the start value.
    bool started;
    // A zero duration: the end is reached at the start instant (the rate
    // would be infinite and the value at that instant not a number).
    bool instant;
};

struct State {
    ryn::Registry<Interpolater> records;
    int32_t nextId = 0;
} state;

// Walks the list with its one cursor; an unknown ID is the caller's fault.
Interpolater* find(int interpolaterID) {
    return RYN_REGISTRY_REQUIRE(state.records, interpolaterID, "interpolater!=NULL");
}

} // namespace

extern "C" {

void rynInterpolaterInit(void) {
    state.records.open();
}

void rynInterpolaterDeInit(void) {
    state.records.releaseAll();
}

int rynInterpolaterCreate(float start, float end, float duration) {
    // A negative duration would move the value away from the end for ever.
    RYN_ASSERT(duration>=0);
    Interpolater* in = state.records.create(state.nextId);
    in->finished = false;
    in->increasing = rynMathSign(end - start) == 1.0f;
    in->startValue = start;
    in->endValue = end;
    in->instant = duration == 0.0f;
    in->rate = in->instant ? 0.0f : (end - start) / duration;
    in->startTime = 0.0f;
    in->started = false;
    state.nextId++;
    return in->id;
}

void rynInterpolaterDestroy(int interpolaterID) {
    Interpolater* in = find(interpolaterID);
    state.records.remove(in);
}

void rynInterpolaterStart(int interpolaterID) {
    Interpolater* in = find(interpolaterID);
    in->startTime = rynSystemGetElapsedSeconds();
    in->finished = false;
    in->started = true;
}

float rynInterpolaterGetValue(int interpolaterID) {
    Interpolater* in = find(interpolaterID);
    if (!in->started) {
        return in->startValue;
    }
    const float now = rynSystemGetElapsedSeconds();
    const float v = (now - in->startTime) * in->rate + in->startValue;
    if (in->instant || (in->increasing && v >= in->endValue) ||
        (!in->increasing && v <= in->endValue)) {
        in->finished = true;
        return in->endValue;
    }
    return v;
}

bool rynInterpolaterIsFinished(int interpolaterID) {
    return find(interpolaterID)->finished;
}

} // extern "C"
