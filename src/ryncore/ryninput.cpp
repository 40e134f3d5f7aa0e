// Polled keyboard and mouse. Keys come from SDL's keyboard state, each field
// of the record reading the SDL scancode the key table (rynkeys.def) gives it;
// the cursor is asked from the X server (or Windows) each time (SDL's own position is
// clamped to the window and SDL's global position does not follow synthetic
// pointer motion).
#include "ryncore.h"

#include <SDL.h>
#include <SDL_syswm.h>
#ifdef _WIN32
// SDL_syswm.h brings windows.h, whose macros clash with the key names.
#undef DELETE
#endif

#include <cstddef>
#include <cstdint>

#include "ryncore/ryngamepad_internal.h"
#include "ryncore/rynplatformfeed_internal.h"
#include "ryncore/ryntesting.h"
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

// What tests put in place of the platform.
struct FakeInput {
    bool keyboard = false;
    bool keys[SDL_NUM_SCANCODES] = {};
    bool mouse = false;
    int x = 0;
    int y = 0;
    uint32_t buttons = 0;
    int readX = 0; // position at the previous read, for the device movement
    int readY = 0;
    bool focusSet = false;
    bool focused = false;
};

#if defined(SDL_VIDEO_DRIVER_X11)
// The pointer is asked from X itself where SDL draws through X11 (its own
// state misses moves made through XTest); elsewhere SDL's state is the answer.
#define RYN_X11_POINTER 1
// XQueryPointer, found in the X library SDL has loaded.
using QueryPointerFn = Bool (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*,
                                unsigned int*);
#endif
#if defined(_WIN32)
// Likewise asked from Windows itself: SDL's state follows the window's
// messages, which come after the pointer has moved and stop at the window's
// edges.
#define RYN_WIN32_POINTER 1
#endif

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
#ifdef RYN_X11_POINTER
    // Where the cursor is asked from.
    void* x11Library = nullptr;
    QueryPointerFn queryPointer = nullptr;
    Display* xDisplay = nullptr;
    Window xWindow = 0;
#endif
    FakeInput fake;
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
    return state.fake.focusSet ? state.fake.focused : SDL_GetKeyboardFocus() == w;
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

bool keyDown(const Uint8* keys, SDL_Scancode scancode) {
    if (scancode == SDL_SCANCODE_UNKNOWN) {
        return false;
    }
    return state.fake.keyboard ? state.fake.keys[scancode] : keys[scancode] != 0;
}

// Every field from its key's scancode: 128 while held, else 0.
rynKeyboardState readKeys() {
    const Uint8* keys = state.fake.keyboard ? nullptr : SDL_GetKeyboardState(nullptr);
    rynKeyboardState read;
#define RYN_KEY_ROW(field, key, pcCode, keyCode, scancode)                                         \
    read.field = keyDown(keys, SDL_SCANCODE_##scancode) ? 128 : 0;
#define RYN_KEY_AGAIN(field, key) read.field = read.key;
#include "ryncore/rynkeys.def"
#ifdef _WIN32
    // SDL reports the mute key of a Windows keyboard as AUDIOMUTE, X11's as MUTE.
    if (keyDown(keys, SDL_SCANCODE_AUDIOMUTE)) {
        read.MUTE = 128;
    }
#endif
    return read;
}

void findPointerQuery([[maybe_unused]] SDL_Window* w) {
#ifdef RYN_X11_POINTER
    state.xDisplay = nullptr;
    state.xWindow = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    state.xDisplay = info.info.x11.display;
    state.xWindow = info.info.x11.window;
    if (state.x11Library == nullptr) {
        state.x11Library = SDL_LoadObject("libX11.so.6");
    }
    if (state.x11Library != nullptr && state.queryPointer == nullptr) {
        state.queryPointer =
            reinterpret_cast<QueryPointerFn>(SDL_LoadFunction(state.x11Library, "XQueryPointer"));
    }
#endif
}

struct Pointer {
    bool read;
    int x; // from the drawable area's top-left corner
    int y;
    uint32_t buttons; // SDL button mask
};

Pointer readPointer() {
    const FakeInput& fake = state.fake;
    if (fake.mouse) {
        return {true, fake.x, fake.y, fake.buttons};
    }
#ifdef RYN_X11_POINTER
    if (state.queryPointer != nullptr && state.xDisplay != nullptr) {
        Window root;
        Window child;
        int rootX;
        int rootY;
        int x = 0;
        int y = 0;
        unsigned int mask = 0;
        const bool sameScreen = state.queryPointer(state.xDisplay, state.xWindow, &root, &child,
                                                   &rootX, &rootY, &x, &y, &mask) != 0;
        const uint32_t buttons = ((mask & Button1Mask) != 0 ? SDL_BUTTON_LMASK : 0) |
                                 ((mask & Button2Mask) != 0 ? SDL_BUTTON_MMASK : 0) |
                                 ((mask & Button3Mask) != 0 ? SDL_BUTTON_RMASK : 0);
        return {sameScreen, x, y, buttons};
    }
#endif
#ifdef RYN_WIN32_POINTER
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* w = boundWindow();
    POINT at;
    if (w != nullptr && SDL_GetWindowWMInfo(w, &info) == SDL_TRUE &&
        info.subsystem == SDL_SYSWM_WINDOWS && GetCursorPos(&at) != 0 &&
        ScreenToClient(info.info.win.window, &at) != 0) {
        // The buttons as the user holds them, swapped as the system swaps them.
        const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
        auto held = [](int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; };
        const uint32_t heldButtons =
            (held(swapped ? VK_RBUTTON : VK_LBUTTON) ? SDL_BUTTON_LMASK : 0) |
            (held(VK_MBUTTON) ? SDL_BUTTON_MMASK : 0) |
            (held(swapped ? VK_LBUTTON : VK_RBUTTON) ? SDL_BUTTON_RMASK : 0);
        return {true, static_cast<int>(at.x), static_cast<int>(at.y), heldButtons};
    }
#endif
    int x = 0;
    int y = 0;
    const Uint32 buttons = SDL_GetMouseState(&x, &y);
    return {true, x, y, buttons};
}

// Movement since the previous read, as a relative device reports it.
void takeDeviceMovement(int* dx, int* dy) {
    FakeInput& fake = state.fake;
    if (fake.mouse) {
        *dx = fake.x - fake.readX;
        *dy = fake.y - fake.readY;
        fake.readX = fake.x;
        fake.readY = fake.y;
        return;
    }
    SDL_GetRelativeMouseState(dx, dy);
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
    const Pointer pointer = readPointer();
    int moveX = 0;
    int moveY = 0;
    takeDeviceMovement(&moveX, &moveY);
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
    findPointerQuery(w);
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
#ifdef RYN_X11_POINTER
    state.xDisplay = nullptr;
    state.xWindow = 0;
#endif
}

void rynInputListenKeyboard(rynKeyboardState* keyboard) {
    if (!ryn::feed::playing()) {
        listenKeyboard(keyboard);
    }
    ryn::feed::pass(RYN_PLATFORM_KEYBOARD, *keyboard);
}

void rynInputListenMouse(rynMouseState* mouse) {
    if (!ryn::feed::playing()) {
        listenMouse(mouse);
    }
    ryn::feed::pass(RYN_PLATFORM_MOUSE, *mouse);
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

void rynTestingSetKey(int scancode, bool down) {
    if (scancode > SDL_SCANCODE_UNKNOWN && scancode < SDL_NUM_SCANCODES) {
        state.fake.keyboard = true;
        state.fake.keys[scancode] = down;
    }
}

void rynTestingSetMouse(int x, int y, uint32_t buttons) {
    FakeInput& fake = state.fake;
    if (!fake.mouse) {
        fake.readX = x;
        fake.readY = y;
    }
    fake.mouse = true;
    fake.x = x;
    fake.y = y;
    fake.buttons = buttons;
}

void rynTestingSetInputFocus(bool focused) {
    state.fake.focusSet = true;
    state.fake.focused = focused;
}

void rynTestingUseRealInput(void) {
    state.fake = FakeInput{};
}

} // extern "C"
