// The game's frame drawn batched shows what the default mode shows, at the
// four points of the level the frame benchmark measures. Each point's state
// is drawn several times with the clock frozen: twice in the default mode
// (the two must agree, or comparing means nothing), and batched with the
// normal capacity and with capped runs.
#include "pixelcompare.h"
#include "veskdemo_testsupport.h"

using namespace veskTest;

namespace {

// The world target has 512 rows for the screen's 768, so every picture is
// scaled. Measured with Mesa's software renderer: at most 51 pixels of a
// picture differ, all by one step. Allowed: 120, of them 16 by more (turned
// edges), each on an edge.
constexpr pixelCompare::Bound kBound = {120, 16};

// demoDrawFrame updates nothing; with the clock frozen, animators keep the
// frame they showed last.
void moveVehicle(float x, float y) {
    rynPhysBodySetXForm1(vehicle().body, x, y, 0.0f);
}

bool enemyBulletFlying() {
    for (const BulletSlot& slot : enemies().bullets) {
        if (slot.inUse) {
            return true;
        }
    }
    return false;
}

// Straight to the level, as the benchmark goes: the intro lifts the vehicle
// and hands it over; the Defenders must not end the run.
void startLevel() {
    startGame();
    demoSetScene(levelBuild);
    for (int i = 0; i < 2000 && !vehicle().controlEnabled; ++i) {
        tick(0.017);
    }
    ASSERT_TRUE(vehicle().controlEnabled);
    vehicle().invulnerable = true;
    runFrames(30);
}

void reachStart() {}

// The pyramid at 2500 with its bottom row set off, the chain under way.
void reachPyramidExploding() {
    moveVehicle(2300.0f, 350.0f);
    runFrames(10);
    const rynRect blast = {2480.0f, 32.0f, 25.0f, 25.0f};
    explosionSpawn(demoResources().explosion, &blast, 0.0f, &kWhite);
    runFrames(12);
    ASSERT_GT(explosionsInUse(), 0);
}

// Cargo boxes dropped through the gates' beams, their debris in the air.
void reachGatesDebrisFlying() {
    moveVehicle(3500.0f, 350.0f);
    runFrames(10);
    for (int i = 0; i < 12; ++i) {
        cargoBoxCreate(1, 3380.0f + 70.0f * static_cast<float>(i), 600.0f);
    }
    for (int i = 0; i < 300 && debrisInUse() == 0; ++i) {
        runFrames(1);
    }
    runFrames(10); // more boxes reach the beams
    ASSERT_GT(debrisInUse(), 0);
}

// The Defenders close in and fire.
void reachDefendersAttacking() {
    moveVehicle(4500.0f, 350.0f);
    for (int i = 0; i < 300 && !enemyBulletFlying(); ++i) {
        runFrames(1);
    }
    runFrames(3);
    ASSERT_TRUE(enemyBulletFlying());
}

struct LevelPoint {
    const char* name; // as the frame benchmark prints it
    const char* testName;
    void (*reach)();
};

// Names the point in gtest's messages.
void PrintTo(const LevelPoint& point, std::ostream* out) {
    *out << point.name;
}

class FrameModes : public ::testing::TestWithParam<LevelPoint> {};

TEST_P(FrameModes, BatchedFrameMatchesDefaultFrame) {
    const LevelPoint& point = GetParam();
    startLevel();
    if (HasFatalFailure()) {
        return;
    }
    point.reach();
    if (HasFatalFailure()) {
        return;
    }
    // The title's and the intro's scene functions move the game on; in the
    // level none runs, so the draws below change nothing.
    ASSERT_EQ(demoGetScene(), nullptr);

    const pixelCompare::FrameSource source = {demoDrawFrame,       1024, 768,
                                              frame().sceneTarget, 1024, 512};
    pixelCompare::expectBatchedMatchesDefault(point.name, source, kBound);
}

INSTANTIATE_TEST_SUITE_P(
    LevelPoints, FrameModes,
    ::testing::Values(
        LevelPoint{"start", "Start", reachStart},
        LevelPoint{"pyramid exploding", "PyramidExploding", reachPyramidExploding},
        LevelPoint{"gates, debris flying", "GatesDebrisFlying", reachGatesDebrisFlying},
        LevelPoint{"Defenders attacking", "DefendersAttacking", reachDefendersAttacking}),
    [](const ::testing::TestParamInfo<LevelPoint>& info) { return info.param.testName; });

} // namespace
