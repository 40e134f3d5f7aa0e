// Audio: sounds loaded whole from the resource folder, played into one
// channel group, and the spectrum of that group refreshed once per frame.
#include "ryncore.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/rynassert.h"
#include "ryncore/rynaudio_testing.h"
#include "ryncore/rynfilesystem_internal.h"
#include "ryncore/rynmixer.h"

// Any error the sound layer reports ends the process with the assertion
// report. The report aborts, so the process ends with a failure status: an
// audio error never passes for a clean exit.
#define RYN_AUDIO_CHECK(result)                                                                    \
    do {                                                                                           \
        if ((result) != RYN_MIX_OK) {                                                              \
            RYN_ASSERT_FAIL("FALSE");                                                              \
        }                                                                                          \
    } while (0)

namespace {

constexpr uint32_t kRequiredVersion = 0x00040612;
constexpr int kSoundSlots = 768;
constexpr int kChannelSlots = 32;
constexpr int kSpectrumSize = 512;

rynMixSystem* audioSystem = nullptr;
uint32_t audioVersion = 0;
rynMixGroup* channelGroup = nullptr; // set only once the system runs
rynMixSound* sounds[kSoundSlots] = {};
int32_t soundCount = 0;
rynMixChannel channels[kChannelSlots] = {};
float spectrum[kSpectrumSize] = {};

// The slot for a new play: the lowest empty one while there are any (slots
// fill up from 0 and are never emptied); once all 32 are taken, the lowest
// whose play has ended or was stopped. -1 while all 32 still sound.
int channelSlotForPlay() {
    for (int slot = 0; slot < kChannelSlots; slot++) {
        if (channels[slot] == RYN_MIX_NO_CHANNEL) {
            return slot;
        }
    }
    for (int slot = 0; slot < kChannelSlots; slot++) {
        bool playing = true;
        RYN_AUDIO_CHECK(rynMixChannelIsPlaying(audioSystem, channels[slot], &playing));
        if (!playing) {
            return slot;
        }
    }
    return -1;
}

bool soundInSlot(int32_t id) {
    return id >= 0 && id < kSoundSlots && sounds[id] != nullptr;
}

} // namespace

void rynAudioInit(void) {
    // Already started: keep the running system rather than leak it.
    if (audioSystem != nullptr) {
        return;
    }
    RYN_AUDIO_CHECK(rynMixSystemCreate(&audioSystem));
    RYN_AUDIO_CHECK(rynMixSystemGetVersion(audioSystem, &audioVersion));
    if (audioVersion < kRequiredVersion) {
        std::printf("Error!  You are using an old version of FMOD %08x.  This program requires "
                    "%08x\n",
                    static_cast<unsigned>(audioVersion), static_cast<unsigned>(kRequiredVersion));
        std::fflush(stdout);
        return;
    }
    RYN_AUDIO_CHECK(rynMixSystemInit(audioSystem, kChannelSlots));
    RYN_AUDIO_CHECK(rynMixSystemCreateGroup(audioSystem, "RynAudioChannelGroup", &channelGroup));
}

void rynAudioDeInit(void) {
    if (audioSystem == nullptr) {
        return;
    }
    RYN_AUDIO_CHECK(rynMixSystemClose(audioSystem));
    RYN_AUDIO_CHECK(rynMixSystemRelease(audioSystem));
    // The release freed every sound: nothing may reach them through the tables.
    audioSystem = nullptr;
    channelGroup = nullptr;
    for (rynMixSound*& sound : sounds) {
        sound = nullptr;
    }
    for (rynMixChannel& channel : channels) {
        channel = RYN_MIX_NO_CHANNEL;
    }
}

// Without running audio (before rynAudioInit, after rynAudioDeInit or after
// the version refusal) the game goes on silently: identifiers are still
// handed out, but no file is read and they name no sound. The same holds
// beyond the 768 slots: a 769th sound is not created and plays nothing.
int32_t rynAudioCreate(const char* name, bool loop) {
    const int32_t id = soundCount;
    if (channelGroup == nullptr || id >= kSoundSlots) {
        if (soundCount < INT32_MAX) {
            soundCount++;
        }
        return id;
    }
    const std::string path = ryn::filesystem::resolvedPath(name);
    const rynMixResult result =
        !path.empty() ? rynMixSystemCreateSound(audioSystem, path.c_str(),
                                                loop ? RYN_MIX_LOOP : RYN_MIX_DEFAULT, &sounds[id])
                      : RYN_MIX_ERR_FILE_NOT_FOUND;
    soundCount++;
    RYN_AUDIO_CHECK(result);
    return id;
}

void rynAudioPlay(int32_t id) {
    if (!soundInSlot(id)) {
        return;
    }
    const int slot = channelSlotForPlay();
    if (slot < 0) {
        return;
    }
    RYN_AUDIO_CHECK(rynMixSystemPlaySound(audioSystem, sounds[id], &channels[slot]));
    RYN_AUDIO_CHECK(rynMixChannelSetGroup(audioSystem, channels[slot], channelGroup));
}

void rynAudioStop(int32_t id) {
    if (!soundInSlot(id)) {
        return;
    }
    rynMixSoundRelease(sounds[id]); // also stops every play of it
    sounds[id] = nullptr;
}

void rynAudioUpdate(void) {
    if (channelGroup == nullptr) {
        return;
    }
    rynMixSystemUpdate(audioSystem);
    // Channel 0: the spectrum is the left channel's.
    RYN_AUDIO_CHECK(
        rynMixGroupGetSpectrum(channelGroup, spectrum, kSpectrumSize, 0, RYN_MIX_WINDOW_TRIANGLE));
}

float* rynAudioGetSpectrum(void) {
    return spectrum;
}

// ---- Testing hooks ----------------------------------------------------------

void rynTestingAudioSetVersion(uint32_t version) {
    rynMixTestingSetVersion(version);
}

void rynTestingAudioUseSilentOutput(bool silent) {
    rynMixTestingForceSilent(silent);
}

void rynTestingAudioUseManualClock(bool manual) {
    rynMixTestingSetManualClock(manual);
}

void rynTestingAudioAdvance(int32_t frames) {
    if (channelGroup != nullptr && frames > 0) {
        rynMixSystemAdvance(audioSystem, frames);
    }
}

bool rynTestingAudioIsSilentOutput(void) {
    bool silent = false;
    return channelGroup != nullptr &&
           rynMixSystemGetOutput(audioSystem, nullptr, &silent) == RYN_MIX_OK && silent;
}

int32_t rynTestingAudioGetSampleRate(void) {
    int rate = 0;
    if (channelGroup == nullptr ||
        rynMixSystemGetOutput(audioSystem, &rate, nullptr) != RYN_MIX_OK) {
        return 0;
    }
    return rate;
}

int64_t rynTestingAudioGetMixedFrames(void) {
    int64_t frames = 0;
    if (channelGroup == nullptr || rynMixSystemGetMixedFrames(audioSystem, &frames) != RYN_MIX_OK) {
        return 0;
    }
    return frames;
}

int32_t rynTestingAudioCountPlaying(void) {
    int count = 0;
    if (channelGroup == nullptr || rynMixSystemCountPlaying(audioSystem, &count) != RYN_MIX_OK) {
        return 0;
    }
    return count;
}

int32_t rynTestingAudioCountChannelSlots(void) {
    int32_t count = 0;
    for (rynMixChannel channel : channels) {
        count += channel != RYN_MIX_NO_CHANNEL ? 1 : 0;
    }
    return count;
}
