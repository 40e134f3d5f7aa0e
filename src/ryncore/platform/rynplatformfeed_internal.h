// The reads a run depends on, as the game sees them (hidden, never exported):
// the clock, each window event, the window's activity, the keyboard, mouse and
// pad records, the idle wait. Three implementations answer them: the live one
// (the modules' rules over the platform), a recording one that wraps it and
// hands each value to the recorder, and a replay one that answers from the
// player instead of the platform.
#ifndef RYN_RYNCORE_PLATFORMFEED_INTERNAL_H
#define RYN_RYNCORE_PLATFORMFEED_INTERNAL_H

#include <cstdint>

#include "ryncore.h"

union SDL_Event;

namespace ryn::feed {

// What the clock read at start-up, as a recording carries it (no padding).
struct ClockStart {
    int64_t frequency; // counter ticks per second, 0 without a counter
    int64_t counter;
    uint32_t milliseconds;
    uint32_t unused;
};

struct Reads {
    ClockStart (*clockStart)();
    // The counter, or the millisecond count where there is no counter.
    int64_t (*clock)(bool counter);
    // The next event (false: the queue is empty).
    bool (*event)(SDL_Event* event);
    bool (*active)();
    void (*keyboard)(rynKeyboardState* keyboard);
    void (*mouse)(rynMouseState* mouse);
    int32_t (*padCount)();
    void (*pad)(int index, rynGamepadState* gamepad);
    // Waits for the next event for up to the given milliseconds.
    void (*wait)(int milliseconds);
};

// The implementation in use: live, recording or replay.
const Reads& reads();

} // namespace ryn::feed

// The live answers the modules give (their rules over the platform).
namespace ryn::window {
bool liveActive();
}
namespace ryn::system {
// The engine clock now, read from the platform without the feed: only for
// deciding how long to wait, never for what the game sees.
float secondsNow();
} // namespace ryn::system
namespace ryn::input {
void liveKeyboard(rynKeyboardState* keyboard);
void liveMouse(rynMouseState* mouse);
} // namespace ryn::input

#endif
