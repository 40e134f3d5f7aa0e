// The engine's loop as one step (hidden): what rynEngineRun loops over, what
// a host that owns the loop calls through rynEngineRunFrame, and what the
// tests drive one pass at a time.
#ifndef RYN_RYNENGINE_ENGINE_INTERNAL_H
#define RYN_RYNENGINE_ENGINE_INTERNAL_H

namespace ryn::engine {

// What a pass did: handled one event, ran one frame, found nothing to do
// (no event, window not active), or saw the quit.
enum class Pass { Event, Frame, Idle, Quit };

// One pass of the main loop, also one block of a recording or a replay.
Pass runPass();
bool quitRequested();

// Keeps freed memory at the top of the heap for reuse, where the C library
// can (glibc's mallopt); elsewhere nothing.
void keepHeapTop(int trimThreshold, int topPad);

} // namespace ryn::engine

#endif
