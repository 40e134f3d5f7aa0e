/* Testing interface of RynGui: what tests cannot reach through the public
 * interface without guessing at pixels. Not part of the public API and not
 * installed.
 *
 * rynTestingGuiGetItemRect: where the control with that label of a tuning
 * window was last drawn, in window pixels from the top-left corner (x, y,
 * width, height; a slider's bar without its label); false when it was never
 * drawn.
 * rynTestingConsoleComplete: what Tab makes of the line with the cursor at
 * its end, written to out (at most size bytes with the terminator); the
 * candidates of an ambiguous prefix are listed in the console as when typed.
 * rynTestingGuiGetSavedPlace: the place ImGui holds for the window of that
 * title from ryngui.ini; false when it holds none.
 * rynTestingGuiBareFrame: one ImGui frame without a window or backends (a
 * 640 x 480 display), as the first frame that would read ryngui.ini. */
#ifndef RYN_RYNGUI_TESTING_H
#define RYN_RYNGUI_TESTING_H

#include <stdbool.h>

#include "ryntypes.h"

#ifdef __cplusplus
extern "C" {
#endif

RYN_API bool rynTestingGuiGetItemRect(int window, const char* label, float rect[4]);
RYN_API void rynTestingConsoleComplete(const char* line, char* out, int size);
RYN_API bool rynTestingGuiGetSavedPlace(const char* title, int* x, int* y);
RYN_API void rynTestingGuiBareFrame(void);

#ifdef __cplusplus
}
#endif

#endif
