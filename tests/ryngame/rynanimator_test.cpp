// Animators: stepping once per delay on the engine clock, in every mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

#include "gameclock.h"
#include "ryngame.h"
#include "testsupport.h"

namespace {

using rynGameTest::setClock;

// Tests the animators by setting a fake engine clock and asking for the frame. rynAnimatorGetIndex
// both steps and reads: it moves at most one frame per call, and only if the delay has passed
// since the last step. The tests therefore depend on when and how often they call it. The fixture
// starts each test with the clock at 0 and a newly initialised animator module. Misuse is checked
// with death tests that match the failed assertion and the source it came from, for which this
// path is used.
const char* kSource = "src/ryngame/rynanimator";

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clock is shared by the whole process and keeps the time an earlier test left, so it
        // is put back before anything is created.
        setClock(0);
        rynAnimatorInit();
    }
    void TearDown() override { rynAnimatorDeInit(); }

    // The frames returned by queries at start + delay, start + 2 delay, ...
    static std::vector<int> framesAt(int id, double start, double delay, int queries) {
        std::vector<int> frames;
        for (int k = 1; k <= queries; ++k) {
            // Each time is computed from the start rather than added up, so rounding errors do not
            // build up over thousands of queries. With start 0.4 and delay 0.1 the queries fall at
            // 0.5, 0.6, 0.7 and so on.
            setClock(start + k * delay);
            frames.push_back(rynAnimatorGetIndex(id));
        }
        return frames;
    }
};

// One row of the mode table: an animator with count frames is put on startIndex, and frames lists
// what the following queries must return.
struct ModeCase {
    const char* name;
    int mode;
    int count;
    int startIndex;
    std::vector<int> frames; // one query per delay
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of ModeCase;
// without it a failure would print the struct's raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimatorModes : public AnimatorTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(AnimatorModes, StepsOncePerDelay) {
    const ModeCase& c = GetParam();
    int id = rynAnimatorCreate(c.count, 0.1f);
    // The index is stored as given, even outside the frame range; the mode decides at the next
    // step what becomes of it.
    rynAnimatorSetIndex(id, c.startIndex);
    rynAnimatorSetExecutionMode(id, c.mode);
    // The length of the expected list also sets the number of queries.
    EXPECT_EQ(framesAt(id, 0.0, 0.1, static_cast<int>(c.frames.size())), c.frames);
}

// The once modes clamp: 9 of 4 frames becomes 3. The loop modes wrap, also from outside the range:
// with 4 frames, 10 steps to 11, which wraps to 3, and -6 steps to -5, which wraps to 3 as well.
// The names become part of the test names, so they have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorModes,
    ::testing::Values(ModeCase{"Hold", 0, 4, 0, {0, 0, 0, 0}},
                      ModeCase{"HoldKeepsAnOutOfRangeFrame", 0, 4, 7, {7, 7}},
                      ModeCase{"UnknownModeHolds", 9, 4, 2, {2, 2, 2}},
                      ModeCase{"ForwardOnceStopsOnTheLast", 1, 3, 0, {1, 2, 2, 2}},
                      ModeCase{"ForwardOnceClampsAnOutOfRangeFrame", 1, 4, 9, {3, 3}},
                      ModeCase{"BackwardOnceStopsOnTheFirst", 2, 3, 2, {1, 0, 0, 0}},
                      ModeCase{"BackwardOnceFromBelowZero", 2, 3, -4, {0, 0}},
                      ModeCase{"BackwardLoopWrapsToTheLast", 3, 3, 0, {2, 1, 0, 2, 1}},
                      ModeCase{"ForwardLoopWrapsToTheFirst", 4, 4, 0, {1, 2, 3, 0, 1}},
                      ModeCase{"ForwardLoopOfOneFrame", 4, 1, 0, {0, 0, 0}},
                      ModeCase{"ForwardLoopFromANegativeFrame", 4, 4, -6, {3, 0, 1}},
                      ModeCase{"ForwardLoopFromBeyondTheEnd", 4, 4, 10, {3, 0}}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

// The clock is a float: 0.4f - 0.3f is a little less than 0.1f. A game that
// asks exactly once per delay must still see a step every time.
TEST_F(AnimatorTest, QueriesExactlyOneDelayApartStepEveryTime) {
    // Later in a session the clock's resolution coarsens: try there too.
    const struct {
        double delay;
        double start;
    } runs[] = {{0.1, 0}, {0.02, 300}, {0.016, 1000}, {0.25, 3600}, {0.03, 20000}};
    // At 20000 seconds neighbouring float values are about 0.002 apart, so a delay of 0.03 spans
    // only some 15 of them and the measured gap can miss it by a noticeable part.
    for (const auto& run : runs) {
        const double delay = run.delay;
        int id = rynAnimatorCreate(5, static_cast<float>(delay));
        rynAnimatorSetExecutionMode(id, RYN_ANIMATOR_FORWARD_LOOP);
        std::vector<int> frames = framesAt(id, run.start, delay, 2000);
        int stalls = 0; // queries that returned the frame of the query before
        // A new animator is on frame 0, so a missing first step is counted as well.
        int previous = 0;
        for (int frame : frames) {
            // With five frames in a loop, a single step always changes the frame, so an equal
            // frame means that the query did not step.
            stalls += frame == previous;
            previous = frame;
        }
        EXPECT_EQ(stalls, 0) << "delay " << delay << " from " << run.start;
        rynAnimatorDestroy(id);
    }
}

TEST_F(AnimatorTest, NewAnimatorHoldsFrameZero) {
    int id = rynAnimatorCreate(6, 0.1f);
    // Without a mode set, no amount of elapsed time moves the frame.
    for (double t : {0.0, 0.5, 3.0, 100.0}) {
        setClock(t);
        EXPECT_EQ(rynAnimatorGetIndex(id), 0) << "at " << t;
    }
    EXPECT_TRUE(rynAnimatorIsFirstFrameActive(id));
}

TEST_F(AnimatorTest, CallWithinTheDelayNeitherStepsNorRestartsTheDelay) {
    int id = rynAnimatorCreate(10, 0.5f);
    rynAnimatorSetExecutionMode(id, RYN_ANIMATOR_FORWARD_LOOP);
    setClock(0.5);
    EXPECT_EQ(rynAnimatorGetIndex(id), 1);
    setClock(0.75);
    EXPECT_EQ(rynAnimatorGetIndex(id), 1);
    // If the calls at 0.75 and 0.99 restarted the delay, only 0.01 would have passed at 1.0 and
    // the last query would still return 1.
    setClock(0.99);
    EXPECT_EQ(rynAnimatorGetIndex(id), 1);
    setClock(1.0);
    EXPECT_EQ(rynAnimatorGetIndex(id), 2) << "the delay counts from the step at 0.5";
}

TEST_F(AnimatorTest, LongPauseAdvancesOneFrameOnly) {
    int id = rynAnimatorCreate(10, 0.1f);
    rynAnimatorSetExecutionMode(id, RYN_ANIMATOR_FORWARD_ONCE);
    setClock(0.1);
    EXPECT_EQ(rynAnimatorGetIndex(id), 1);
    // Ten delays have passed since the step at 0.1, but one call makes one step. The remaining
    // time is dropped, not saved up, so a second call at the same time does not step either.
    setClock(1.1);
    EXPECT_EQ(rynAnimatorGetIndex(id), 2);
    EXPECT_EQ(rynAnimatorGetIndex(id), 2) << "same frame time";
}

TEST_F(AnimatorTest, FirstCallStepsAtOnceWhenTheClockShowsTheDelay) {
    // The delay is not counted from creation: an animator that has not stepped yet steps on its
    // first query if the clock itself has reached the delay. 5 is past 0.1, while 0.05 below is
    // not.
    setClock(5);
    int late = rynAnimatorCreate(4, 0.1f);
    rynAnimatorSetExecutionMode(late, RYN_ANIMATOR_FORWARD_LOOP);
    EXPECT_EQ(rynAnimatorGetIndex(late), 1);

    setClock(0.05);
    int early = rynAnimatorCreate(4, 0.1f);
    rynAnimatorSetExecutionMode(early, RYN_ANIMATOR_FORWARD_LOOP);
    EXPECT_EQ(rynAnimatorGetIndex(early), 0);
}

TEST_F(AnimatorTest, ModeChangePlaysForwardThenBackFromTheSameFrame) {
    int id = rynAnimatorCreate(4, 0.1f);
    rynAnimatorSetExecutionMode(id, RYN_ANIMATOR_FORWARD_ONCE);
    EXPECT_EQ(framesAt(id, 0.0, 0.1, 4), (std::vector<int>{1, 2, 3, 3}));
    // Changing the mode keeps both the frame and the time of the last step. The query at 0.4 left
    // the frame at 3 but still restarted the delay; counted from 0.3, a backward step would
    // already be due here.
    rynAnimatorSetExecutionMode(id, RYN_ANIMATOR_BACKWARD_ONCE);
    EXPECT_EQ(rynAnimatorGetIndex(id), 3) << "the last step at 0.4 still counts";
    EXPECT_EQ(framesAt(id, 0.4, 0.1, 4), (std::vector<int>{2, 1, 0, 0}));
}

TEST_F(AnimatorTest, SetDelayReplacesTheDelay) {
    int id = rynAnimatorCreate(10, 1.0f);
    rynAnimatorSetExecutionMode(id, RYN_ANIMATOR_FORWARD_LOOP);
    setClock(1.0);
    EXPECT_EQ(rynAnimatorGetIndex(id), 1);
    // Takes effect for the delay already running: the next step is due at 1.25, not at 2.0.
    rynAnimatorSetDelay(id, 0.25f);
    setClock(1.25);
    EXPECT_EQ(rynAnimatorGetIndex(id), 2);
}

TEST_F(AnimatorTest, FrameTestsReadWithoutStepping) {
    int id = rynAnimatorCreate(4, 0.1f);
    rynAnimatorSetExecutionMode(id, RYN_ANIMATOR_FORWARD_LOOP);
    rynAnimatorSetIndex(id, 3);
    // A step is long overdue here, so the checks below would see frame 0 instead of 3 if they
    // stepped.
    setClock(10);
    EXPECT_TRUE(rynAnimatorIsLastFrameActive(id));
    EXPECT_FALSE(rynAnimatorIsFirstFrameActive(id));
    EXPECT_TRUE(rynAnimatorIsLastFrameActive(id)) << "asking did not step";
    // This call makes the overdue step, from the last frame round to the first.
    EXPECT_EQ(rynAnimatorGetIndex(id), 0);
    EXPECT_TRUE(rynAnimatorIsFirstFrameActive(id));
    EXPECT_FALSE(rynAnimatorIsLastFrameActive(id));

    // With one frame, frame 0 is the first and the last at once.
    int single = rynAnimatorCreate(1, 0.1f);
    EXPECT_TRUE(rynAnimatorIsFirstFrameActive(single));
    EXPECT_TRUE(rynAnimatorIsLastFrameActive(single));
}

TEST_F(AnimatorTest, AnimatorsStepIndependently) {
    int a = rynAnimatorCreate(4, 0.1f);
    int b = rynAnimatorCreate(4, 0.2f);
    int c = rynAnimatorCreate(4, 0.1f);
    rynAnimatorSetExecutionMode(a, RYN_ANIMATOR_FORWARD_LOOP);
    rynAnimatorSetExecutionMode(b, RYN_ANIMATOR_FORWARD_LOOP);
    rynAnimatorSetIndex(c, 2);
    // Removing one animator must leave the others and their ids usable.
    rynAnimatorDestroy(c);
    // Half of b's delay has passed, so only a steps; at 0.2 both are due.
    setClock(0.1);
    EXPECT_EQ(rynAnimatorGetIndex(a), 1);
    EXPECT_EQ(rynAnimatorGetIndex(b), 0);
    setClock(0.2);
    EXPECT_EQ(rynAnimatorGetIndex(a), 2);
    EXPECT_EQ(rynAnimatorGetIndex(b), 1);
}

TEST_F(AnimatorTest, UnknownAnimatorIsReported) {
    int id = rynAnimatorCreate(4, 0.1f);
    // EXPECT_DEATH runs its statement in a child process, so the abort does not end the test and
    // id is still valid afterwards.
    EXPECT_DEATH(rynAnimatorGetIndex(id + 1), rynTest::assertReport("animator!=NULL", kSource));
    EXPECT_DEATH(rynAnimatorSetIndex(-1, 0), rynTest::assertReport("animator!=NULL", kSource));
    // From here on the id is unknown, for reading as well as for a second destroy.
    rynAnimatorDestroy(id);
    EXPECT_DEATH(rynAnimatorIsLastFrameActive(id),
                 rynTest::assertReport("animator!=NULL", kSource));
    EXPECT_DEATH(rynAnimatorDestroy(id), rynTest::assertReport("animator!=NULL", kSource));
}

TEST_F(AnimatorTest, FrameCountBelowOneIsReported) {
    // One frame is the smallest count accepted, as the table above uses it.
    EXPECT_DEATH(rynAnimatorCreate(0, 0.1f), rynTest::assertReport("count>0", kSource));
    EXPECT_DEATH(rynAnimatorCreate(-3, 0.1f), rynTest::assertReport("count>0", kSource));
}

// A plain TEST, since the fixture would initialise the module before the first check could run.
TEST(AnimatorLifecycle, UseOutsideInitAndDeInitFailsTheListCheck) {
    // Outside init and deinit the failure comes from the linked list's own check of its id, before
    // any animator is looked up, so the expected source differs from kSource.
    const std::string listCheck = rynTest::assertReport("listID>0", "src/rynutil/rynlinkedlist");
    EXPECT_DEATH(rynAnimatorCreate(1, 0.1f), listCheck);
    rynAnimatorInit();
    int id = rynAnimatorCreate(1, 0.1f);
    rynAnimatorDeInit();
    // The id was valid until the deinit, which has to invalidate the list as well for this check
    // to be the one that fails.
    EXPECT_DEATH(rynAnimatorGetIndex(id), listCheck);
}

} // namespace
