// Clock tests: elapsed seconds from the counter, on the fake clock.
#include <gtest/gtest.h>

#include "ryncore.h"
#include "ryncore/ryntesting.h"
#include "rynutil.h"

namespace {

// Reads the start-up value, so it has to run before the tests below, which update the clock.
TEST(Clock, ZeroBeforeTheFirstUpdate) {
    EXPECT_EQ(rynSystemGetElapsedSeconds(), 0.0f);
}

TEST(Clock, ElapsedSecondsFromTheCounter) {
    // The arguments are ticks per second, counter and milliseconds. Advancing 25000000 ticks at
    // 10000000 a second gives 2.5, whatever the starting counter.
    rynTestingSetClock(10000000, 5000, 1234);
    ASSERT_TRUE(rynSystemInit());
    rynTestingAdvanceClock(25000000);
    EXPECT_EQ(rynSystemGetElapsedSeconds(), 0.0f) << "nothing moves until an update";
    rynSystemUpdate();
    EXPECT_EQ(rynSystemGetElapsedSeconds(), 2.5f);
    rynTestingAdvanceClock(1000000);
    EXPECT_EQ(rynSystemGetElapsedSeconds(), 2.5f) << "reads within a frame agree";
    rynSystemUpdate();
    EXPECT_FLOAT_EQ(rynSystemGetElapsedSeconds(), 2.6f);
    rynTestingUseRealClock();
}

TEST(Clock, InitSeedsTheGeneratorWithTheMillisecondCount) {
    rynTestingSetClock(1000, 0, 0);
    rynSystemInit();
    const int first = rynMathRandomInt(0, 99);
    EXPECT_EQ(first, 58) << "seed 0 gives the known first draw";
    rynTestingUseRealClock();
}

TEST(Clock, WithoutACounterTheMillisecondCountServes) {
    // A frequency of 0 means no counter: init returns false but still records the milliseconds, so
    // 3500 - 1000 = 2500 ms reads as 2.5 seconds.
    rynTestingSetClock(0, 0, 1000);
    EXPECT_FALSE(rynSystemInit());
    rynTestingSetClock(0, 0, 3500);
    rynSystemUpdate();
    EXPECT_FLOAT_EQ(rynSystemGetElapsedSeconds(), 2.5f);
    rynTestingUseRealClock();
}

} // namespace
