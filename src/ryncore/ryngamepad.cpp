// Gamepads through SDL's game-controller layer: each pad holds a slot from
// the moment it is seen until it is pulled out, and is read by polling like
// the keyboard and mouse.
#include "ryncore.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "common/rynassert.h"
#include "ryncore/ryngamepad_internal.h"
#include "ryncore/rynplatformfeed_internal.h"

namespace {

// Worn sticks come to rest up to about a fifth of the way out; less would
// let an idle vehicle creep, much more makes fine aiming sluggish.
constexpr float kDefaultDeadZone = 0.2f;

// SDL's axes reach 32767 one way and -32768 the other.
constexpr float kAxisFull = 32767.0f;

struct Slot {
    SDL_GameController* pad = nullptr; // null: the slot is free
    SDL_JoystickID id = -1;
};

struct State {
    bool opened = false;     // SDL's controller subsystem, started by the first gamepad call
    std::vector<Slot> slots; // by index; no free slot at the end
    float deadZone = kDefaultDeadZone;
} state;

// The pads' own events would reach the game through rynWindowPeekMsg as
// messages it never had; the module polls instead.
void ignorePadEvents() {
    for (Uint32 type = SDL_JOYAXISMOTION; type < SDL_FINGERDOWN; ++type) {
        SDL_EventState(type, SDL_IGNORE);
    }
}

bool open() {
    if (state.opened) {
        return true;
    }
    // The foreground rule is applied here, with the tests' fake focus; SDL's
    // own would freeze the pads whenever SDL sees no focused window.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ignorePadEvents();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return false;
    }
    ignorePadEvents(); // also drops what the start-up queued
    state.opened = true;
    return true;
}

bool holds(SDL_JoystickID id) {
    return std::any_of(state.slots.begin(), state.slots.end(),
                       [id](const Slot& slot) { return slot.pad != nullptr && slot.id == id; });
}

void place(SDL_GameController* pad, SDL_JoystickID id) {
    for (Slot& slot : state.slots) {
        if (slot.pad == nullptr) {
            slot = Slot{pad, id};
            return;
        }
    }
    state.slots.push_back(Slot{pad, id});
}

// Brings the pads' state and the slots up to date: pulled pads free their
// slots first, so a pad swapped in the same moment can take one of them.
void refresh() {
    SDL_GameControllerUpdate();
    for (Slot& slot : state.slots) {
        if (slot.pad != nullptr && !SDL_GameControllerGetAttached(slot.pad)) {
            SDL_GameControllerClose(slot.pad);
            slot = Slot{};
        }
    }
    bool added = false;
    const int devices = SDL_NumJoysticks();
    for (int device = 0; device < devices; ++device) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        if (id < 0 || holds(id) || !SDL_IsGameController(device)) {
            continue;
        }
        SDL_GameController* pad = SDL_GameControllerOpen(device);
        if (pad != nullptr) {
            place(pad, id);
            added = true;
        }
    }
    while (!state.slots.empty() && state.slots.back().pad == nullptr) {
        state.slots.pop_back();
    }
    if (added) {
        SDL_GameControllerUpdate(); // a new pad's first read is its current state
    }
}

// Pads are there only while the devices are bound; the first call opens them.
bool ready() {
    if (!ryn::input::isBound() || !open()) {
        return false;
    }
    refresh();
    return true;
}

SDL_GameController* padAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= state.slots.size()) {
        return nullptr;
    }
    return state.slots[static_cast<size_t>(index)].pad;
}

float axis(SDL_GameController* pad, SDL_GameControllerAxis which) {
    return std::max(-1.0f, static_cast<float>(SDL_GameControllerGetAxis(pad, which)) / kAxisFull);
}

// The radial dead zone: the direction is kept, the distance rescaled from
// the dead zone's edge (0) to full tilt (1).
void readStick(SDL_GameController* pad, SDL_GameControllerAxis xAxis, SDL_GameControllerAxis yAxis,
               float* x, float* y) {
    const float rawX = axis(pad, xAxis);
    const float rawY = -axis(pad, yAxis); // SDL's y grows downward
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

uint8_t button(SDL_GameController* pad, SDL_GameControllerButton which) {
    return SDL_GameControllerGetButton(pad, which) != 0 ? 128 : 0;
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

rynGamepadState readPad(SDL_GameController* pad) {
    rynGamepadState read{};
    read.connected = true;
    copyName(SDL_GameControllerName(pad), read.name);
    readStick(pad, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, &read.leftX, &read.leftY);
    readStick(pad, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, &read.rightX,
              &read.rightY);
    read.leftTrigger = std::max(0.0f, axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    read.rightTrigger = std::max(0.0f, axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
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

Uint16 motor(float strength) {
    if (!(strength > 0.0f)) { // NaN too
        return 0;
    }
    return static_cast<Uint16>(std::lround(std::min(strength, 1.0f) * 65535.0f));
}

void listenPad(int index, rynGamepadState* gamepad) {
    // The slots follow the pads even while the window is behind.
    if (!ready() || !ryn::input::inFront()) {
        return;
    }
    SDL_GameController* pad = padAt(index);
    *gamepad = pad != nullptr ? readPad(pad) : rynGamepadState{};
}

} // namespace

void ryn::gamepad::shutDown() {
    for (Slot& slot : state.slots) {
        if (slot.pad != nullptr) {
            SDL_GameControllerClose(slot.pad);
        }
    }
    if (state.opened) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    state = State{};
}

extern "C" {

int rynInputGetGamepadCount(void) {
    int32_t count = 0;
    if (!ryn::feed::playing() && ready()) {
        count = static_cast<int32_t>(state.slots.size());
    }
    ryn::feed::pass(RYN_PLATFORM_PAD_COUNT, count);
    return count;
}

void rynInputListenGamepad(int index, rynGamepadState* gamepad) {
    RYN_ASSERT(gamepad != NULL);
    if (!ryn::feed::playing()) {
        listenPad(index, gamepad);
    }
    ryn::feed::pass(RYN_PLATFORM_PAD, *gamepad);
}

void rynInputSetGamepadDeadZone(float deadZone) {
    RYN_ASSERT(deadZone >= 0.0f && deadZone < 1.0f);
    state.deadZone = deadZone;
}

bool rynInputRumbleGamepad(int index, float low, float high, int milliseconds) {
    if (!ready()) {
        return false;
    }
    SDL_GameController* pad = padAt(index);
    if (pad == nullptr) {
        return false;
    }
    // SDL reads a zero duration as "until told otherwise".
    if (milliseconds <= 0) {
        return SDL_GameControllerRumble(pad, 0, 0, 0) == 0;
    }
    return SDL_GameControllerRumble(pad, motor(low), motor(high),
                                    static_cast<Uint32>(milliseconds)) == 0;
}

} // extern "C"
