// The sound layer's streams (hidden, never exported): long sounds decoded a
// little ahead of play on a worker thread, one bounded ring per play.
//
// Threads: the worker fills each ring and the mixer (device thread, or the
// main thread for the silent output) drains it, through two counters and no
// lock, so the mixer never waits for the worker. The worker's list of
// streams is under the worker's mutex, which the mixer never takes; the main
// thread opens a stream, primes it and hands it over, and takes it back
// (waiting for at most the chunk the worker is decoding) to free it.
#ifndef RYN_RYNCORE_AUDIOSTREAM_INTERNAL_H
#define RYN_RYNCORE_AUDIOSTREAM_INTERNAL_H

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "ryncore/audio/rynaudiomix_internal.h"

namespace ryn::audio {

// Sounds longer than this (in seconds of the file) stream; shorter ones are
// decoded whole. Below it a whole sound costs at most 5 s x 48,000 frames x
// 8 bytes = 1.8 MiB and a few ms to decode, and plays start sample-exact
// with no decoder per play, which is what effects and jingles need; above
// it (music, ambience) the memory and the creation time would grow with the
// length, while a stream costs one ring whatever the length.
constexpr double kStreamThresholdSeconds = 5.0;

// Output frames a playing stream holds ahead of play: 0.68 s at 48 kHz, a
// power of two. The worker tops a ring up once this much room is free, and
// a play is primed with the first frames before it starts.
constexpr int kStreamRingFrames = 32768;
constexpr int kStreamRefillFrames = 4096;
constexpr int kStreamPrimeFrames = 8192;

// What a streamed sound reads: its file (a descriptor of its own, read at
// explicit offsets, so that every play decodes at its own place) and the
// facts of its header. Shared by the sound and its streams.
struct StreamSource {
    StreamSource() = default;
    ~StreamSource();
    StreamSource(const StreamSource&) = delete;
    StreamSource& operator=(const StreamSource&) = delete;

    int fd = -1;
    int64_t fileBytes = 0;
    std::string label; // names the file in messages
    int fileRate = 0;
    int fileChannels = 0;
    int channels = 0;     // kept: the first two
    int64_t inFrames = 0; // at the file's rate
    int64_t frames = 0;   // at the output's rate
    bool loop = false;
    std::unique_ptr<Kernel> kernel; // null when the rates match
};

// One play of a streamed sound.
struct Stream;

// Reads the header of an open file: when the sound is longer than the
// threshold, *source describes it for streaming; otherwise (a short sound,
// a header without a length, or a file the header reader refuses) it stays
// null and the caller decodes the file whole. Nothing of the body is read.
Result probeStream(std::FILE* file, const char* label, bool loop, int outputRate,
                   std::shared_ptr<StreamSource>* source);

// Main thread: a new play of the source from its first frame, primed and
// handed to the worker. A file that fails already gives a stream that has
// failed (said on standard error), whose play ends at once. Null only when
// memory runs out.
Stream* openStream(System* system, const std::shared_ptr<StreamSource>& source);
// Main thread: takes the stream from the worker and frees it. The mixer must
// no longer reach it.
void closeStream(System* system, Stream* stream);
// Main thread, with the output closed: stops and joins the worker and frees
// every stream.
void stopStreaming(System* system);

// Mixer: adds the stream's next count frames into dst (stereo); what has not
// been decoded yet plays as silence and counts as an underrun. False once
// the stream has failed: the play ends.
bool mixStream(System* system, Stream* stream, float* dst, int count);
// Mixer: moves the stream on by frames without playing them.
void skipStream(Stream* stream, int64_t frames);

// The silent output on the manual clock (tests): waits until the worker has
// decoded the next frames of every sounding stream, so what plays does not
// depend on the worker's timing. Returns at once while the worker is held.
void waitForStreams(System* system, int frames);

struct StreamStats {
    int streams = 0;
    int64_t bytes = 0; // held by the streams' buffers
};
StreamStats streamStats(System* system);
// Tests: while held, the worker decodes nothing.
void holdStreams(System* system, bool held);

} // namespace ryn::audio

#endif
