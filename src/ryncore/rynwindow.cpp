// The one window of the process on SDL2: creation, display-mode switch, the
// pixel-format check, the event pump with its window-event handling, and
// message boxes.
#include "ryncore.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ryncore/rynplatformfeed_internal.h"
#include "ryncore/ryntesting.h"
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
    rynTestingMessageBoxHook messageBoxHook = nullptr;
    // A tool layer's hooks (RynGui); unset, the window behaves as without them.
    rynWindowEventHook eventHook = nullptr;
    void* eventHookUser = nullptr;
    rynWindowOverlay overlay = nullptr;
    void* overlayUser = nullptr;
    bool hidden = false; // the next window is made hidden
} state;

// An event as the platform feed carries it, with the id our window had then:
// a replayed event for that window goes to the live one, whatever its id.
struct FedEvent {
    uint32_t ownWindowID;
    uint32_t unused;
    SDL_Event event;
};

void retarget(SDL_Event& e, uint32_t recordedID) {
    const uint32_t liveID = state.window != nullptr ? SDL_GetWindowID(state.window) : 0;
    uint32_t* windowID = nullptr;
    switch (e.type) {
    case SDL_WINDOWEVENT:
        windowID = &e.window.windowID;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        windowID = &e.key.windowID;
        break;
    case SDL_TEXTEDITING:
        windowID = &e.edit.windowID;
        break;
    case SDL_TEXTINPUT:
        windowID = &e.text.windowID;
        break;
    case SDL_MOUSEMOTION:
        windowID = &e.motion.windowID;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        windowID = &e.button.windowID;
        break;
    case SDL_MOUSEWHEEL:
        windowID = &e.wheel.windowID;
        break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPBEGIN:
    case SDL_DROPCOMPLETE:
        e.drop.file = nullptr; // the recorded run's memory
        windowID = &e.drop.windowID;
        break;
    default:
        if (e.type >= SDL_USEREVENT && e.type < SDL_LASTEVENT) {
            e.user.data1 = nullptr;
            e.user.data2 = nullptr;
            windowID = &e.user.windowID;
        }
        break;
    }
    if (windowID != nullptr && recordedID != 0 && *windowID == recordedID) {
        *windowID = liveID;
    }
}

// A text field up to its end; what SDL left past it stays zero.
template <size_t N> void copyText(char (&to)[N], const char (&from)[N]) {
    const void* end = std::memchr(from, '\0', N);
    const size_t length =
        end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - from) : N;
    std::memcpy(to, from, length);
}

// What a recording keeps of an event: for the kinds the engine, the game and
// the overlay read, the fields alone. SDL leaves padding and the rest of the
// union unset, so a copy of the whole would write stray memory into the file
// and make the same run record differently twice. Other kinds are kept whole,
// less the pointers, which mean nothing to another run.
SDL_Event recordable(const SDL_Event& e) {
    SDL_Event out;
    std::memset(&out, 0, sizeof out);
    out.common.type = e.common.type;
    out.common.timestamp = e.common.timestamp;
    switch (e.type) {
    case SDL_WINDOWEVENT:
        out.window.windowID = e.window.windowID;
        out.window.event = e.window.event;
        out.window.data1 = e.window.data1;
        out.window.data2 = e.window.data2;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.key.windowID = e.key.windowID;
        out.key.state = e.key.state;
        out.key.repeat = e.key.repeat;
        out.key.keysym.scancode = e.key.keysym.scancode;
        out.key.keysym.sym = e.key.keysym.sym;
        out.key.keysym.mod = e.key.keysym.mod;
        break;
    case SDL_TEXTEDITING:
        out.edit.windowID = e.edit.windowID;
        copyText(out.edit.text, e.edit.text);
        out.edit.start = e.edit.start;
        out.edit.length = e.edit.length;
        break;
    case SDL_TEXTINPUT:
        out.text.windowID = e.text.windowID;
        copyText(out.text.text, e.text.text);
        break;
    case SDL_MOUSEMOTION:
        out.motion.windowID = e.motion.windowID;
        out.motion.which = e.motion.which;
        out.motion.state = e.motion.state;
        out.motion.x = e.motion.x;
        out.motion.y = e.motion.y;
        out.motion.xrel = e.motion.xrel;
        out.motion.yrel = e.motion.yrel;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.button.windowID = e.button.windowID;
        out.button.which = e.button.which;
        out.button.button = e.button.button;
        out.button.state = e.button.state;
        out.button.clicks = e.button.clicks;
        out.button.x = e.button.x;
        out.button.y = e.button.y;
        break;
    case SDL_MOUSEWHEEL:
        out.wheel.windowID = e.wheel.windowID;
        out.wheel.which = e.wheel.which;
        out.wheel.x = e.wheel.x;
        out.wheel.y = e.wheel.y;
        out.wheel.direction = e.wheel.direction;
        out.wheel.preciseX = e.wheel.preciseX;
        out.wheel.preciseY = e.wheel.preciseY;
        break;
    case SDL_QUIT:
        break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPBEGIN:
    case SDL_DROPCOMPLETE:
        out.drop.windowID = e.drop.windowID;
        break;
    default:
        if (e.type >= SDL_USEREVENT && e.type < SDL_LASTEVENT) {
            out.user.windowID = e.user.windowID;
            out.user.code = e.user.code;
        } else {
            out = e;
        }
        break;
    }
    return out;
}

// The next event from the queue, or, under a player, from the recording.
bool takeEvent(SDL_Event& event) {
    if (!ryn::feed::playing()) {
        if (SDL_PollEvent(&event) == 0) {
            ryn::feed::store(RYN_PLATFORM_EVENT, nullptr, 0);
            return false;
        }
        if (ryn::feed::recording()) { // the clean copy costs only a recorded run
            FedEvent fed{};
            fed.ownWindowID = state.window != nullptr ? SDL_GetWindowID(state.window) : 0;
            fed.event = recordable(event);
            ryn::feed::store(RYN_PLATFORM_EVENT, &fed, sizeof fed);
        }
        return true;
    }
    // The platform's own events are dropped; the window still gets serviced.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    FedEvent fed{};
    if (ryn::feed::load(RYN_PLATFORM_EVENT, &fed, sizeof fed) != static_cast<int32_t>(sizeof fed)) {
        return false;
    }
    event = fed.event;
    retarget(event, fed.ownWindowID);
    return true;
}

void showMessage(const char* text, bool warningIcon) {
    const char* caption = "Error";
    if (state.messageBoxHook != nullptr) {
        state.messageBoxHook(caption, text, warningIcon);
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
#ifndef _WIN32
    // GLEW's GLX build needs the X11 driver (XWayland on a Wayland desktop).
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
#endif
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
    if (!takeEvent(event)) {
        return false;
    }
    if (msg != nullptr) {
        fillMsg(event, *msg);
    }
    const bool consumed =
        state.eventHook != nullptr && state.eventHook(&event, state.eventHookUser);
    // SDL makes text-input events itself; they are queued and taken by later calls.
    if (!consumed) {
        handleWindowEvent(event);
    }
    return true;
}

bool rynWindowIsActive(void) {
    bool active = !ryn::feed::playing() && state.active; // a player's answer, else the window's
    ryn::feed::pass(RYN_PLATFORM_ACTIVE, active);
    return active;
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

void rynTestingSetMessageBoxHook(rynTestingMessageBoxHook hook) {
    state.messageBoxHook = hook;
}

void rynTestingResetWindow(void) {
    if (state.window != nullptr) {
        SDL_DestroyWindow(state.window);
    }
    if (state.videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // As after load, but the test's message boxes still go where it said.
    const rynTestingMessageBoxHook hook = state.messageBoxHook;
    state = State{};
    state.messageBoxHook = hook;
}

} // extern "C"
