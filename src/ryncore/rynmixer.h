// RynCore's sound layer: decodes sound files whole into memory, mixes up to a
// fixed number of voices into an SDL audio device (or, without one, into a
// silent output that keeps time on the clock) and measures the spectrum of
// what a group of voices plays. Internal to RynCore, never exported.
//
// Every call answers with a result code, RYN_MIX_OK on success. Handles:
// systems, groups and sounds are pointers owned by the layer; a channel is a
// number naming one play of a sound on one voice (0 names none). A channel
// stays valid while its voice has not been given to another play, so the
// calls right after a play always reach it, however short the sound.
//
// Threads: the SDL device mixes on its own thread; every call that touches
// what it reads locks the device. All calls come from one thread.
#ifndef RYN_RYNCORE_MIXER_H
#define RYN_RYNCORE_MIXER_H

#include <cstdint>

enum rynMixResult {
    RYN_MIX_OK = 0,
    RYN_MIX_ERR_INVALID_PARAM,
    RYN_MIX_ERR_INVALID_HANDLE,
    RYN_MIX_ERR_UNINITIALIZED,
    RYN_MIX_ERR_INITIALIZED,
    RYN_MIX_ERR_FILE_NOT_FOUND,
    RYN_MIX_ERR_FILE_BAD,
    RYN_MIX_ERR_FORMAT,
    RYN_MIX_ERR_MEMORY,
    RYN_MIX_ERR_NO_FREE_VOICE,
};

// The layer's version: major in the upper 16 bits, minor in the next 8,
// development number in the lowest 8 (0x00050000 is 5.00.00).
constexpr uint32_t kRynMixVersion = 0x00050000;

// Sound modes.
constexpr uint32_t RYN_MIX_DEFAULT = 0;
constexpr uint32_t RYN_MIX_LOOP = 1; // the whole sound repeats until released

// Spectrum windows.
constexpr int RYN_MIX_WINDOW_RECT = 0;
constexpr int RYN_MIX_WINDOW_TRIANGLE = 1;

struct rynMixSystem;
struct rynMixGroup;
struct rynMixSound;
typedef uint32_t rynMixChannel;
constexpr rynMixChannel RYN_MIX_NO_CHANNEL = 0;

rynMixResult rynMixSystemCreate(rynMixSystem** system);
rynMixResult rynMixSystemGetVersion(rynMixSystem* system, uint32_t* version);
// Opens the output with maxVoices voices (1 to 1024).
rynMixResult rynMixSystemInit(rynMixSystem* system, int maxVoices);
rynMixResult rynMixSystemCreateGroup(rynMixSystem* system, const char* name, rynMixGroup** group);
// Decodes the whole file (WAV, FLAC, Ogg Vorbis, MP3 and whatever else the
// decoder reads) at the output's rate. Needs an initialised system.
rynMixResult rynMixSystemCreateSound(rynMixSystem* system, const char* path, uint32_t mode,
                                     rynMixSound** sound);
// Starts the sound from its beginning on a free voice; it plays to the
// output directly until given a group. With every voice busy the play is
// refused (RYN_MIX_ERR_NO_FREE_VOICE): no sound is cut off for another.
rynMixResult rynMixSystemPlaySound(rynMixSystem* system, rynMixSound* sound,
                                   rynMixChannel* channel);
// null takes the channel out of any group.
rynMixResult rynMixChannelSetGroup(rynMixSystem* system, rynMixChannel channel, rynMixGroup* group);
// False once the play has ended, was stopped or its voice went to another play.
rynMixResult rynMixChannelIsPlaying(rynMixSystem* system, rynMixChannel channel, bool* playing);
// Stops every play of the sound and frees it.
rynMixResult rynMixSoundRelease(rynMixSound* sound);
// Once per frame: the silent output catches up with the clock here.
rynMixResult rynMixSystemUpdate(rynMixSystem* system);
// count magnitudes (a power of two, 64 to 4096) of the group's most recent
// 2 * count frames on one channel (0 left, 1 right): bin i covers
// i * rate / (2 * count) Hz; a full-scale sine gives about 1.0 in its bin.
rynMixResult rynMixGroupGetSpectrum(rynMixGroup* group, float* spectrum, int count,
                                    int channelOffset, int window);
// Closes the output; sounds and groups stay until the release.
rynMixResult rynMixSystemClose(rynMixSystem* system);
// Closes if needed and frees the system with its groups and sounds.
rynMixResult rynMixSystemRelease(rynMixSystem* system);

// Output facts and testing controls.
rynMixResult rynMixSystemGetOutput(rynMixSystem* system, int* rate, bool* silent);
// Frames the output has mixed (or skipped over) since the system was initialised.
rynMixResult rynMixSystemGetMixedFrames(rynMixSystem* system, int64_t* frames);
rynMixResult rynMixSystemCountPlaying(rynMixSystem* system, int* count);
// Moves the silent output on by frames (refused while a device plays).
rynMixResult rynMixSystemAdvance(rynMixSystem* system, int64_t frames);
// Process-wide, read by later calls: the version reported (0: the layer's
// own), the silent output even when a device would open, and a silent
// output that moves only through rynMixSystemAdvance.
void rynMixTestingSetVersion(uint32_t version);
void rynMixTestingForceSilent(bool silent);
void rynMixTestingSetManualClock(bool manual);

#endif
