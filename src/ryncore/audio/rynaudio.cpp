// Audio: sounds from the resource folder (short ones loaded whole, long ones
// streamed), played into one channel group, and the spectrum of that group
// refreshed once per frame, on the sound layer of rynaudio_internal.h. Also
// the audio testing hooks.
#include "ryncore.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/rynassert.h"
#include "ryncore/audio/rynaudio_internal.h"
#include "ryncore/audio/rynaudio_testing.h"
#include "ryncore/rynfilesystem_internal.h"

// Any error the sound layer reports ends the process with the assertion
// report "FALSE" of this file. The report aborts, so the process ends with a
// failure status: an audio error never passes for a clean exit. The result
// is a plain value: the call that made it ran before the check.
#define RYN_AUDIO_CHECK(result)                                                                    \
    do {                                                                                           \
        if ((result) != ryn::audio::Result::Ok) {                                                  \
            RYN_ASSERT_FAIL("FALSE");                                                              \
        }                                                                                          \
    } while (0)

namespace {

using ryn::audio::Result;

constexpr uint32_t kRequiredVersion = 0x00040612;
constexpr int kSoundSlots = 768;
constexpr int kChannelSlots = 32;
constexpr int kSpectrumSize = 512;

// The running sound layer: started by rynAudioInit, dropped by rynAudioDeInit.
struct Playback {
    ryn::audio::System* system = nullptr;
    ryn::audio::Group* group = nullptr; // set only once the system runs
    ryn::audio::Sound* sounds[kSoundSlots] = {};
    ryn::audio::Channel channels[kChannelSlots] = {};
};

struct State {
    Playback playback;
    uint32_t version = 0;
    // For the whole run: identifiers are never reused, and the spectrum
    // keeps its address.
    int32_t soundCount = 0;
    float spectrum[kSpectrumSize] = {};
} state;

// The slot for a new play: the lowest empty one while there are any (slots
// fill up from 0 and are never emptied); once all 32 are taken, the lowest
// whose play has ended or was stopped. -1 while all 32 still sound.
int channelSlotForPlay() {
    Playback& playback = state.playback;
    for (int slot = 0; slot < kChannelSlots; slot++) {
        if (playback.channels[slot] == ryn::audio::kNoChannel) {
            return slot;
        }
    }
    for (int slot = 0; slot < kChannelSlots; slot++) {
        bool playing = true;
        const Result asked =
            ryn::audio::isChannelPlaying(playback.system, playback.channels[slot], &playing);
        RYN_AUDIO_CHECK(asked);
        if (!playing) {
            return slot;
        }
    }
    return -1;
}

bool soundInSlot(int32_t id) {
    return id >= 0 && id < kSoundSlots && state.playback.sounds[id] != nullptr;
}

// The sound file opened through the file system, whatever the length of its
// path; a file that cannot be opened is said on standard error (which file,
// under which path, and why) ahead of the report that ends the game.
Result createSound(const char* name, bool loop, ryn::audio::Sound** sound) {
    std::FILE* file = rynFileSystemOpenFile(name, "rb");
    if (file == nullptr) {
        ryn::filesystem::reportOpenFailure(name);
        return Result::FileBad;
    }
    // What a stream whose file fails mid-play is called in its message.
    const std::string label = "\"" + std::string(name) + "\" (resolved to \"" +
                              ryn::filesystem::resolvedPath(name) + "\")";
    const Result created =
        ryn::audio::createSound(state.playback.system, file, label.c_str(),
                                loop ? ryn::audio::kModeLoop : ryn::audio::kModeDefault, sound);
    std::fclose(file);
    return created;
}

} // namespace

extern "C" {

void rynAudioInit(void) {
    Playback& playback = state.playback;
    // Already started: keep the running system rather than leak it.
    if (playback.system != nullptr) {
        return;
    }
    const Result created = ryn::audio::createSystem(&playback.system);
    RYN_AUDIO_CHECK(created);
    const Result versionRead = ryn::audio::systemVersion(playback.system, &state.version);
    RYN_AUDIO_CHECK(versionRead);
    if (state.version < kRequiredVersion) {
        std::printf("Error!  You are using an old version of FMOD %08x.  This program requires "
                    "%08x\n",
                    static_cast<unsigned>(state.version), static_cast<unsigned>(kRequiredVersion));
        std::fflush(stdout);
        return;
    }
    const Result started = ryn::audio::initSystem(playback.system, kChannelSlots);
    RYN_AUDIO_CHECK(started);
    const Result grouped =
        ryn::audio::createGroup(playback.system, "RynAudioChannelGroup", &playback.group);
    RYN_AUDIO_CHECK(grouped);
}

void rynAudioDeInit(void) {
    Playback& playback = state.playback;
    if (playback.system == nullptr) {
        return;
    }
    const Result closed = ryn::audio::closeSystem(playback.system);
    RYN_AUDIO_CHECK(closed);
    const Result released = ryn::audio::releaseSystem(playback.system);
    RYN_AUDIO_CHECK(released);
    // The release freed every sound: nothing may reach them through the tables.
    playback = Playback{};
}

// Without running audio (before rynAudioInit, after rynAudioDeInit or after
// the version refusal) the game goes on silently: identifiers are still
// handed out, but no file is read and they name no sound. The same holds
// beyond the 768 slots: a 769th sound is not created and plays nothing.
int32_t rynAudioCreate(const char* name, bool loop) {
    const int32_t id = state.soundCount;
    if (state.playback.group == nullptr || id >= kSoundSlots) {
        if (state.soundCount < INT32_MAX) {
            state.soundCount++;
        }
        return id;
    }
    const Result created = createSound(name, loop, &state.playback.sounds[id]);
    state.soundCount++;
    RYN_AUDIO_CHECK(created);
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
    Playback& playback = state.playback;
    ryn::audio::Channel& channel = playback.channels[slot];
    const Result played = ryn::audio::playSound(playback.system, playback.sounds[id], &channel);
    RYN_AUDIO_CHECK(played);
    const Result grouped = ryn::audio::setChannelGroup(playback.system, channel, playback.group);
    RYN_AUDIO_CHECK(grouped);
}

void rynAudioStop(int32_t id) {
    if (!soundInSlot(id)) {
        return;
    }
    ryn::audio::releaseSound(state.playback.sounds[id]); // also stops every play of it
    state.playback.sounds[id] = nullptr;
}

void rynAudioUpdate(void) {
    Playback& playback = state.playback;
    if (playback.group == nullptr) {
        return;
    }
    ryn::audio::updateSystem(playback.system);
    // Channel 0: the spectrum is the left channel's.
    const Result measured = ryn::audio::groupSpectrum(playback.group, state.spectrum, kSpectrumSize,
                                                      0, ryn::audio::SpectrumWindow::Triangle);
    RYN_AUDIO_CHECK(measured);
}

float* rynAudioGetSpectrum(void) {
    return state.spectrum;
}

// ---- Testing hooks ----------------------------------------------------------

void rynTestingAudioSetVersion(uint32_t version) {
    ryn::audio::setTestingVersion(version);
}

void rynTestingAudioUseSilentOutput(bool silent) {
    ryn::audio::setTestingForceSilent(silent);
}

void rynTestingAudioUseManualClock(bool manual) {
    ryn::audio::setTestingManualClock(manual);
}

void rynTestingAudioAdvance(int32_t frames) {
    if (state.playback.group != nullptr && frames > 0) {
        ryn::audio::advanceSilentOutput(state.playback.system, frames);
    }
}

bool rynTestingAudioIsSilentOutput(void) {
    bool silent = false;
    return state.playback.group != nullptr &&
           ryn::audio::outputFormat(state.playback.system, nullptr, &silent) == Result::Ok &&
           silent;
}

int32_t rynTestingAudioGetSampleRate(void) {
    int rate = 0;
    if (state.playback.group == nullptr ||
        ryn::audio::outputFormat(state.playback.system, &rate, nullptr) != Result::Ok) {
        return 0;
    }
    return rate;
}

int64_t rynTestingAudioGetMixedFrames(void) {
    int64_t frames = 0;
    if (state.playback.group == nullptr ||
        ryn::audio::mixedFrames(state.playback.system, &frames) != Result::Ok) {
        return 0;
    }
    return frames;
}

int32_t rynTestingAudioCountPlaying(void) {
    int count = 0;
    if (state.playback.group == nullptr ||
        ryn::audio::countPlaying(state.playback.system, &count) != Result::Ok) {
        return 0;
    }
    return count;
}

void rynTestingAudioSetStreamThreshold(double seconds) {
    ryn::audio::setTestingStreamThreshold(seconds);
}

void rynTestingAudioMix(int32_t frames, float* out) {
    if (state.playback.group != nullptr && frames > 0) {
        ryn::audio::mixSilentOutput(state.playback.system, frames, out);
    }
}

void rynTestingAudioHoldStreams(bool held) {
    if (state.playback.group != nullptr) {
        ryn::audio::holdStreaming(state.playback.system, held);
    }
}

bool rynTestingAudioIsStreamed(int32_t id) {
    bool streamed = false;
    return soundInSlot(id) &&
           ryn::audio::isSoundStreamed(state.playback.sounds[id], &streamed) == Result::Ok &&
           streamed;
}

namespace {

ryn::audio::StreamingFacts streamingFacts() {
    ryn::audio::StreamingFacts facts;
    if (state.playback.group != nullptr) {
        ryn::audio::streamingFacts(state.playback.system, &facts);
    }
    return facts;
}

} // namespace

int32_t rynTestingAudioCountStreams(void) {
    return streamingFacts().streams;
}

int64_t rynTestingAudioGetStreamBytes(void) {
    return streamingFacts().streamBytes;
}

int64_t rynTestingAudioCountUnderruns(void) {
    return streamingFacts().underruns;
}

int64_t rynTestingAudioGetDecodedFrames(void) {
    return streamingFacts().decodedFrames;
}

int32_t rynTestingAudioCountChannelSlots(void) {
    int32_t count = 0;
    for (ryn::audio::Channel channel : state.playback.channels) {
        count += channel != ryn::audio::kNoChannel ? 1 : 0;
    }
    return count;
}

} // extern "C"
