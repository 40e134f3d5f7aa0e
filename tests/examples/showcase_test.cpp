// The showcase drawn batched shows what the default mode shows: the program
// runs in-process (showcase.c compiled in without its main), its loop driven
// one pass at a time on the fake clock with fake keys. At each point the
// last frame's state is drawn again with the clock frozen, twice in the
// default mode (the two must agree) and batched.
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "demo/pixelcompare.h"
#include "ryncore.h"
#include "ryncore/audio/rynaudio_testing.h"
#include "ryncore/ryntesting.h"
#include "rynengine/rynengine_testing.h"
#include "rynutil.h"

extern "C" {
bool showcaseStartUp(void);
void showcaseDrawAgain(void);
int showcaseTarget(void);
}

namespace {

// The showcase draws its 800 x 450 world into a 1024 x 512 target, scaled
// both ways, and shrinks that onto the window: texel blends round one step
// the other way all over the wall. Measured with Mesa's software renderer: up
// to 4079 pixels of a picture differ, at most 4 by two steps. Allowed: 6000,
// of them 16 by more, each on an edge.
constexpr pixelCompare::Bound kBound = {6000, 16};

constexpr int64_t kClockFrequency = 1000000;
// The music's frames each frame's 17 ms holds at the silent output's rate.
constexpr int32_t kAudioFramesPerFrame = 48000 * 17 / 1000;
double now = 0.0;
int frames = 0;

void countFrame(void*) {
    ++frames;
}

// A scratch working folder whose rsc points at the build's resources.
void enterScratchFolder() {
    char pattern[] = "/tmp/showcasetest-XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(dir, nullptr);
    ASSERT_EQ(symlink(RYN_TEST_RSC_DIR, (std::string(dir) + "/rsc").c_str()), 0);
    ASSERT_EQ(chdir(dir), 0);
}

void start() {
    enterScratchFolder();
    setenv("SDL_AUDIODRIVER", "dummy", 0); // no sound card in CI
    // The spectrum bars show the music: on a device they would show what its
    // thread happened to mix by then, and so differ from run to run; the
    // silent output moves with the fake clock instead.
    rynTestingAudioUseSilentOutput(true);
    rynTestingAudioUseManualClock(true);
    rynTestingSetClock(kClockFrequency, 0, 0);
    rynTestingSetInputFocus(true);
    rynTestingSetMouse(400, 225, 0);
    ASSERT_TRUE(showcaseStartUp());
    // Same delay, created at the same time: fires in the frame timer's ticks.
    rynTimerCreate(1.0f / 60.0f, nullptr, countFrame);
}

// One frame: the clock 17 ms on, passes until the frame timer fired (window
// events take passes of their own).
void runFrames(int n) {
    for (int i = 0; i < n; ++i) {
        now += 0.017;
        rynTestingSetClock(kClockFrequency, std::llround(now * kClockFrequency),
                           static_cast<uint32_t>(now * 1000.0));
        rynTestingAudioAdvance(kAudioFramesPerFrame);
        const int before = frames;
        for (int pass = 0; pass < 1000 && frames == before; ++pass) {
            ASSERT_TRUE(rynTestingEngineRunPass());
        }
        ASSERT_GT(frames, before);
    }
}

// The showcase acts on a press in the frame after the pass that saw it.
void press(SDL_Scancode key) {
    rynTestingSetKey(key, true);
    runFrames(1);
    rynTestingSetKey(key, false);
    runFrames(1);
}

void reachResting() {
    runFrames(20);
}

// The box pushed right into the pyramid: crates turn.
void reachPushing() {
    reachResting();
    rynTestingSetKey(SDL_SCANCODE_D, true);
    runFrames(150);
    rynTestingSetKey(SDL_SCANCODE_D, false);
}

// A blast in the pile: sparks as point sprites, crates in the air.
void reachBlast() {
    reachPushing();
    press(SDL_SCANCODE_SPACE);
    runFrames(8);
}

// After the blast, hovering, with the grey program and the physics overlay.
void reachGreyWithOverlay() {
    reachBlast();
    press(SDL_SCANCODE_G);
    press(SDL_SCANCODE_P);
    rynTestingSetKey(SDL_SCANCODE_W, true);
    runFrames(10);
    rynTestingSetKey(SDL_SCANCODE_W, false);
}

struct ShowcasePoint {
    const char* name;
    const char* testName;
    void (*reach)();
};

// Names the point in gtest's messages.
void PrintTo(const ShowcasePoint& point, std::ostream* out) {
    *out << point.name;
}

class ShowcaseModes : public ::testing::TestWithParam<ShowcasePoint> {};

TEST_P(ShowcaseModes, BatchedFrameMatchesDefaultFrame) {
    const ShowcasePoint& point = GetParam();
    start();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_GE(showcaseTarget(), 0);
    point.reach();
    if (HasFatalFailure()) {
        return;
    }

    const pixelCompare::FrameSource frame = {showcaseDrawAgain, 800,  450,
                                             showcaseTarget(),  1024, 512};
    pixelCompare::expectBatchedMatchesDefault(std::string("showcase ") + point.name, frame, kBound);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ShowcaseModes,
    ::testing::Values(ShowcasePoint{"resting", "Resting", reachResting},
                      ShowcasePoint{"pushing", "Pushing", reachPushing},
                      ShowcasePoint{"blast", "Blast", reachBlast},
                      ShowcasePoint{"grey with overlay", "GreyWithOverlay", reachGreyWithOverlay}),
    [](const ::testing::TestParamInfo<ShowcasePoint>& info) { return info.param.testName; });

} // namespace
