// Timers: when they fire on the engine's ticks, and how lookups move the
// list's cursor inside a tick.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "rynutil.h"
#include "testsupport.h"

namespace {

// Drives the timers by hand: a test creates timers, calls rynTimerTick with chosen times in
// seconds and looks at what the callbacks appended to fired. A running timer fires when the time
// since its last firing has reached its delay. The TimerTest fixture initialises the timers and
// empties the record before each test, and shuts the timers down afterwards. Callbacks run in the
// middle of the tick's walk over the timer list, so looking up or creating a timer there changes
// which ones are visited.
const char* kSource = "src/rynutil/ryntimer";

std::vector<std::string> fired;

// The argument must be a C string. Timers created with a null argument in these tests are not
// ticked, so they never reach this.
void record(void* arg) {
    fired.push_back(static_cast<const char*>(arg));
}

class TimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        rynTimerInit();
        fired.clear();
    }
    void TearDown() override { rynTimerDeInit(); }

    // Ticks at each time and returns the times at which "x" fired.
    std::vector<float> tickAt(std::initializer_list<float> times) {
        std::vector<float> at;
        for (float t : times) {
            // Compares sizes, so a tick in which several timers fire still adds its time once.
            size_t before = fired.size();
            rynTimerTick(t);
            if (fired.size() > before) {
                at.push_back(t);
            }
        }
        return at;
    }
};

TEST(TimerIds, FirstTimerOfTheProcessIsZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Timer IDs start at 0, unlike list IDs, so 0 is a valid timer. Timer 0 is destroyed before
    // the third creation to show that its ID is not reused.
    EXPECT_EXIT(
        {
            rynTimerInit();
            int first = rynTimerCreate(1, nullptr, record);
            int second = rynTimerCreate(1, nullptr, record);
            rynTimerDestroy(first);
            int third = rynTimerCreate(1, nullptr, record);
            std::exit(first == 0 && second == 1 && third == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TimerTest, FiresWhenTheDelayHasPassedSinceTheLastFiring) {
    rynTimerCreate(0.5f, const_cast<char*>("x"), record);
    // The second period counts from the firing at 0.6 and not from 0.5. At 1.0 only 0.4 has
    // passed, so the next firing is at 1.2.
    EXPECT_EQ(tickAt({0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f}), (std::vector<float>{0.6f, 1.2f}));
}

TEST_F(TimerTest, FiresOnceAfterALongGap) {
    rynTimerCreate(2, const_cast<char*>("x"), record);
    // Ten seconds cover five periods but cause one firing. The next is due at 10 + 2 = 12, so 11.9
    // is too early.
    EXPECT_EQ(tickAt({10.0f, 10.5f, 11.9f, 12.0f}), (std::vector<float>{10.0f, 12.0f}));
}

TEST_F(TimerTest, ZeroDelayFiresEveryTick) {
    rynTimerCreate(0, const_cast<char*>("x"), record);
    // Zero elapsed time already satisfies a delay of 0, even when the same time is ticked twice.
    EXPECT_EQ(tickAt({0, 0, 0.001f}).size(), 3u);
}

TEST_F(TimerTest, StopAndStart) {
    int id = rynTimerCreate(1, const_cast<char*>("x"), record);
    EXPECT_TRUE(rynTimerIsRunning(id));
    EXPECT_EQ(tickAt({1.0f}).size(), 1u);
    rynTimerStop(id);
    EXPECT_FALSE(rynTimerIsRunning(id));
    EXPECT_TRUE(tickAt({2.0f, 3.0f, 4.0f}).empty());
    rynTimerStart(id);
    EXPECT_TRUE(rynTimerIsRunning(id));
    // The last firing was at 1.0, so 3.1 seconds have passed. Ticks while stopped must leave that
    // time alone, or 4.1 would come too early.
    EXPECT_EQ(tickAt({4.1f}), (std::vector<float>{4.1f})) << "the period does not restart";
}

TEST_F(TimerTest, ShorterDelayTakesEffectFromTheLastFiring) {
    int id = rynTimerCreate(1, const_cast<char*>("x"), record);
    EXPECT_EQ(tickAt({1.0f, 1.5f}).size(), 1u);
    rynTimerUpdateDelaySeconds(id, 0.1f);
    // The same time as the previous tick now fires, because 0.5 seconds since 1.0 exceed the new
    // delay.
    EXPECT_EQ(tickAt({1.5f}).size(), 1u);
}

TEST_F(TimerTest, CallbackGetsItsArgumentAndTimersFireInCreationOrder) {
    rynTimerCreate(0, const_cast<char*>("first"), record);
    rynTimerCreate(0, const_cast<char*>("second"), record);
    rynTimerTick(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TimerTest, DestroyedTimersNoLongerFire) {
    int a = rynTimerCreate(0, const_cast<char*>("a"), record);
    rynTimerCreate(0, const_cast<char*>("b"), record);
    rynTimerDestroy(a);
    rynTimerTick(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"b"}));
}

// Callbacks run inside the walk over the timer list and share its cursor.
int laterTimer = -1;
void peekLater(void* arg) {
    record(arg);
    // The answer is ignored. The call matters because its search leaves the shared cursor on the
    // later timer.
    rynTimerIsRunning(laterTimer);
}
void createAnother(void* arg) {
    record(arg);
    // True only at the first recorded firing, so later ticks would not add more timers.
    if (fired.size() == 1) {
        rynTimerCreate(0, const_cast<char*>("created"), record);
    }
}

TEST_F(TimerTest, LookingUpALaterTimerSkipsTheOnesBetween) {
    rynTimerCreate(0, const_cast<char*>("a"), peekLater);
    rynTimerCreate(0, const_cast<char*>("b"), record);
    // Must be set before the tick, since peekLater reads it when a fires.
    laterTimer = rynTimerCreate(0, const_cast<char*>("c"), record);
    rynTimerCreate(0, const_cast<char*>("d"), record);
    rynTimerTick(1);
    // The lookup leaves the cursor on c, and the walk goes on behind it. So c is skipped as well
    // as b, although both were due.
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "d"}));
}

TEST_F(TimerTest, TimerCreatedByACallbackIsConsideredInTheSameTick) {
    rynTimerCreate(0, const_cast<char*>("a"), createAnother);
    rynTimerTick(1);
    // The new timer is appended behind a, where the walk still reaches it, and its delay of 0
    // makes it due at once.
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "created"}));
}

// When the next timer is due: the earliest of the running ones, from each
// one's last firing; nothing running, a negative answer. A timer of delay 0
// (every tick) is due whenever a tick comes, and waits for nothing.
TEST_F(TimerTest, NextDueIsTheEarliestRunningTimer) {
    EXPECT_LT(rynTimerGetNextDue(), 0.0f) << "no timer";
    rynTimerCreate(0.0f, const_cast<char*>("every tick"), record);
    EXPECT_LT(rynTimerGetNextDue(), 0.0f) << "only a timer of every tick";
    const int slow = rynTimerCreate(1.0f, const_cast<char*>("slow"), record);
    const int fast = rynTimerCreate(0.25f, const_cast<char*>("fast"), record);
    EXPECT_FLOAT_EQ(rynTimerGetNextDue(), 0.25f) << "both last fired at zero";
    rynTimerTick(0.3f); // fast fires
    // Fired at 0.3, so it is due again at 0.3 + 0.25.
    EXPECT_FLOAT_EQ(rynTimerGetNextDue(), 0.55f);
    rynTimerStop(fast);
    EXPECT_FLOAT_EQ(rynTimerGetNextDue(), 1.0f) << "a stopped timer is not waited for";
    rynTimerTick(2.0f); // slow fires, late
    // Counts from the late firing at 2.0 and not from the moment it was due.
    EXPECT_FLOAT_EQ(rynTimerGetNextDue(), 3.0f);
    rynTimerStop(slow);
    EXPECT_LT(rynTimerGetNextDue(), 0.0f) << "none running";
    rynTimerStart(fast);
    // The tick at 2.0 passed while this timer was stopped, so its last firing is still 0.3.
    EXPECT_FLOAT_EQ(rynTimerGetNextDue(), 0.55f) << "already due: a time in the past";
}

TEST_F(TimerTest, UnknownTimerIsReported) {
    int id = rynTimerCreate(1, nullptr, record);
    // The failed condition is literally FALSE: the search ends without a match. A destroyed
    // timer's ID ends the same way below.
    EXPECT_DEATH(rynTimerStop(id + 100), rynTest::assertReport("FALSE", kSource));
    rynTimerDestroy(id);
    EXPECT_DEATH(rynTimerIsRunning(id), rynTest::assertReport("FALSE", kSource));
}

TEST(TimerLifecycle, UseBeforeInitFailsTheListCheck) {
    // A plain TEST, so no fixture has called rynTimerInit. When TimerTest ran earlier in the same
    // process, this also relies on rynTimerDeInit having left no valid list ID behind.
    EXPECT_DEATH(rynTimerTick(1), rynTest::assertReport("listID>0", "src/rynutil/rynlinkedlist"));
    EXPECT_DEATH(rynTimerCreate(1, nullptr, record),
                 rynTest::assertReport("listID>0", "src/rynutil/rynlinkedlist"));
}

} // namespace
