// Helpers for the tests that run a real window on the test X server.
#ifndef RYN_TESTS_DISPLAY_SUPPORT_H
#define RYN_TESTS_DISPLAY_SUPPORT_H

#include <SDL.h>
#include <SDL_syswm.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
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

#ifdef _WIN32
// Windows forms of the X helpers: the window is its HWND, and input goes in
// through SendInput, which reaches the focused window as a user's would.
inline uintptr_t xWindowOf(rynWindowHandle window) {
    return reinterpret_cast<uintptr_t>(wmInfo(window).info.win.window);
}

// The X key names the tests use, as Windows keys: virtual key, scan code and
// whether the scan code is an extended (E0) one, as a keyboard sends them.
struct WindowsKey {
    WORD virtualKey; // 0: unknown
    WORD scanCode;
    bool extended;
};

inline WindowsKey windowsKeyOf(const std::string& name) {
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        const WORD vk = static_cast<WORD>(std::toupper(static_cast<unsigned char>(name[0])));
        return {vk, static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)), false};
    }
    static const std::pair<const char*, WindowsKey> keys[] = {
        {"Escape", {VK_ESCAPE, 0x01, false}},
        {"Return", {VK_RETURN, 0x1C, false}},
        {"KP_Enter", {VK_RETURN, 0x1C, true}},
        {"space", {VK_SPACE, 0x39, false}},
        {"Tab", {VK_TAB, 0x0F, false}},
        {"BackSpace", {VK_BACK, 0x0E, false}},
        {"Left", {VK_LEFT, 0x4B, true}},
        {"Right", {VK_RIGHT, 0x4D, true}},
        {"Up", {VK_UP, 0x48, true}},
        {"Down", {VK_DOWN, 0x50, true}},
        {"Next", {VK_NEXT, 0x51, true}},
        {"Prior", {VK_PRIOR, 0x49, true}},
        {"F12", {VK_F12, 0x58, false}},
        {"Control_L", {VK_LCONTROL, 0x1D, false}},
        {"Control_R", {VK_RCONTROL, 0x1D, true}},
        {"Shift_L", {VK_LSHIFT, 0x2A, false}},
        {"Super_L", {VK_LWIN, 0x5B, true}},
        {"Menu", {VK_APPS, 0x5D, true}},
        {"Print", {VK_SNAPSHOT, 0x37, true}},
        {"KP_Divide", {VK_DIVIDE, 0x35, true}},
        {"XF86AudioMute", {VK_VOLUME_MUTE, 0x20, true}},
        {"Henkan_Mode", {VK_CONVERT, 0x79, false}},
    };
    for (const auto& key : keys) {
        if (name == key.first) {
            return key.second;
        }
    }
    return {0, 0, false};
}

inline bool sendWindowsKey(const WindowsKey& key, bool down) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key.virtualKey;
    in.ki.wScan = key.scanCode;
    in.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (key.extended ? KEYEVENTF_EXTENDEDKEY : 0);
    return SendInput(1, &in, sizeof(in)) == 1;
}

inline bool sendKey(const std::string& name, bool down) {
    const WindowsKey key = windowsKeyOf(name);
    if (key.virtualKey == 0) {
        return false;
    }
    // xdotool holds a modifier's key as the X keymap's modifier: for Control_R
    // that is Control (left) as well.
    if (name == "Control_R") {
        const WindowsKey left = windowsKeyOf("Control_L");
        return down ? sendWindowsKey(left, true) && sendWindowsKey(key, true)
                    : sendWindowsKey(key, false) && sendWindowsKey(left, false);
    }
    return sendWindowsKey(key, down);
}

inline bool sendButton(int button, bool down) {
    static const DWORD flags[][2] = {{MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN},
                                     {MOUSEEVENTF_MIDDLEUP, MOUSEEVENTF_MIDDLEDOWN},
                                     {MOUSEEVENTF_RIGHTUP, MOUSEEVENTF_RIGHTDOWN}};
    if (button < 1 || button > 3) {
        return false;
    }
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags[button - 1][down ? 1 : 0];
    return SendInput(1, &in, sizeof(in)) == 1;
}

// The xdotool commands the tests use, one after another; 0 when all worked,
// as xdotool's exit status.
inline int xdotool(const std::string& args) {
    std::istringstream in(args);
    std::vector<std::string> words;
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    auto windowAt = [&](size_t i) {
        return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::stoull(words.at(i))));
    };
    for (size_t i = 0; i < words.size();) {
        const std::string& verb = words[i];
        bool ok = true;
        if (verb == "key") {
            ok = sendKey(words.at(i + 1), true) && sendKey(words.at(i + 1), false);
            i += 2;
        } else if (verb == "keydown" || verb == "keyup") {
            ok = sendKey(words.at(i + 1), verb == "keydown");
            i += 2;
        } else if (verb == "mousedown" || verb == "mouseup") {
            ok = sendButton(std::stoi(words.at(i + 1)), verb == "mousedown");
            i += 2;
        } else if (verb == "mousemove") {
            POINT at = {};
            size_t next = i + 1;
            HWND relativeTo = nullptr;
            if (words.at(next) == "--window") {
                relativeTo = windowAt(next + 1);
                next += 2;
            }
            at.x = std::stoi(words.at(next));
            at.y = std::stoi(words.at(next + 1));
            if (relativeTo != nullptr) {
                ClientToScreen(relativeTo, &at);
            }
            ok = SetCursorPos(at.x, at.y) != 0;
            i = next + 2;
        } else if (verb == "windowmap" || verb == "windowunmap") {
            // What an unmapped X window is to SDL: minimised.
            ShowWindow(windowAt(i + 1), verb == "windowmap" ? SW_RESTORE : SW_MINIMIZE);
            i += 2;
        } else if (verb == "windowfocus") {
            ok = SetForegroundWindow(windowAt(i + 1)) != 0;
            i += 2;
        } else {
            return 1;
        }
        if (!ok) {
            return 1;
        }
    }
    return 0;
}

inline int xdotool(const std::string& command, rynWindowHandle window,
                   const std::string& rest = "") {
    return xdotool(command + " " + std::to_string(xWindowOf(window)) +
                   (rest.empty() ? "" : " " + rest));
}

// Asks the window to close, as its close button does.
inline void requestClose(rynWindowHandle window) {
    PostMessageW(wmInfo(window).info.win.window, WM_CLOSE, 0, 0);
}

// Moves the keyboard focus to another window, as another program taking the
// focus does (a focus set to no window brings no focus-lost notice under Wine).
inline void focusElsewhere() {
    static const HWND other =
        CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "elsewhere", WS_POPUP | WS_VISIBLE, 1000, 740,
                        8, 8, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(other, SW_SHOW);
    SetForegroundWindow(other);
    SetFocus(other);
}
#else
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

#endif

inline bool hasKeyboardFocus(rynWindowHandle window) {
    return SDL_GetKeyboardFocus() == static_cast<SDL_Window*>(window);
}

} // namespace rynTest

#endif
