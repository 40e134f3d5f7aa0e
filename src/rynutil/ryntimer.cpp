#include "rynutil.h"

#include <cstdlib>

#include "common/rynassert.h"

#ifndef FALSE
#define FALSE 0
#endif

namespace {

struct Timer {
    int32_t id;
    void* argument;
    float delay;
    float lastFiring;
    rynTimerCallback callback;
    bool running;
};

int timerList = -1;
float currentTime = 0.0f;
int32_t nextTimerId = 0;

// Walks the list with its one cursor, as callbacks inside a tick rely on.
Timer* find(int timerID) {
    for (void* p = rynLinkedListGetFirst(timerList); p != nullptr;
         p = rynLinkedListGetNext(timerList)) {
        Timer* t = static_cast<Timer*>(p);
        if (t->id == timerID) {
            return t;
        }
    }
    RYN_ASSERT(FALSE);
    return nullptr;
}

void fireIfDue(void* p) {
    Timer* t = static_cast<Timer*>(p);
    if (t->running && (currentTime - t->lastFiring) >= t->delay) {
        t->lastFiring = currentTime;
        t->callback(t->argument);
    }
}

} // namespace

extern "C" {

void rynTimerInit(void) {
    timerList = rynLinkedListCreate();
}

void rynTimerDeInit(void) {
    // Timers still alive are freed with their list.
    for (void* p = rynLinkedListGetFirst(timerList); p != nullptr;
         p = rynLinkedListGetNext(timerList)) {
        std::free(p);
    }
    rynLinkedListDestroy(timerList);
    timerList = -1;
}

int rynTimerCreate(float delaySeconds, void* argument, rynTimerCallback callback) {
    Timer* t = RYN_CHECK_ALLOC(static_cast<Timer*>(std::malloc(sizeof(Timer))));
    t->id = nextTimerId++;
    t->argument = argument;
    t->delay = delaySeconds;
    t->lastFiring = 0.0f;
    t->callback = callback;
    t->running = true;
    rynLinkedListAdd(timerList, t);
    return t->id;
}

void rynTimerDestroy(int timerID) {
    Timer* t = find(timerID);
    rynLinkedListDel(timerList, t);
    std::free(t);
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
    currentTime = seconds;
    rynLinkedListIterate(timerList, fireIfDue);
}

} // extern "C"
