// Pads through SDL's game-controller layer: each pad holds a slot from the
// moment it is seen until it is pulled out, and is read by polling.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "ryncore/platform/rynplatform_internal.h"

namespace {

// SDL's axes reach 32767 one way and -32768 the other.
constexpr float kAxisFull = 32767.0f;

struct Slot {
    SDL_GameController* pad = nullptr; // null: the slot is free
    SDL_JoystickID id = -1;
};

struct State {
    bool opened = false;     // SDL's controller subsystem, started by the first refresh
    std::vector<Slot> slots; // by index; no free slot at the end
} state;

// The pads' own events would reach the game through rynWindowPeekMsg as
// messages it never had; pads are polled instead.
void ignorePadEvents() {
    for (Uint32 type = SDL_JOYAXISMOTION; type < SDL_FINGERDOWN; ++type) {
        SDL_EventState(type, SDL_IGNORE);
    }
}

bool open() {
    if (state.opened) {
        return true;
    }
    // The foreground rule is the engine's (with the tests' fake focus); SDL's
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

SDL_GameController* padAt(int index) {
    if (index < 0 || static_cast<size_t>(index) >= state.slots.size()) {
        return nullptr;
    }
    return state.slots[static_cast<size_t>(index)].pad;
}

} // namespace

namespace ryn::platform {

// Pulled pads free their slots first, so a pad swapped in the same moment
// can take one of them.
bool padsRefresh() {
    if (!open()) {
        return false;
    }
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
    return true;
}

int padCount() {
    return static_cast<int>(state.slots.size());
}

bool padRead(int index, PadRead* read) {
    SDL_GameController* pad = padAt(index);
    if (pad == nullptr) {
        return false;
    }
    read->name = SDL_GameControllerName(pad);
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        const Sint16 raw = SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(a));
        read->axes[a] = std::max(-1.0f, static_cast<float>(raw) / kAxisFull);
    }
    for (int b = 0; b <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT; ++b) {
        read->buttons[b] =
            SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b)) != 0;
    }
    return true;
}

bool padRumble(int index, uint16_t low, uint16_t high, uint32_t milliseconds) {
    SDL_GameController* pad = padAt(index);
    return pad != nullptr && SDL_GameControllerRumble(pad, low, high, milliseconds) == 0;
}

void padsClose() {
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

} // namespace ryn::platform
