// The sound layer's mixer: the system and its voices, groups and sounds,
// mixing them block by block for the device or the silent output, and the
// layer's calls (see rynaudio_internal.h). Streamed voices read their
// stream's ring (rynaudiostream.cpp).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "ryncore/audio/rynaudiomix_internal.h"
#include "ryncore/audio/rynaudiostream_internal.h"

namespace {

using namespace ryn::audio;

// Equals 1 << kVoiceBits, the most voices a channel's index bits can tell apart. A higher limit
// needs more index bits, or indexes would run into the generation.
constexpr int kMaxVoices = 1024;
constexpr int kVoiceBits = 10; // a channel is (generation << kVoiceBits) | voice
// The 22 bits left over for the generation: 4194303.
constexpr uint32_t kMaxGeneration = (1u << (32 - kVoiceBits)) - 1;

// Process-wide switches of the tests, read by later calls.
struct State {
    uint32_t testingVersion = 0;
    bool testingForceSilent = false;
    bool testingManualClock = false;
} state;

// No voice may refer to the sound any more: releaseSound clears them under the lock first, and
// releaseSystem closes the output first. A streamed sound has null samples, which free accepts.
void freeSound(Sound* sound) {
    std::free(sound->samples);
    delete sound; // a streamed sound's file closes with its last stream
}

// Main thread: frees streams taken off their voices (under the device lock,
// so that the mixer no longer reaches them).
void closeStreams(System* system, const std::vector<Stream*>& streams) {
    for (Stream* stream : streams) {
        closeStream(system, stream);
    }
}

// ---- Mixing (device thread, or the main thread for the silent output) ------

bool voiceSounding(const Voice& voice) {
    // A voice that ended keeps its sound pointer until it is reused or the sound is released, so
    // the pointer alone does not mean that it plays.
    return voice.sound != nullptr && !voice.finished;
}

// A streamed voice: its stream's next frames, up to the sound's end unless it
// loops (the stream has the loop's seam in it already).
void mixStreamVoice(System* system, Voice& voice, float* dst, int n) {
    const Sound* sound = voice.sound;
    // With 1000 frames, position 900 and n = 256, a sound that does not loop takes 100 frames and
    // ends in this block. A looping one takes all 256 and its position becomes 1156 % 1000 = 156.
    const int64_t count = sound->loop ? n : std::min<int64_t>(n, sound->frames - voice.position);
    if (count > 0 && !mixStream(system, voice.stream, dst, static_cast<int>(count))) {
        voice.finished = true; // its file failed: the play stops
        return;
    }
    voice.position =
        sound->loop ? (voice.position + count) % sound->frames : voice.position + count;
    if (!sound->loop && voice.position >= sound->frames) {
        voice.finished = true;
    }
}

// Adds n frames of the voice into dst (stereo). A mono sound goes to both
// sides at full level, so it sounds as loud as in its file.
void mixVoice(System* system, Voice& voice, float* dst, int n) {
    if (voice.stream != nullptr) {
        mixStreamVoice(system, voice, dst, n);
        return;
    }
    const Sound* sound = voice.sound;
    int done = 0;
    // One pass per stretch up to the sound's end: a looping sound of 100 frames fills a block of
    // 256 in passes of 100, 100 and 56, leaving the position at 56.
    while (done < n) {
        if (voice.position >= sound->frames) {
            // The test for an empty sound matters for loops: with no frames to copy, done would
            // never grow and the mixer would hang here.
            if (!sound->loop || sound->frames == 0) {
                voice.finished = true;
                return;
            }
            voice.position = 0;
        }
        const int count =
            static_cast<int>(std::min<int64_t>(n - done, sound->frames - voice.position));
        float* out = dst + 2 * done;
        if (sound->channels == 1) {
            const float* src = sound->samples + voice.position;
            for (int i = 0; i < count; i++) {
                out[2 * i] += src[i];
                out[2 * i + 1] += src[i];
            }
        } else {
            const float* src = sound->samples + 2 * voice.position;
            for (int i = 0; i < 2 * count; i++) {
                out[i] += src[i];
            }
        }
        voice.position += count;
        done += count;
    }
    // Ended with this block: the play is over now, not one block later.
    if (!sound->loop && voice.position >= sound->frames) {
        voice.finished = true;
    }
}

// Moves every voice on by frames without mixing them.
void skipFrames(System* system, int64_t frames) {
    for (Voice& voice : system->voices) {
        if (!voiceSounding(voice)) {
            continue;
        }
        const Sound* sound = voice.sound;
        if (voice.stream != nullptr) {
            // A sound that does not loop has only its remaining frames to pass, so its stream is
            // not moved beyond the end.
            const int64_t passed =
                sound->loop ? frames : std::min(frames, sound->frames - voice.position);
            skipStream(voice.stream, passed);
        }
        if (sound->loop && sound->frames > 0) {
            // Reducing frames first keeps the sum small however long the skip: from position 900
            // of 3000, skipping 10000 frames gives (900 + 1000) % 3000 = 1900. An empty looping
            // sound takes the other branch and finishes.
            voice.position = (voice.position + frames % sound->frames) % sound->frames;
        } else {
            voice.position += frames;
            if (voice.position >= sound->frames) {
                voice.finished = true;
            }
        }
    }
    system->mixedFrames += frames;
}

// The silent output: only the last frames that a spectrum can look at are
// mixed; everything before them is skipped in one step.
void advanceSilent(System* system, int64_t frames) {
    // Skipping writes nothing to the groups' histories. The kHistoryFrames mixed afterwards
    // overwrite the whole ring, so no stale frames remain: of 50000 frames, 41808 are skipped and
    // 8192 mixed in 32 blocks.
    if (frames > kHistoryFrames) {
        skipFrames(system, frames - kHistoryFrames);
        frames = kHistoryFrames;
    }
    while (frames > 0) {
        const int n = static_cast<int>(std::min<int64_t>(frames, kBlockFrames));
        if (system->manualClock) {
            waitForStreams(system, n);
        }
        // Nobody hears scratch; the block is mixed for what it does to the voices' positions and
        // the groups' histories.
        mixBlock(system, system->scratch, n);
        frames -= n;
    }
}

// Brings the silent output up to the clock.
void catchUp(System* system) {
    // Does nothing while a device plays, as its thread moves the voices, nor on the manual clock,
    // which moves only when told to.
    if (!system->initialised || !system->silent || system->manualClock) {
        return;
    }
    const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now() - system->clockStart)
                           .count();
    constexpr int64_t kNsPerSecond = 1000000000;
    // Whole seconds and the rest are converted apart, because ns * 48000 would overflow 64 bits
    // after some 53 hours. 1.5 s gives 48000 + 24000 = 72000 frames. Counting from clockStart each
    // time keeps the rounding from adding up.
    const int64_t due =
        ns / kNsPerSecond * system->rate + ns % kNsPerSecond * system->rate / kNsPerSecond;
    if (due > system->clockFrames) {
        advanceSilent(system, due - system->clockFrames);
        system->clockFrames = due;
    }
}

// Checks the index bits only; whether the channel still belongs to the voice's present play is for
// currentChannel to say.
bool validChannel(const System* system, Channel channel) {
    const uint32_t index = channel & ((1u << kVoiceBits) - 1);
    return channel != kNoChannel && index < system->voices.size();
}

// The index is not checked here, so validChannel must have accepted the channel before.
Voice& voiceOf(System* system, Channel channel) {
    return system->voices[channel & ((1u << kVoiceBits) - 1)];
}

// Each new play raises its voice's generation, so a channel kept from an earlier play stops
// matching once the voice is reused.
bool currentChannel(System* system, Channel channel) {
    return validChannel(system, channel) &&
           voiceOf(system, channel).generation == (channel >> kVoiceBits);
}

// Skips 0 when it wraps: 4194303 is followed by 1. Generation 0 is thus left to voices that have
// never played, and the channel of a play is never below 1024.
uint32_t nextGeneration(uint32_t generation) {
    return generation >= kMaxGeneration ? 1 : generation + 1;
}

} // namespace

namespace ryn::audio {

void mixBlock(System* system, float* out, int n) {
    // Voices and groups add to what is there, so the output and each group's block have to start
    // at zero.
    std::fill(out, out + 2 * n, 0.0f);
    for (Group* group : system->groups) {
        std::fill(group->block, group->block + 2 * n, 0.0f);
    }
    for (Voice& voice : system->voices) {
        if (voiceSounding(voice)) {
            // A voice in a group goes into the group's block, not straight into out; the loop
            // below adds it to the output once the group's sum is complete.
            mixVoice(system, voice, voice.group != nullptr ? voice.group->block : out, n);
        }
    }
    for (Group* group : system->groups) {
        for (int i = 0; i < n; i++) {
            // The mask stands in for a modulo and needs kHistoryFrames to be a power of two. With
            // written at 8190, the next four frames go to slots 8190, 8191, 0 and 1.
            const int slot = static_cast<int>((group->written + i) & (kHistoryFrames - 1));
            group->history[0][slot] = group->block[2 * i];
            group->history[1][slot] = group->block[2 * i + 1];
            out[2 * i] += group->block[2 * i];
            out[2 * i + 1] += group->block[2 * i + 1];
        }
        // Counts on without wrapping; only the slot computed from it wraps.
        group->written += n;
    }
    system->mixedFrames += n;
}

// ---- The layer's calls ------------------------------------------------------

Result createSystem(System** system) {
    if (system == nullptr) {
        return Result::InvalidParam;
    }
    *system = new (std::nothrow) System();
    return *system != nullptr ? Result::Ok : Result::Memory;
}

Result systemVersion(System* system, uint32_t* version) {
    if (system == nullptr || version == nullptr) {
        return Result::InvalidParam;
    }
    *version = state.testingVersion != 0 ? state.testingVersion : kLayerVersion;
    return Result::Ok;
}

Result initSystem(System* system, int maxVoices) {
    if (system == nullptr || maxVoices < 1 || maxVoices > kMaxVoices) {
        return Result::InvalidParam;
    }
    if (system->initialised) {
        return Result::Initialized;
    }
    // Done before the device is started, because the mixer walks this vector. It is not resized
    // afterwards, so pointers to voices and the index check stay valid while the system runs.
    system->voices.assign(static_cast<size_t>(maxVoices), Voice());
    system->mixedFrames = 0;
    system->rate = kPreferredRate;
    // No device (a machine without sound): the silent output keeps every
    // play on time, so nothing a game does depends on having speakers.
    system->silent = state.testingForceSilent || !openDevice(system);
    system->manualClock = state.testingManualClock;
    system->clockStart = std::chrono::steady_clock::now();
    system->clockFrames = 0;
    system->initialised = true;
    if (!system->silent) {
        // SDL opens a device paused; it is let go last, when the voices and the other fields are
        // ready for the mixing thread.
        SDL_PauseAudioDevice(system->device, 0);
    }
    return Result::Ok;
}

Result createGroup(System* system, const char* name, Group** group) {
    if (system == nullptr || group == nullptr) {
        return Result::InvalidParam;
    }
    if (!system->initialised) {
        return Result::Uninitialized;
    }
    auto* created = new (std::nothrow) Group();
    if (created == nullptr) {
        return Result::Memory;
    }
    created->system = system;
    created->name = name != nullptr ? name : "";
    {
        // Adding to the vector can move its storage, which the device thread must not be reading
        // at that moment.
        DeviceLock lock(system);
        system->groups.push_back(created);
    }
    *group = created;
    return Result::Ok;
}

Result createSound(System* system, std::FILE* file, const char* label, uint32_t mode,
                   Sound** sound) {
    if (sound != nullptr) {
        *sound = nullptr;
    }
    // Any mode bit other than kModeLoop is refused rather than ignored.
    if (system == nullptr || file == nullptr || sound == nullptr || (mode & ~kModeLoop) != 0) {
        return Result::InvalidParam;
    }
    if (!system->initialised) {
        return Result::Uninitialized;
    }
    const bool loop = (mode & kModeLoop) != 0;
    std::shared_ptr<StreamSource> source;
    Result result = probeStream(file, label, loop, system->rate, &source);
    if (result != Result::Ok) {
        return result;
    }
    // A source from probeStream means that the sound streams: it gets no samples, and each play
    // opens its own stream on the shared source. Without one, the file is decoded whole below.
    if (source != nullptr) {
        auto* created = new (std::nothrow) Sound();
        if (created == nullptr) {
            return Result::Memory;
        }
        created->system = system;
        created->channels = source->channels;
        created->frames = source->frames;
        created->loop = loop;
        created->source = std::move(source);
        DeviceLock lock(system);
        system->sounds.push_back(created);
        *sound = created;
        return Result::Ok;
    }
    Decoded decoded;
    result = decodeFile(file, label, &decoded);
    if (result != Result::Ok) {
        return result;
    }
    // Counted as decoded, at the file's own rate, before any resampling changes the number.
    system->decodedFrames.fetch_add(decoded.frames, std::memory_order_relaxed);
    float* samples = decoded.samples;
    const int channels = decoded.channels;
    int64_t frames = decoded.frames;
    const int fileRate = decoded.rate;
    // The mixer copies samples one to one, so a whole sound has to be at the output's rate before
    // it can play.
    if (fileRate != system->rate && frames > 0) {
        // Tested before resampling allocates anything. A file within the limit can still outgrow
        // it: 20 million mono frames at 8000 Hz become about 120 million at 48000 Hz, above the
        // 67108864 allowed.
        if (Kernel::outputFrames(frames, fileRate, system->rate) * channels > kMaxWholeSamples) {
            std::fprintf(stderr,
                         "Cannot load the sound %s: at %d Hz it would hold more than %lld samples "
                         "to play whole\n",
                         label != nullptr ? label : "a sound", system->rate,
                         static_cast<long long>(kMaxWholeSamples));
            std::fflush(stderr);
            std::free(samples);
            return Result::Format;
        }
        float* converted = nullptr;
        int64_t convertedFrames = 0;
        // Passing loop as periodic makes the kernel wrap round at both ends, so the last frame
        // runs on into the first.
        result = resample(samples, frames, channels, fileRate, system->rate, loop, &converted,
                          &convertedFrames);
        // The samples at the file's rate are done with whether or not the conversion worked.
        std::free(samples);
        if (result != Result::Ok) {
            return result;
        }
        samples = converted;
        frames = convertedFrames;
    }
    auto* created = new (std::nothrow) Sound();
    if (created == nullptr) {
        std::free(samples);
        return Result::Memory;
    }
    created->system = system;
    created->samples = samples;
    created->channels = channels;
    created->frames = frames;
    created->loop = loop;
    {
        DeviceLock lock(system);
        system->sounds.push_back(created);
    }
    *sound = created;
    return Result::Ok;
}

Result playSound(System* system, Sound* sound, Channel* channel) {
    if (channel != nullptr) {
        *channel = kNoChannel;
    }
    if (system == nullptr || sound == nullptr || channel == nullptr || sound->system != system) {
        return Result::InvalidParam;
    }
    if (!system->initialised) {
        return Result::Uninitialized;
    }
    // Start on the clock's present, not at the last update.
    catchUp(system);
    // Returns the first voice that is free or has finished, or null. Both uses hold the device
    // lock, since the mixer sets finished from its own thread.
    auto freeVoice = [system]() -> Voice* {
        for (Voice& voice : system->voices) {
            if (!voiceSounding(voice)) {
                return &voice;
            }
        }
        return nullptr;
    };
    Stream* stream = nullptr;
    if (sound->source != nullptr) {
        {
            DeviceLock lock(system);
            if (freeVoice() == nullptr) {
                return Result::NoFreeVoice; // refused before any decoding
            }
        }
        // Primed before the voice sounds, outside the lock: the device plays on.
        stream = openStream(system, sound->source);
        if (stream == nullptr) {
            return Result::Memory;
        }
    }
    Stream* previous = nullptr;
    {
        DeviceLock lock(system);
        // Only this thread takes voices, so the free one found above is still free.
        Voice* voice = freeVoice();
        if (voice != nullptr) {
            // A finished voice may still hold the stream of its last play. It is taken off here
            // and closed after the lock is released, so the mixer does not wait for that.
            previous = voice->stream;
            voice->generation = nextGeneration(voice->generation);
            voice->sound = sound;
            voice->position = 0;
            voice->finished = false;
            voice->group = nullptr;
            voice->stream = stream;
            // The voice's place in the vector is the low part of the channel: generation 3 of
            // voice 5 gives 3 * 1024 + 5 = 3077.
            const auto index = static_cast<uint32_t>(voice - system->voices.data());
            *channel = (voice->generation << kVoiceBits) | index;
        } else {
            // Without a voice the stream just opened has no owner, so it is closed below in place
            // of an old one.
            previous = stream;
        }
    }
    if (previous != nullptr) {
        closeStream(system, previous);
    }
    return *channel != kNoChannel ? Result::Ok : Result::NoFreeVoice;
}

Result setChannelGroup(System* system, Channel channel, Group* group) {
    if (system == nullptr || (group != nullptr && group->system != system)) {
        return Result::InvalidParam;
    }
    DeviceLock lock(system);
    // The second test is needed because a voice that has never played has generation 0, which a
    // made-up channel below 1024 would match. A play that has ended but whose voice is not yet
    // reused is still accepted.
    if (!currentChannel(system, channel) || voiceOf(system, channel).sound == nullptr) {
        return Result::InvalidHandle;
    }
    // A null group sends the voice straight to the output, so it shows in no group's history.
    voiceOf(system, channel).group = group;
    return Result::Ok;
}

Result isChannelPlaying(System* system, Channel channel, bool* playing) {
    if (system == nullptr || playing == nullptr) {
        return Result::InvalidParam;
    }
    *playing = false;
    // An index beyond the voices is an error, while kNoChannel is answered with Ok and false.
    if (channel != kNoChannel && !validChannel(system, channel)) {
        return Result::InvalidHandle;
    }
    DeviceLock lock(system);
    // A channel whose voice went to a later play has ended: not an error.
    *playing = currentChannel(system, channel) && voiceSounding(voiceOf(system, channel));
    return Result::Ok;
}

Result releaseSound(Sound* sound) {
    if (sound == nullptr) {
        return Result::InvalidParam;
    }
    System* system = sound->system;
    std::vector<Stream*> streams;
    {
        DeviceLock lock(system);
        for (Voice& voice : system->voices) {
            // Finished voices match too, as they keep their sound pointer; one left behind would
            // point to freed memory.
            if (voice.sound == sound) {
                voice.sound = nullptr;
                voice.finished = false;
                voice.group = nullptr;
                // Ends the validity of channels to this play at once, without waiting for the
                // voice to be reused.
                voice.generation = nextGeneration(voice.generation);
                if (voice.stream != nullptr) {
                    streams.push_back(voice.stream);
                    voice.stream = nullptr;
                }
            }
        }
        auto& sounds = system->sounds;
        sounds.erase(std::remove(sounds.begin(), sounds.end(), sound), sounds.end());
    }
    // The order matters: the voices let go of the streams under the lock, then the streams are
    // closed, and the sound is freed last.
    closeStreams(system, streams);
    freeSound(sound);
    return Result::Ok;
}

Result updateSystem(System* system) {
    if (system == nullptr) {
        return Result::InvalidParam;
    }
    if (!system->initialised) {
        return Result::Uninitialized;
    }
    // Comes before the collection below, so that plays which end in the time caught up here give
    // their streams back in this same call.
    catchUp(system);
    // Plays of streamed sounds that have ended give their memory back.
    if (system->streaming != nullptr) {
        std::vector<Stream*> ended;
        {
            DeviceLock lock(system);
            for (Voice& voice : system->voices) {
                // Clearing the pointer under the lock puts the stream out of the mixer's reach
                // before it is closed. The voice keeps its sound and generation, so its channel
                // simply reads as no longer playing.
                if (voice.stream != nullptr && !voiceSounding(voice)) {
                    ended.push_back(voice.stream);
                    voice.stream = nullptr;
                }
            }
        }
        closeStreams(system, ended);
    }
    return Result::Ok;
}

Result closeSystem(System* system) {
    if (system == nullptr) {
        return Result::InvalidParam;
    }
    // The output goes first: with the device closed, no mixing thread can still read from the
    // streams freed next or from the voices cleared without a lock below.
    closeOutput(system);
    stopStreaming(system); // joins the worker; frees every stream
    for (Voice& voice : system->voices) {
        voice.sound = nullptr;
        voice.group = nullptr;
        voice.finished = false;
        // Already freed by stopStreaming, so the pointer is only dropped, not closed again.
        voice.stream = nullptr;
    }
    // Sounds and groups outlive the close and stay in the system's lists until they are released.
    system->initialised = false;
    return Result::Ok;
}

Result releaseSystem(System* system) {
    if (system == nullptr) {
        return Result::InvalidParam;
    }
    // Stops the output and the streams' worker before the sounds and groups they use are deleted.
    closeSystem(system);
    // Frees the sounds that were never released; releaseSound takes its sound off this list, so
    // none is freed twice.
    for (Sound* sound : system->sounds) {
        freeSound(sound);
    }
    for (Group* group : system->groups) {
        freeSpectrumWork(group->spectrum);
        delete group;
    }
    delete system;
    return Result::Ok;
}

Result outputFormat(System* system, int* rate, bool* silent) {
    if (system == nullptr) {
        return Result::InvalidParam;
    }
    if (!system->initialised) {
        return Result::Uninitialized;
    }
    // Either result may be left out by passing null.
    if (rate != nullptr) {
        *rate = system->rate;
    }
    if (silent != nullptr) {
        *silent = system->silent;
    }
    return Result::Ok;
}

Result mixedFrames(System* system, int64_t* frames) {
    if (system == nullptr || frames == nullptr) {
        return Result::InvalidParam;
    }
    // The device thread adds to this count while it mixes, hence the lock for a plain read.
    DeviceLock lock(system);
    *frames = system->mixedFrames;
    return Result::Ok;
}

Result countPlaying(System* system, int* count) {
    if (system == nullptr || count == nullptr) {
        return Result::InvalidParam;
    }
    DeviceLock lock(system);
    *count = static_cast<int>(
        std::count_if(system->voices.begin(), system->voices.end(), voiceSounding));
    return Result::Ok;
}

Result advanceSilentOutput(System* system, int64_t frames) {
    if (system == nullptr || frames < 0) {
        return Result::InvalidParam;
    }
    if (!system->initialised) {
        return Result::Uninitialized;
    }
    if (!system->silent) {
        return Result::InvalidParam;
    }
    advanceSilent(system, frames);
    // Frames moved by hand count as paid to the clock. Advancing 4800 frames when 48000 were due
    // makes catchUp wait until 52800 are due, 1.1 s after the start, instead of mixing them again.
    system->clockFrames += frames;
    return Result::Ok;
}

Result mixSilentOutput(System* system, int64_t frames, float* out) {
    if (system == nullptr || frames < 0 || (out == nullptr && frames > 0)) {
        return Result::InvalidParam;
    }
    if (!system->initialised) {
        return Result::Uninitialized;
    }
    if (!system->silent) {
        return Result::InvalidParam;
    }
    // Unlike advanceSilent this skips nothing, because the caller gets every frame: 600 frames are
    // mixed as 256, 256 and 88.
    for (int64_t done = 0; done < frames;) {
        const int n = static_cast<int>(std::min<int64_t>(frames - done, kBlockFrames));
        if (system->manualClock) {
            waitForStreams(system, n);
        }
        mixBlock(system, out + 2 * done, n);
        done += n;
    }
    system->clockFrames += frames;
    return Result::Ok;
}

Result streamingFacts(System* system, StreamingFacts* facts) {
    if (system == nullptr || facts == nullptr) {
        return Result::InvalidParam;
    }
    const StreamStats stats = streamStats(system);
    facts->streams = stats.streams;
    facts->streamBytes = stats.bytes;
    // Relaxed loads are enough: the totals are only reported, and no other data depends on their
    // order.
    facts->underruns = system->underruns.load(std::memory_order_relaxed);
    facts->decodedFrames = system->decodedFrames.load(std::memory_order_relaxed);
    return Result::Ok;
}

Result isSoundStreamed(Sound* sound, bool* streamed) {
    if (sound == nullptr || streamed == nullptr) {
        return Result::InvalidParam;
    }
    *streamed = sound->source != nullptr;
    return Result::Ok;
}

Result holdStreaming(System* system, bool held) {
    if (system == nullptr) {
        return Result::InvalidParam;
    }
    holdStreams(system, held);
    return Result::Ok;
}

// Takes effect at the next systemVersion call, whereas the two switches below are read by
// initSystem and leave a running system as it is.
void setTestingVersion(uint32_t version) {
    state.testingVersion = version;
}

void setTestingForceSilent(bool silent) {
    state.testingForceSilent = silent;
}

void setTestingManualClock(bool manual) {
    state.testingManualClock = manual;
}

} // namespace ryn::audio
