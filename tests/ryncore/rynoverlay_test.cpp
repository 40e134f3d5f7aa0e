// The hooks a tool layer over the game uses: the event hook, the overlay
// called in the swap, and the keyboard and mouse capture.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include <string>
#include <vector>

#include "ryncore.h"
#include "ryncore/ryntesting.h"
#include "ryndisplay_testsupport.h"

namespace {

// Exercises a real window through its event hook, its overlay and its input capture, with one
// global record, seen, carrying what the callbacks observed back to the test bodies. The fixture
// clears that record first, then brings up the window, graphics and input in that order, and takes
// them down in reverse. A test installs a callback, causes an event or a swap, and compares the
// counters afterwards.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Filled by the callbacks, except consume, which a test sets to choose what watchEvents returns.
struct Seen {
    std::vector<uint32_t> events;
    int closeRequests = 0; // close requests the hook saw
    bool consume = false;
    int overlays = 0;
    int closes = 0;
    unsigned char pixelAtOverlay[4] = {};
};
Seen seen;

// Close requests are counted whatever the return value, so a test can wait for one to arrive even
// when the window never acts on it.
bool watchEvents(const void* event, void* user) {
    EXPECT_EQ(user, &seen);
    const auto* e = static_cast<const SDL_Event*>(event);
    seen.events.push_back(e->type);
    if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_CLOSE) {
        ++seen.closeRequests;
    }
    return seen.consume;
}

// Reads the frame as the game left it, then draws over it.
void overlayOver(void* user) {
    EXPECT_EQ(user, &seen);
    ++seen.overlays;
    // Must come before the clear, or it would read back the overlay's own green.
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, seen.pixelAtOverlay);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void countClose() {
    ++seen.closes;
}

class Overlay : public ::testing::Test {
  protected:
    void SetUp() override {
        seen = Seen{};
        rynTest::recordMessageBoxes();
        rynWindowSetCloseListener(countClose);
        window = rynWindowCreate("Ryn", kWidth, kHeight, false, true);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(rynWindowSetUpPixelFormat(rynWindowGetDC(), 32, 0, 0, 0));
        rynGraphicsInit();
        ASSERT_TRUE(rynTest::pumpUntilWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
        rynInputInit();
    }
    void TearDown() override {
        // The hooks are set without a window handle and point at the shared record, so they are
        // removed before anything they could observe is torn down.
        rynWindowSetEventHook(nullptr, nullptr);
        rynWindowSetOverlay(nullptr, nullptr);
        rynInputSetCapture(false, false);
        rynInputDeInit();
        rynTestingUseRealInput();
        rynGraphicsDeInit();
        rynWindowDeInit();
        rynTestingResetWindow();
    }

    // Everything but the type stays zero. SDL copies the event into its queue, so the local may go
    // out of scope.
    void push(uint32_t type) {
        SDL_Event e = {};
        e.type = type;
        SDL_PushEvent(&e);
    }

    rynWindowHandle window = nullptr;
};

TEST_F(Overlay, EventHookSeesEveryEventBeforeTheWindowAndMayConsumeIt) {
    // Events left from opening the window would otherwise reach the hook and break the exact
    // one-element comparison below.
    rynTest::drainQueue();
    rynWindowSetEventHook(watchEvents, &seen);
    push(SDL_USEREVENT);
    rynWindowMsg msg;
    ASSERT_TRUE(rynWindowPeekMsg(&msg));
    EXPECT_EQ(msg.type, static_cast<uint32_t>(SDL_USEREVENT)) << "the message is filled as usual";
    ASSERT_EQ(seen.events, std::vector<uint32_t>{SDL_USEREVENT});

    // A consumed close request is not the window's: it stays, nobody is told.
    seen.consume = true;
    rynTest::requestClose(window);
    ASSERT_TRUE(rynTest::pollUntil([] { return seen.closeRequests > 0; }));
    // Empties what is left of the queue, so a close that got through despite being consumed has
    // its chance to show in the count.
    rynTest::drainQueue();
    EXPECT_EQ(seen.closes, 0);
    rynWindowSetOverlay(overlayOver, &seen);
    rynWindowSwap();
    EXPECT_EQ(seen.overlays, 1) << "the window is still there to present";

    // Removed, the hook sees nothing and the window handles the close again.
    rynWindowSetEventHook(nullptr, nullptr);
    const size_t before = seen.events.size();
    rynTest::requestClose(window);
    // Waits on the listener's count, since the removed hook no longer raises closeRequests.
    ASSERT_TRUE(rynTest::pollUntil([] { return seen.closes > 0; }));
    EXPECT_EQ(seen.events.size(), before);
    EXPECT_EQ(seen.closes, 1);
    rynWindowSwap();
    EXPECT_EQ(seen.overlays, 1) << "no window left to present: no overlay";
}

TEST_F(Overlay, OverlayDrawsAfterTheFrameAndBeforeThePresent) {
    rynGraphicsSetBgColor1(1.0f, 0.0f, 0.0f, 1.0f);
    rynGraphicsBeginScene();
    rynWindowSetOverlay(overlayOver, &seen);
    // Ending the scene presents the frame, so the overlay runs once here without a separate swap.
    rynGraphicsEndScene();
    EXPECT_EQ(seen.overlays, 1);
    // The overlay saw the game's red frame and drew green over it, which is
    // what was presented.
    EXPECT_EQ(seen.pixelAtOverlay[0], 255);
    EXPECT_EQ(seen.pixelAtOverlay[1], 0);
    // The software renderer keeps the presented picture in the back buffer.
    unsigned char shown[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, shown);
    EXPECT_EQ(shown[0], 0);
    EXPECT_EQ(shown[1], 255);

    rynWindowSetOverlay(nullptr, nullptr);
    rynWindowSwap();
    EXPECT_EQ(seen.overlays, 1) << "removed, it is not called";
}

TEST_F(Overlay, CaptureHidesKeysAndButtonsButNotThePointer) {
    rynTestingSetInputFocus(true);
    rynTestingSetKey(SDL_SCANCODE_A, true);
    rynTestingSetMouse(10, kHeight - 20, 1u | 4u);
    rynKeyboardState keys = {};
    rynMouseState mouse = {};
    rynInputListenKeyboard(&keys);
    rynInputListenMouse(&mouse);
    // Shows that both inputs read as pressed while free, so a 0 later comes from the capture.
    ASSERT_EQ(keys.A, 128);
    ASSERT_EQ(mouse.leftButton, 128);

    // The last case releases both captures: the key and buttons, still held, must read 128 again
    // without a new press.
    const struct {
        bool keyboard;
        bool mouse;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("keyboard ") + (c.keyboard ? "captured" : "free") + ", mouse " +
                     (c.mouse ? "captured" : "free"));
        rynInputSetCapture(c.keyboard, c.mouse);
        EXPECT_EQ(rynInputIsKeyboardCaptured(), c.keyboard);
        EXPECT_EQ(rynInputIsMouseCaptured(), c.mouse);
        // 77 is neither 0 nor 128, so a listen call that left the fields untouched would fail. YEN
        // is not pressed and must read 0 in every case.
        keys.A = 77;
        keys.YEN = 77;
        rynInputListenKeyboard(&keys);
        EXPECT_EQ(keys.A, c.keyboard ? 0 : 128);
        EXPECT_EQ(keys.YEN, 0);
        // The test pointer counts y from the top and the state from the bottom: 48 - 21 = 27 goes
        // in, and 48 - 27 = 21 is expected back.
        rynTestingSetMouse(12, kHeight - 21, 1u | 4u);
        rynInputListenMouse(&mouse);
        EXPECT_EQ(mouse.leftButton, c.mouse ? 0 : 128);
        EXPECT_EQ(mouse.rightButton, c.mouse ? 0 : 128);
        EXPECT_FLOAT_EQ(mouse.x, 12.0f);
        EXPECT_FLOAT_EQ(mouse.y, 21.0f);
        // Moves the pointer back and reads it, so x is 10 again and the next case cannot pass on a
        // 12 left over from this one.
        rynTestingSetMouse(10, kHeight - 20, 1u | 4u);
        rynInputListenMouse(&mouse);
    }
}

} // namespace
