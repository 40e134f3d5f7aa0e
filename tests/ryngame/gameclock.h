// Puts the engine clock at a chosen time for the RynGame tests.
#ifndef RYN_TESTS_GAMECLOCK_H
#define RYN_TESTS_GAMECLOCK_H

#include <cmath>
#include <cstdint>

#include "ryncore.h"
#include "ryncore/ryntesting.h"

namespace rynGameTest {

constexpr int64_t kClockFrequency = 10000000;

// The clock's zero point is taken once, on a fake counter at 0; afterwards
// the counter is set to the wanted time and sampled as a frame would.
inline void setClock(double seconds) {
    static const bool started = [] {
        rynTestingSetClock(kClockFrequency, 0, 0);
        return rynSystemInit();
    }();
    (void)started;
    rynTestingSetClock(kClockFrequency, std::llround(seconds * kClockFrequency), 0);
    rynSystemUpdate();
}

} // namespace rynGameTest

#endif
