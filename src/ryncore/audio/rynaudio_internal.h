// The sound layer under RynCore's audio module (hidden, never exported):
// decodes short sound files whole into memory and streams long ones, mixes up to a fixed number of
// voices into an SDL audio device (or, without one, into a silent output that keeps time on the
// clock) and measures the spectrum of what a group of voices plays.
//
// Every call answers with a result, Result::Ok on success. Handles: systems,
// groups and sounds are pointers owned by the layer; a channel is a number
// naming one play of a sound on one voice (kNoChannel names none). A channel
// stays valid while its voice has not been given to another play, so the
// calls right after a play always reach it, however short the sound.
//
// Threads: the SDL device mixes on its own thread; every call that touches
// what it reads locks the device. A worker thread decodes the streams ahead
// of play; the mixer never waits for it. All calls come from one thread.
#ifndef RYN_RYNCORE_AUDIO_INTERNAL_H
#define RYN_RYNCORE_AUDIO_INTERNAL_H

#include <cstdint>
#include <cstdio>

namespace ryn::audio {

enum class Result {
    Ok,
    InvalidParam,
    InvalidHandle,
    Uninitialized,
    Initialized,
    FileBad,
    Format,
    Memory,
    NoFreeVoice,
};

// The layer's version: major in the upper 16 bits, minor in the next 8,
// development number in the lowest 8 (0x00050000 is 5.00.00).
constexpr uint32_t kLayerVersion = 0x00050000;

// Sound modes.
constexpr uint32_t kModeDefault = 0;
constexpr uint32_t kModeLoop = 1; // the whole sound repeats until released

// Spectrum windows.
enum class SpectrumWindow { Rectangle, Triangle };

struct System;
struct Group;
struct Sound;
using Channel = uint32_t;
constexpr Channel kNoChannel = 0;

Result createSystem(System** system);
Result systemVersion(System* system, uint32_t* version);
// Opens the output with maxVoices voices (1 to 1024).
Result initSystem(System* system, int maxVoices);
Result createGroup(System* system, const char* name, Group** group);
// A sound from an open file (WAV, FLAC, Ogg Vorbis, MP3 and whatever else
// the decoder reads), played at the output's rate. A sound up to the
// streaming threshold (5 s of its file) is decoded whole, here; a longer one
// only has its header read here and is decoded a little ahead of each play
// (the same samples), from a descriptor of its own. The caller keeps the
// file and closes it; label names the file in messages, such as that of a
// stream whose file fails mid-play (that play stops, the game goes on).
// Needs an initialised system.
Result createSound(System* system, std::FILE* file, const char* label, uint32_t mode,
                   Sound** sound);
// Starts the sound from its beginning on a free voice; it plays to the
// output directly until given a group. With every voice busy the play is
// refused (Result::NoFreeVoice): no sound is cut off for another.
Result playSound(System* system, Sound* sound, Channel* channel);
// null takes the channel out of any group.
Result setChannelGroup(System* system, Channel channel, Group* group);
// False once the play has ended, was stopped or its voice went to another play.
Result isChannelPlaying(System* system, Channel channel, bool* playing);
// Stops every play of the sound and frees it.
Result releaseSound(Sound* sound);
// Once per frame: the silent output catches up with the clock here.
Result updateSystem(System* system);
// count magnitudes (a power of two, 64 to 4096) of the group's most recent
// 2 * count frames on one channel (0 left, 1 right): bin i covers
// i * rate / (2 * count) Hz; a full-scale sine gives about 1.0 in its bin.
Result groupSpectrum(Group* group, float* spectrum, int count, int channelOffset,
                     SpectrumWindow window);
// Closes the output; sounds and groups stay until the release.
Result closeSystem(System* system);
// Closes if needed and frees the system with its groups and sounds.
Result releaseSystem(System* system);

// Output facts and testing controls.
Result outputFormat(System* system, int* rate, bool* silent);
// Frames the output has mixed (or skipped over) since the system was initialised.
Result mixedFrames(System* system, int64_t* frames);
Result countPlaying(System* system, int* count);
// Moves the silent output on by frames (refused while a device plays).
Result advanceSilentOutput(System* system, int64_t frames);
// Mixes the silent output on by frames, every one of them, into out (stereo).
Result mixSilentOutput(System* system, int64_t frames, float* out);
struct StreamingFacts {
    int streams = 0;           // plays of streamed sounds holding a stream
    int64_t streamBytes = 0;   // held by those streams' buffers
    int64_t underruns = 0;     // blocks in which a stream had too few frames
    int64_t decodedFrames = 0; // frames decoded from sound files, whole or streamed
};
Result streamingFacts(System* system, StreamingFacts* facts);
Result isSoundStreamed(Sound* sound, bool* streamed);
// While held, no stream is decoded ahead (underruns follow).
Result holdStreaming(System* system, bool held);
// Process-wide, read by later calls: the version reported (0: the layer's
// own), the silent output even when a device would open, and a silent
// output that moves only through advanceSilentOutput.
void setTestingVersion(uint32_t version);
void setTestingForceSilent(bool silent);
// On the manual clock the silent output also waits for the streams'
// worker, so that what plays does not depend on its timing.
void setTestingManualClock(bool manual);
// The streaming threshold in seconds of the file (negative: the layer's own).
void setTestingStreamThreshold(double seconds);

} // namespace ryn::audio

#endif
