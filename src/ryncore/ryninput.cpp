// Polled keyboard and mouse. Keys come from SDL's keyboard state, mapped onto
// the record's fields by their classic PC key codes; the cursor is asked from
// the X server each time (SDL's own position is clamped to the window and
// SDL's global position does not follow synthetic pointer motion).
#include "ryncore.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "ryncore/ryntesting.h"
#include "ryncore/rynwindow_internal.h"

namespace {

constexpr int kFieldCount = 146;
static_assert(sizeof(rynKeyboardState) == kFieldCount * sizeof(int32_t),
              "one 32-bit field per key code");

constexpr uint8_t kYen = 0x7D;

// Key code of each field from field 83 on; fields 0 to 82 hold codes 1 to 83.
constexpr uint8_t kUpperFieldCodes[kFieldCount - 83] = {0x56, 0x57, 0x58, 0x64, 0x65, 0x66,
                                                        0x70, 0x73, 0x79, 0x7B, 0x7D, 0x7E,
                                                        0x8D, 0x90, 0x91, 0x92, 0x93, 0x94,
                                                        0x95, 0x96, 0x97, 0x99, 0x9C, 0x9D,
                                                        0xA0, 0xA1, 0xA2, 0xA4, 0xAE, 0xB0,
                                                        0xB2, 0xB3, 0xB5, 0xB7, 0xB8, 0xC5,
                                                        0xC7, 0xC8, 0xC9, 0xCB, 0xCD, 0xCF,
                                                        0xD0, 0xD1, 0xD2, 0xD3, 0xDB, 0xDC,
                                                        0xDD, 0xDE, 0xDF, 0xE3, 0xE5, 0xE6,
                                                        0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC,
                                                        0xED, 0xD1, 0xD1}; // Page Down twice more

uint8_t fieldCode(int field) {
    return field < 83 ? static_cast<uint8_t>(field + 1) : kUpperFieldCodes[field - 83];
}

struct KeyPair {
    uint8_t code;
    SDL_Scancode scancode;
};

// Key codes SDL has no scancode for (AT, COLON, UNDERLINE, KANJI, AX,
// UNLABELED, WAKE) are missing and read 0.
constexpr KeyPair kKeyPairs[] = {
    {0x01, SDL_SCANCODE_ESCAPE},
    {0x02, SDL_SCANCODE_1},
    {0x03, SDL_SCANCODE_2},
    {0x04, SDL_SCANCODE_3},
    {0x05, SDL_SCANCODE_4},
    {0x06, SDL_SCANCODE_5},
    {0x07, SDL_SCANCODE_6},
    {0x08, SDL_SCANCODE_7},
    {0x09, SDL_SCANCODE_8},
    {0x0A, SDL_SCANCODE_9},
    {0x0B, SDL_SCANCODE_0},
    {0x0C, SDL_SCANCODE_MINUS},
    {0x0D, SDL_SCANCODE_EQUALS},
    {0x0E, SDL_SCANCODE_BACKSPACE},
    {0x0F, SDL_SCANCODE_TAB},
    {0x10, SDL_SCANCODE_Q},
    {0x11, SDL_SCANCODE_W},
    {0x12, SDL_SCANCODE_E},
    {0x13, SDL_SCANCODE_R},
    {0x14, SDL_SCANCODE_T},
    {0x15, SDL_SCANCODE_Y},
    {0x16, SDL_SCANCODE_U},
    {0x17, SDL_SCANCODE_I},
    {0x18, SDL_SCANCODE_O},
    {0x19, SDL_SCANCODE_P},
    {0x1A, SDL_SCANCODE_LEFTBRACKET},
    {0x1B, SDL_SCANCODE_RIGHTBRACKET},
    {0x1C, SDL_SCANCODE_RETURN},
    {0x1D, SDL_SCANCODE_LCTRL},
    {0x1E, SDL_SCANCODE_A},
    {0x1F, SDL_SCANCODE_S},
    {0x20, SDL_SCANCODE_D},
    {0x21, SDL_SCANCODE_F},
    {0x22, SDL_SCANCODE_G},
    {0x23, SDL_SCANCODE_H},
    {0x24, SDL_SCANCODE_J},
    {0x25, SDL_SCANCODE_K},
    {0x26, SDL_SCANCODE_L},
    {0x27, SDL_SCANCODE_SEMICOLON},
    {0x28, SDL_SCANCODE_APOSTROPHE},
    {0x29, SDL_SCANCODE_GRAVE},
    {0x2A, SDL_SCANCODE_LSHIFT},
    {0x2B, SDL_SCANCODE_BACKSLASH},
    {0x2C, SDL_SCANCODE_Z},
    {0x2D, SDL_SCANCODE_X},
    {0x2E, SDL_SCANCODE_C},
    {0x2F, SDL_SCANCODE_V},
    {0x30, SDL_SCANCODE_B},
    {0x31, SDL_SCANCODE_N},
    {0x32, SDL_SCANCODE_M},
    {0x33, SDL_SCANCODE_COMMA},
    {0x34, SDL_SCANCODE_PERIOD},
    {0x35, SDL_SCANCODE_SLASH},
    {0x36, SDL_SCANCODE_RSHIFT},
    {0x37, SDL_SCANCODE_KP_MULTIPLY},
    {0x38, SDL_SCANCODE_LALT},
    {0x39, SDL_SCANCODE_SPACE},
    {0x3A, SDL_SCANCODE_CAPSLOCK},
    {0x3B, SDL_SCANCODE_F1},
    {0x3C, SDL_SCANCODE_F2},
    {0x3D, SDL_SCANCODE_F3},
    {0x3E, SDL_SCANCODE_F4},
    {0x3F, SDL_SCANCODE_F5},
    {0x40, SDL_SCANCODE_F6},
    {0x41, SDL_SCANCODE_F7},
    {0x42, SDL_SCANCODE_F8},
    {0x43, SDL_SCANCODE_F9},
    {0x44, SDL_SCANCODE_F10},
    {0x45, SDL_SCANCODE_NUMLOCKCLEAR},
    {0x46, SDL_SCANCODE_SCROLLLOCK},
    {0x47, SDL_SCANCODE_KP_7},
    {0x48, SDL_SCANCODE_KP_8},
    {0x49, SDL_SCANCODE_KP_9},
    {0x4A, SDL_SCANCODE_KP_MINUS},
    {0x4B, SDL_SCANCODE_KP_4},
    {0x4C, SDL_SCANCODE_KP_5},
    {0x4D, SDL_SCANCODE_KP_6},
    {0x4E, SDL_SCANCODE_KP_PLUS},
    {0x4F, SDL_SCANCODE_KP_1},
    {0x50, SDL_SCANCODE_KP_2},
    {0x51, SDL_SCANCODE_KP_3},
    {0x52, SDL_SCANCODE_KP_0},
    {0x53, SDL_SCANCODE_KP_PERIOD},
    {0x56, SDL_SCANCODE_NONUSBACKSLASH},
    {0x57, SDL_SCANCODE_F11},
    {0x58, SDL_SCANCODE_F12},
    {0x64, SDL_SCANCODE_F13},
    {0x65, SDL_SCANCODE_F14},
    {0x66, SDL_SCANCODE_F15},
    {0x70, SDL_SCANCODE_INTERNATIONAL2}, // Katakana/Hiragana
    {0x73, SDL_SCANCODE_INTERNATIONAL1}, // the "/ ?" (Ro) key
    {0x79, SDL_SCANCODE_INTERNATIONAL4}, // Henkan
    {0x7B, SDL_SCANCODE_INTERNATIONAL5}, // Muhenkan
    {kYen, SDL_SCANCODE_INTERNATIONAL3},
    // SDL reports one keypad comma; the Brazilian and the NEC code both name it.
    {0x7E, SDL_SCANCODE_KP_COMMA},
    {0x8D, SDL_SCANCODE_KP_EQUALS},
    {0x90, SDL_SCANCODE_AUDIOPREV},
    {0x95, SDL_SCANCODE_STOP},
    {0x99, SDL_SCANCODE_AUDIONEXT},
    {0x9C, SDL_SCANCODE_KP_ENTER},
    {0x9D, SDL_SCANCODE_RCTRL},
    {0xA0, SDL_SCANCODE_MUTE},
    {0xA1, SDL_SCANCODE_CALCULATOR},
    {0xA2, SDL_SCANCODE_AUDIOPLAY},
    {0xA4, SDL_SCANCODE_AUDIOSTOP},
    {0xAE, SDL_SCANCODE_VOLUMEDOWN},
    {0xB0, SDL_SCANCODE_VOLUMEUP},
    {0xB2, SDL_SCANCODE_AC_HOME},
    {0xB3, SDL_SCANCODE_KP_COMMA},
    {0xB5, SDL_SCANCODE_KP_DIVIDE},
    {0xB7, SDL_SCANCODE_PRINTSCREEN},
    {0xB8, SDL_SCANCODE_RALT},
    {0xC5, SDL_SCANCODE_PAUSE},
    {0xC7, SDL_SCANCODE_HOME},
    {0xC8, SDL_SCANCODE_UP},
    {0xC9, SDL_SCANCODE_PAGEUP},
    {0xCB, SDL_SCANCODE_LEFT},
    {0xCD, SDL_SCANCODE_RIGHT},
    {0xCF, SDL_SCANCODE_END},
    {0xD0, SDL_SCANCODE_DOWN},
    {0xD1, SDL_SCANCODE_PAGEDOWN},
    {0xD2, SDL_SCANCODE_INSERT},
    {0xD3, SDL_SCANCODE_DELETE},
    {0xDB, SDL_SCANCODE_LGUI},
    {0xDC, SDL_SCANCODE_RGUI},
    {0xDD, SDL_SCANCODE_APPLICATION},
    {0xDE, SDL_SCANCODE_POWER},
    {0xDF, SDL_SCANCODE_SLEEP},
    {0xE5, SDL_SCANCODE_AC_SEARCH},
    {0xE6, SDL_SCANCODE_AC_BOOKMARKS},
    {0xE7, SDL_SCANCODE_AC_REFRESH},
    {0xE8, SDL_SCANCODE_AC_STOP},
    {0xE9, SDL_SCANCODE_AC_FORWARD},
    {0xEA, SDL_SCANCODE_AC_BACK},
    {0xEB, SDL_SCANCODE_COMPUTER},
    {0xEC, SDL_SCANCODE_MAIL},
    {0xED, SDL_SCANCODE_MEDIASELECT},
};

const std::array<SDL_Scancode, 256>& scancodeOfCode() {
    static const std::array<SDL_Scancode, 256> table = [] {
        std::array<SDL_Scancode, 256> t{};
        t.fill(SDL_SCANCODE_UNKNOWN);
        for (const KeyPair& p : kKeyPairs) {
            t[p.code] = p.scancode;
        }
        return t;
    }();
    return table;
}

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
} fake;

// Platform state: the input "object" and its two devices, bound to the
// window with this SDL id.
bool inputObject = false;
bool keyboardDevice = false;
bool mouseDevice = false;
bool keyboardAcquired = false;
bool mouseAcquired = false;
Uint32 boundWindowID = 0;
float previousX = 0.0f;
float previousY = 0.0f;

// XQueryPointer, found in the X library SDL has loaded.
using QueryPointerFn = Bool (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*,
                                unsigned int*);
void* x11Library = nullptr;
QueryPointerFn queryPointer = nullptr;
Display* xDisplay = nullptr;
Window xWindow = 0;

SDL_Window* boundWindow() {
    SDL_Window* live = rynWindowGetHandle();
    if (live == nullptr || boundWindowID == 0 || SDL_GetWindowID(live) != boundWindowID) {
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
    return fake.focusSet ? fake.focused : SDL_GetKeyboardFocus() == w;
}

enum class Read { Fresh, Reacquired, Failed };

// A device that lost the foreground is acquired again by the first read back
// in front; that read has no fresh state yet.
Read readDevice(bool& acquired) {
    if (!inForeground()) {
        acquired = false;
        return Read::Failed;
    }
    if (!acquired) {
        acquired = true;
        return Read::Reacquired;
    }
    return Read::Fresh;
}

void findPointerQuery(SDL_Window* w) {
    xDisplay = nullptr;
    xWindow = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    xDisplay = info.info.x11.display;
    xWindow = info.info.x11.window;
    if (x11Library == nullptr) {
        x11Library = SDL_LoadObject("libX11.so.6");
    }
    if (x11Library != nullptr && queryPointer == nullptr) {
        queryPointer =
            reinterpret_cast<QueryPointerFn>(SDL_LoadFunction(x11Library, "XQueryPointer"));
    }
}

struct Pointer {
    bool read;
    int x; // from the drawable area's top-left corner
    int y;
    uint32_t buttons; // SDL button mask
};

Pointer readPointer() {
    if (fake.mouse) {
        return {true, fake.x, fake.y, fake.buttons};
    }
    if (queryPointer != nullptr && xDisplay != nullptr) {
        Window root;
        Window child;
        int rootX;
        int rootY;
        int x = 0;
        int y = 0;
        unsigned int mask = 0;
        const bool sameScreen =
            queryPointer(xDisplay, xWindow, &root, &child, &rootX, &rootY, &x, &y, &mask) != 0;
        const uint32_t buttons = ((mask & Button1Mask) != 0 ? SDL_BUTTON_LMASK : 0) |
                                 ((mask & Button2Mask) != 0 ? SDL_BUTTON_MMASK : 0) |
                                 ((mask & Button3Mask) != 0 ? SDL_BUTTON_RMASK : 0);
        return {sameScreen, x, y, buttons};
    }
    int x = 0;
    int y = 0;
    const Uint32 buttons = SDL_GetMouseState(&x, &y);
    return {true, x, y, buttons};
}

// Movement since the previous read, as a relative device reports it.
void takeDeviceMovement(int* dx, int* dy) {
    if (fake.mouse) {
        *dx = fake.x - fake.readX;
        *dy = fake.y - fake.readY;
        fake.readX = fake.x;
        fake.readY = fake.y;
        return;
    }
    SDL_GetRelativeMouseState(dx, dy);
}

} // namespace

extern "C" {

// The devices need the window. Both are made whenever it exists: one that
// cannot be acquired yet (window not in front) is acquired by a later read.
bool rynInputInit(void) {
    inputObject = true;
    SDL_Window* w = rynWindowGetHandle();
    if (w == nullptr) {
        return false;
    }
    boundWindowID = SDL_GetWindowID(w);
    // A fresh start measures from the window's corner, as at load.
    previousX = 0.0f;
    previousY = 0.0f;
    findPointerQuery(w);
    // The focus notice may still be in flight; pumping files it (the events
    // stay queued for rynWindowPeekMsg).
    SDL_PumpEvents();
    keyboardDevice = true;
    keyboardAcquired = inForeground();
    mouseDevice = true;
    mouseAcquired = keyboardAcquired;
    return keyboardAcquired && mouseAcquired;
}

void rynInputDeInit(void) {
    if (!inputObject) {
        return;
    }
    keyboardDevice = false;
    keyboardAcquired = false;
    mouseDevice = false;
    mouseAcquired = false;
    boundWindowID = 0;
    xDisplay = nullptr;
    xWindow = 0;
    inputObject = false;
}

void rynInputListenKeyboard(rynKeyboardState* state) {
    if (!keyboardDevice) {
        return;
    }
    const Read read = readDevice(keyboardAcquired);
    if (read == Read::Failed) {
        return;
    }
    uint8_t buffer[256] = {};
    if (read == Read::Fresh) {
        const Uint8* keys = fake.keyboard ? nullptr : SDL_GetKeyboardState(nullptr);
        const std::array<SDL_Scancode, 256>& scancodes = scancodeOfCode();
        for (int code = 1; code < 256; ++code) {
            const SDL_Scancode sc = scancodes[code];
            if (sc == SDL_SCANCODE_UNKNOWN) {
                continue;
            }
            const bool down = fake.keyboard ? fake.keys[sc] : keys[sc] != 0;
            buffer[code] = down ? 0x80 : 0;
        }
    }
    if (read == Read::Reacquired || (buffer[kYen] & 0x80) != 0) {
        state->YEN = 0;
        return;
    }
    int32_t fields[kFieldCount];
    for (int field = 0; field < kFieldCount; ++field) {
        fields[field] = buffer[fieldCode(field)] & 0x80;
    }
    std::memcpy(state, fields, sizeof fields);
}

void rynInputListenMouse(rynMouseState* state) {
    if (!mouseDevice) {
        return;
    }
    const Read read = readDevice(mouseAcquired);
    if (read == Read::Failed) {
        return;
    }
    const Pointer pointer = readPointer();
    int moveX = 0;
    int moveY = 0;
    takeDeviceMovement(&moveX, &moveY);
    uint32_t buttons = 0;
    if (read == Read::Fresh) {
        buttons = pointer.buttons;
    } else {
        moveX = 0; // no fresh state: no button down, no movement
        moveY = 0;
    }
    state->leftButton = (buttons & SDL_BUTTON_LMASK) != 0 ? 128 : 0;
    state->rightButton = (buttons & SDL_BUTTON_RMASK) != 0 ? 128 : 0;
    state->middleButton = (buttons & SDL_BUTTON_MMASK) != 0 ? 128 : 0;
    state->dx = static_cast<float>(moveX);
    state->dy = static_cast<float>(moveY);

    // The drawable area's rectangle; its bottom edge lies one row below the last.
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(boundWindow(), &width, &height);
    (void)width;
    if (pointer.read) {
        const float x = static_cast<float>(pointer.x);
        const float y = static_cast<float>(height - pointer.y);
        state->x = x;
        state->y = y;
        state->dx = x - previousX;
        state->dy = previousY - y;
        previousX = x;
        previousY = y;
    }
}

void rynTestingSetKey(int scancode, bool down) {
    if (scancode > SDL_SCANCODE_UNKNOWN && scancode < SDL_NUM_SCANCODES) {
        fake.keyboard = true;
        fake.keys[scancode] = down;
    }
}

void rynTestingSetMouse(int x, int y, uint32_t buttons) {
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
    fake.focusSet = true;
    fake.focused = focused;
}

void rynTestingUseRealInput(void) {
    fake = FakeInput{};
}

} // extern "C"
