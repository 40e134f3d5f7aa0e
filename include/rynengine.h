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

/* Heap keeping (extension). The GL driver allocates and frees several
 * megabytes on every frame; by default the C library then hands the top of
 * the heap back to the system and takes it again on the next frame, page
 * fault by page fault. With glibc, rynEngineInit therefore sets the whole
 * process's malloc trim threshold and top pad (mallopt) so that freed memory
 * at the top of the heap, up to 64 MiB, is kept for reuse. This changes only
 * how much memory the process keeps, never a result. A game that tunes malloc
 * itself calls rynEngineSetKeepHeap(false) before rynEngineInit, and the
 * engine leaves malloc alone. True by default; no effect after
 * rynEngineInit or on other C libraries. */
RYN_API void rynEngineSetKeepHeap(bool keep);

#ifdef __cplusplus
}
#endif

#endif
