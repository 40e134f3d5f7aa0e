// What the gamepad module and the keyboard-and-mouse module share (hidden,
// never exported): pads follow the other devices' window and focus.
#ifndef RYN_RYNCORE_GAMEPAD_INTERNAL_H
#define RYN_RYNCORE_GAMEPAD_INTERNAL_H

#include <cstdint>

#include "ryncore.h"

namespace ryn::input {

// Whether rynInputInit has bound the devices to a window (until rynInputDeInit).
bool isBound();
// Whether that window is live and has the keyboard focus (or the tests' fake one).
bool inFront();

} // namespace ryn::input

namespace ryn::gamepad {

// The live answers of rynInputGetGamepadCount and rynInputListenGamepad
// (what a recording keeps, and a replay stands in for).
int32_t liveCount();
void liveListen(int index, rynGamepadState* gamepad);

// Closes every pad (and the platform's pad layer if a gamepad call opened
// it), and forgets the dead zone; rynInputDeInit calls it.
void shutDown();

} // namespace ryn::gamepad

#endif
