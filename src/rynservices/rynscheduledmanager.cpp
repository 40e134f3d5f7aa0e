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

std::vector<Call> calls;
int32_t nextCallId = 0;
int timerID = -1;

int executeDepth = 0;
int32_t executeLimit = 0; // calls from this ID on were scheduled during the Execute

int32_t schedule(rynScheduledCallback callback, void* userData, float seconds) {
    RYN_ASSERT(callback != NULL);
    // A negative or NaN delay means as soon as possible.
    const float delay = seconds > 0.0f ? seconds : 0.0f;
    const Call call{nextCallId++, rynSystemGetElapsedSeconds() + delay, callback, userData};
    calls.push_back(call);
    return call.id;
}

// The due call that comes first (earliest time, then earliest scheduled), or -1.
std::ptrdiff_t nextDue(float now) {
    std::ptrdiff_t best = -1;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const Call& c = calls[i];
        if (c.id >= executeLimit || !(c.due <= now)) {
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
    std::vector<Call>().swap(calls);
    if (timerID < 0) {
        // Delay 0: the timer fires on every tick of the engine loop.
        timerID = rynTimerCreate(0.0f, nullptr, onFrame);
    }
}

void rynScheduledManagerDeInit(void) {
    std::vector<Call>().swap(calls);
    if (timerID >= 0) {
        rynTimerDestroy(timerID);
        timerID = -1;
    }
}

// Restarts: only the newest countdown of a callback with its user data stands.
int32_t rynScheduledManagerAdd0(rynScheduledCallback callback, void* userData, float seconds) {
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
    RYN_ASSERT(call >= 0 && call < nextCallId);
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
    if (executeDepth++ == 0) {
        executeLimit = nextCallId;
    }
    // One call at a time, looked up afresh: a call may cancel, restart or add
    // others, or run this function again.
    for (std::ptrdiff_t i = nextDue(now); i >= 0; i = nextDue(now)) {
        const Call call = calls[static_cast<std::size_t>(i)];
        calls.erase(calls.begin() + i);
        call.callback(call.userData);
    }
    --executeDepth;
}

} // extern "C"
