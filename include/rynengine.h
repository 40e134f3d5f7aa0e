/* RynEngine: start-up, main loop and shutdown. */
#ifndef RYNENGINE_H
#define RYNENGINE_H

#include <stdbool.h>
#include <stdint.h>

#include "ryncore.h"
#include "ryntypes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*rynEngineLoopCallback)(void);

/* Filled by the game, which keeps it alive for the whole run: the engine keeps
 * its address and reads loopCallback anew on every pass. */
typedef struct rynEngineDesc {
    rynEngineLoopCallback loopCallback; /* once per frame; may be null */
    int32_t width;
    int32_t height;
    bool fullScreen;
    bool showCursor;
    const char* title;
    /* Appended to the working directory as given, e.g. "\rsc\MyGame\" or "/rsc/MyGame/". */
    const char* resourceFolder;
    rynIconHandle icon;         /* null: the default icon */
    rynInstanceHandle instance; /* only stored; null is fine */
} rynEngineDesc;

/* Opens the window and starts every subsystem; false when the window or its
 * pixel format cannot be set up. */
RYN_API bool rynEngineInit(rynEngineDesc* desc);
/* Runs the main loop until rynEngineExit, shuts everything down and ends the
 * process with exit status 0. Never returns. */
RYN_API void rynEngineRun(void);
/* Requests the quit; the loop ends before its next pass. */
RYN_API void rynEngineExit(void);

#ifdef __cplusplus
}
#endif

#endif
