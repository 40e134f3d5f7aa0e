// Gamepads: the engine's rules over the platform's pads (the dead zone, the
// foreground rule, the record's fields); each pad keeps the slot the
// platform gave it, and is read by polling like the keyboard and mouse.
#include "ryncore.h"

#include <SDL_gamecontroller.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "common/rynassert.h"
#include "ryncore/ryngamepad_internal.h"
#include "ryncore/platform/rynplatform_internal.h"
#include "ryncore/platform/rynplatformfeed_internal.h"

namespace {

// Worn sticks come to rest up to about a fifth of the way out; less would
// let an idle vehicle creep, much more makes fine aiming sluggish.
constexpr float kDefaultDeadZone = 0.2f;

struct State {
    float deadZone = kDefaultDeadZone;
} state;

using ryn::platform::PadRead;

// Pads are there only while the devices are bound.
bool ready() {
    return ryn::input::isBound() && ryn::platform::padsRefresh();
}

// The radial dead zone: the direction is kept, the distance rescaled from
// the dead zone's edge (0) to full tilt (1).
void readStick(const PadRead& pad, int xAxis, int yAxis, float* x, float* y) {
    const float rawX = pad.axes[xAxis];
    const float rawY = -pad.axes[yAxis]; // the system's y grows downward
    const float distance = std::sqrt(rawX * rawX + rawY * rawY);
    if (distance <= state.deadZone) {
        *x = 0.0f;
        *y = 0.0f;
        return;
    }
    const float scaled = (std::min(distance, 1.0f) - state.deadZone) / (1.0f - state.deadZone);
    *x = rawX * scaled / distance;
    *y = rawY * scaled / distance;
}

uint8_t button(const PadRead& pad, int which) {
    return pad.buttons[which] ? 128 : 0;
}

// Cut to fit without splitting a UTF-8 character.
void copyName(const char* name, char (&out)[sizeof rynGamepadState::name]) {
    size_t length = name != nullptr ? std::strlen(name) : 0;
    if (length >= sizeof out) {
        length = sizeof out - 1;
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) {
            --length;
        }
    }
    if (length > 0) {
        std::memcpy(out, name, length);
    }
    out[length] = '\0';
}

rynGamepadState readPad(const PadRead& pad) {
    rynGamepadState read{};
    read.connected = true;
    copyName(pad.name, read.name);
    readStick(pad, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, &read.leftX, &read.leftY);
    readStick(pad, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, &read.rightX,
              &read.rightY);
    read.leftTrigger = std::max(0.0f, pad.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT]);
    read.rightTrigger = std::max(0.0f, pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]);
    read.buttonA = button(pad, SDL_CONTROLLER_BUTTON_A);
    read.buttonB = button(pad, SDL_CONTROLLER_BUTTON_B);
    read.buttonX = button(pad, SDL_CONTROLLER_BUTTON_X);
    read.buttonY = button(pad, SDL_CONTROLLER_BUTTON_Y);
    read.leftShoulder = button(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    read.rightShoulder = button(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    read.back = button(pad, SDL_CONTROLLER_BUTTON_BACK);
    read.start = button(pad, SDL_CONTROLLER_BUTTON_START);
    read.guide = button(pad, SDL_CONTROLLER_BUTTON_GUIDE);
    read.leftStick = button(pad, SDL_CONTROLLER_BUTTON_LEFTSTICK);
    read.rightStick = button(pad, SDL_CONTROLLER_BUTTON_RIGHTSTICK);
    read.dpadUp = button(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    read.dpadDown = button(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    read.dpadLeft = button(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    read.dpadRight = button(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    return read;
}

uint16_t motor(float strength) {
    if (!(strength > 0.0f)) { // NaN too
        return 0;
    }
    return static_cast<uint16_t>(std::lround(std::min(strength, 1.0f) * 65535.0f));
}

void listenPad(int index, rynGamepadState* gamepad) {
    // The slots follow the pads even while the window is behind.
    if (!ready() || !ryn::input::inFront()) {
        return;
    }
    PadRead pad;
    *gamepad = ryn::platform::padRead(index, &pad) ? readPad(pad) : rynGamepadState{};
}

} // namespace

int32_t ryn::gamepad::liveCount() {
    return ready() ? ryn::platform::padCount() : 0;
}

void ryn::gamepad::liveListen(int index, rynGamepadState* gamepad) {
    listenPad(index, gamepad);
}

void ryn::gamepad::shutDown() {
    ryn::platform::padsClose();
    state = State{};
}

extern "C" {

int rynInputGetGamepadCount(void) {
    return ryn::feed::reads().padCount();
}

void rynInputListenGamepad(int index, rynGamepadState* gamepad) {
    RYN_ASSERT(gamepad != NULL);
    ryn::feed::reads().pad(index, gamepad);
}

void rynInputSetGamepadDeadZone(float deadZone) {
    RYN_ASSERT(deadZone >= 0.0f && deadZone < 1.0f);
    state.deadZone = deadZone;
}

bool rynInputRumbleGamepad(int index, float low, float high, int milliseconds) {
    if (!ready()) {
        return false;
    }
    // A zero duration reads as "until told otherwise": no duration stops.
    if (milliseconds <= 0) {
        return ryn::platform::padRumble(index, 0, 0, 0);
    }
    return ryn::platform::padRumble(index, motor(low), motor(high),
                                    static_cast<uint32_t>(milliseconds));
}

} // extern "C"
