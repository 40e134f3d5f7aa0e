// What the gamepad module and the keyboard-and-mouse module share (hidden,
// never exported): pads follow the other devices' window and focus.
#ifndef RYN_RYNCORE_GAMEPAD_INTERNAL_H
#define RYN_RYNCORE_GAMEPAD_INTERNAL_H

namespace ryn::input {

// Whether rynInputInit has bound the devices to a window (until rynInputDeInit).
bool isBound();
// Whether that window is live and has the keyboard focus (or the tests' fake one).
bool inFront();

} // namespace ryn::input

namespace ryn::gamepad {

// Closes every pad and SDL's controller subsystem if a gamepad call opened
// it, and forgets the dead zone; rynInputDeInit calls it.
void shutDown();

} // namespace ryn::gamepad

#endif
