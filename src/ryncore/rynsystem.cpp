#include "ryncore.h"
#include "rynutil.h"

#include <ctime>

#include "ryncore/ryntesting.h"
#include "ryncore/ryntga_internal.h"

namespace {

int64_t frequency = 0;
int64_t startCount = 0;
uint32_t startMilliseconds = 0;
float elapsedSeconds = 0.0f;

// The platform's counter is CLOCK_MONOTONIC in nanoseconds.
struct FakeClock {
    bool active = false;
    int64_t frequency = 0;
    int64_t counter = 0;
    uint32_t milliseconds = 0;
} fake;

int64_t monotonicNanoseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

int64_t counterFrequency() {
    return fake.active ? fake.frequency : 1000000000LL;
}

int64_t counterValue() {
    return fake.active ? fake.counter : monotonicNanoseconds();
}

// Milliseconds since the system started, wrapping as a 32-bit count does.
uint32_t tickCount() {
    if (fake.active) {
        return fake.milliseconds;
    }
    return static_cast<uint32_t>(monotonicNanoseconds() / 1000000LL);
}

} // namespace

extern "C" {

bool rynSystemInit(void) {
    startMilliseconds = tickCount();
    rynMathSetSeed(startMilliseconds);
    frequency = counterFrequency();
    if (frequency == 0) {
        return false;
    }
    startCount = counterValue();
    return true;
}

void rynSystemUpdate(void) {
    if (frequency == 0) {
        // No high-resolution counter: the millisecond count serves in its place.
        elapsedSeconds = static_cast<float>((tickCount() - startMilliseconds) / 1000.0);
        return;
    }
    const int64_t currentTime = counterValue();
    elapsedSeconds = static_cast<float>(static_cast<double>(currentTime - startCount) /
                                        static_cast<double>(frequency));
}

float rynSystemGetElapsedSeconds(void) {
    return elapsedSeconds;
}

bool rynSystemCaptureScreen(const char* fileName, int /*reserved*/) {
    return ryn::graphics::tgaCaptureScreen(fileName);
}

void rynTestingSetClock(int64_t freq, int64_t counter, uint32_t milliseconds) {
    fake.active = true;
    fake.frequency = freq;
    fake.counter = counter;
    fake.milliseconds = milliseconds;
}

void rynTestingAdvanceClock(int64_t ticks) {
    fake.counter += ticks;
    if (fake.frequency > 0) {
        fake.milliseconds += static_cast<uint32_t>(ticks * 1000 / fake.frequency);
    }
}

void rynTestingUseRealClock(void) {
    fake.active = false;
}

} // extern "C"
