// The console in the real game: it opens on its key and keeps the keys from
// the game, and the game's commands, variables and tuning window act.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "ryngui.h"
#include "veskdemo.h"
#include "veskdemo_testsupport.h"

namespace {

using namespace veskTest;

// The newest line on the console, or an empty string while it has none. In that case kind is not
// written, so a caller that checks it gives it a value first.
std::string lastLine(int* kind = nullptr) {
    const int n = rynConsoleGetLineCount();
    return n == 0 ? std::string() : rynConsoleGetLine(n - 1, kind);
}

// The key goes in as an event on SDL's queue, not through setKey, which sets the testing hook's
// key state. A later engine pass takes the event up, so run a frame before looking at the result.
void pushKeyDown(SDL_Scancode key) {
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = key;
    SDL_PushEvent(&e);
}

// The vehicle on a floor, handed over to the player, as its own tests set it up.
class VeskConsole : public ::testing::Test {
  protected:
    void SetUp() override {
        startGame();
        demoSetScene(nullptr);
        rynPhysBodyDefSetPos(1.0f, 1.0f);
        rynPhysBodyDefSetRectShapeType(10000.0f, 32.0f);
        rynPhysBodyCreate();
        hudInit();
        laserSystemInit();
        cameraFollowInit();
        cameraFollowVehicle();
        playerBulletsInit();
        explosionsInit();
        debrisInit();
        enemyBulletsInit();
        clawCreate();
        clawIntroStart();
        // At most 200 ticks of 0.05 s, ten seconds of game time, so an intro that never hands over
        // ends in the failed assertion below and not in an endless loop.
        for (int i = 0; i < 200 && !vehicle().controlEnabled; ++i) {
            tick(0.05);
        }
        ASSERT_TRUE(vehicle().controlEnabled);
        runFrames(3);
    }
};

TEST_F(VeskConsole, OpensOnItsKeyAndKeepsTheKeysFromTheGame) {
    EXPECT_FALSE(rynConsoleIsOpen());
    pushKeyDown(SDL_SCANCODE_GRAVE);
    runFrames(1);
    ASSERT_TRUE(rynConsoleIsOpen());
    // Escape would start the credits; typed into the console it does not.
    setKey(SDL_SCANCODE_ESCAPE, true);
    runFrames(3);
    EXPECT_NE(demoGetScene(), creditsDraw);
    // F1 closes the console. Escape is still held from above, so the game sees it as soon as the
    // keys are its own again, and now the credits do start.
    pushKeyDown(SDL_SCANCODE_F1);
    runFrames(2);
    EXPECT_FALSE(rynConsoleIsOpen());
    EXPECT_EQ(demoGetScene(), creditsDraw);
}

TEST_F(VeskConsole, CommandsAndVariablesActOnTheGame) {
    EXPECT_TRUE(rynConsoleExecute("god on"));
    EXPECT_TRUE(vehicle().invulnerable);
    for (int i = 0; i < 150; ++i) {
        clawLaserHit(nullptr);
    }
    runFrames(1);
    EXPECT_EQ(vehicle().life.health, 100);
    EXPECT_TRUE(rynConsoleExecute("god off"));
    EXPECT_FALSE(vehicle().invulnerable);

    EXPECT_TRUE(rynConsoleExecute("score 1234"));
    EXPECT_EQ(hudScore(), 1234);
    EXPECT_EQ(lastLine(), "score = 1234");

    EXPECT_TRUE(rynConsoleExecute("zoom 2"));
    EXPECT_FLOAT_EQ(rynGraphicsGetCamZoom(demoMainCamera()), 2.0f);
    // rynConsoleExecute returns true for a refused argument too, so the refusal is read from the
    // last line and its kind.
    EXPECT_TRUE(rynConsoleExecute("zoom 0"));
    int kind = -1;
    EXPECT_EQ(lastLine(&kind), "usage: zoom [FACTOR above 0]");
    EXPECT_EQ(kind, RYN_CONSOLE_ERROR);
    EXPECT_TRUE(rynConsoleExecute("zoom 1"));

    EXPECT_TRUE(rynConsoleExecute("post 4"));
    EXPECT_EQ(frame().postProcess, demoResources().postProcess[kPostInverted]);
    EXPECT_FALSE(demoShadowsEnabled());
    EXPECT_TRUE(rynConsoleExecute("post 0"));
    EXPECT_TRUE(demoShadowsEnabled());

    // The counts run from start-up, so only the differences tell. The refused tank must add to
    // neither.
    const EntityCounts before = entityCounts();
    setMouse(600, 300, false);
    runFrames(1);
    EXPECT_TRUE(rynConsoleExecute("spawn barrel"));
    EXPECT_TRUE(rynConsoleExecute("spawn defender"));
    EXPECT_TRUE(rynConsoleExecute("spawn tank"));
    EXPECT_EQ(lastLine(), "usage: spawn barrel|slowbarrel|defender");
    EXPECT_EQ(entityCounts().barrels, before.barrels + 1);
    EXPECT_EQ(entityCounts().defenders, before.defenders + 1);
    runFrames(5); // the new things take part in the game
}

// Numbers from a config are clamped to what the game holds, or refused,
// never converted or summed out of range.
TEST_F(VeskConsole, NumbersOutOfRangeAreClampedOrRefused) {
    // The rows run in order on one game: a refused line must leave the 123456789 set before it.
    // Going from 2000000000 to -2000000000 is a step of -4000000000, which no int32_t holds. 1e999
    // is beyond a double's range and is refused like inf, while 1e30 is finite and clamped.
    const struct {
        const char* line;
        int32_t score;
        const char* said;
    } cases[] = {
        {"score 2000000000", 2000000000, "score = 2000000000"},
        {"score -2000000000", -2000000000, "score = -2000000000"},
        {"score 2000000000", 2000000000, "score = 2000000000"},
        {"score 1e30", INT32_MAX, "score = 2147483647"},
        {"score -1e30", INT32_MIN, "score = -2147483648"},
        {"score 123456789", 123456789, "score = 123456789"},
        {"score inf", 123456789, "usage: score [POINTS]"},
        {"score nan", 123456789, "usage: score [POINTS]"},
        {"score 1e999", 123456789, "usage: score [POINTS]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_TRUE(rynConsoleExecute(c.line));
        EXPECT_EQ(hudScore(), c.score);
        EXPECT_EQ(lastLine(), c.said);
    }
    EXPECT_TRUE(rynConsoleExecute("post 1e30"));
    EXPECT_EQ(lastLine(), "post-process 2147483647");
    EXPECT_TRUE(demoShadowsEnabled());
    // Both factors are above 0 as doubles, but as a float 1e300 is out of range and 1e-300 becomes
    // 0, so both are refused and the zoom stays 1.
    EXPECT_TRUE(rynConsoleExecute("zoom 1e300"));
    EXPECT_EQ(lastLine(), "usage: zoom [FACTOR above 0]");
    EXPECT_TRUE(rynConsoleExecute("zoom 1e-300"));
    EXPECT_EQ(lastLine(), "usage: zoom [FACTOR above 0]");
    EXPECT_FLOAT_EQ(rynGraphicsGetCamZoom(demoMainCamera()), 1.0f);
}

TEST_F(VeskConsole, SlowMotionRunsAtTheTunedPeriod) {
    EXPECT_TRUE(rynConsoleExecute("slowmo.period 0.2"));
    EXPECT_FLOAT_EQ(demoTuning().slowMotionPeriod, 0.2f);
    EXPECT_TRUE(rynConsoleExecute("slowmo"));
    const int before = frames;
    // One second at 0.2 s a frame is 5 frames; one more or less is let through, as the 0.017 s
    // ticks do not fall exactly on the period.
    runSeconds(1.0);
    EXPECT_GE(frames - before, 4);
    EXPECT_LE(frames - before, 6);
}

TEST_F(VeskConsole, ThrustFromTheConsoleOrTheTuningWindowSetsTheVehiclesSpeed) {
    // Distance flown right in 20 frames with D held, at the given thrust.
    const auto flown = [](const char* line) {
        EXPECT_TRUE(rynConsoleExecute(line)) << line;
        const float x = vehicle().bodyRect.x;
        setKey(SDL_SCANCODE_D, true);
        runFrames(20);
        // The key is up for two frames before the distance is taken, so every flight includes the
        // same short run-out.
        setKey(SDL_SCANCODE_D, false);
        runFrames(2);
        return vehicle().bodyRect.x - x;
    };
    // Without a number the command leaves the thrust at 3.5. The 7 set through the window is twice
    // that, so the distance should double too. The lower limit of 50 keeps the ratio from being
    // taken of next to nothing.
    const float normal = flown("thrust");
    EXPECT_FLOAT_EQ(demoTuning().thrust, 3.5f);
    const float doubled = flown("tune 'Vesk tuning' Thrust 7");
    EXPECT_FLOAT_EQ(demoTuning().thrust, 7.0f);
    EXPECT_GT(normal, 50.0f);
    EXPECT_NEAR(doubled / normal, 2.0f, 0.2f);
    EXPECT_NEAR(flown("thrust 0"), 0.0f, 2.0f);
}

TEST(VeskConsoleGravity, TheWorldFollowsTheTunedGravity) {
    startGame();
    demoSetScene(nullptr);
    runFrames(1);
    EXPECT_FLOAT_EQ(rynPhysWorldGetGravity().y, -2.0f);
    EXPECT_TRUE(rynConsoleExecute("gravity 3"));
    runFrames(1);
    EXPECT_FLOAT_EQ(rynPhysWorldGetGravity().y, 3.0f);
    EXPECT_TRUE(rynConsoleExecute("tune 'Vesk tuning' Gravity -30")); // clamped to its bounds
    runFrames(1);
    EXPECT_FLOAT_EQ(rynPhysWorldGetGravity().y, -20.0f);
    EXPECT_FLOAT_EQ(rynPhysWorldGetGravity().x, 0.0f);
}

} // namespace
