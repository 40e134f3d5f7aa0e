// The one window of the process on SDL2: creation (with the GL context's
// attributes), display-mode switch, the pixel-format check, the events and
// the window's rules over them (activity, close), message boxes, the idle
// wait. Events, activity and the wait come through the run's reads.
#include "ryncore.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ryncore/platform/rynplatform_internal.h"
#include "ryncore/platform/rynplatformfeed_internal.h"
#include "ryncore/platform/rynsdlevent_internal.h"
#include "ryncore/rynwindow_internal.h"

namespace {

struct State {
    rynInstanceHandle instance = nullptr; // only stored
    rynIconHandle icon = nullptr;
    int width = 800;
    int height = 600;
    SDL_Window* window = nullptr;
    // The window once rynWindowGetDC has handed it out as the device
    // context: what rynWindowSwap presents.
    SDL_Window* swapWindow = nullptr;
    bool active = false;
    // Kept from the window events in queue order, so the active flag follows
    // the order in which the loop sees them.
    bool minimised = false;
    rynWindowCloseListener closeListener = nullptr;
    // SDL's video layer starts once per process and stays up: the one window
    // it may make is all the engine gets.
    bool videoStarted = false;
    // A tool layer's hooks (RynGui); unset, the window behaves as without them.
    rynWindowEventHook eventHook = nullptr;
    void* eventHookUser = nullptr;
    rynWindowOverlay overlay = nullptr;
    void* overlayUser = nullptr;
    bool hidden = false; // the next window is made hidden
} state;

void showMessage(const char* text, bool warningIcon) {
    const char* caption = "Error";
    if (ryn::platform::system().messageBox(caption, text, warningIcon)) {
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}

// Why no window could be opened, in SDL's words, ahead of the message box
// (whose text is the same whatever went wrong) and of anything that fails
// later for want of a window.
void reportNoVideo() {
    const char* display = std::getenv("DISPLAY");
    std::string where = display != nullptr && display[0] != '\0'
                            ? std::string("DISPLAY=") + display
                            : std::string("DISPLAY is not set");
    std::fprintf(stderr, "Cannot open a window: SDL's video layer did not start (%s): %s\n",
                 where.c_str(), SDL_GetError());
    std::fflush(stderr);
}

void reportRefusedWindow(int width, int height) {
    std::fprintf(stderr, "Cannot open a window: SDL refused a %d x %d window: %s\n", width, height,
                 SDL_GetError());
    std::fflush(stderr);
}

enum class VideoStart { Started, AlreadyUp, Failed };

VideoStart startVideo() {
    if (state.videoStarted) {
        return VideoStart::AlreadyUp;
    }
    ryn::platform::chooseVideoDriver();
    // Ctrl+C ends the program instead of becoming a quit event nobody acts on.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A full-screen window stays up (and active) when another program is in front.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return VideoStart::Failed;
    }
    state.videoStarted = true;
    return VideoStart::Started;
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
    if (state.window == nullptr) {
        return false; // SDL switches modes only for a full-screen window
    }
    SDL_DisplayMode closest;
    if (SDL_GetClosestDisplayMode(display, &wanted, &closest) == nullptr || closest.w != wanted.w ||
        closest.h != wanted.h) {
        return false;
    }
    if (SDL_SetWindowDisplayMode(state.window, &closest) != 0) {
        return false;
    }
    return SDL_SetWindowFullscreen(state.window, SDL_WINDOW_FULLSCREEN) == 0;
}

// Everything not handled here is left to SDL, which has already done its part.
void handleWindowEvent(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT || state.window == nullptr ||
        e.window.windowID != SDL_GetWindowID(state.window)) {
        return;
    }
    switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        state.minimised = true;
        state.active = false;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        state.minimised = false;
        state.active = true;
        break;
    // Activation notices: only the minimised state counts, not the focus.
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        state.active = !state.minimised;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        SDL_DestroyWindow(state.window);
        state.window = nullptr;
        state.swapWindow = nullptr;
        if (state.closeListener != nullptr) {
            state.closeListener();
        }
        break;
    default:
        break;
    }
}

} // namespace

SDL_Window* ryn::window::sdlWindow() {
    return state.window;
}

bool ryn::window::liveActive() {
    return state.active;
}

void ryn::window::reset() {
    if (state.window != nullptr) {
        SDL_DestroyWindow(state.window);
    }
    if (state.videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    state = State{};
}

extern "C" {

void rynWindowInit(rynInstanceHandle instance, rynIconHandle icon) {
    state.instance = instance;
    state.icon = icon;
}

void rynWindowSetCloseListener(rynWindowCloseListener listener) {
    state.closeListener = listener;
}

rynWindowHandle rynWindowCreate(const char* title, int width, int height, bool fullScreen,
                                bool showCursor) {
    state.width = width;
    state.height = height;
    // One window per process: a second start of the video layer is refused
    // with the same box as a video layer that cannot start.
    const VideoStart video = startVideo();
    if (video != VideoStart::Started) {
        if (video == VideoStart::Failed) {
            reportNoVideo();
        }
        showMessage("Can't Register Window Class", true);
        return nullptr;
    }
    requestWindowFormat();
    // SDL sizes the drawable area, so a windowed frame no longer eats into the picture.
    Uint32 flags = SDL_WINDOW_OPENGL | (state.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (fullScreen) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    state.window = SDL_CreateWindow(title, 0, 0, width, height, flags);
    state.minimised = false;
    // Without a window there is nothing to show full screen; the failure
    // below is the one worth reporting.
    if (fullScreen && state.window != nullptr && !state.hidden) {
        rynWindowSwitchFullScreen();
    }
    if (state.window == nullptr) {
        reportRefusedWindow(width, height);
        showMessage("Can't Create Window", true);
        return nullptr;
    }
    if (state.icon != nullptr) {
        SDL_SetWindowIcon(state.window, static_cast<SDL_Surface*>(state.icon));
    }
    if (!state.hidden) {
        SDL_ShowWindow(state.window);
        SDL_ShowCursor(showCursor ? SDL_ENABLE : SDL_DISABLE);
        SDL_RaiseWindow(state.window);
        SDL_SetWindowInputFocus(state.window);
    }
    // Showing and focusing a window activates it at once on other systems;
    // here the notices come later through the queue.
    state.active = true;
    return state.window;
}

rynDeviceContext rynWindowGetDC(void) {
    state.swapWindow = state.window;
    return state.swapWindow;
}

// Checks the request against the window's GL visual, fixed when the window
// was made (see requestWindowFormat): there is nothing left to set.
bool rynWindowSetUpPixelFormat(rynDeviceContext dc, uint8_t /*colorBits*/, uint8_t depthBits,
                               uint8_t accumBits, uint8_t stencilBits) {
    // Formats exist only for a live window of ours.
    if (dc == nullptr || dc != state.window) {
        showMessage("ChoosePixelFormat Failed", true);
        return false;
    }
    // Buffers the visual does not have cannot be added now. Any colour depth
    // gets the closest one, 8 bits per channel.
    if (depthBits > 0 || accumBits > 0 || stencilBits > 0) {
        showMessage("SetPixelFormat", true);
        return false;
    }
    return true;
}

bool rynWindowPeekMsg(rynWindowMsg* msg) {
    SDL_Event event;
    if (!ryn::feed::reads().event(&event)) {
        return false;
    }
    if (msg != nullptr) {
        ryn::platform::eventFields(event, nullptr, msg);
    }
    const bool consumed =
        state.eventHook != nullptr && state.eventHook(&event, state.eventHookUser);
    // SDL makes text-input events itself; they are queued and taken by later calls.
    if (!consumed) {
        handleWindowEvent(event);
    }
    return true;
}

void rynWindowWaitMsgUntil(float untilSeconds) {
    // Whole milliseconds, rounded up: waking a little early would only spin.
    const double left = static_cast<double>(untilSeconds - ryn::system::secondsNow());
    if (!(left > 0.0)) {
        return;
    }
    ryn::feed::reads().wait(static_cast<int>(std::ceil(std::min(left, 1.0) * 1000.0)));
}

bool rynWindowIsActive(void) {
    return ryn::feed::reads().active();
}

void rynWindowSwap(void) {
    if (state.swapWindow != nullptr) {
        if (state.overlay != nullptr) {
            state.overlay(state.overlayUser);
        }
        SDL_GL_SwapWindow(state.swapWindow);
    }
}

int rynWindowGetWidth(void) {
    return state.width;
}

int rynWindowGetHeight(void) {
    return state.height;
}

void rynWindowSwitchFullScreen(void) {
    SDL_DisplayMode mode;
    SDL_zero(mode);
    const int display = state.window != nullptr ? SDL_GetWindowDisplayIndex(state.window) : 0;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        showMessage("Could Not Enum Display Settings", false);
        return;
    }
    mode.w = state.width;
    mode.h = state.height;
    if (!switchDisplayMode(display, mode)) {
        showMessage("Display Mode Not Compatible", false);
        // The main loop takes this like any other event and goes on.
        SDL_Event quit;
        SDL_zero(quit);
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

void rynWindowDeInit(void) {
    state.swapWindow = nullptr; // nothing to release on this platform
    // Leaving full screen puts the system's own display mode back.
    if (state.window != nullptr &&
        (SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(state.window, 0);
    }
}

void rynWindowSetHidden(bool hidden) {
    state.hidden = hidden;
}

void rynWindowSetEventHook(rynWindowEventHook hook, void* user) {
    state.eventHook = hook;
    state.eventHookUser = hook != nullptr ? user : nullptr;
}

void rynWindowSetOverlay(rynWindowOverlay overlay, void* user) {
    state.overlay = overlay;
    state.overlayUser = overlay != nullptr ? user : nullptr;
}

} // extern "C"
