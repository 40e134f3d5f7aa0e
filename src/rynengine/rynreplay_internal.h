// What the engine loop tells the recorder and the player (hidden): where
// start-up, passes and frames begin and end.
#ifndef RYN_RYNENGINE_REPLAY_INTERNAL_H
#define RYN_RYNENGINE_REPLAY_INTERNAL_H

#include "rynengine.h"

namespace ryn::engine {

// At the start of rynEngineInit, before the clock is read: sets up the
// recorder or the player. False (with the reason on standard error) refuses
// the start.
bool recordingStart(const rynEngineDesc& desc);
// At the end of rynEngineInit: start-up's reads form the first block.
void recordingStartUpDone();
// Before a pass: false once a replay has nothing left (the engine quits).
bool recordingBeginPass();
// After the game's loop callback: the frame's state check.
void recordingFrameDone();
// After a pass; quitting: the run ends with it.
void recordingEndPass(bool quitting);
// rynEngineExit outside a pass: the recording ends here.
void recordingExit();
// The process's exit status: 1 after a diverged replay, else 0.
int recordingExitStatus();

} // namespace ryn::engine

#endif
