// Polled keyboard and mouse: the engine's rules (the window and its focus,
// the first read back in front, capture, the Yen key, pointer deltas) over
// the platform's key states and pointer. Each field of the keyboard record
// reads the SDL scancode the key table (rynkeys.def) gives it.
#include "ryncore.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "ryncore/platform/rynplatform_internal.h"
#include "ryncore/platform/rynplatformfeed_internal.h"
#include "ryncore/ryngamepad_internal.h"
#include "ryncore/rynwindow_internal.h"

namespace {

// The record is the key table laid out field by field: a key moved in
// either one without the other fails here, not in a game.
enum FieldIndex : size_t {
#define RYN_KEY_ROW(field, key, pcCode, keyCode, scancode) kField_##field,
#define RYN_KEY_AGAIN(field, key) kField_##field,
#include "ryncore/rynkeys.def"
    kFieldCount
};

#define RYN_KEY_ROW(field, key, pcCode, keyCode, scancode)                                         \
    static_assert(offsetof(rynKeyboardState, field) == kField_##field * sizeof(int32_t),           \
                  "rynKeyboardState." #field " is not where the key table puts it");
#define RYN_KEY_AGAIN(field, key) RYN_KEY_ROW(field, key, 0, 0, UNKNOWN)
#include "ryncore/rynkeys.def"
static_assert(sizeof(rynKeyboardState) == kFieldCount * sizeof(int32_t),
              "every field of rynKeyboardState is in the key table");

// The record follows the classic PC key codes in ascending order.
constexpr bool rowsAscendByPcCode() {
    const int codes[] = {
#define RYN_KEY_ROW(field, key, pcCode, keyCode, scancode) pcCode,
#define RYN_KEY_AGAIN(field, key)
#include "ryncore/rynkeys.def"
    };
    for (size_t i = 1; i < sizeof codes / sizeof codes[0]; ++i) {
        if (codes[i] <= codes[i - 1]) {
            return false;
        }
    }
    return true;
}
static_assert(rowsAscendByPcCode(), "key table rows out of key code order");

struct State {
    // The window the keyboard and mouse are read from (its SDL id, 0 while
    // rynInputInit has found none).
    Uint32 boundWindowID = 0;
    // Whether each device was last read with the window in front; the first
    // read back in front has no fresh state yet.
    bool keyboardInFront = false;
    bool mouseInFront = false;
    // The cursor at the previous read, from the drawable area's bottom-left.
    float previousX = 0.0f;
    float previousY = 0.0f;
    // Set by a tool layer over the game (a console) while it takes the input.
    bool keyboardCaptured = false;
    bool mouseCaptured = false;
} state;

SDL_Window* boundWindow() {
    SDL_Window* live = ryn::window::sdlWindow();
    if (live == nullptr || state.boundWindowID == 0 ||
        SDL_GetWindowID(live) != state.boundWindowID) {
        return nullptr; // the window is gone
    }
    return live;
}

// Devices are read only while the window has the keyboard focus.
bool inForeground() {
    SDL_Window* w = boundWindow();
    if (w == nullptr) {
        return false;
    }
    return ryn::platform::system().hasFocus(w);
}

enum class Read { Fresh, BackInFront, Failed };

// Out of front a device is not read; the first read back in front has no
// fresh state yet.
Read readDevice(bool& inFront) {
    if (!inForeground()) {
        inFront = false;
        return Read::Failed;
    }
    if (!inFront) {
        inFront = true;
        return Read::BackInFront;
    }
    return Read::Fresh;
}

// Every field from its key's scancode: 128 while held, else 0.
rynKeyboardState readKeys() {
    bool keys[ryn::platform::kScancodes];
    ryn::platform::system().keys(keys);
    auto down = [&keys](int scancode) {
        if (scancode == SDL_SCANCODE_UNKNOWN) {
            return false;
        }
        const int alias = ryn::platform::aliasScancode(scancode);
        return keys[scancode] || (alias != 0 && keys[alias]);
    };
    rynKeyboardState read;
#define RYN_KEY_ROW(field, key, pcCode, keyCode, scancode)                                         \
    read.field = down(SDL_SCANCODE_##scancode) ? 128 : 0;
#define RYN_KEY_AGAIN(field, key) read.field = read.key;
#include "ryncore/rynkeys.def"
    return read;
}

void listenKeyboard(rynKeyboardState* keyboard) {
    if (state.boundWindowID == 0) {
        return;
    }
    const Read read = readDevice(state.keyboardInFront);
    if (read == Read::Failed) {
        return;
    }
    // Back in front, or the Yen key held: only the Yen field is written.
    const rynKeyboardState keys =
        read == Read::Fresh && !state.keyboardCaptured ? readKeys() : rynKeyboardState{};
    if (read == Read::BackInFront || keys.YEN != 0) {
        keyboard->YEN = 0;
        return;
    }
    *keyboard = keys;
}

void listenMouse(rynMouseState* mouse) {
    if (state.boundWindowID == 0) {
        return;
    }
    const Read read = readDevice(state.mouseInFront);
    if (read == Read::Failed) {
        return;
    }
    const ryn::platform::System& system = ryn::platform::system();
    const ryn::platform::Pointer pointer = system.pointer(boundWindow());
    int moveX = 0;
    int moveY = 0;
    system.pointerMotion(&moveX, &moveY);
    uint32_t buttons = 0;
    if (read == Read::Fresh) {
        buttons = state.mouseCaptured ? 0 : pointer.buttons;
    } else {
        moveX = 0; // no fresh state: no button down, no movement
        moveY = 0;
    }
    mouse->leftButton = (buttons & SDL_BUTTON_LMASK) != 0 ? 128 : 0;
    mouse->rightButton = (buttons & SDL_BUTTON_RMASK) != 0 ? 128 : 0;
    mouse->middleButton = (buttons & SDL_BUTTON_MMASK) != 0 ? 128 : 0;
    mouse->dx = static_cast<float>(moveX);
    mouse->dy = static_cast<float>(moveY);

    // The drawable area's rectangle; its bottom edge lies one row below the last.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(boundWindow(), &width, &height);
    (void)width;
    if (pointer.read) {
        const float x = static_cast<float>(pointer.x);
        const float y = static_cast<float>(height - pointer.y);
        mouse->x = x;
        mouse->y = y;
        mouse->dx = x - state.previousX;
        mouse->dy = state.previousY - y;
        state.previousX = x;
        state.previousY = y;
    }
}

} // namespace

// Pads follow the keyboard and mouse: the same window, the same focus.
bool ryn::input::isBound() {
    return state.boundWindowID != 0;
}

bool ryn::input::inFront() {
    return inForeground();
}

void ryn::input::liveKeyboard(rynKeyboardState* keyboard) {
    listenKeyboard(keyboard);
}

void ryn::input::liveMouse(rynMouseState* mouse) {
    listenMouse(mouse);
}

extern "C" {

// Reading needs the window. The devices are bound to it whenever it exists:
// one that cannot be read yet (window not in front) is read from a later
// call on.
bool rynInputInit(void) {
    SDL_Window* w = ryn::window::sdlWindow();
    if (w == nullptr) {
        return false;
    }
    state.boundWindowID = SDL_GetWindowID(w);
    // A fresh start measures from the window's corner, as at load.
    state.previousX = 0.0f;
    state.previousY = 0.0f;
    ryn::platform::system().bindPointer(w);
    // The focus notice may still be in flight; pumping files it (the events
    // stay queued for rynWindowPeekMsg).
    SDL_PumpEvents();
    state.keyboardInFront = inForeground();
    state.mouseInFront = state.keyboardInFront;
    return state.keyboardInFront && state.mouseInFront;
}

void rynInputDeInit(void) {
    ryn::gamepad::shutDown();
    state.boundWindowID = 0;
    state.keyboardInFront = false;
    state.mouseInFront = false;
    ryn::platform::system().bindPointer(nullptr);
}

void rynInputListenKeyboard(rynKeyboardState* keyboard) {
    ryn::feed::reads().keyboard(keyboard);
}

void rynInputListenMouse(rynMouseState* mouse) {
    ryn::feed::reads().mouse(mouse);
}

void rynInputSetCapture(bool keyboard, bool mouse) {
    state.keyboardCaptured = keyboard;
    state.mouseCaptured = mouse;
}

bool rynInputIsKeyboardCaptured(void) {
    return state.keyboardCaptured;
}

bool rynInputIsMouseCaptured(void) {
    return state.mouseCaptured;
}

} // extern "C"
