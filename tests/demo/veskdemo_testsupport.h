// Runs the real game inside a test: the engine's own loop, one pass at a
// time, with the clock and the input driven through the testing hooks.
#ifndef VESK_TESTS_TESTSUPPORT_H
#define VESK_TESTS_TESTSUPPORT_H

#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ryncore/ryntesting.h"
#include "rynengine/rynengine_testing.h"
#include "veskdemo_testaccess.h"

namespace veskTest {

constexpr int64_t kClockFrequency = 1000000;

inline int loops = 0;  // engine loop callbacks (input reads)
inline int frames = 0; // frame timer firings
inline double now = 0.0;

inline void countingLoop() {
    ++loops;
    demoListenInput();
}

inline void countFrame(void*) {
    ++frames;
}

// A scratch working folder per process: log.txt lands there, and rsc points
// at the generated resources of the build.
inline void enterScratchFolder() {
    char pattern[] = "/tmp/vesktest-XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(dir, nullptr);
    const std::string link = std::string(dir) + "/rsc";
    ASSERT_EQ(symlink(VESK_TEST_RSC_DIR, link.c_str()), 0);
    ASSERT_EQ(chdir(dir), 0);
}

// Starts the game as the program does, without handing over the process, in
// the current folder. The frame counter is registered after the scene
// set-up, before the level.
inline void startGameHere() {
    setenv("SDL_AUDIODRIVER", "dummy", 0); // no sound card in CI
    rynTestingSetClock(kClockFrequency, 0, 0);
    now = 0.0;
    // Fake input: nothing the X server sees reaches the game.
    rynTestingSetInputFocus(true);
    rynTestingSetKey(SDL_SCANCODE_ESCAPE, false);
    rynTestingSetMouse(512, 384, 0);
#ifdef _WIN32
    // A Windows message box waits for a click nobody gives: its text goes to
    // stderr instead, as where no box can be shown.
    rynTestingSetMessageBoxHook([](const char* caption, const char* text, bool) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
    });
#endif
    ASSERT_TRUE(demoStartUp());
    frame().desc.loopCallback = countingLoop;
    rynExecManagerAdd(countFrame, nullptr, nullptr);
}

// The game started in a scratch folder of its own.
inline void startGame() {
    enterScratchFolder();
    startGameHere();
}

// The game's effects without the level: a static floor 5000 pixels long whose
// top is at floorTop, the display, lasers, explosions, debris and enemy
// bullets; no scene function.
inline void startEffectsFixture(float floorTop) {
    startGame();
    demoSetScene(nullptr);
    rynPhysBodyDefSetPos(0.0f, 0.0f);
    rynPhysBodyDefSetRectShapeType(5000.0f, floorTop);
    rynPhysBodyDefSetDensity(0.0f);
    rynPhysBodyCreate();
    hudInit();
    laserSystemInit();
    explosionsInit();
    debrisInit();
    enemyBulletsInit();
}

// A test class over startEffectsFixture, its floor's top at kFloorTop; the
// score at the start is kept, for tests that count points.
constexpr float kFloorTop = 32.0f;
class EffectsWorld : public ::testing::Test {
  protected:
    void SetUp() override;

    // Runs frames until the condition holds; false when it never did.
    template <typename F> bool runUntil(F condition, int maxFrames);

    int32_t scoreBefore = 0;
};

// Moves the clock on by the given seconds and runs engine passes until the
// loop callback ran once (window events take passes of their own). False
// once the game asked the engine to quit.
inline bool tick(double seconds) {
    now += seconds;
    rynTestingSetClock(kClockFrequency, std::llround(now * kClockFrequency),
                       static_cast<uint32_t>(now * 1000.0));
    const int before = loops;
    for (int i = 0; i < 10000 && loops == before; ++i) {
        if (!rynTestingEngineRunPass()) {
            return false;
        }
    }
    return !rynTestingEngineQuitRequested();
}

// Runs n frames at the normal rate: each tick is a little over the frame
// timer's 0.016 s delay, so every tick fires exactly one frame.
inline void runFrames(int n) {
    for (int i = 0; i < n; ++i) {
        tick(0.017);
    }
}

// Runs ticks of the given step until the time has passed.
inline void runSeconds(double seconds, double step = 0.017) {
    const double end = now + seconds;
    while (now + 1e-9 < end) {
        tick(step);
    }
}

// Runs frames until the scene function is the given one (or the limit).
inline bool runUntilScene(demoSceneFunction scene, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (demoGetScene() == scene) {
            return true;
        }
        tick(0.017);
    }
    return demoGetScene() == scene;
}

inline void setKey(SDL_Scancode key, bool down) {
    rynTestingSetKey(key, down);
}

// Screen position from the top-left corner, as the platform reports it.
inline void setMouse(int x, int y, bool leftDown) {
    rynTestingSetMouse(x, y, leftDown ? 1u : 0u);
}

inline void EffectsWorld::SetUp() {
    startEffectsFixture(kFloorTop);
    scoreBefore = hud().score;
}

template <typename F> bool EffectsWorld::runUntil(F condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        runFrames(1);
    }
    return condition();
}

// Title typed and faded, level built, intro run, control handed over.
inline void playUntilControl() {
    ASSERT_TRUE(runUntilScene(levelBuild, 2000));
    ASSERT_TRUE(runUntilScene(clawIntroStep, 10));
    for (int i = 0; i < 2000 && !vehicle().controlEnabled; ++i) {
        tick(0.017);
    }
    ASSERT_TRUE(vehicle().controlEnabled);
}

} // namespace veskTest

#endif
