// Interpolaters: values over time, restarts, and the reports of broken contracts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "gameclock.h"
#include "ryngame.h"
#include "testsupport.h"

namespace {

using rynGameTest::setClock;

const char* kSource = "src/ryngame/ryninterpolater";

// The clock goes back to 0 first, so a test that starts an interpolater without setting a time
// counts from 0 and not from the time the test before it left.
class InterpolaterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setClock(0);
        rynInterpolaterInit();
    }
    void TearDown() override { rynInterpolaterDeInit(); }
};

struct Reading {
    double time;
    float value;
    bool finished; // rynInterpolaterIsFinished after reading the value
};

struct RunCase {
    const char* name;
    float start;
    float end;
    float duration;
    double startedAt;
    std::vector<Reading> readings;
};

// GoogleTest finds this by argument-dependent lookup and shows a failing case by its name instead
// of dumping the bytes of the struct.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class InterpolaterRuns : public InterpolaterTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(InterpolaterRuns, ValueOverTime) {
    const RunCase& c = GetParam();
    int id = rynInterpolaterCreate(c.start, c.end, c.duration);
    // The clock moves only after the creation, so a late start shows that time runs from Start:
    // started at 10 with a duration of 2, the reading at 11 is half way, 0 + 100 * 1/2 = 50.
    setClock(c.startedAt);
    rynInterpolaterStart(id);
    for (const Reading& r : c.readings) {
        setClock(r.time);
        // The value comes first because reading it is what brings the flag up to date; with these
        // two checks swapped, the first reading at the end would still say not finished.
        EXPECT_FLOAT_EQ(rynInterpolaterGetValue(id), r.value) << "at " << r.time;
        EXPECT_EQ(rynInterpolaterIsFinished(id), r.finished) << "at " << r.time;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, InterpolaterRuns,
    ::testing::Values(
        RunCase{"Increasing", 0, 100, 2, 10, {{10, 0, false}, {11, 50, false}, {12.5, 100, true}}},
        RunCase{"Decreasing", 100, 0, 4, 0, {{1, 75, false}, {3, 25, false}, {4, 0, true}}},
        RunCase{"StaysAtTheEnd", 100, 0, 4, 0, {{4.5, 0, true}, {60, 0, true}}},
        RunCase{"NegativeRange", -10, -20, 2, 1, {{2, -15, false}, {3.25, -20, true}}},
        RunCase{"EndExactlyAtTheDuration", 32, 350, 4, 0, {{2, 191, false}, {4, 350, true}}},
        RunCase{"StartEqualsEnd", 5, 5, 1, 3, {{3, 5, true}, {9, 5, true}}},
        // Without the zero-duration rule the first reading would be NaN.
        RunCase{"ZeroDurationArrivesAtOnce", 2, 8, 0, 1, {{1, 8, true}, {2, 8, true}}},
        RunCase{"ZeroDurationEqualEnds", 4, 4, 0, 1, {{1, 4, true}}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

TEST_F(InterpolaterTest, FinishedLagsUntilTheValueIsRead) {
    int id = rynInterpolaterCreate(0, 10, 1);
    rynInterpolaterStart(id);
    // Four seconds past the end, yet the flag changes only when the value is read, so a caller
    // that polls IsFinished alone would wait for ever.
    setClock(5);
    EXPECT_FALSE(rynInterpolaterIsFinished(id)) << "the flag does not look at the clock";
    EXPECT_EQ(rynInterpolaterGetValue(id), 10.0f);
    EXPECT_TRUE(rynInterpolaterIsFinished(id));
}

TEST_F(InterpolaterTest, RestartRunsAgainFromTheStartValue) {
    int id = rynInterpolaterCreate(0, 100, 2);
    rynInterpolaterStart(id);
    setClock(3);
    EXPECT_EQ(rynInterpolaterGetValue(id), 100.0f);
    ASSERT_TRUE(rynInterpolaterIsFinished(id));
    // Starting again at time 3 takes 3 as the new start and clears the flag: the value is back at
    // 0 at once, and at 4 one of the two seconds has passed, which gives 50.
    rynInterpolaterStart(id);
    EXPECT_FALSE(rynInterpolaterIsFinished(id));
    EXPECT_EQ(rynInterpolaterGetValue(id), 0.0f);
    setClock(4);
    EXPECT_EQ(rynInterpolaterGetValue(id), 50.0f);
    EXPECT_FALSE(rynInterpolaterIsFinished(id));
}

TEST_F(InterpolaterTest, NotStartedHoldsTheStartValue) {
    setClock(7);
    int id = rynInterpolaterCreate(20, 30, 1);
    // The last two times lie more than the one second duration after the creation, so they would
    // show 30 if creating also started the run.
    for (double t : {7.0, 8.5, 100.0}) {
        setClock(t);
        EXPECT_EQ(rynInterpolaterGetValue(id), 20.0f) << "at " << t;
        EXPECT_FALSE(rynInterpolaterIsFinished(id)) << "at " << t;
    }
    rynInterpolaterStart(id);
    setClock(100.5);
    EXPECT_EQ(rynInterpolaterGetValue(id), 25.0f);
}

TEST_F(InterpolaterTest, InterpolatersRunIndependently) {
    int up = rynInterpolaterCreate(0, 10, 10);
    int gone = rynInterpolaterCreate(0, 1, 1);
    int down = rynInterpolaterCreate(10, 0, 5);
    rynInterpolaterDestroy(gone);
    rynInterpolaterStart(up);
    setClock(2);
    rynInterpolaterStart(down);
    setClock(4);
    // up has run 4 of its 10 seconds; down started at 2 and has run 2 of its 5, so 10 - 10 * 2/5 =
    // 6.
    EXPECT_EQ(rynInterpolaterGetValue(up), 4.0f);
    EXPECT_EQ(rynInterpolaterGetValue(down), 6.0f);
}

TEST_F(InterpolaterTest, ContractViolationsAreReported) {
    EXPECT_DEATH(rynInterpolaterCreate(0, 1, -1), rynTest::assertReport("duration>=0", kSource));
    // Comparisons with NaN are false, so this duration fails a check written as duration>=0; a
    // test for duration<0 would let it through.
    EXPECT_DEATH(rynInterpolaterCreate(0, 1, NAN), rynTest::assertReport("duration>=0", kSource));
    int id = rynInterpolaterCreate(0, 1, 1);
    const std::string unknown = rynTest::assertReport("interpolater!=NULL", kSource);
    EXPECT_DEATH(rynInterpolaterStart(id + 1), unknown);
    rynInterpolaterDestroy(id);
    EXPECT_DEATH(rynInterpolaterGetValue(id), unknown);
    EXPECT_DEATH(rynInterpolaterIsFinished(id), unknown);
    EXPECT_DEATH(rynInterpolaterDestroy(id), unknown);
}

// A plain TEST, since the fixture would already have called Init before the first check.
TEST(InterpolaterLifecycle, UseOutsideInitAndDeInitFailsTheListCheck) {
    const std::string listCheck = rynTest::assertReport("listID>0", "src/rynutil/rynlinkedlist");
    EXPECT_DEATH(rynInterpolaterCreate(0, 1, 1), listCheck);
    rynInterpolaterInit();
    int id = rynInterpolaterCreate(0, 1, 1);
    rynInterpolaterDeInit();
    EXPECT_DEATH(rynInterpolaterStart(id), listCheck);
}

} // namespace
