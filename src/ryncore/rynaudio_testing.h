/* Testing interface of RynCore's audio module: lets tests pretend another
 * sound-layer version, take the silent output and move it on frame by frame
 * instead of waiting for the clock, and look at what plays. Not part of the
 * public API and not installed.
 *
 * Set before rynAudioInit (read there): rynTestingAudioUseSilentOutput makes
 * the next start take the silent output even when a device would open;
 * rynTestingAudioUseManualClock makes the silent output move only through
 * rynTestingAudioAdvance, never with the clock.
 * rynTestingAudioSetVersion makes the sound layer report the given version
 * (0: its own) from the next rynAudioInit on.
 *
 * Queries answer 0 or false while audio is not running. */
#ifndef RYN_RYNCORE_AUDIO_TESTING_H
#define RYN_RYNCORE_AUDIO_TESTING_H

#include <stdbool.h>
#include <stdint.h>

#include "ryntypes.h"

#ifdef __cplusplus
extern "C" {
#endif

RYN_API void rynTestingAudioSetVersion(uint32_t version);
RYN_API void rynTestingAudioUseSilentOutput(bool silent);
RYN_API void rynTestingAudioUseManualClock(bool manual);
/* Mixes the silent output on by frames (nothing while a device plays). */
RYN_API void rynTestingAudioAdvance(int32_t frames);
RYN_API bool rynTestingAudioIsSilentOutput(void);
/* The output's frames per second. */
RYN_API int32_t rynTestingAudioGetSampleRate(void);
/* Frames the output has consumed since rynAudioInit. */
RYN_API int64_t rynTestingAudioGetMixedFrames(void);
/* Plays sounding right now. */
RYN_API int32_t rynTestingAudioCountPlaying(void);
/* Channel slots ever taken (they are never emptied). */
RYN_API int32_t rynTestingAudioCountChannelSlots(void);

#ifdef __cplusplus
}
#endif

#endif
