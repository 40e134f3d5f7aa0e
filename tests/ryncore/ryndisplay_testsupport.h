// Helpers for the tests that run a real window on the test X server.
#ifndef RYN_TESTS_DISPLAY_SUPPORT_H
#define RYN_TESTS_DISPLAY_SUPPORT_H

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ryncore.h"
#include "ryncore/ryntesting.h"

namespace rynTest {

struct MessageBox {
    std::string caption;
    std::string text;
    bool warningIcon;
    bool operator==(const MessageBox& o) const {
        return caption == o.caption && text == o.text && warningIcon == o.warningIcon;
    }
};

// Every box the window module shows lands here instead of on screen.
inline std::vector<MessageBox>& messageBoxes() {
    static std::vector<MessageBox> boxes;
    return boxes;
}

inline void recordMessageBox(const char* caption, const char* text, bool warningIcon) {
    messageBoxes().push_back({caption, text, warningIcon});
}

inline void recordMessageBoxes() {
    messageBoxes().clear();
    rynTestingSetMessageBoxHook(recordMessageBox);
}

// Handles queued events one rynWindowPeekMsg at a time until one satisfies
// the predicate. Waits only for the X server to deliver; gives up after
// about ten seconds without a match.
inline bool pumpUntil(const std::function<bool(const rynWindowMsg&)>& wanted) {
    for (int idle = 0, handled = 0; idle < 10000 && handled < 100000;) {
        rynWindowMsg msg;
        if (rynWindowPeekMsg(&msg)) {
            if (wanted(msg)) {
                return true;
            }
            ++handled;
        } else {
            ++idle;
            SDL_Delay(1);
        }
    }
    return false;
}

inline bool pumpUntilWindowEvent(int event) {
    return pumpUntil(
        [event](const rynWindowMsg& m) { return m.type == SDL_WINDOWEVENT && m.code == event; });
}

// Polls a condition, pumping events between tries, with the same bound.
inline bool pollUntil(const std::function<bool()>& condition) {
    for (int idle = 0; idle < 10000; ++idle) {
        if (condition()) {
            return true;
        }
        if (!rynWindowPeekMsg(nullptr)) {
            SDL_Delay(1);
        }
    }
    return condition();
}

// Handles everything queued right now.
inline void drainQueue() {
    while (rynWindowPeekMsg(nullptr)) {
    }
}

inline SDL_SysWMinfo wmInfo(rynWindowHandle window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_GetWindowWMInfo(static_cast<SDL_Window*>(window), &info);
    return info;
}

inline unsigned long xWindowOf(rynWindowHandle window) {
    return wmInfo(window).info.x11.window;
}

inline int xdotool(const std::string& args) {
    return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str());
}

inline int xdotool(const std::string& command, rynWindowHandle window,
                   const std::string& rest = "") {
    return xdotool(command + " " + std::to_string(xWindowOf(window)) +
                   (rest.empty() ? "" : " " + rest));
}

// Sends WM_DELETE_WINDOW as a window manager does when the user closes a window.
inline void requestClose(rynWindowHandle window) {
    Display* display = XOpenDisplay(nullptr);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = xWindowOf(window);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
}

// Moves the keyboard focus away from every window (to the root), as another
// program taking the focus does.
inline void focusElsewhere() {
    Display* display = XOpenDisplay(nullptr);
    XSetInputFocus(display, DefaultRootWindow(display), RevertToNone, CurrentTime);
    XCloseDisplay(display);
}

inline bool hasKeyboardFocus(rynWindowHandle window) {
    return SDL_GetKeyboardFocus() == static_cast<SDL_Window*>(window);
}

} // namespace rynTest

#endif
