// The engine clock: seconds since rynSystemInit on the monotonic counter,
// sampled once per frame; also seeds the random generator and names the
// screen capture.
#include "ryncore.h"
#include "rynutil.h"

#include <ctime>

#include "ryncore/rynplatformfeed_internal.h"
#include "ryncore/ryntesting.h"
#include "ryncore/rynpicture_internal.h"
#include "ryncore/ryntga_internal.h"

namespace {

// The platform's counter is CLOCK_MONOTONIC in nanoseconds; tests put a
// fake counter in its place.
struct FakeClock {
    bool active = false;
    int64_t frequency = 0;
    int64_t counter = 0;
    uint32_t milliseconds = 0;
};

struct State {
    int64_t frequency = 0; // counter ticks per second, 0 without a counter
    int64_t startCount = 0;
    uint32_t startMilliseconds = 0;
    float elapsedSeconds = 0.0f;
    FakeClock fake;
} state;

int64_t monotonicNanoseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

int64_t counterFrequency() {
    return state.fake.active ? state.fake.frequency : 1000000000LL;
}

int64_t counterValue() {
    return state.fake.active ? state.fake.counter : monotonicNanoseconds();
}

// Milliseconds since the system started, wrapping as a 32-bit count does.
uint32_t tickCount() {
    if (state.fake.active) {
        return state.fake.milliseconds;
    }
    return static_cast<uint32_t>(monotonicNanoseconds() / 1000000LL);
}

// What the clock read at start-up, as the platform feed carries it (no padding).
struct ClockStart {
    int64_t frequency;
    int64_t counter;
    uint32_t milliseconds;
    uint32_t unused;
};

} // namespace

extern "C" {

bool rynSystemInit(void) {
    ClockStart start{counterFrequency(), 0, tickCount(), 0};
    if (start.frequency != 0) {
        start.counter = counterValue();
    }
    // The seed below comes from here too, so a replayed run draws the same numbers.
    ryn::feed::pass(RYN_PLATFORM_CLOCK_START, start);
    state.startMilliseconds = start.milliseconds;
    rynMathSetSeed(state.startMilliseconds);
    state.frequency = start.frequency;
    if (state.frequency == 0) {
        return false;
    }
    state.startCount = start.counter;
    return true;
}

void rynSystemUpdate(void) {
    if (state.frequency == 0) {
        // No high-resolution counter: the millisecond count serves in its place.
        int64_t milliseconds = tickCount();
        ryn::feed::pass(RYN_PLATFORM_CLOCK, milliseconds);
        state.elapsedSeconds = static_cast<float>(
            (static_cast<uint32_t>(milliseconds) - state.startMilliseconds) / 1000.0);
        return;
    }
    int64_t currentTime = counterValue();
    ryn::feed::pass(RYN_PLATFORM_CLOCK, currentTime);
    state.elapsedSeconds = static_cast<float>(static_cast<double>(currentTime - state.startCount) /
                                              static_cast<double>(state.frequency));
}

float rynSystemGetElapsedSeconds(void) {
    return state.elapsedSeconds;
}

bool rynSystemCaptureScreen(const char* fileName, int /*reserved*/) {
    // ".png" in any letter case, as file names are matched elsewhere; every
    // other name gets a TGA file as it always did.
    if (ryn::graphics::isPngName(fileName)) {
        return ryn::graphics::pngCaptureScreen(fileName);
    }
    return ryn::graphics::tgaCaptureScreen(fileName);
}

void rynTestingSetClock(int64_t freq, int64_t counter, uint32_t milliseconds) {
    state.fake.active = true;
    state.fake.frequency = freq;
    state.fake.counter = counter;
    state.fake.milliseconds = milliseconds;
}

void rynTestingAdvanceClock(int64_t ticks) {
    state.fake.counter += ticks;
    if (state.fake.frequency > 0) {
        state.fake.milliseconds += static_cast<uint32_t>(ticks * 1000 / state.fake.frequency);
    }
}

void rynTestingUseRealClock(void) {
    state.fake.active = false;
}

} // extern "C"
