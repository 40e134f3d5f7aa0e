// Laser beams and their targets, and the electric gates of the real game, in
// a small world of their own on a floor.
#include <vector>

#include "veskdemo_testsupport.h"

using namespace veskTest;

namespace {

class VeskLasers : public EffectsWorld {};

// ---- Laser beams and targets --------------------------------------------------------

struct HitCounter {
    int hits = 0;
};

void countHit(void* counter) {
    static_cast<HitCounter*>(counter)->hits += 1;
}
TEST_F(VeskLasers, TargetsCrossedByLitBeamsAreHitOncePerFramePerBeam) {
    bool lit = true;
    bool dark = false;
    laserBeamAdd(100.0f, 100.0f, 100.0f, 700.0f, &lit);  // vertical at x 100
    laserBeamAdd(50.0f, 400.0f, 900.0f, 400.0f, &lit);   // horizontal at y 400
    laserBeamAdd(300.0f, 100.0f, 300.0f, 700.0f, &dark); // vertical at x 300, off
    struct Case {
        rynRect rect;
        bool active;
        int hitsPerFrame;
    } cases[] = {
        {{90.0f, 200.0f, 20.0f, 20.0f}, true, 1},  // first beam only
        {{90.0f, 390.0f, 20.0f, 20.0f}, true, 2},  // where the two lit beams cross
        {{290.0f, 200.0f, 20.0f, 20.0f}, true, 0}, // only the dark beam
        {{290.0f, 390.0f, 20.0f, 20.0f}, true, 1}, // dark and second beam
        {{500.0f, 200.0f, 20.0f, 20.0f}, true, 0}, // nowhere near
        {{90.0f, 200.0f, 20.0f, 20.0f}, false, 0}, // inactive target
        {{95.0f, 690.0f, 10.0f, 20.0f}, true, 1},  // over the beam's end point
        {{95.0f, 701.0f, 10.0f, 20.0f}, true, 0},  // just past the end
    };
    const int n = sizeof cases / sizeof cases[0];
    HitCounter counters[n];
    bool active[n];
    for (int i = 0; i < n; ++i) {
        active[i] = cases[i].active;
        laserTargetAdd(&active[i], &cases[i].rect, countHit, &counters[i]);
    }
    runFrames(3);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(counters[i].hits, 3 * cases[i].hitsPerFrame) << "case " << i;
    }
    // Switching a beam on is seen on the next frame.
    dark = true;
    runFrames(1);
    EXPECT_EQ(counters[2].hits, 1);
}

// ---- Gates ----------------------------------------------------------------------------

void expectNear(const rynRect& actual, const rynRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2) << "x of a rectangle at " << expected.x;
    EXPECT_NEAR(actual.y, expected.y, 1e-2) << "y of a rectangle at " << expected.x;
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

TEST_F(VeskLasers, GateLayoutsPlaceHosesAndBeams) {
    struct Case {
        void (*setUp)(Gate*, float);
        float x;
        rynRect hose1, hose2;
        float hose1Angle, hose2Angle;
        float beamStartX, beamEndX; // the beam runs from y 90 to y 660
    } cases[] = {
        {gateSetUpA, 1000.0f, {1050, 82, 50, 50}, {1003, 653, 50, 50}, 180, 0, 1027.5f, 1027.5f},
        {gateSetUpB, 2000.0f, {2045, 80, 50, 50}, {1820, 655, 50, 50}, 202, 22, 2015.5f, 1844.5f},
        {gateSetUpC, 3000.0f, {3055, 70, 50, 50}, {3215, 665, 50, 50}, 161, 338, 3037.5f, 3237.0f},
    };
    for (const Case& c : cases) {
        Gate* gate = gateCreate();
        c.setUp(gate, c.x);
        EXPECT_TRUE(gate->beamOn);
        EXPECT_EQ(gate->beamCount, 57);
        // Written back by the hose bodies, through metres.
        expectNear(gate->hose1, c.hose1);
        expectNear(gate->hose2, c.hose2);
        EXPECT_NEAR(gate->hose1Angle, c.hose1Angle, 1e-3) << c.x;
        EXPECT_NEAR(gate->hose2Angle, c.hose2Angle, 1e-3) << c.x;
    }
    // Small targets on each beam's ends are crossed; one where a straight
    // beam would end is crossed only for layout A.
    struct Probe {
        float x, y;
        int expected;
    } probes[] = {
        {1027.5f, 90.0f, 1},  {1027.5f, 660.0f, 1}, {2015.5f, 90.0f, 1},  {1844.5f, 660.0f, 1},
        {2015.5f, 660.0f, 0}, {3037.5f, 90.0f, 1},  {3237.0f, 660.0f, 1}, {3037.5f, 660.0f, 0},
    };
    const int n = sizeof probes / sizeof probes[0];
    std::vector<rynRect> rects(n);
    std::vector<HitCounter> counters(n);
    static const bool kActive = true;
    for (int i = 0; i < n; ++i) {
        rects[i] = {probes[i].x - 1.0f, probes[i].y - 1.0f, 2.0f, 2.0f};
        laserTargetAdd(&kActive, &rects[i], countHit, &counters[i]);
    }
    runFrames(1);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(counters[i].hits, probes[i].expected) << probes[i].x << ", " << probes[i].y;
    }
}

TEST_F(VeskLasers, GateGroupDarkensOneGateAtATimeInOrderAdded) {
    GateGroup* group = gateGroupCreate(0.8f);
    Gate* gates[5];
    for (int i = 0; i < 5; ++i) {
        gates[i] = gateCreate();
        gateSetUpA(gates[i], 1000.0f + 300.0f * static_cast<float>(i));
        gateGroupAdd(group, gates[i]);
    }
    auto darkGates = [&] {
        std::vector<int> dark;
        for (int i = 0; i < 5; ++i) {
            if (!gates[i]->beamOn) {
                dark.push_back(i + 1);
            }
        }
        return dark;
    };
    // All lit until more than 0.8 s have passed.
    runSeconds(0.75, 0.05);
    EXPECT_TRUE(darkGates().empty());
    for (int i = 0; i < 10 && darkGates().empty(); ++i) {
        tick(0.05);
    }
    std::vector<int> order = darkGates();
    ASSERT_EQ(order.size(), 1u);
    double lastChange = now;
    std::vector<double> periods;
    while (order.size() < 7 && now < 8.0) {
        tick(0.05);
        const std::vector<int> dark = darkGates();
        ASSERT_EQ(dark.size(), 1u) << "at " << now;
        if (order.back() != dark[0]) {
            order.push_back(dark[0]);
            periods.push_back(now - lastChange);
            lastChange = now;
        }
    }
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 5, 1, 2, 3}));
    for (double p : periods) {
        EXPECT_NEAR(p, 0.85, 0.051); // more than 0.8 s, on 0.05 s ticks
    }
}

TEST_F(VeskLasers, EmptyGateGroupWaitsForItsFirstGate) {
    GateGroup* group = gateGroupCreate(0.1f);
    runSeconds(0.5, 0.05); // switches with nothing to switch
    Gate* gate = gateCreate();
    gateSetUpB(gate, 1000.0f);
    gateGroupAdd(group, gate);
    runSeconds(0.2, 0.05);
    EXPECT_FALSE(gate->beamOn); // a group of one keeps its only gate dark
}
} // namespace
