/* Testing interface of RynCore: replaces the platform's time sources, input
 * and message boxes so tests drive the engine deterministically. Not part of
 * the public API and not installed.
 *
 * Clock: rynTestingSetClock switches the clock to a fake high-resolution
 * counter (frequency ticks per second, current value) and millisecond tick
 * count; rynTestingAdvanceClock moves the fake counter on (and the
 * millisecond count with it); rynTestingUseRealClock goes back to the
 * platform. A frequency of 0 is a platform without a high-resolution counter.
 *
 * Message boxes: every box the window module shows goes through one hook,
 * called with the caption, the text and whether the box has a warning icon.
 * rynTestingSetMessageBoxHook installs a hook (a test records the boxes and
 * nothing blocks); null restores the default, SDL's modal message box, or,
 * without a display (or when that box fails), a line "caption: text" on
 * standard error.
 *
 * Window: rynTestingResetWindow destroys the window and shuts the video
 * subsystem down, so the next rynWindowCreate in the same process starts as
 * after load (size 800 x 600, no listener, inactive).
 *
 * Input: rynTestingSetKey, rynTestingSetMouse and rynTestingSetInputFocus
 * each switch their source from SDL to a fake one that the listen functions
 * read instead. Keys are SDL scancodes (SDL_SCANCODE_A...), all up at first.
 * The mouse is at (x, y) pixels from the drawable area's top-left corner, as
 * the platform reports it, with an SDL button mask (1 left, 2 middle,
 * 4 right). The focus says whether the window has the keyboard focus (the
 * devices still need a live window). rynTestingUseRealInput goes back to SDL
 * for all three and forgets the fake state.
 *
 * Renderer: rynTestingGraphicsGetDrawCount counts the GL draws Ryn has issued
 * since rynGraphicsInit (one per begin/end block or glyph in the default mode,
 * one per vertex-array draw when batching); rynTestingGraphicsSetBatchLimit
 * caps the vertices one batched draw may hold (0 restores the normal
 * capacity), so that a cap of 1 draws every call on its own through the
 * state cache, and a small cap splits long runs. */
#ifndef RYN_RYNCORE_TESTING_H
#define RYN_RYNCORE_TESTING_H

#include <stdbool.h>
#include <stdint.h>

#include "ryntypes.h"

#ifdef __cplusplus
extern "C" {
#endif

RYN_API void rynTestingSetClock(int64_t frequency, int64_t counter, uint32_t milliseconds);
RYN_API void rynTestingAdvanceClock(int64_t ticks);
RYN_API void rynTestingUseRealClock(void);

typedef void (*rynTestingMessageBoxHook)(const char* caption, const char* text, bool warningIcon);
RYN_API void rynTestingSetMessageBoxHook(rynTestingMessageBoxHook hook);

RYN_API void rynTestingResetWindow(void);

RYN_API void rynTestingSetKey(int scancode, bool down);
RYN_API void rynTestingSetMouse(int x, int y, uint32_t buttons);
RYN_API void rynTestingSetInputFocus(bool focused);
RYN_API void rynTestingUseRealInput(void);

RYN_API uint64_t rynTestingGraphicsGetDrawCount(void);
RYN_API void rynTestingGraphicsSetBatchLimit(int vertices);

#ifdef __cplusplus
}
#endif

#endif
