/* Testing interface of RynCore: replaces the platform's time sources (and, as
 * they land, its input and message boxes) so tests drive the engine
 * deterministically. Not part of the public API and not installed.
 *
 * Clock: rynTestingSetClock switches the clock to a fake high-resolution
 * counter (frequency ticks per second, current value) and millisecond tick
 * count; rynTestingAdvanceClock moves the fake counter on (and the
 * millisecond count with it); rynTestingUseRealClock goes back to the
 * platform. A frequency of 0 is a platform without a high-resolution counter. */
#ifndef RYN_RYNCORE_TESTING_H
#define RYN_RYNCORE_TESTING_H

#include <stdint.h>

#include "ryntypes.h"

#ifdef __cplusplus
extern "C" {
#endif

RYN_API void rynTestingSetClock(int64_t frequency, int64_t counter, uint32_t milliseconds);
RYN_API void rynTestingAdvanceClock(int64_t ticks);
RYN_API void rynTestingUseRealClock(void);

#ifdef __cplusplus
}
#endif

#endif
