// The scheduled manager: calls made later on the engine clock, in order, and
// changes made from inside a call.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ryncore.h"
#include "ryncore/ryntesting.h"
#include "rynservices.h"
#include "rynutil.h"
#include "testsupport.h"

namespace {

// Runs the scheduled manager on a scripted clock and checks which callbacks it makes and in what
// order. Each test schedules calls, then steps time with the fixture's frameAt, whose timer tick
// is what lets the manager run whatever has come due. The callbacks append a number to this shared
// list, and that number travels inside the user data pointer. The list outlives each test, so
// SetUp empties it before the next one starts.
std::vector<int> calls;

void record(void* userData) {
    calls.push_back(static_cast<int>(reinterpret_cast<intptr_t>(userData)));
}
// Records the number negated, so one list shows which callback ran: tag(1) gives 1 through record
// and -1 through here.
void other(void* userData) {
    calls.push_back(-static_cast<int>(reinterpret_cast<intptr_t>(userData)));
}

// The number itself becomes the pointer value, so nothing is allocated and the pointer must not be
// dereferenced. Equal numbers give equal pointers, which is how two tag(1) calls count as the same
// user data for Add0.
void* tag(int n) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(n));
}

// The engine's order: timers start before the manager and stop after it; each
// frame samples the clock and ticks the timers with the elapsed seconds.
class ScheduledManager : public ::testing::Test {
  protected:
    void SetUp() override {
        rynTestingSetClock(1000, 0, 0); // one tick is a millisecond
        rynSystemInit();
        // A first sample at tick 0, in step with now = 0, before any test asks for a frame.
        rynSystemUpdate();
        rynTimerInit();
        rynScheduledManagerInit();
        calls.clear();
    }
    void TearDown() override {
        rynScheduledManagerDeInit();
        rynTimerDeInit();
        rynTestingUseRealClock();
    }

    // Advances the clock to the given number of milliseconds and runs a frame.
    void frameAt(int64_t ms) {
        // The argument is an absolute time but the clock moves by a difference: frameAt(1016)
        // after frameAt(1000) advances 16. Times within one test must therefore not go backwards.
        rynTestingAdvanceClock(ms - now);
        now = ms;
        rynSystemUpdate();
        rynTimerTick(rynSystemGetElapsedSeconds());
    }

    // Mirrors the scripted clock. GoogleTest builds a new fixture object per test, so it restarts
    // at 0 together with the clock set in SetUp.
    int64_t now = 0;
};

TEST_F(ScheduledManager, OneCallThatMuchLaterOnTheEngineClock) {
    frameAt(1000);
    // Scheduled at 1000 ms with a 3 s delay, so it is due at 4000: the frame at 3999 is one
    // millisecond short, and the one at exactly 4000 makes the call.
    rynScheduledManagerAdd1(record, tag(1), 3.0f);
    frameAt(1016);
    frameAt(3999);
    EXPECT_TRUE(calls.empty());
    frameAt(4000);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    frameAt(4016);
    frameAt(9000);
    EXPECT_EQ(calls, (std::vector<int>{1})) << "a scheduled call runs once";
}

TEST_F(ScheduledManager, ALateFrameMakesTheCallAtOnce) {
    rynScheduledManagerAdd0(record, tag(1), 0.1f);
    // Due at 100 ms, but the next frame comes 4.9 s later. The call is made once, with no catching
    // up for the time missed.
    frameAt(5000);
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST_F(ScheduledManager, DueCallsRunEarliestTimeFirstThenInSchedulingOrder) {
    rynScheduledManagerAdd1(record, tag(1), 0.5f);
    rynScheduledManagerAdd1(record, tag(2), 0.2f);
    rynScheduledManagerAdd1(record, tag(3), 0.5f);
    rynScheduledManagerAdd1(record, tag(4), 0.2f);
    rynScheduledManagerAdd1(record, tag(5), 2.0f);
    // One frame finds four calls due: 2 and 4 at 200 ms, then 1 and 3 at 500 ms, with ties kept in
    // the order they were added. Call 5 is due at 2000 ms and stays pending.
    frameAt(1000);
    EXPECT_EQ(calls, (std::vector<int>{2, 4, 1, 3}));
}

TEST_F(ScheduledManager, Add1SchedulesOneMoreCallWhateverIsPending) {
    // Two slow-motion starts one second apart: each schedules its own end.
    rynScheduledManagerAdd1(record, tag(1), 3.0f);
    frameAt(1000);
    rynScheduledManagerAdd1(record, tag(1), 3.0f);
    frameAt(3000);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    frameAt(4000);
    EXPECT_EQ(calls, (std::vector<int>{1, 1}));
}

TEST_F(ScheduledManager, Add0RestartsTheCountdownOfTheSameCallbackAndUserData) {
    rynScheduledManagerAdd0(record, tag(1), 2.0f);
    rynScheduledManagerAdd1(record, tag(1), 2.5f); // also replaced: same callback and user data
    rynScheduledManagerAdd0(record, tag(2), 2.0f); // other user data: its own countdown
    rynScheduledManagerAdd0(other, tag(1), 2.0f);  // other callback: its own countdown
    frameAt(1000);
    // Moves the due time of tag(1) from 2000 to 3000 ms. The frame at 2000 therefore makes only
    // the two calls with their own countdowns, and the one at 2999 shows that the replaced 2.5 s
    // call is gone too.
    rynScheduledManagerAdd0(record, tag(1), 2.0f);
    frameAt(2000);
    EXPECT_EQ(calls, (std::vector<int>{2, -1}));
    frameAt(2999);
    EXPECT_EQ(calls, (std::vector<int>{2, -1}));
    frameAt(3000);
    frameAt(5000);
    EXPECT_EQ(calls, (std::vector<int>{2, -1, 1}));
}

TEST_F(ScheduledManager, RemoveCancelsAPendingCall) {
    const int32_t cancelled = rynScheduledManagerAdd1(record, tag(1), 1.0f);
    const int32_t kept = rynScheduledManagerAdd1(record, tag(2), 1.0f);
    EXPECT_TRUE(rynScheduledManagerRemove(cancelled));
    EXPECT_FALSE(rynScheduledManagerRemove(cancelled)) << "already cancelled";
    frameAt(1000);
    EXPECT_EQ(calls, (std::vector<int>{2}));
    EXPECT_FALSE(rynScheduledManagerRemove(kept)) << "already made";
    // An identifier that was never handed out is a caller's error and asserts, unlike a spent one,
    // which just returns false. The death test runs the statement in a child process, so this one
    // carries on.
    EXPECT_DEATH(rynScheduledManagerRemove(kept + 1000),
                 rynTest::assertReport("call >= 0 && call < nextCallId",
                                       "src/rynservices/rynscheduledmanager"));
}

// Kept at file level because cancelVictim is scheduled with null user data. It must be set before
// the frame that runs the callback.
int32_t victim = -1;
void cancelVictim(void*) {
    calls.push_back(0);
    rynScheduledManagerRemove(victim);
}

TEST_F(ScheduledManager, ACallMayCancelAnotherDueInTheSameFrame) {
    rynScheduledManagerAdd1(cancelVictim, nullptr, 0.5f);
    victim = rynScheduledManagerAdd1(record, tag(1), 0.6f);
    rynScheduledManagerAdd1(record, tag(2), 0.7f);
    // All three calls are already due in this frame. The 0.5 s call runs first and cancels the 0.6
    // s one, so being due does not protect a call that has not been made yet.
    frameAt(1000);
    EXPECT_EQ(calls, (std::vector<int>{0, 2}));
}

// With a zero delay the new call is due immediately, so a manager that kept taking due calls until
// none were left would never finish the frame.
void rescheduleItself(void* userData) {
    record(userData);
    rynScheduledManagerAdd1(rescheduleItself, userData, 0.0f);
}

TEST_F(ScheduledManager, ACallScheduledFromACallWaitsForTheNextFrame) {
    rynScheduledManagerAdd1(rescheduleItself, tag(1), 0.0f);
    frameAt(16);
    EXPECT_EQ(calls, (std::vector<int>{1})) << "no endless loop within one frame";
    frameAt(32);
    EXPECT_EQ(calls, (std::vector<int>{1, 1}));
}

void restartItself(void* userData) {
    record(userData);
    rynScheduledManagerAdd0(restartItself, userData, 1.0f);
}

TEST_F(ScheduledManager, ACallMayRestartItselfWithAdd0) {
    rynScheduledManagerAdd0(restartItself, tag(1), 1.0f);
    // The call made at 1000 ms schedules the next for 2000, so the frame at 1500 adds nothing. The
    // frames at 2000 and 3000 add one call each, three in all.
    frameAt(1000);
    frameAt(1500);
    frameAt(2000);
    frameAt(3000);
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 1}));
}

TEST_F(ScheduledManager, NegativeDelaysMeanTheNextFrame) {
    // A due time 5 s in the past behaves like a zero delay: the call still waits for a frame and
    // is not made inside Add1.
    rynScheduledManagerAdd1(record, tag(1), -5.0f);
    frameAt(1);
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST_F(ScheduledManager, DeInitDropsPendingCallsAndReleasesItsTimer) {
    rynScheduledManagerAdd1(record, tag(1), 1.0f);
    rynScheduledManagerDeInit();
    frameAt(2000);
    EXPECT_TRUE(calls.empty());

    // Adding is still accepted after DeInit. The call stays pending through the frame at 3000
    // until Execute is called directly.
    rynScheduledManagerAdd1(record, tag(2), 0.0f);
    frameAt(3000);
    EXPECT_TRUE(calls.empty()) << "no timer drives a stopped manager";
    rynScheduledManagerExecute();
    EXPECT_EQ(calls, (std::vector<int>{2})) << "an explicit Execute still works";

    // Starting again also gives the DeInit in TearDown a running manager to stop. The clock stands
    // at 3000 ms here, so the 0.5 s call is due at 3500.
    rynScheduledManagerInit();
    rynScheduledManagerAdd1(record, tag(3), 0.5f);
    frameAt(3500);
    EXPECT_EQ(calls, (std::vector<int>{2, 3})) << "a restart hooks a timer again";
}

} // namespace
