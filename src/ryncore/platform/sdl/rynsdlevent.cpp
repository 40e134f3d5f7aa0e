// SDL's event kinds, in one switch: the clean copy a recording keeps, the
// window message, and where the event names its window.
#include <cstring>

#include "ryncore/platform/rynsdlevent_internal.h"

namespace {

// A text field up to its end; what SDL left past it stays zero.
template <size_t N> void copyText(char (&to)[N], const char (&from)[N]) {
    // The search stops at N bytes, so a field filled to its last byte without a terminator is
    // copied whole and nothing past it is read. The terminator itself is not copied: the target
    // must be zeroed beforehand.
    const void* end = std::memchr(from, '\0', N);
    const size_t length =
        end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - from) : N;
    std::memcpy(to, from, length);
}

// Decodes the first UTF-8 character; empty text gives 0. The lead byte tells how many bytes
// follow, and the mask keeps its payload bits. For C3 A9, extra is 1, C3 & 1F gives 3, and (3 <<
// 6) | 29 gives E9.
int32_t firstCodePoint(const char* text) {
    const auto* u = reinterpret_cast<const unsigned char*>(text);
    if (u[0] < 0x80) {
        return u[0];
    }
    const int extra = u[0] >= 0xF0 ? 3 : u[0] >= 0xE0 ? 2 : 1;
    int32_t cp = u[0] & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        // The terminator fails this test too, so a sequence cut short ends here as the replacement
        // character and is not read past its end.
        if ((u[i] & 0xC0) != 0x80) {
            return 0xFFFD;
        }
        cp = (cp << 6) | (u[i] & 0x3F);
    }
    return cp;
}

} // namespace

namespace ryn::platform {

// Returns a pointer into e itself, so writing through it changes the event's window id; null means
// the kind has none here. Either output may be null.
uint32_t* eventFields(SDL_Event& e, SDL_Event* clean, rynWindowMsg* msg) {
    SDL_Event out;
    // Fields not copied below stay zero, and so do padding and the unused rest of the union, so
    // leftover bytes do not reach the copy.
    std::memset(&out, 0, sizeof out);
    out.common.type = e.common.type;
    out.common.timestamp = e.common.timestamp;
    rynWindowMsg m;
    std::memset(&m, 0, sizeof m);
    m.type = e.type;
    m.timestamp = e.common.timestamp;
    uint32_t* windowID = nullptr;
    switch (e.type) {
    case SDL_WINDOWEVENT:
        windowID = &e.window.windowID;
        out.window.event = e.window.event;
        out.window.data1 = e.window.data1;
        out.window.data2 = e.window.data2;
        m.code = e.window.event;
        m.data1 = e.window.data1;
        m.data2 = e.window.data2;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        windowID = &e.key.windowID;
        out.key.state = e.key.state;
        out.key.repeat = e.key.repeat;
        out.key.keysym.scancode = e.key.keysym.scancode;
        out.key.keysym.sym = e.key.keysym.sym;
        out.key.keysym.mod = e.key.keysym.mod;
        m.code = e.key.keysym.scancode;
        m.data1 = e.key.keysym.sym;
        // The message carries no modifiers; those are in the clean copy only.
        m.data2 = e.key.repeat;
        break;
    case SDL_TEXTEDITING:
        windowID = &e.edit.windowID;
        copyText(out.edit.text, e.edit.text);
        out.edit.start = e.edit.start;
        out.edit.length = e.edit.length;
        break;
    case SDL_TEXTINPUT:
        windowID = &e.text.windowID;
        copyText(out.text.text, e.text.text);
        // The message holds just the first character of the input; the whole text is in the clean
        // copy.
        m.code = firstCodePoint(e.text.text);
        break;
    case SDL_MOUSEMOTION:
        windowID = &e.motion.windowID;
        out.motion.which = e.motion.which;
        out.motion.state = e.motion.state;
        out.motion.x = e.motion.x;
        out.motion.y = e.motion.y;
        out.motion.xrel = e.motion.xrel;
        out.motion.yrel = e.motion.yrel;
        m.code = static_cast<int32_t>(e.motion.state);
        m.data1 = e.motion.x;
        m.data2 = e.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        windowID = &e.button.windowID;
        out.button.which = e.button.which;
        out.button.button = e.button.button;
        out.button.state = e.button.state;
        out.button.clicks = e.button.clicks;
        out.button.x = e.button.x;
        out.button.y = e.button.y;
        m.code = e.button.button;
        m.data1 = e.button.x;
        m.data2 = e.button.y;
        break;
    case SDL_MOUSEWHEEL:
        windowID = &e.wheel.windowID;
        out.wheel.which = e.wheel.which;
        out.wheel.x = e.wheel.x;
        out.wheel.y = e.wheel.y;
        out.wheel.direction = e.wheel.direction;
        out.wheel.preciseX = e.wheel.preciseX;
        out.wheel.preciseY = e.wheel.preciseY;
        m.data1 = e.wheel.x;
        m.data2 = e.wheel.y;
        break;
    // Listed so that it does not reach the default branch, which copies the whole event: only type
    // and timestamp are kept.
    case SDL_QUIT:
        break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPBEGIN:
    case SDL_DROPCOMPLETE:
        windowID = &e.drop.windowID; // the file name is another run's memory
        break;
    default:
        if (e.type >= SDL_USEREVENT && e.type < SDL_LASTEVENT) {
            windowID = &e.user.windowID; // the data pointers likewise
            out.user.code = e.user.code;
            m.code = e.user.code;
        } else {
            // Other kinds are copied byte for byte, padding and any pointers included, and the
            // message gets only type and timestamp.
            out = e;
        }
        break;
    }
    if (windowID != nullptr) {
        // The same offset in the clean copy: every kind keeps its window id
        // where SDL put it.
        const size_t at = reinterpret_cast<char*>(windowID) - reinterpret_cast<char*>(&e);
        // The offset differs by kind: a drop event has its file pointer before the id, most others
        // have the id right after the timestamp.
        std::memcpy(reinterpret_cast<char*>(&out) + at, windowID, sizeof(uint32_t));
        // For these kinds the message's window id stays 0, though the clean copy and the returned
        // pointer still have it.
        if (e.type != SDL_TEXTEDITING && e.type != SDL_DROPFILE && e.type != SDL_DROPTEXT &&
            e.type != SDL_DROPBEGIN && e.type != SDL_DROPCOMPLETE) {
            m.windowID = *windowID;
        }
    }
    // The event has been fully read by now, so clean may point at e itself.
    if (clean != nullptr) {
        *clean = out;
    }
    if (msg != nullptr) {
        *msg = m;
    }
    return windowID;
}

} // namespace ryn::platform
