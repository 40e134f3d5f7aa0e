/* Testing interface of RynEngine: lets a test drive the main loop one pass at
 * a time instead of handing the process to rynEngineRun. Not part of the
 * public API and not installed. */
#ifndef RYN_RYNENGINE_TESTING_H
#define RYN_RYNENGINE_TESTING_H

#include <stdbool.h>

#include "ryntypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One pass of the main loop (one window event, or one frame while the window
 * is active). False once rynEngineExit was requested; then nothing runs and
 * nothing is shut down. */
RYN_API bool rynTestingEngineRunPass(void);
RYN_API bool rynTestingEngineQuitRequested(void);

#ifdef __cplusplus
}
#endif

#endif
