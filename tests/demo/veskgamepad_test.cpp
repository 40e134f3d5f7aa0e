// The real game on a virtual pad: which pad is the player's as pads come and
// go, Back for the credits, and a game played from the title to the end with
// the pad alone.
#include <cstring>
#include <memory>

#include "ryncore/rynvirtualpad_testsupport.h"
#include "veskdemo_testsupport.h"

using namespace veskTest;
using rynTest::VirtualPad;

namespace {

TEST(VeskGamepad, ThePlayersPadStaysItsOwnWhileOthersComeAndGo) {
    startGame();
    runFrames(2);
    EXPECT_FALSE(demoGamepad().connected);

    auto first = std::make_unique<VirtualPad>("first");
    auto second = std::make_unique<VirtualPad>("second");
    runFrames(1);
    EXPECT_STREQ(demoGamepad().name, "first");
    EXPECT_EQ(demoGamepadSlot(), 0);

    // The player's pad pulled out: the next one connected takes over.
    first->unplug();
    runFrames(1);
    EXPECT_STREQ(demoGamepad().name, "second");
    EXPECT_EQ(demoGamepadSlot(), 1);

    // A newcomer in the freed lower slot does not take the player's place.
    auto third = std::make_unique<VirtualPad>("third");
    runFrames(1);
    EXPECT_STREQ(demoGamepad().name, "second");

    // Out of front the record stays as it was, pads pulled or not.
    rynTestingSetInputFocus(false);
    second->button(SDL_CONTROLLER_BUTTON_A, true);
    runFrames(1);
    EXPECT_EQ(demoGamepad().buttonA, 0);
    second->unplug();
    runFrames(1);
    EXPECT_STREQ(demoGamepad().name, "second");
    rynTestingSetInputFocus(true);
    runFrames(1);
    EXPECT_STREQ(demoGamepad().name, "third");
    EXPECT_EQ(demoGamepadSlot(), 0);

    // None left: nothing held, nothing stale.
    third->unplug();
    runFrames(1);
    const rynGamepadState none{};
    EXPECT_EQ(std::memcmp(&demoGamepad(), &none, sizeof none), 0);
}

TEST(VeskGamepad, BackStartsTheCreditsAndTheProgramEndsThreeSecondsLater) {
    VirtualPad pad;
    startGame();
    runFrames(2);
    pad.button(SDL_CONTROLLER_BUTTON_BACK, true);
    runFrames(2);
    pad.button(SDL_CONTROLLER_BUTTON_BACK, false);
    EXPECT_EQ(demoGetScene(), creditsDraw);
    const double started = now;
    while (tick(0.017) && now - started < 5.0) {
    }
    EXPECT_TRUE(rynTestingEngineQuitRequested());
    EXPECT_NEAR(now - started, 3.0, 0.05);
}

// As the keyboard-and-mouse tour does: the title, the lift-off, flying right
// while firing low to the right at the first barrels until the score rises,
// then Back, the credits and the end; the keyboard and mouse stay untouched.
TEST(VeskGamepad, AWholeGameFromTheTitleToTheCreditsOnThePad) {
    VirtualPad pad;
    startGame();
    EXPECT_EQ(demoGetScene(), titleScreen);
    playUntilControl();
    const float startX = vehicle().bodyRect.x;

    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 1.0f, 0.0f);
    pad.tilt(SDL_CONTROLLER_AXIS_RIGHTX, 0.8f, -0.6f);
    pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    for (int i = 0; i < 3000 && hud().score == 0; ++i) {
        runFrames(1);
    }
    EXPECT_GT(hud().score, 0);
    EXPECT_GT(vehicle().bodyRect.x, startX + 100.0f);
    EXPECT_LT(vehicle().weaponAmmo[0], 999);
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 0.0f, 0.0f);
    pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);

    pad.button(SDL_CONTROLLER_BUTTON_BACK, true);
    runFrames(2);
    pad.button(SDL_CONTROLLER_BUTTON_BACK, false);
    EXPECT_EQ(demoGetScene(), creditsDraw);
    const double started = now;
    while (tick(0.017) && now - started < 5.0) {
    }
    EXPECT_TRUE(rynTestingEngineQuitRequested());
    EXPECT_NEAR(now - started, 3.0, 0.05);
}

} // namespace
