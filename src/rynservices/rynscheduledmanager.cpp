// The scheduled manager: one-off calls made a number of seconds later, driven
// by a timer that fires on every engine tick.
#include "rynservices.h"

#include <cstddef>
#include <vector>

#include "common/rynassert.h"
#include "ryncore.h"
#include "rynutil.h"

namespace {

struct Call {
    int32_t id; // also the scheduling order: IDs only grow
    float due;  // engine seconds
    rynScheduledCallback callback;
    void* userData;
};

// Timer IDs count from 0.
constexpr int kNoTimer = -1;

struct State {
    std::vector<Call> calls;
    int32_t nextCallId = 0;
    int timerID = kNoTimer;
    int executeDepth = 0;
    int32_t executeLimit = 0; // calls from this ID on were scheduled during the Execute
} state;

int32_t schedule(rynScheduledCallback callback, void* userData, float seconds) {
    RYN_ASSERT(callback != NULL);
    // A negative or NaN delay means as soon as possible.
    const float delay = seconds > 0.0f ? seconds : 0.0f;
    const Call call{state.nextCallId++, rynSystemGetElapsedSeconds() + delay, callback, userData};
    state.calls.push_back(call);
    return call.id;
}

// The due call that comes first (earliest time, then earliest scheduled), or -1.
std::ptrdiff_t nextDue(float now) {
    const std::vector<Call>& calls = state.calls;
    std::ptrdiff_t best = -1;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        if (c.id >= state.executeLimit || !(c.due <= now)) {
            continue;
        }
        if (best < 0 || c.due < calls[best].due) {
            best = static_cast<std::ptrdiff_t>(i);
        }
    }
    return best;
}

void onFrame(void*) {
    rynScheduledManagerExecute();
}

} // namespace

extern "C" {

void rynScheduledManagerInit(void) {
    std::vector<Call>().swap(state.calls);
    if (state.timerID == kNoTimer) {
        // Delay 0: the timer fires on every tick of the engine loop.
        state.timerID = rynTimerCreate(0.0f, nullptr, onFrame);
    }
}

void rynScheduledManagerDeInit(void) {
    std::vector<Call>().swap(state.calls);
    if (state.timerID != kNoTimer) {
        rynTimerDestroy(state.timerID);
        state.timerID = kNoTimer;
    }
}

// Restarts: only the newest countdown of a callback with its user data stands.
int32_t rynScheduledManagerAdd0(rynScheduledCallback callback, void* userData, float seconds) {
    std::vector<Call>& calls = state.calls;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].callback != callback || calls[i].userData != userData) {
            calls[kept++] = calls[i];
        }
    }
    calls.resize(kept);
    return schedule(callback, userData, seconds);
}

// Adds: every call scheduled this way is made, whatever else is pending.
int32_t rynScheduledManagerAdd1(rynScheduledCallback callback, void* userData, float seconds) {
    return schedule(callback, userData, seconds);
}

bool rynScheduledManagerRemove(int32_t call) {
    const int32_t nextCallId = state.nextCallId; // the name the report quotes
    RYN_ASSERT(call >= 0 && call < nextCallId);
    std::vector<Call>& calls = state.calls;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].id == call) {
            calls.erase(calls.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

void rynScheduledManagerExecute(void) {
    const float now = rynSystemGetElapsedSeconds();
    if (state.executeDepth++ == 0) {
        state.executeLimit = state.nextCallId;
    }
    // One call at a time, looked up afresh: a call may cancel, restart or add
    // others, or run this function again.
    for (std::ptrdiff_t i = nextDue(now); i >= 0; i = nextDue(now)) {
        const Call call = state.calls[static_cast<std::size_t>(i)];
        state.calls.erase(state.calls.begin() + i);
        call.callback(call.userData);
    }
    --state.executeDepth;
}

} // extern "C"
