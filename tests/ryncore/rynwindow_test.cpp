// Window tests: creation, sizes, message boxes, display modes, activation,
// closing and the event pump, on a real window of the test X server.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

#include "ryncore.h"
#include "ryncore/ryntesting.h"
#include "ryndisplay_testsupport.h"

namespace {

using rynTest::MessageBox;
using rynTest::messageBoxes;

// The handle is the SDL_Window pointer itself under another type, which lets a test ask SDL
// directly what the library did to the window. The cast checks nothing, so pass it handles that
// came from rynWindowCreate.
SDL_Window* sdl(rynWindowHandle w) {
    return static_cast<SDL_Window*>(w);
}

// Gives each test a recorder for message boxes and a process without a window. The second part
// matters because the library refuses a second window while one is registered, so a window left
// over from one test would make the next one's rynWindowCreate fail.
class Window : public ::testing::Test {
  protected:
    void SetUp() override { rynTest::recordMessageBoxes(); }
    void TearDown() override {
        // Comes before the teardown calls below, since SDL keeps one last error and any further
        // SDL call may replace it.
        if (HasFailure()) { // what the platform said, for the failure report
            for (const MessageBox& m : messageBoxes()) {
                std::printf("message box: %s\n", m.text.c_str());
            }
            std::printf("last SDL error: %s\n", SDL_GetError());
        }
        // This restores the display mode but leaves the window standing, as the tests below check,
        // so the reset has to follow before another test can create its own.
        rynWindowDeInit();
        rynTestingResetWindow();
    }
};

TEST_F(Window, WindowedDrawableAreaIsExactlyTheGivenSize) {
    // Read before any window is made: 800 x 600 is what the library reports until rynWindowCreate
    // stores another size. The check therefore also depends on earlier tests' sizes having been
    // reset.
    EXPECT_EQ(rynWindowGetWidth(), 800);
    EXPECT_EQ(rynWindowGetHeight(), 600);

    rynWindowHandle window = rynWindowCreate("Ryn", 64, 48, false, true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(rynWindowGetWidth(), 64);
    EXPECT_EQ(rynWindowGetHeight(), 48);
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(sdl(window), &w, &h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    // Starts at -1 because 0 is the expected answer: a call that wrote nothing would otherwise
    // look like a pass.
    int x = -1;
    int y = -1;
    SDL_GetWindowPosition(sdl(window), &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_STREQ(SDL_GetWindowTitle(sdl(window)), "Ryn");
    EXPECT_EQ(SDL_GetWindowFlags(sdl(window)) & (SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN),
              0u);
    EXPECT_TRUE(rynWindowIsActive()) << "showing and focusing activates the window";

    rynDeviceContext dc = rynWindowGetDC();
    // A device context is the window handle again, so it also serves as the answer to whether a
    // window exists: it is null when there is none.
    EXPECT_EQ(dc, window);
    EXPECT_TRUE(rynWindowSetUpPixelFormat(dc, 32, 0, 0, 0));
    EXPECT_TRUE(messageBoxes().empty());

    rynWindowDeInit();
    // The handle is still usable here because rynWindowDeInit does not destroy the window.
    EXPECT_EQ(SDL_GetWindowFlags(sdl(window)) & SDL_WINDOW_FULLSCREEN, 0u)
        << "restoring the system's mode changes nothing in windowed form";
    SDL_GL_GetDrawableSize(sdl(window), &w, &h);
    EXPECT_EQ(w, 64);
}

TEST_F(Window, IconIsSetOnTheWindow) {
#ifdef _WIN32
    GTEST_SKIP() << "the icon is read back as an X window property";
#else
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(icon, nullptr);
    // Opaque green in ARGB order: alpha FF, red 00, green FF, blue 00. The same number is looked
    // for in the window property below.
    SDL_FillRect(icon, nullptr, 0xFF00FF00u);
    // The icon has to be handed over before rynWindowCreate, which is the call that puts it on the
    // window.
    rynWindowInit(nullptr, icon);
    rynWindowHandle window = rynWindowCreate("Ryn", 64, 48, false, true);
    ASSERT_NE(window, nullptr);

    SDL_SysWMinfo info = rynTest::wmInfo(window);
    Display* display = info.info.x11.display;
    Atom type;
    int format;
    unsigned long count = 0;
    unsigned long after;
    unsigned char* data = nullptr;
    // The length of 1024 counts 32-bit units, not bytes, so the 258 values expected here fit in
    // one read.
    XGetWindowProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False),
                       0, 1024, False, AnyPropertyType, &type, &format, &count, &after, &data);
    ASSERT_NE(data, nullptr);
    // Xlib hands back 32-bit property items as an array of long, which is 8 bytes each on 64-bit
    // Linux. Reading them as 32-bit integers would mix up the values.
    const long* values = reinterpret_cast<const long*>(data);
    // The property is width, height, then one value per pixel: 2 + 16 * 16 = 258.
    EXPECT_EQ(count, 2u + 16u * 16u);
    EXPECT_EQ(values[0], 16);
    EXPECT_EQ(values[1], 16);
    // Values[2] is the first pixel. The mask drops the upper half of a 64-bit long, which may be
    // filled with copies of the sign bit when alpha is FF.
    EXPECT_EQ(static_cast<unsigned long>(values[2]) & 0xFFFFFFFFu, 0xFF00FF00u);
    XFree(data);
    SDL_FreeSurface(icon);
#endif
}

// Pins down what a refused creation changes and what it leaves alone: the stored width becomes the
// refused window's 32, while the device context stays that of the first window.
TEST_F(Window, SecondWindowIsRefusedAsAnAlreadyRegisteredClass) {
    rynWindowHandle first = rynWindowCreate("first", 64, 48, false, true);
    ASSERT_NE(first, nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(rynWindowCreate("second", 32, 24, false, true), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the box says it all";
    EXPECT_EQ(messageBoxes(),
              (std::vector<MessageBox>{{"Error", "Can't Register Window Class", true}}));
    EXPECT_EQ(rynWindowGetWidth(), 32) << "the size is stored before anything can fail";
    EXPECT_EQ(rynWindowGetDC(), first) << "the first window lives on";
}

TEST_F(Window, WithoutADisplayTheClassCannotBeRegistered) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no DISPLAY to take away";
#else
    const char* current = std::getenv("DISPLAY");
    ASSERT_NE(current, nullptr);
    // Copied into a string because the pointer from getenv may stop being valid once the
    // environment is changed.
    const std::string display = current;
    // SDL looks for the display when its video layer starts, and that happens inside
    // rynWindowCreate, so the variable must be gone before the call.
    unsetenv("DISPLAY");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(rynWindowCreate("Ryn", 64, 48, false, true), nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Put back before any check, so that the second attempt below and later tests find the display
    // again.
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(messageBoxes(),
              (std::vector<MessageBox>{{"Error", "Can't Register Window Class", true}}));
    // The whole output has to match and the dot does not match a newline, so this accepts exactly
    // one line with some reason from SDL at its end.
    EXPECT_TRUE(std::regex_match(err, std::regex("Cannot open a window: SDL's video layer did not "
                                                 "start \\(DISPLAY is not set\\): .+\n")))
        << err;

    // The box from the failed attempt is dropped so that the last check speaks for the second
    // attempt alone.
    messageBoxes().clear();
    EXPECT_NE(rynWindowCreate("Ryn", 64, 48, false, true), nullptr)
        << "a failed start leaves nothing registered";
    EXPECT_TRUE(messageBoxes().empty());
#endif
}

// Without a display to show the box on, the box becomes a line on standard
// error: the cause, in SDL's words, comes before it.
TEST_F(Window, WithoutADisplayTheCauseComesFirst) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no DISPLAY to take away";
#else
    const char* current = std::getenv("DISPLAY");
    ASSERT_NE(current, nullptr);
    const std::string display = current;
    struct Case {
        const char* display; // null: unset
        const char* where;
    };
    // Two ways to have no display: no name at all, and a name that no server answers to. The
    // message has to tell them apart.
    const Case cases[] = {{nullptr, "DISPLAY is not set"}, {":9999", "DISPLAY=:9999"}};
    // Takes away the recorder, so the box goes down its ordinary path and ends up on standard
    // error, where it can be compared with the cause in order.
    rynTestingSetMessageBoxHook(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        if (c.display == nullptr) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", c.display, 1);
        }
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(rynWindowCreate("Ryn", 64, 48, false, true), nullptr);
        const std::string err = ::testing::internal::GetCapturedStderr();
        setenv("DISPLAY", display.c_str(), 1);
        // For the second case the pattern asks for "(DISPLAY=:9999): ", one line of reason, then
        // the box's line. Since the full text must match, a swapped order or an extra line fails.
        const std::string cause = std::string("Cannot open a window: SDL's video layer did not "
                                              "start \\(") +
                                  c.where + "\\): [^\n]+\n";
        EXPECT_TRUE(
            std::regex_match(err, std::regex(cause + "Error: Can't Register Window Class\n")))
            << err;
    }
#endif
}

// A width of 20000 is beyond the 16384 that SDL 2 accepts per side, so SDL itself refuses after
// the video layer has started. That is why the box differs from the one for a missing display.
TEST_F(Window, WindowThePlatformCannotMakeIsReported) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(rynWindowCreate("Ryn", 20000, 48, false, true), nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(messageBoxes(), (std::vector<MessageBox>{{"Error", "Can't Create Window", true}}));
    EXPECT_TRUE(std::regex_match(
        err, std::regex("Cannot open a window: SDL refused a 20000 x 48 window: [^\n]+\n")))
        << err;
    EXPECT_EQ(rynWindowGetDC(), nullptr);
}

TEST_F(Window, PixelFormatFailures) {
    rynWindowHandle window = rynWindowCreate("Ryn", 64, 48, false, true);
    ASSERT_NE(window, nullptr);
    struct Case {
        rynDeviceContext dc;
        uint8_t depth, accum, stencil;
        const char* text;
    };
    // Its address is a pointer that is not null but is no window either; it must be turned down
    // with the same text as null.
    int notAWindow = 0;
    // The first two rows fail on the device context. The other three pass a good one and ask for a
    // single buffer each, depth, accumulation or stencil, so each request is shown to be refused
    // by itself.
    const Case cases[] = {
        {nullptr, 0, 0, 0, "ChoosePixelFormat Failed"},
        {&notAWindow, 0, 0, 0, "ChoosePixelFormat Failed"},
        {window, 16, 0, 0, "SetPixelFormat"},
        {window, 0, 32, 0, "SetPixelFormat"},
        {window, 0, 0, 8, "SetPixelFormat"},
    };
    for (const Case& c : cases) {
        // The comparison below covers the whole list, so boxes from the previous row must be gone.
        messageBoxes().clear();
        EXPECT_FALSE(rynWindowSetUpPixelFormat(c.dc, 32, c.depth, c.accum, c.stencil)) << c.text;
        EXPECT_EQ(messageBoxes(), (std::vector<MessageBox>{{"Error", c.text, true}}));
    }
    messageBoxes().clear();
    EXPECT_TRUE(rynWindowSetUpPixelFormat(window, 16, 0, 0, 0)) << "colour depth gets the closest";
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(Window, FullScreenSwitchesTheModeUntilDeInit) {
    rynWindowHandle window = rynWindowCreate("Ryn", 1024, 768, true, false);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(messageBoxes().empty());
    const Uint32 flags = SDL_GetWindowFlags(sdl(window));
    EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0u);
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit (0x1001 against 0x1).
    // Masking with the wider value and comparing for equality tells the two forms apart; testing
    // for the smaller bit alone would accept both.
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, static_cast<Uint32>(SDL_WINDOW_FULLSCREEN))
        << "a real mode switch, not a desktop-sized window";
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetWindowDisplayMode(sdl(window), &mode), 0);
    EXPECT_EQ(mode.w, 1024);
    EXPECT_EQ(mode.h, 768);

    rynWindowDeInit();
    EXPECT_EQ(SDL_GetWindowFlags(sdl(window)) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_NE(rynWindowGetDC(), nullptr) << "the window itself stays";
}

// Needs a display that does not offer 640 x 480. The library then falls back to a borderless
// window of the requested size, reports the refusal and queues a quit request, without destroying
// anything.
TEST_F(Window, RefusedDisplayModeIsReportedAndTheProgramGoesOn) {
    rynWindowHandle window = rynWindowCreate("Ryn", 640, 480, true, true);
    ASSERT_NE(window, nullptr) << "the window is still created";
    EXPECT_EQ(messageBoxes(),
              (std::vector<MessageBox>{{"Error", "Display Mode Not Compatible", false}}));
    const Uint32 flags = SDL_GetWindowFlags(sdl(window));
    EXPECT_NE(flags & SDL_WINDOW_BORDERLESS, 0u);
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN, 0u);
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(sdl(window), &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);

    // The quit request is queued and taken like any other event.
    EXPECT_TRUE(rynTest::pumpUntil([](const rynWindowMsg& m) { return m.type == SDL_QUIT; }));
    // Taking the quit message closes nothing by itself: the window is still active and still the
    // current device context.
    EXPECT_TRUE(rynWindowIsActive());
    EXPECT_EQ(rynWindowGetDC(), window);
}

TEST_F(Window, MinimisedIsInactiveAndRestoredIsActive) {
    rynWindowHandle window = rynWindowCreate("Ryn", 64, 48, false, true);
    ASSERT_NE(window, nullptr);
    // The window must really hold the focus first, or the focus loss awaited further down would
    // have nothing to come from.
    ASSERT_TRUE(rynTest::pumpUntilWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));

    // A window manager minimises a window by unmapping it.
    ASSERT_EQ(rynTest::xdotool("windowunmap", window), 0);
#ifdef _WIN32
    ASSERT_TRUE(rynTest::pumpUntilWindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_FALSE(rynWindowIsActive());
    // A minimised window that stays in the foreground (Wine's, without a
    // window manager) never hears of a deactivation from SDL, whoever takes
    // the focus: the notice SDL gives then is queued as SDL queues it.
    SDL_Event lost = {};
    // The type is the first member of each event in the SDL_Event union, so setting it through the
    // window member sets the type of the whole event.
    lost.window.type = SDL_WINDOWEVENT;
    lost.window.timestamp = SDL_GetTicks();
    lost.window.windowID = SDL_GetWindowID(sdl(window));
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error, so only 1 will do.
    ASSERT_EQ(SDL_PushEvent(&lost), 1);
    ASSERT_TRUE(rynTest::pumpUntilWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(rynWindowIsActive()) << "a deactivation while minimised keeps it inactive";
#else
    ASSERT_TRUE(rynTest::pumpUntilWindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_FALSE(rynWindowIsActive());
    ASSERT_TRUE(rynTest::pumpUntilWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(rynWindowIsActive()) << "a deactivation while minimised keeps it inactive";
#endif

    ASSERT_EQ(rynTest::xdotool("windowmap", window), 0);
    ASSERT_TRUE(rynTest::pumpUntilWindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(rynWindowIsActive());
}

// The counterpart of the test above: being active follows minimising and restoring, not the
// keyboard focus.
TEST_F(Window, LosingTheFocusLeavesTheWindowActive) {
    rynWindowHandle window = rynWindowCreate("Ryn", 64, 48, false, true);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(rynTest::pumpUntilWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    rynTest::focusElsewhere();
    ASSERT_TRUE(rynTest::pumpUntilWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // Confirms with the display that the focus has really moved, so the last check is not passed
    // by a window that still had it.
    EXPECT_FALSE(rynTest::hasKeyboardFocus(window));
    EXPECT_TRUE(rynWindowIsActive());
}

// The listener takes no arguments, so the test and closeListener share this record: the test fills
// in windowID, the listener fills in the rest.
struct CloseRecord {
    int calls = 0;
    Uint32 windowID = 0;
    bool windowGoneAtCall = false;
};
CloseRecord closeRecord;

void closeListener() {
    ++closeRecord.calls;
    // SDL returns null for an id that no longer names a window, which shows that destruction came
    // before this call.
    closeRecord.windowGoneAtCall = SDL_GetWindowFromID(closeRecord.windowID) == nullptr;
}

TEST_F(Window, CloseDestroysTheWindowThenCallsTheListener) {
    // The record outlives a single test run, so the count and flag start afresh here.
    closeRecord = CloseRecord{};
    rynWindowSetCloseListener(closeListener);
    rynWindowHandle window = rynWindowCreate("Ryn", 64, 48, false, true);
    ASSERT_NE(window, nullptr);
    // Kept as a number because the handle must not be used once the close event has destroyed the
    // window; an id can still be looked up.
    closeRecord.windowID = SDL_GetWindowID(sdl(window));
    rynWindowGetDC();

    rynTest::requestClose(window);
    rynWindowMsg close = {};
    // Each message is copied before it is tested, so when the pump stops, close holds the one that
    // matched.
    ASSERT_TRUE(rynTest::pumpUntil([&close](const rynWindowMsg& m) {
        close = m;
        return m.type == SDL_WINDOWEVENT && m.code == SDL_WINDOWEVENT_CLOSE;
    }));
    EXPECT_EQ(close.windowID, closeRecord.windowID);
    EXPECT_EQ(closeRecord.calls, 1);
    EXPECT_TRUE(closeRecord.windowGoneAtCall);
    EXPECT_EQ(rynWindowGetDC(), nullptr);
    rynWindowSwap(); // nothing left to present; must not touch the destroyed window
    rynTest::drainQueue();
    // Emptying the queue must not lead to a second call of the listener.
    EXPECT_EQ(closeRecord.calls, 1);
}

TEST_F(Window, CloseWithoutAListenerOnlyDestroys) {
    rynWindowHandle window = rynWindowCreate("Ryn", 64, 48, false, true);
    ASSERT_NE(window, nullptr);
    const Uint32 id = SDL_GetWindowID(sdl(window));
    rynTest::requestClose(window);
    ASSERT_TRUE(rynTest::pumpUntilWindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
}

// With a null buffer and SDL_PEEKEVENT, SDL returns the number of queued events and removes none.
// It does not pump for new ones either, so counting leaves the queue as it was.
int queuedEvents() {
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(Window, PeekMsgHandlesOneEventPerCallAndNeverWaits) {
    rynWindowHandle window = rynWindowCreate("Ryn", 64, 48, false, true);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(rynTest::pumpUntilWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Start-up events must be out of the way, or the exact counts below would include them.
    rynTest::drainQueue();
    EXPECT_FALSE(rynWindowPeekMsg(nullptr)) << "an empty queue answers at once";

    for (int code = 1; code <= 3; ++code) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_USEREVENT;
        e.user.code = code;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    for (int code = 1; code <= 3; ++code) {
        // Before the first peek 3 events are queued (4 - 1), before the third 1 (4 - 3). A peek
        // that took more than one event would break the count, and a changed order would break the
        // code check.
        ASSERT_EQ(queuedEvents(), 4 - code);
        rynWindowMsg msg;
        ASSERT_TRUE(rynWindowPeekMsg(&msg));
        EXPECT_EQ(msg.type, static_cast<uint32_t>(SDL_USEREVENT));
        EXPECT_EQ(msg.code, code);
    }
    EXPECT_EQ(queuedEvents(), 0);
    EXPECT_FALSE(rynWindowPeekMsg(nullptr));
    EXPECT_FALSE(rynWindowPeekMsg(nullptr));
}

// The idle wait ends on an event without handling it: the loop's next peek
// gets it, in its place in the queue. (The fake clock stands still, so only
// the events can end the wait.)
TEST_F(Window, TheIdleWaitLeavesTheEventQueued) {
    rynWindowHandle window = rynWindowCreate("Ryn", 64, 48, false, true);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(rynTest::pumpUntilWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    rynTest::drainQueue();
    rynTestingSetClock(1000000, 0, 0);
    ASSERT_TRUE(rynSystemInit());
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_USEREVENT;
    // SDL_PushEvent copies the event, so one variable serves for both. The different codes reveal
    // a wait that removed or reordered an event.
    for (const int code : {7, 8}) {
        e.user.code = code;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    rynWindowWaitMsgUntil(0.5f);
    rynWindowWaitMsgUntil(0.5f); // the first is still waiting to be handled
    for (const int code : {7, 8}) {
        rynWindowMsg msg;
        ASSERT_TRUE(rynWindowPeekMsg(&msg));
        EXPECT_EQ(msg.code, code);
    }
    rynWindowWaitMsgUntil(0.0f); // a time already past: nothing to wait for
    EXPECT_FALSE(rynWindowPeekMsg(nullptr));
    // Pairs with rynTestingSetClock above, so that real time runs again after this test.
    rynTestingUseRealClock();
}

TEST_F(Window, KeyMessagesAreFollowedByTheirCharacters) {
    rynWindowHandle window = rynWindowCreate("Ryn", 64, 48, false, true);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(rynTest::pumpUntilWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // The key press goes to whichever window has the focus, hence the wait for it above.
    ASSERT_EQ(rynTest::xdotool("key a"), 0);
    rynWindowMsg key = {};
    ASSERT_TRUE(rynTest::pumpUntil([&key](const rynWindowMsg& m) {
        key = m;
        return m.type == SDL_KEYDOWN;
    }));
    // For a key message, code is the physical key and data1 the symbol it gives in the current
    // layout. For a text message, code is the character itself, as checked at the end.
    EXPECT_EQ(key.code, SDL_SCANCODE_A);
    EXPECT_EQ(key.data1, SDLK_a);
    EXPECT_EQ(key.windowID, SDL_GetWindowID(sdl(window)));
    rynWindowMsg text = {};
    ASSERT_TRUE(rynTest::pumpUntil([&text](const rynWindowMsg& m) {
        text = m;
        // Stopping at the key's release as well means that missing text shows up as a wrong type
        // in the next check, instead of the pump waiting for an event that does not come.
        return m.type == SDL_TEXTINPUT || m.type == SDL_KEYUP;
    }));
    EXPECT_EQ(text.type, static_cast<uint32_t>(SDL_TEXTINPUT));
    EXPECT_EQ(text.code, 'a');
}

} // namespace
