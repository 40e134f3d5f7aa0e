// Repeating timers, fired by the engine's tick from the absolute elapsed time.
#include "rynutil.h"

#include <cstdlib>

#include "common/rynassert.h"
#include "common/rynregistry.h"

namespace {

struct Timer {
    int32_t id;
    void* argument;
    float delay;
    float lastFiring;
    rynTimerCallback callback;
    bool running;
};

struct State {
    ryn::Registry<Timer> records;
    float currentTime = 0.0f;
    int32_t nextId = 0;
    float nextDue = -1.0f; // rynTimerGetNextDue's answer while it walks
} state;

// Walks the list with its one cursor, as callbacks inside a tick rely on.
Timer* find(int timerID) {
    return RYN_REGISTRY_REQUIRE(state.records, timerID, "FALSE");
}

void fireIfDue(void* p) {
    Timer* t = static_cast<Timer*>(p);
    if (t->running && (state.currentTime - t->lastFiring) >= t->delay) {
        t->lastFiring = state.currentTime;
        t->callback(t->argument);
    }
}

// A timer without a delay fires on whatever tick comes: it asks for none.
void noteDue(void* p) {
    const Timer* t = static_cast<const Timer*>(p);
    const float due = t->lastFiring + t->delay;
    if (t->running && t->delay > 0.0f && (state.nextDue < 0.0f || due < state.nextDue)) {
        state.nextDue = due;
    }
}

} // namespace

extern "C" {

void rynTimerInit(void) {
    state.records.open();
}

void rynTimerDeInit(void) {
    // Timers still alive are freed with their list.
    state.records.releaseAll();
}

int rynTimerCreate(float delaySeconds, void* argument, rynTimerCallback callback) {
    Timer* t = state.records.create(state.nextId++);
    t->argument = argument;
    t->delay = delaySeconds;
    t->lastFiring = 0.0f;
    t->callback = callback;
    t->running = true;
    return t->id;
}

void rynTimerDestroy(int timerID) {
    Timer* t = find(timerID);
    state.records.remove(t);
}

void rynTimerStart(int timerID) {
    find(timerID)->running = true;
}

void rynTimerStop(int timerID) {
    find(timerID)->running = false;
}

bool rynTimerIsRunning(int timerID) {
    return find(timerID)->running;
}

void rynTimerUpdateDelaySeconds(int timerID, float delaySeconds) {
    find(timerID)->delay = delaySeconds;
}

void rynTimerTick(float seconds) {
    state.currentTime = seconds;
    rynLinkedListIterate(state.records.list(), fireIfDue);
}

float rynTimerGetNextDue(void) {
    state.nextDue = -1.0f;
    if (state.records.list() != ryn::kNoList) {
        rynLinkedListIterate(state.records.list(), noteDue);
    }
    return state.nextDue;
}

} // extern "C"
