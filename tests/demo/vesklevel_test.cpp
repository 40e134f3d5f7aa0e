// The level of the real game, built by its scene function in one frame: what
// it creates, the walls that hold bodies, and the elevator's round trip.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "veskdemo_testsupport.h"

using namespace veskTest;

namespace {

// Starts the game and builds the level as the title screen would hand over.
void buildLevel() {
    startGame();
    demoSetScene(levelBuild);
    runFrames(1);
}

TEST(VeskLevel, BuildCreatesTheSceneryAndHandsOverToTheIntro) {
    startGame();
    const SceneryCounts before = sceneryCounts();
    const EntityCounts entitiesBefore = entityCounts();
    demoSetScene(levelBuild);
    runFrames(1);
    const EntityCounts entities = entityCounts();
    EXPECT_EQ(demoGetScene(), clawIntroStep);
    const SceneryCounts after = sceneryCounts();
    struct Count {
        const char* what;
        int created;
        int expected;
    } counts[] = {
        {"wall tiles: 180 blocks of four", after.wallTiles - before.wallTiles, 720},
        {"wall edges: two rows of 1280 and a column of 21", after.wallEdges - before.wallEdges,
         2581},
        {"columns", after.columns - before.columns, 30},
        {"column pieces: 10 segments, a half and two blocks each",
         after.columnPieces - before.columnPieces, 30 * 13},
        // Start area 19 (3 platforms, a dynamic box), elevator shaft 34 and car,
        // 3 decorations, 9 air vents, 4 platforms with barrels.
        {"props", after.props - before.props, 19 + 35 + 3 + 9 + 4},
        {"animated props (air vents)", after.animatedProps - before.animatedProps, 9},
        {"dynamic props (the start area's box)", after.dynamicProps - before.dynamicProps, 1},
        {"platforms", after.platforms - before.platforms, 3 + 4},
        {"neons: two signs, five blinking symbols, two lamps", after.neons - before.neons, 9},
        {"blinking neons, lamps included", after.blinkingNeons - before.blinkingNeons, 7},
        {"lamps", after.lamps - before.lamps, 2},
        // The start area's, the first slow-motion one, 4 platforms of 3, the
        // stack of 7 and the pyramid's row of 10.
        {"barrels", entities.barrels - entitiesBefore.barrels, 1 + 1 + 12 + 7 + 10},
        {"slow-motion barrels", entities.slowMotionBarrels - entitiesBefore.slowMotionBarrels,
         1 + 7},
        // Three by the bay, one on the stack, the pyramid's 8 + 6 + 4 + 2 + 1.
        {"cargo boxes", entities.cargoBoxes - entitiesBefore.cargoBoxes, 3 + 1 + 21},
        {"gates", entities.gates - entitiesBefore.gates, 5},
        {"gate groups", entities.gateGroups - entitiesBefore.gateGroups, 1},
        {"Defenders", entities.defenders - entitiesBefore.defenders, 10},
        {"turrets", entities.turrets - entitiesBefore.turrets, 1},
    };
    for (const Count& c : counts) {
        EXPECT_EQ(c.created, c.expected) << c.what;
    }
    // The intro's lift runs from 32 to 350 over 4 seconds.
    const float lift = rynInterpolaterGetValue(vehicle().introInterpolater);
    EXPECT_GE(lift, 32.0f);
    EXPECT_LT(lift, 40.0f);
}

TEST(VeskLevel, FloorLeftWallAndCeilingHoldBodiesUpToTheFloorsEnd) {
    buildLevel();
    struct Drop {
        const char* name;
        float x, y;
        float vx, vy; // launch velocity, m/s
        float lowest, highest, leftmost;
    } drops[] = {
        {"on the floor", 600.0f, 60.0f, 0.0f, 0.0f, 0, 0, 0},
        {"on the floor near its end", 9950.0f, 60.0f, 0.0f, 0.0f, 0, 0, 0},
        {"beyond the floor's end", 10100.0f, 60.0f, 0.0f, 0.0f, 0, 0, 0},
        {"against the left wall", 100.0f, 600.0f, -3.0f, 0.0f, 0, 0, 0},
        {"against the ceiling", 600.0f, 640.0f, 0.0f, 5.0f, 0, 0, 0},
    };
    std::vector<int32_t> bodies;
    for (Drop& d : drops) {
        d.lowest = d.highest = d.y;
        d.leftmost = d.x;
    }
    // Positions are written into copies next to each drop.
    std::vector<rynPoint> at(std::size(drops));
    for (size_t i = 0; i < std::size(drops); ++i) {
        rynPhysBodyDefSetPos(drops[i].x, drops[i].y);
        rynPhysBodyDefSetRectShapeType(20.0f, 20.0f);
        rynPhysBodyDefSetDensity(1.0f);
        rynPhysBodyDefSetFixedRotation(true);
        rynPhysBodyDefSetPosListener(&at[i].x, &at[i].y);
        bodies.push_back(rynPhysBodyCreate());
        if (drops[i].vx != 0.0f || drops[i].vy != 0.0f) {
            rynPhysBodySetLinearVelocity1(bodies.back(), drops[i].vx, drops[i].vy);
        }
    }
    for (int frame = 0; frame < 60; ++frame) {
        runFrames(1);
        for (size_t i = 0; i < std::size(drops); ++i) {
            drops[i].lowest = std::min(drops[i].lowest, at[i].y);
            drops[i].highest = std::max(drops[i].highest, at[i].y);
            drops[i].leftmost = std::min(drops[i].leftmost, at[i].x);
        }
    }
    // The floor's top is at 33, the wall's right side at 31, the ceiling's
    // underside at 704.
    EXPECT_NEAR(at[0].y, 33.0f, 1.0f) << drops[0].name;
    EXPECT_NEAR(at[1].y, 33.0f, 1.0f) << drops[1].name;
    EXPECT_LT(drops[2].lowest, 20.0f) << drops[2].name;
    EXPECT_NEAR(drops[3].leftmost, 31.0f, 1.0f) << drops[3].name;
    EXPECT_NEAR(drops[4].highest, 684.0f, 1.0f) << drops[4].name;
}

TEST(VeskLevel, ElevatorCarStartsAtTheBottomAndMovesWithTheFrames) {
    buildLevel();
    const rynRect* car = elevatorCarRect();
    ASSERT_NE(car, nullptr);
    // Created at y 470, put at once on its lower bound by the modifier.
    EXPECT_EQ(car->x, 1174.0f);
    EXPECT_EQ(car->y, -10.0f);
    EXPECT_EQ(car->width, 74.0f);
    EXPECT_EQ(car->height, 134.0f);
    // Each frame moves it 50 px/s x 0.016 s.
    for (int i = 1; i <= 5; ++i) {
        runFrames(1);
        EXPECT_NEAR(car->y, -10.0f + 0.8f * static_cast<float>(i), 1e-4f) << "frame " << i;
    }
}

TEST(VeskLevel, ElevatorRunsBetweenItsEndsAndWaitsAboutASecondAtEach) {
    buildLevel();
    const rynRect* car = elevatorCarRect();
    ASSERT_NE(car, nullptr);
    runFrames(2); // in the frame: from -10 to -8.4
    EXPECT_NEAR(car->y, -8.4f, 1e-4f);
    // A full round trip takes over 1200 frames. With the frame stopped the
    // world is not drawn; the step runs once per tick, as the frame runs it.
    demoToggleFramePause(true);
    struct Stop {
        double from, to;
        float y;
    };
    std::vector<Stop> stops;
    float low = car->y;
    float high = car->y;
    float previous = car->y;
    double stoppedAt = -1.0;
    while (stops.size() < 3 && now < 40.0) {
        tick(0.017);
        elevatorStep(nullptr);
        const float y = car->y;
        low = std::min(low, y);
        high = std::max(high, y);
        if (y == previous) {
            if (stoppedAt < 0.0) {
                stoppedAt = now;
            }
        } else {
            EXPECT_NEAR(std::abs(y - previous), 0.8f, 1e-3f) << "at " << now;
            if (stoppedAt >= 0.0) {
                stops.push_back({stoppedAt, now, previous});
                stoppedAt = -1.0;
            }
        }
        previous = y;
    }
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_GE(stops[0].y, 425.0f);
    EXPECT_LE(stops[1].y, -10.0f);
    EXPECT_GE(stops[2].y, 425.0f);
    EXPECT_LE(high, 425.0f + 0.8f);
    EXPECT_GE(low, -10.0f - 0.8f);
    for (const Stop& s : stops) {
        // Waiting from the first still tick: a little over a second.
        EXPECT_GT(s.to - s.from, 0.98) << "stop at " << s.y;
        EXPECT_LT(s.to - s.from, 1.0 + 2 * 0.017 + 1e-3) << "stop at " << s.y;
    }
    // Travel between the stops: 435 px at 0.8 px a step, 0.017 s a step.
    const double leg = stops[1].from - stops[0].to;
    EXPECT_NEAR(leg, 435.0 / 0.8 * 0.017, 2 * 0.017);
}

} // namespace
