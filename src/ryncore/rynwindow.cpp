// The one window of the process on SDL2: creation, display-mode switch,
// pixel format, the event pump with its window procedure, and message boxes.
#include "ryncore.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ryncore/ryntesting.h"
#include "ryncore/rynwindow_internal.h"

namespace {

// The pixel-format request as the engine states it. Flag bits are our own.
struct PixelFormat {
    uint16_t size;
    uint16_t version;
    uint32_t flags;
    uint8_t pixelType;
    uint8_t colorBits;
    uint8_t accumBits;
    uint8_t depthBits;
    uint8_t stencilBits;
    uint8_t layerMask;
};

constexpr uint32_t kDrawToWindow = 0x1;
constexpr uint32_t kSupportOpenGL = 0x2;
constexpr uint32_t kDoubleBuffer = 0x4;
constexpr uint8_t kTypeRGBA = 0;

rynInstanceHandle instance = nullptr;
rynIconHandle icon = nullptr;
int windowWidth = 800;
int windowHeight = 600;
SDL_Window* window = nullptr;
rynDeviceContext deviceContext = nullptr;
bool active = false;
// Kept from the window events in queue order, so the active flag follows
// the order in which the loop sees them.
bool minimised = false;
rynWindowCloseListener closeListener = nullptr;
PixelFormat pixelFormat = {};
// The video subsystem starts once per process, like a registered window class.
bool classRegistered = false;
rynTestingMessageBoxHook messageBoxHook = nullptr;

void showMessage(const char* text, bool warningIcon) {
    const char* caption = "Error";
    if (messageBoxHook != nullptr) {
        messageBoxHook(caption, text, warningIcon);
        return;
    }
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && display[0] != '\0') {
        const Uint32 flags = warningIcon ? SDL_MESSAGEBOX_WARNING : 0;
        if (SDL_ShowSimpleMessageBox(flags, caption, text, nullptr) == 0) {
            return;
        }
    }
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}

bool registerClass() {
    if (classRegistered) {
        return false;
    }
    // GLEW's GLX build needs the X11 driver (XWayland on a Wayland desktop).
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    // Ctrl+C ends the program instead of becoming a quit event nobody acts on.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A full-screen window stays up (and active) when another program is in front.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    classRegistered = true;
    return true;
}

// X11 picks a window's GL visual when the window is made, so the window is
// made for the format the engine sets up next: 8 bits per colour channel,
// double buffered, nothing else. No alpha channel: a compositor would show a
// scene cleared to alpha 0 as a see-through window.
void requestWindowFormat() {
    SDL_GL_ResetAttributes(); // legacy context creation: a compatibility context
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 0);
}

// Only a mode the display offers at exactly the asked size is taken.
bool switchDisplayMode(int display, const SDL_DisplayMode& wanted) {
    if (window == nullptr) {
        return false; // SDL switches modes only for a full-screen window
    }
    SDL_DisplayMode closest;
    if (SDL_GetClosestDisplayMode(display, &wanted, &closest) == nullptr || closest.w != wanted.w ||
        closest.h != wanted.h) {
        return false;
    }
    if (SDL_SetWindowDisplayMode(window, &closest) != 0) {
        return false;
    }
    return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
}

int32_t firstCodePoint(const char* text) {
    const auto* u = reinterpret_cast<const unsigned char*>(text);
    if (u[0] < 0x80) {
        return u[0];
    }
    const int extra = u[0] >= 0xF0 ? 3 : u[0] >= 0xE0 ? 2 : 1;
    int32_t cp = u[0] & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((u[i] & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        cp = (cp << 6) | (u[i] & 0x3F);
    }
    return cp;
}

void fillMsg(const SDL_Event& e, rynWindowMsg& msg) {
    std::memset(&msg, 0, sizeof msg);
    msg.type = e.type;
    msg.timestamp = e.common.timestamp;
    switch (e.type) {
    case SDL_WINDOWEVENT:
        msg.windowID = e.window.windowID;
        msg.code = e.window.event;
        msg.data1 = e.window.data1;
        msg.data2 = e.window.data2;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        msg.windowID = e.key.windowID;
        msg.code = e.key.keysym.scancode;
        msg.data1 = e.key.keysym.sym;
        msg.data2 = e.key.repeat;
        break;
    case SDL_MOUSEMOTION:
        msg.windowID = e.motion.windowID;
        msg.code = static_cast<int32_t>(e.motion.state);
        msg.data1 = e.motion.x;
        msg.data2 = e.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        msg.windowID = e.button.windowID;
        msg.code = e.button.button;
        msg.data1 = e.button.x;
        msg.data2 = e.button.y;
        break;
    case SDL_MOUSEWHEEL:
        msg.windowID = e.wheel.windowID;
        msg.data1 = e.wheel.x;
        msg.data2 = e.wheel.y;
        break;
    case SDL_TEXTINPUT:
        msg.windowID = e.text.windowID;
        msg.code = firstCodePoint(e.text.text);
        break;
    default:
        if (e.type >= SDL_USEREVENT && e.type < SDL_LASTEVENT) {
            msg.windowID = e.user.windowID;
            msg.code = e.user.code;
        }
        break;
    }
}

// Everything not handled here is left to SDL, which has already done its part.
void windowProcedure(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT || window == nullptr ||
        e.window.windowID != SDL_GetWindowID(window)) {
        return;
    }
    switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        minimised = true;
        active = false;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        minimised = false;
        active = true;
        break;
    // Activation notices: only the minimised state counts, not the focus.
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        active = !minimised;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        SDL_DestroyWindow(window);
        window = nullptr;
        deviceContext = nullptr; // it was the window itself
        if (closeListener != nullptr) {
            closeListener();
        }
        break;
    default:
        break;
    }
}

} // namespace

SDL_Window* ryn::window::sdlWindow() {
    return ::window;
}

extern "C" {

void rynWindowInit(rynInstanceHandle inst, rynIconHandle ico) {
    instance = inst;
    icon = ico;
}

void rynWindowSetCloseListener(rynWindowCloseListener listener) {
    closeListener = listener;
}

rynWindowHandle rynWindowCreate(const char* title, int width, int height, bool fullScreen,
                                bool showCursor) {
    windowWidth = width;
    windowHeight = height;
    if (!registerClass()) {
        showMessage("Can't Register Window Class", true);
        return nullptr;
    }
    requestWindowFormat();
    // SDL sizes the drawable area, so a windowed frame no longer eats into the picture.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (fullScreen) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    window = SDL_CreateWindow(title, 0, 0, width, height, flags);
    minimised = false;
    // Without a window there is nothing to show full screen; the failure
    // below is the one worth reporting.
    if (fullScreen && window != nullptr) {
        rynWindowSwitchFullScreen();
    }
    if (window == nullptr) {
        showMessage("Can't Create Window", true);
        return nullptr;
    }
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, static_cast<SDL_Surface*>(icon));
    }
    SDL_ShowWindow(window);
    SDL_ShowCursor(showCursor ? SDL_ENABLE : SDL_DISABLE);
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
    // Showing and focusing a window activates it at once on other systems;
    // here the notices come later through the queue.
    active = true;
    return window;
}

rynDeviceContext rynWindowGetDC(void) {
    deviceContext = window;
    return deviceContext;
}

bool rynWindowSetUpPixelFormat(rynDeviceContext dc, uint8_t colorBits, uint8_t depthBits,
                               uint8_t accumBits, uint8_t stencilBits) {
    pixelFormat = PixelFormat{};
    pixelFormat.size = sizeof(PixelFormat);
    pixelFormat.version = 1;
    pixelFormat.flags = kDrawToWindow | kSupportOpenGL | kDoubleBuffer;
    pixelFormat.pixelType = kTypeRGBA;
    pixelFormat.colorBits = colorBits;
    pixelFormat.depthBits = depthBits;
    pixelFormat.accumBits = accumBits;
    pixelFormat.stencilBits = stencilBits;
    pixelFormat.layerMask = 0;
    // Formats exist only for a live window of ours.
    if (dc == nullptr || dc != window) {
        showMessage("ChoosePixelFormat Failed", true);
        return false;
    }
    // The window's visual was fixed when it was made (see requestWindowFormat);
    // buffers it does not have cannot be added now. Any colour depth gets the
    // closest one, 8 bits per channel.
    if (depthBits > 0 || accumBits > 0 || stencilBits > 0) {
        showMessage("SetPixelFormat", true);
        return false;
    }
    return true;
}

bool rynWindowPeekMsg(rynWindowMsg* msg) {
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) {
        return false;
    }
    if (msg != nullptr) {
        fillMsg(event, *msg);
    }
    // SDL makes text-input events itself; they are queued and taken by later calls.
    windowProcedure(event);
    return true;
}

bool rynWindowIsActive(void) {
    return active;
}

void rynWindowSwap(void) {
    if (deviceContext != nullptr) {
        SDL_GL_SwapWindow(static_cast<SDL_Window*>(deviceContext));
    }
}

int rynWindowGetWidth(void) {
    return windowWidth;
}

int rynWindowGetHeight(void) {
    return windowHeight;
}

void rynWindowSwitchFullScreen(void) {
    SDL_DisplayMode dmSettings;
    SDL_zero(dmSettings);
    const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &dmSettings) != 0) {
        showMessage("Could Not Enum Display Settings", false);
        return;
    }
    dmSettings.w = windowWidth;
    dmSettings.h = windowHeight;
    if (!switchDisplayMode(display, dmSettings)) {
        showMessage("Display Mode Not Compatible", false);
        // The main loop takes this like any other event and goes on.
        SDL_Event quit;
        SDL_zero(quit);
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

void rynWindowDeInit(void) {
    deviceContext = nullptr; // nothing to release on this platform
    // Leaving full screen puts the system's own display mode back.
    if (window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(window, 0);
    }
}

void rynTestingSetMessageBoxHook(rynTestingMessageBoxHook hook) {
    messageBoxHook = hook;
}

void rynTestingResetWindow(void) {
    if (window != nullptr) {
        SDL_DestroyWindow(window);
    }
    window = nullptr;
    deviceContext = nullptr;
    if (classRegistered) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    classRegistered = false;
    instance = nullptr;
    icon = nullptr;
    windowWidth = 800;
    windowHeight = 600;
    active = false;
    minimised = false;
    closeListener = nullptr;
    pixelFormat = PixelFormat{};
}

} // extern "C"
