// The reads a run depends on, in their three implementations: live (the
// modules' rules over the platform), recording (live, each value handed to
// the recorder) and replay (each value from the player).
#include "ryncore.h"

#include <SDL_events.h>

#include "ryncore/platform/rynplatform_internal.h"
#include "ryncore/platform/rynplatformfeed_internal.h"
#include "ryncore/platform/rynsdlevent_internal.h"
#include "ryncore/ryngamepad_internal.h"
#include "ryncore/rynwindow_internal.h"

namespace {

struct State {
    rynPlatformStore store = nullptr;
    rynPlatformLoad load = nullptr;
    void* user = nullptr;
} state;

// An event as a recording carries it, with the id our window had then: a
// replayed event for that window goes to the live one, whatever its id.
struct FedEvent {
    uint32_t ownWindowID;
    uint32_t unused;
    SDL_Event event;
};

uint32_t ownWindowID() {
    SDL_Window* window = ryn::window::sdlWindow();
    return window != nullptr ? SDL_GetWindowID(window) : 0;
}

// Live.

ryn::feed::ClockStart liveClockStart() {
    const ryn::platform::System& system = ryn::platform::system();
    ryn::feed::ClockStart start{system.counterFrequency(), 0, system.milliseconds(), 0};
    if (start.frequency != 0) {
        start.counter = system.counter();
    }
    return start;
}

int64_t liveClock(bool counter) {
    const ryn::platform::System& system = ryn::platform::system();
    return counter ? system.counter() : static_cast<int64_t>(system.milliseconds());
}

bool liveEvent(SDL_Event* event) {
    return ryn::platform::system().pollEvent(event);
}

void liveWait(int milliseconds) {
    ryn::platform::system().waitEvent(milliseconds);
}

const ryn::feed::Reads kLive = {
    liveClockStart,
    liveClock,
    liveEvent,
    ryn::window::liveActive,
    ryn::input::liveKeyboard,
    ryn::input::liveMouse,
    ryn::gamepad::liveCount,
    ryn::gamepad::liveListen,
    liveWait,
};

// Recording.

template <typename T> void keep(int kind, const T& value) {
    state.store(kind, &value, sizeof value, state.user);
}

ryn::feed::ClockStart recordClockStart() {
    const ryn::feed::ClockStart start = liveClockStart();
    keep(RYN_PLATFORM_CLOCK_START, start);
    return start;
}

int64_t recordClock(bool counter) {
    const int64_t now = liveClock(counter);
    keep(RYN_PLATFORM_CLOCK, now);
    return now;
}

bool recordEvent(SDL_Event* event) {
    if (!liveEvent(event)) {
        state.store(RYN_PLATFORM_EVENT, nullptr, 0, state.user);
        return false;
    }
    FedEvent fed{};
    fed.ownWindowID = ownWindowID();
    ryn::platform::eventFields(*event, &fed.event, nullptr);
    keep(RYN_PLATFORM_EVENT, fed);
    return true;
}

bool recordActive() {
    const bool active = ryn::window::liveActive();
    keep(RYN_PLATFORM_ACTIVE, active);
    return active;
}

void recordKeyboard(rynKeyboardState* keyboard) {
    ryn::input::liveKeyboard(keyboard);
    keep(RYN_PLATFORM_KEYBOARD, *keyboard);
}

void recordMouse(rynMouseState* mouse) {
    ryn::input::liveMouse(mouse);
    keep(RYN_PLATFORM_MOUSE, *mouse);
}

int32_t recordPadCount() {
    const int32_t count = ryn::gamepad::liveCount();
    keep(RYN_PLATFORM_PAD_COUNT, count);
    return count;
}

void recordPad(int index, rynGamepadState* gamepad) {
    ryn::gamepad::liveListen(index, gamepad);
    keep(RYN_PLATFORM_PAD, *gamepad);
}

// The wait shows in the clock and the events, both kept.
const ryn::feed::Reads kRecording = {
    recordClockStart, recordClock,    recordEvent, recordActive, recordKeyboard,
    recordMouse,      recordPadCount, recordPad,   liveWait,
};

// Replay: a value the player does not have leaves the read as it was.

template <typename T> bool take(int kind, T& value) {
    T read;
    const int32_t size = state.load(kind, &read, sizeof read, state.user);
    if (size != static_cast<int32_t>(sizeof read)) {
        return false;
    }
    value = read;
    return true;
}

ryn::feed::ClockStart replayClockStart() {
    ryn::feed::ClockStart start = liveClockStart();
    take(RYN_PLATFORM_CLOCK_START, start);
    return start;
}

int64_t replayClock(bool counter) {
    int64_t now = liveClock(counter);
    take(RYN_PLATFORM_CLOCK, now);
    return now;
}

bool replayEvent(SDL_Event* event) {
    // The platform's own events are dropped; the window still gets serviced.
    ryn::platform::system().dropEvents();
    FedEvent fed{};
    if (!take(RYN_PLATFORM_EVENT, fed)) {
        return false;
    }
    uint32_t* windowID = ryn::platform::eventFields(fed.event, event, nullptr);
    if (windowID != nullptr && fed.ownWindowID != 0) {
        windowID = ryn::platform::eventFields(*event, nullptr, nullptr);
        if (*windowID == fed.ownWindowID) {
            *windowID = ownWindowID();
        }
    }
    return true;
}

bool replayActive() {
    bool active = false;
    take(RYN_PLATFORM_ACTIVE, active);
    return active;
}

void replayKeyboard(rynKeyboardState* keyboard) {
    take(RYN_PLATFORM_KEYBOARD, *keyboard);
}

void replayMouse(rynMouseState* mouse) {
    take(RYN_PLATFORM_MOUSE, *mouse);
}

int32_t replayPadCount() {
    int32_t count = 0;
    take(RYN_PLATFORM_PAD_COUNT, count);
    return count;
}

void replayPad(int, rynGamepadState* gamepad) {
    take(RYN_PLATFORM_PAD, *gamepad);
}

// The player paces the frames itself (or runs them at once, --fast).
void replayWait(int) {}

const ryn::feed::Reads kReplay = {
    replayClockStart, replayClock,    replayEvent, replayActive, replayKeyboard,
    replayMouse,      replayPadCount, replayPad,   replayWait,
};

} // namespace

const ryn::feed::Reads& ryn::feed::reads() {
    if (state.load != nullptr) {
        return kReplay;
    }
    return state.store != nullptr ? kRecording : kLive;
}

extern "C" {

void rynPlatformSetRecorder(rynPlatformStore store, void* user) {
    state = State{};
    state.store = store;
    state.user = store != nullptr ? user : nullptr;
}

void rynPlatformSetPlayer(rynPlatformLoad load, void* user) {
    state = State{};
    state.load = load;
    state.user = load != nullptr ? user : nullptr;
}

} // extern "C"
