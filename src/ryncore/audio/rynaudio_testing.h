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
 * rynTestingAudioSetStreamThreshold sets, for the sounds created after it,
 * the length in seconds of its file above which a sound streams: 0 streams
 * every sound, a huge value none, a negative one restores the engine's 5 s.
 * On the manual clock the silent output waits for the streams' worker before
 * it mixes, so that what plays is exact; rynTestingAudioHoldStreams(true)
 * stops the worker (and that wait), so that streams run dry and underrun.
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

RYN_API void rynTestingAudioSetStreamThreshold(double seconds);
/* Like rynTestingAudioAdvance, but mixes every frame and copies the mix to
 * out: frames stereo frames, left then right. */
RYN_API void rynTestingAudioMix(int32_t frames, float* out);
RYN_API void rynTestingAudioHoldStreams(bool held);
/* Whether sound id streams (false for an identifier without a sound). */
RYN_API bool rynTestingAudioIsStreamed(int32_t id);
/* Plays of streamed sounds holding a stream (one that has ended gives it
 * back at the next rynAudioUpdate), and the bytes of their buffers. */
RYN_API int32_t rynTestingAudioCountStreams(void);
RYN_API int64_t rynTestingAudioGetStreamBytes(void);
/* Mixed blocks in which a stream had fewer frames than its play needed. */
RYN_API int64_t rynTestingAudioCountUnderruns(void);
/* Frames decoded from sound files since rynAudioInit, whole or streamed. */
RYN_API int64_t rynTestingAudioGetDecodedFrames(void);

#ifdef __cplusplus
}
#endif

#endif
