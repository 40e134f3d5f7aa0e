// RynCore's sound layer: whole-file decoding with libsndfile, a voice mixer
// fed to an SDL audio device (or a silent output driven by the clock), and
// group spectra through kissfft.
#include "ryncore/rynmixer.h"

#include <SDL.h>
#include <kissfft/kiss_fftr.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Decodes sound files whole into memory at the output's rate and mixes them through a fixed pool
// of voices into stereo float blocks, directly or by way of groups that remember their recent
// output for spectra. mixBlock does the mixing: SDL's callback drives it on the device thread,
// while the silent output is driven on the caller's thread by the clock or by rynMixSystemAdvance.
// While a device runs, voices, groups and the sound list are shared with its thread and guarded by
// DeviceLock. rynMixSystemInit has to succeed before groups and sounds can be created or played.
constexpr int kBlockFrames = 256;
// Frames of each group's output kept for spectra (two of the largest FFT).
constexpr int kHistoryFrames = 8192;
constexpr int kMinSpectrum = 64;
// A spectrum of count values reads 2 * count frames, so the largest one, 4096, reads the whole
// history of 8192.
constexpr int kMaxSpectrum = kHistoryFrames / 2;
// Must not exceed 1 << kVoiceBits (1024), or a voice index would spill into the generation bits of
// a channel.
constexpr int kMaxVoices = 1024;
constexpr int kVoiceBits = 10; // a channel is (generation << kVoiceBits) | voice
constexpr uint32_t kMaxGeneration = (1u << (32 - kVoiceBits)) - 1;
// The rate of the silent output and the rate asked of a device, which may
// answer 44.1 kHz instead.
constexpr int kPreferredRate = 48000;
// About 10 ms per device buffer at 48 kHz.
constexpr Uint16 kDeviceBufferFrames = 512;
constexpr int64_t kDecodeChunkFrames = 65536;

// While 0, rynMixSystemGetVersion reports kRynMixVersion.
uint32_t testingVersion = 0;
// This flag and the next are read only by rynMixSystemInit, so a change has no effect on a system
// already initialised.
bool testingForceSilent = false;
bool testingManualClock = false;

} // namespace

// A decoded sound, owned by its system from creation until rynMixSoundRelease or
// rynMixSystemRelease. A file without frames leaves samples null and frames 0, which the mixer
// treats as ending at once, looping or not.
struct rynMixSound {
    rynMixSystem* system = nullptr;
    float* samples = nullptr; // interleaved, one or two channels, at the output's rate
    int channels = 1;
    int64_t frames = 0;
    bool loop = false;
};

namespace {

// One slot of the pool: free (no sound), sounding, or finished. A finished voice keeps its sound
// pointer until it is reused or the sound is released.
struct Voice {
    rynMixSound* sound = nullptr; // null: free
    int64_t position = 0;         // next frame to play
    bool finished = false;        // reached its end; free for the next play
    // Raised at each new play and when the sound is released, so channels handed out earlier stop
    // matching this voice.
    uint32_t generation = 0;
    // Null mixes the voice straight into the output.
    rynMixGroup* group = nullptr;
};

} // namespace

struct rynMixGroup {
    rynMixSystem* system = nullptr;
    std::string name;
    // This block's mix of the group's voices, interleaved stereo; cleared at the start of each
    // mixBlock.
    float block[2 * kBlockFrames];
    // The most recent frames of the group's output, per channel, as a ring.
    float history[2][kHistoryFrames] = {};
    // Frames ever put into the ring, not an index: the slot comes from its low 13 bits.
    int64_t written = 0;
    // Spectrum workspace, sized for the last count asked for.
    int fftSize = 0;
    kiss_fftr_cfg fft = nullptr;
    std::vector<float> timeData;
    std::vector<kiss_fft_cpx> freqData;
};

struct rynMixSystem {
    bool initialised = false;
    bool audioSubsystem = false; // SDL's audio subsystem started by this system
    // 0 while no device is open; DeviceLock then has nothing to lock.
    SDL_AudioDeviceID device = 0;
    bool silent = true;
    int rate = kPreferredRate;
    std::vector<Voice> voices;
    std::vector<rynMixGroup*> groups;
    std::vector<rynMixSound*> sounds;
    // Counts skipped frames as well as mixed ones.
    int64_t mixedFrames = 0;
    // Silent output: frames owed since clockStart, and how many were mixed.
    bool manualClock = false;
    std::chrono::steady_clock::time_point clockStart;
    int64_t clockFrames = 0;
    // Receives the silent output's mix, which nobody hears; the mixing is done for the voice
    // positions and group histories.
    float scratch[2 * kBlockFrames];
};

namespace {

// Holds the device (and so its mixing thread) off the shared state.
class DeviceLock {
  public:
    explicit DeviceLock(const rynMixSystem* system) : device_(system->device) {
        if (device_ != 0) {
            SDL_LockAudioDevice(device_);
        }
    }
    ~DeviceLock() {
        if (device_ != 0) {
            SDL_UnlockAudioDevice(device_);
        }
    }
    // A copy would unlock the device a second time.
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

  private:
    SDL_AudioDeviceID device_;
};

// ---- Mixing (device thread, or the main thread for the silent output) ------

bool voiceSounding(const Voice& voice) {
    return voice.sound != nullptr && !voice.finished;
}

// Adds n frames of the voice into dst (stereo). A mono sound goes to both
// sides at full level, so it sounds as loud as in its file.
void mixVoice(Voice& voice, float* dst, int n) {
    const rynMixSound* sound = voice.sound;
    int done = 0;
    // A short loop can wrap several times in one block: 100 frames from position 0 into a block of
    // 256 are copied as 100, 100 and 56, leaving the position at 56.
    while (done < n) {
        if (voice.position >= sound->frames) {
            // An empty looping sound has to end here too: its position could never advance, and
            // this loop would not finish.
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

// Overwrites out with n stereo frames, unclipped. n must not exceed kBlockFrames, the size of each
// group's block.
void mixBlock(rynMixSystem* system, float* out, int n) {
    std::fill(out, out + 2 * n, 0.0f);
    for (rynMixGroup* group : system->groups) {
        std::fill(group->block, group->block + 2 * n, 0.0f);
    }
    // Grouped voices gather in their group's block first, so that the group's sum can be recorded
    // on its own before it joins the output.
    for (Voice& voice : system->voices) {
        if (voiceSounding(voice)) {
            mixVoice(voice, voice.group != nullptr ? voice.group->block : out, n);
        }
    }
    for (rynMixGroup* group : system->groups) {
        for (int i = 0; i < n; i++) {
            // The mask works as a modulo because kHistoryFrames is a power of two: frame 8193
            // lands in slot 1. A group with no sounding voice records silence, so old sound leaves
            // its spectrum.
            const int slot = static_cast<int>((group->written + i) & (kHistoryFrames - 1));
            group->history[0][slot] = group->block[2 * i];
            group->history[1][slot] = group->block[2 * i + 1];
            out[2 * i] += group->block[2 * i];
            out[2 * i + 1] += group->block[2 * i + 1];
        }
        group->written += n;
    }
    system->mixedFrames += n;
}

// Moves every voice on by frames without mixing them.
void skipFrames(rynMixSystem* system, int64_t frames) {
    // Group histories are not touched here. advanceSilent mixes a full kHistoryFrames afterwards,
    // which overwrites the whole ring, so no gap shows in a spectrum.
    for (Voice& voice : system->voices) {
        if (!voiceSounding(voice)) {
            continue;
        }
        const rynMixSound* sound = voice.sound;
        if (sound->loop && sound->frames > 0) {
            // In a loop of 100 frames, position 30 moved on by 250 gives (30 + 50) % 100 = 80.
            // Reducing frames first keeps the sum small however long the skip.
            voice.position = (voice.position + frames % sound->frames) % sound->frames;
        } else {
            // The position may run past the end; the voice is then finished, and a new play starts
            // again from 0.
            voice.position += frames;
            if (voice.position >= sound->frames) {
                voice.finished = true;
            }
        }
    }
    system->mixedFrames += frames;
}

// SDL holds the device's lock around its callback, which is what makes DeviceLock on the other
// threads exclude this mixing.
void SDLCALL deviceCallback(void* user, Uint8* stream, int length) {
    auto* system = static_cast<rynMixSystem*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    // length is in bytes, 8 to a stereo frame: 4096 bytes are 512 frames, mixed as two blocks.
    int frames = length / static_cast<int>(2 * sizeof(float));
    while (frames > 0) {
        const int n = std::min(frames, kBlockFrames);
        mixBlock(system, out, n);
        // The device takes -1 to 1; beyond that, clip rather than wrap.
        for (int i = 0; i < 2 * n; i++) {
            out[i] = std::clamp(out[i], -1.0f, 1.0f);
        }
        out += 2 * n;
        frames -= n;
    }
}

// The silent output: only the last frames that a spectrum can look at are
// mixed; everything before them is skipped in one step.
void advanceSilent(rynMixSystem* system, int64_t frames) {
    // 20000 frames are handled as 11808 skipped and 8192 mixed, so a long pause between calls
    // costs no more mixing than a full history.
    if (frames > kHistoryFrames) {
        skipFrames(system, frames - kHistoryFrames);
        frames = kHistoryFrames;
    }
    while (frames > 0) {
        const int n = static_cast<int>(std::min<int64_t>(frames, kBlockFrames));
        mixBlock(system, system->scratch, n);
        frames -= n;
    }
}

// Brings the silent output up to the clock.
void catchUp(rynMixSystem* system) {
    // A real device keeps its own time, and a manual clock moves only through rynMixSystemAdvance.
    if (!system->initialised || !system->silent || system->manualClock) {
        return;
    }
    const int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now() - system->clockStart)
                           .count();
    constexpr int64_t kNsPerSecond = 1000000000;
    // Whole seconds and the remainder are converted apart, because ns * rate would overflow 64
    // bits after about 53 hours at 48 kHz. 1.5 s gives 48000 + 24000 = 72000 frames. Measuring
    // from clockStart each time keeps rounding from adding up.
    const int64_t due =
        ns / kNsPerSecond * system->rate + ns % kNsPerSecond * system->rate / kNsPerSecond;
    if (due > system->clockFrames) {
        advanceSilent(system, due - system->clockFrames);
        system->clockFrames = due;
    }
}

// ---- Output -----------------------------------------------------------------

bool openDevice(rynMixSystem* system) {
    // SDL counts subsystem starts, so each success needs one SDL_QuitSubSystem: below if no device
    // opens, otherwise in closeOutput.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kPreferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kDeviceBufferFrames;
    want.callback = deviceCallback;
    want.userdata = system;
    SDL_AudioSpec have{};
    // The device's own rate saves a conversion, if it is one we mix at;
    // otherwise SDL converts from 48 kHz.
    SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    // A device answering 96000, say, is closed and reopened with no changes allowed, so SDL
    // converts and the mixer stays at 48 kHz.
    if (device != 0 && have.freq != 44100 && have.freq != 48000) {
        SDL_CloseAudioDevice(device);
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    system->audioSubsystem = true;
    system->device = device;
    // Sounds are resampled to this rate when they are created.
    system->rate = have.freq;
    return true;
}

// Once this returns the callback no longer runs, so the caller may change voices and free sounds
// without a lock. A second call finds nothing to close.
void closeOutput(rynMixSystem* system) {
    if (system->device != 0) {
        SDL_CloseAudioDevice(system->device); // waits for the mixing thread
        system->device = 0;
    }
    if (system->audioSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        system->audioSubsystem = false;
    }
}

// ---- Decoding ---------------------------------------------------------------

void freeSound(rynMixSound* sound) {
    // The samples come from malloc or realloc and the record from new, hence the two ways of
    // freeing.
    std::free(sound->samples);
    delete sound;
}

bool fileExists(const char* path) {
    struct stat info;
    return stat(path, &info) == 0;
}

// Reads every frame, keeping the first two channels (the front pair of a
// surround file).
rynMixResult decodeFile(const char* path, float** samples, int* channels, int64_t* frames,
                        int* rate) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path, SFM_READ, &info);
    if (file == nullptr) {
        // libsndfile's failed open does not by itself separate a missing file from an unreadable
        // one, so the path is checked. For a file that exists, a system error means it could not
        // be read, and anything else means its format was not understood.
        if (!fileExists(path)) {
            return RYN_MIX_ERR_FILE_NOT_FOUND;
        }
        return sf_error(nullptr) == SF_ERR_SYSTEM ? RYN_MIX_ERR_FILE_BAD : RYN_MIX_ERR_FORMAT;
    }
    // resample divides by the file's rate, so a rate of 0 must not get past here.
    if (info.channels < 1 || info.samplerate < 1) {
        sf_close(file);
        return RYN_MIX_ERR_FORMAT;
    }
    const int fileChannels = info.channels;
    const int kept = std::min(fileChannels, 2);
    std::vector<float> chunk(static_cast<size_t>(kDecodeChunkFrames) * fileChannels);
    float* out = nullptr;
    int64_t count = 0;
    int64_t capacity = 0;
    for (;;) {
        const sf_count_t got = sf_readf_float(file, chunk.data(), kDecodeChunkFrames);
        // Both the end of the file and a read error stop the loop; sf_error tells them apart
        // afterwards.
        if (got <= 0) {
            break;
        }
        if (count + got > capacity) {
            // Grows by what was really read rather than by a frame count from the header. With
            // full chunks the capacity goes 65536, 131072, 262144, so copying stays cheap for long
            // files.
            capacity = std::max<int64_t>(2 * capacity, count + got);
            auto* grown = static_cast<float*>(
                std::realloc(out, static_cast<size_t>(capacity) * kept * sizeof(float)));
            // A failed realloc leaves the old block allocated, which is why the result goes to
            // grown first and out is still there to free.
            if (grown == nullptr) {
                std::free(out);
                sf_close(file);
                return RYN_MIX_ERR_MEMORY;
            }
            out = grown;
        }
        for (sf_count_t i = 0; i < got; i++) {
            for (int c = 0; c < kept; c++) {
                // In a six-channel file, frame i starts at chunk[6 * i]; its first two samples are
                // kept and the other four dropped.
                out[(count + i) * kept + c] = chunk[i * fileChannels + c];
            }
        }
        count += got;
    }
    // Has to be read before sf_close, which ends the handle's life.
    const bool failed = sf_error(file) != SF_ERR_NO_ERROR;
    sf_close(file);
    if (failed) {
        std::free(out);
        return RYN_MIX_ERR_FORMAT;
    }
    *samples = out;
    *channels = kept;
    *frames = count;
    *rate = info.samplerate;
    // A file with no frames also succeeds, with a null buffer and a count of 0.
    return RYN_MIX_OK;
}

// Windowed-sinc resampling: a Blackman-windowed kernel with its cutoff a
// little below the lower Nyquist frequency, tabulated at kPhases fractional
// positions and interpolated between them. A looping sound is read as
// periodic, so its seam stays clean.
constexpr int kPhases = 512;
// Zero crossings of the sinc on each side of its centre; more would give a sharper cutoff at the
// cost of more taps per output sample.
constexpr double kZeroCrossings = 12.0;
constexpr double kCutoff = 0.9; // of the lower Nyquist frequency
constexpr double kPi = 3.14159265358979323846;

// Takes and returns interleaved samples; the caller frees the result, which is set only on
// success. inFrames must be above 0 when periodic, because positions are taken modulo it. The
// length rounds up: 100 frames from 44100 to 48000 Hz make 109.
rynMixResult resample(const float* in, int64_t inFrames, int channels, int fromRate, int toRate,
                      bool periodic, float** out, int64_t* outFrames) {
    const int64_t frames = (inFrames * toRate + fromRate - 1) / fromRate;
    // At least one frame is asked for, since malloc(0) may return null and would look like a lack
    // of memory.
    auto* result = static_cast<float*>(
        std::malloc(static_cast<size_t>(std::max<int64_t>(frames, 1)) * channels * sizeof(float)));
    if (result == nullptr) {
        return RYN_MIX_ERR_MEMORY;
    }
    // Kernel in input samples: band limit fc (cycles per input sample), half width.
    const double fc = 0.5 * kCutoff * std::min(1.0, static_cast<double>(toRate) / fromRate);
    // From 44100 to 48000 Hz fc is 0.45, giving a half width of 13.33, a reach of 14 and 28 taps.
    // From 96000 to 48000 fc halves to 0.225 and the kernel widens to 54 taps, to filter out what
    // the lower rate cannot hold.
    const double halfWidth = kZeroCrossings / (2.0 * fc);
    const int reach = static_cast<int>(std::ceil(halfWidth)); // taps m = 1 - reach .. reach
    const int taps = 2 * reach;
    // One row more than kPhases, so that the last phase also has a following row to interpolate
    // towards.
    std::vector<float> table(static_cast<size_t>(kPhases + 1) * taps);
    for (int p = 0; p <= kPhases; p++) {
        float* row = &table[static_cast<size_t>(p) * taps];
        double sum = 0.0;
        for (int t = 0; t < taps; t++) {
            // Distance in input samples from tap t to an output point lying p / kPhases after the
            // base sample.
            const double x = static_cast<double>(p) / kPhases - (t + 1 - reach);
            double h = 0.0;
            if (std::fabs(x) < halfWidth) {
                const double u = 2.0 * fc * x;
                // The centre is set directly, as the quotient would be 0 / 0 there.
                const double sinc = u == 0.0 ? 1.0 : std::sin(kPi * u) / (kPi * u);
                const double w = x / halfWidth; // -1 .. 1
                const double window = 0.42 + 0.5 * std::cos(kPi * w) + 0.08 * std::cos(2 * kPi * w);
                h = 2.0 * fc * sinc * window;
            }
            row[t] = static_cast<float>(h);
            sum += h;
        }
        for (int t = 0; t < taps; t++) {
            row[t] = static_cast<float>(row[t] / sum); // unity gain at every phase
        }
    }
    std::vector<float> coeffs(taps);
    for (int64_t j = 0; j < frames; j++) {
        // The position is kept as an exact integer ratio, so it does not drift over a long sound.
        // From 44100 to 48000 Hz, j = 1 gives base 0 and phase 0.91875 * 512 = 470.4, so p is 470
        // and a is 0.4.
        const int64_t numerator = j * fromRate;
        const int64_t base = numerator / toRate;
        const double phase = static_cast<double>(numerator % toRate) / toRate * kPhases;
        const int p = std::min(static_cast<int>(phase), kPhases - 1);
        const float a = static_cast<float>(phase - p);
        const float* row0 = &table[static_cast<size_t>(p) * taps];
        const float* row1 = row0 + taps;
        for (int t = 0; t < taps; t++) {
            coeffs[t] = row0[t] + a * (row1[t] - row0[t]);
        }
        const int64_t first = base + 1 - reach;
        for (int c = 0; c < channels; c++) {
            float acc = 0.0f;
            // With every tap inside the sound, neither wrapping nor bounds checks are needed; only
            // the ends take the slower path.
            if (first >= 0 && first + taps <= inFrames) {
                const float* src = in + first * channels + c;
                for (int t = 0; t < taps; t++) {
                    acc += coeffs[t] * src[t * channels];
                }
            } else {
                for (int t = 0; t < taps; t++) {
                    int64_t k = first + t;
                    if (periodic) {
                        // C++ remainders keep the sign, so the length is added and the remainder
                        // taken again: in 100 frames, k = -3 becomes 97, near the loop's end.
                        k = ((k % inFrames) + inFrames) % inFrames;
                    } else if (k < 0 || k >= inFrames) {
                        // Beyond the ends of a sound that does not loop there is silence, which
                        // adds nothing.
                        continue;
                    }
                    acc += coeffs[t] * in[k * channels + c];
                }
            }
            result[j * channels + c] = acc;
        }
    }
    *out = result;
    *outFrames = frames;
    return RYN_MIX_OK;
}

// Checks only that the index fits the pool; whether the channel still owns its voice is for
// currentChannel to tell.
bool validChannel(const rynMixSystem* system, rynMixChannel channel) {
    const uint32_t index = channel & ((1u << kVoiceBits) - 1);
    return channel != RYN_MIX_NO_CHANNEL && index < system->voices.size();
}

// Does no range check: call it only after validChannel has accepted the channel.
Voice& voiceOf(rynMixSystem* system, rynMixChannel channel) {
    return system->voices[channel & ((1u << kVoiceBits) - 1)];
}

bool currentChannel(rynMixSystem* system, rynMixChannel channel) {
    return validChannel(system, channel) &&
           voiceOf(system, channel).generation == (channel >> kVoiceBits);
}

// Wraps to 1, leaving 0 to voices that were never played or released. The first play on voice 3
// therefore yields channel (1 << 10) | 3 = 1027.
uint32_t nextGeneration(uint32_t generation) {
    return generation >= kMaxGeneration ? 1 : generation + 1;
}

} // namespace

// ---- The layer's calls ------------------------------------------------------

rynMixResult rynMixSystemCreate(rynMixSystem** system) {
    if (system == nullptr) {
        return RYN_MIX_ERR_INVALID_PARAM;
    }
    *system = new (std::nothrow) rynMixSystem();
    return *system != nullptr ? RYN_MIX_OK : RYN_MIX_ERR_MEMORY;
}

rynMixResult rynMixSystemGetVersion(rynMixSystem* system, uint32_t* version) {
    if (system == nullptr || version == nullptr) {
        return RYN_MIX_ERR_INVALID_PARAM;
    }
    *version = testingVersion != 0 ? testingVersion : kRynMixVersion;
    return RYN_MIX_OK;
}

rynMixResult rynMixSystemInit(rynMixSystem* system, int maxVoices) {
    if (system == nullptr || maxVoices < 1 || maxVoices > kMaxVoices) {
        return RYN_MIX_ERR_INVALID_PARAM;
    }
    if (system->initialised) {
        return RYN_MIX_ERR_INITIALIZED;
    }
    // Sized before the device starts and not resized while it runs, so the callback can walk the
    // pool safely under the device's lock.
    system->voices.assign(static_cast<size_t>(maxVoices), Voice());
    system->mixedFrames = 0;
    system->rate = kPreferredRate;
    // No device (a machine without sound): the silent output keeps every
    // play on time, so nothing a game does depends on having speakers.
    system->silent = testingForceSilent || !openDevice(system);
    system->manualClock = testingManualClock;
    system->clockStart = std::chrono::steady_clock::now();
    system->clockFrames = 0;
    system->initialised = true;
    if (!system->silent) {
        // SDL opens devices paused. Starting it last means the callback first runs on a fully set
        // up system.
        SDL_PauseAudioDevice(system->device, 0);
    }
    return RYN_MIX_OK;
}

rynMixResult rynMixSystemCreateGroup(rynMixSystem* system, const char* name, rynMixGroup** group) {
    if (system == nullptr || group == nullptr) {
        return RYN_MIX_ERR_INVALID_PARAM;
    }
    if (!system->initialised) {
        return RYN_MIX_ERR_UNINITIALIZED;
    }
    auto* created = new (std::nothrow) rynMixGroup();
    if (created == nullptr) {
        return RYN_MIX_ERR_MEMORY;
    }
    created->system = system;
    created->name = name != nullptr ? name : "";
    {
        // push_back may move the array that the callback is walking.
        DeviceLock lock(system);
        system->groups.push_back(created);
    }
    *group = created;
    return RYN_MIX_OK;
}

rynMixResult rynMixSystemCreateSound(rynMixSystem* system, const char* path, uint32_t mode,
                                     rynMixSound** sound) {
    // Cleared before any check, so every failure leaves the caller with null rather than an old
    // pointer.
    if (sound != nullptr) {
        *sound = nullptr;
    }
    if (system == nullptr || path == nullptr || sound == nullptr || (mode & ~RYN_MIX_LOOP) != 0) {
        return RYN_MIX_ERR_INVALID_PARAM;
    }
    if (!system->initialised) {
        return RYN_MIX_ERR_UNINITIALIZED;
    }
    float* samples = nullptr;
    int channels = 0;
    int64_t frames = 0;
    int fileRate = 0;
    // Decoding and resampling run without the device lock, so loading a long file does not hold up
    // the mixing.
    rynMixResult result = decodeFile(path, &samples, &channels, &frames, &fileRate);
    if (result != RYN_MIX_OK) {
        return result;
    }
    const bool loop = (mode & RYN_MIX_LOOP) != 0;
    // An empty sound skips resampling, which would divide by its length when it loops.
    if (fileRate != system->rate && frames > 0) {
        float* converted = nullptr;
        int64_t convertedFrames = 0;
        result = resample(samples, frames, channels, fileRate, system->rate, loop, &converted,
                          &convertedFrames);
        // The decoded buffer is finished with whether or not the conversion succeeded.
        std::free(samples);
        if (result != RYN_MIX_OK) {
            return result;
        }
        samples = converted;
        frames = convertedFrames;
    }
    auto* created = new (std::nothrow) rynMixSound();
    if (created == nullptr) {
        std::free(samples);
        return RYN_MIX_ERR_MEMORY;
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
    return RYN_MIX_OK;
}

rynMixResult rynMixSystemPlaySound(rynMixSystem* system, rynMixSound* sound,
                                   rynMixChannel* channel) {
    if (channel != nullptr) {
        *channel = RYN_MIX_NO_CHANNEL;
    }
    if (system == nullptr || sound == nullptr || channel == nullptr || sound->system != system) {
        return RYN_MIX_ERR_INVALID_PARAM;
    }
    if (!system->initialised) {
        return RYN_MIX_ERR_UNINITIALIZED;
    }
    // Start on the clock's present, not at the last update.
    catchUp(system);
    DeviceLock lock(system);
    // Takes the lowest voice that is free or finished. A sounding voice is never cut off to make
    // room, so a full pool gives an error.
    for (size_t i = 0; i < system->voices.size(); i++) {
        Voice& voice = system->voices[i];
        if (voiceSounding(voice)) {
            continue;
        }
        // The new generation makes channels from the voice's previous play stale before it is
        // handed out again.
        voice.generation = nextGeneration(voice.generation);
        voice.sound = sound;
        voice.position = 0;
        voice.finished = false;
        // Every play starts outside any group; rynMixChannelSetGroup has to be called after it,
        // and again for the next play.
        voice.group = nullptr;
        *channel = (voice.generation << kVoiceBits) | static_cast<uint32_t>(i);
        return RYN_MIX_OK;
    }
    return RYN_MIX_ERR_NO_FREE_VOICE;
}

rynMixResult rynMixChannelSetGroup(rynMixSystem* system, rynMixChannel channel,
                                   rynMixGroup* group) {
    if (system == nullptr || (group != nullptr && group->system != system)) {
        return RYN_MIX_ERR_INVALID_PARAM;
    }
    DeviceLock lock(system);
    // A finished play is still accepted until its voice is reused or its sound released; setting
    // the group then has no audible effect.
    if (!currentChannel(system, channel) || voiceOf(system, channel).sound == nullptr) {
        return RYN_MIX_ERR_INVALID_HANDLE;
    }
    voiceOf(system, channel).group = group;
    return RYN_MIX_OK;
}

rynMixResult rynMixChannelIsPlaying(rynMixSystem* system, rynMixChannel channel, bool* playing) {
    if (system == nullptr || playing == nullptr) {
        return RYN_MIX_ERR_INVALID_PARAM;
    }
    *playing = false;
    // RYN_MIX_NO_CHANNEL counts as not playing and is no error, while an index outside the pool
    // is.
    if (channel != RYN_MIX_NO_CHANNEL && !validChannel(system, channel)) {
        return RYN_MIX_ERR_INVALID_HANDLE;
    }
    // Does not catch up with the clock, so on the silent output the answer is as of the last
    // update, play or advance.
    DeviceLock lock(system);
    // A channel whose voice went to a later play has ended: not an error.
    *playing = currentChannel(system, channel) && voiceSounding(voiceOf(system, channel));
    return RYN_MIX_OK;
}

rynMixResult rynMixSoundRelease(rynMixSound* sound) {
    if (sound == nullptr) {
        return RYN_MIX_ERR_INVALID_PARAM;
    }
    rynMixSystem* system = sound->system;
    {
        DeviceLock lock(system);
        // Every voice lets go of the sound under the lock, because the callback may otherwise read
        // its samples after they are freed. The new generation makes its channels stale.
        for (Voice& voice : system->voices) {
            if (voice.sound == sound) {
                voice.sound = nullptr;
                voice.finished = false;
                voice.group = nullptr;
                voice.generation = nextGeneration(voice.generation);
            }
        }
        auto& sounds = system->sounds;
        // Taken off the list so that rynMixSystemRelease does not free it again.
        sounds.erase(std::remove(sounds.begin(), sounds.end(), sound), sounds.end());
    }
    freeSound(sound);
    return RYN_MIX_OK;
}

rynMixResult rynMixSystemUpdate(rynMixSystem* system) {
    if (system == nullptr) {
        return RYN_MIX_ERR_INVALID_PARAM;
    }
    if (!system->initialised) {
        return RYN_MIX_ERR_UNINITIALIZED;
    }
    // Only the clocked silent output needs this; it mixes or skips everything owed since the last
    // catch-up.
    catchUp(system);
    return RYN_MIX_OK;
}

rynMixResult rynMixGroupGetSpectrum(rynMixGroup* group, float* spectrum, int count,
                                    int channelOffset, int window) {
    if (group == nullptr || spectrum == nullptr || count < kMinSpectrum || count > kMaxSpectrum ||
        (count & (count - 1)) != 0 || channelOffset < 0 || channelOffset > 1 ||
        (window != RYN_MIX_WINDOW_RECT && window != RYN_MIX_WINDOW_TRIANGLE)) {
        return RYN_MIX_ERR_INVALID_PARAM;
    }
    const int size = 2 * count;
    // The plan and buffers are kept between calls, so asking for the same count again allocates
    // nothing.
    if (group->fftSize != size) {
        kiss_fftr_free(group->fft);
        group->fft = kiss_fftr_alloc(size, 0, nullptr, nullptr);
        if (group->fft == nullptr) {
            // Forgets the size so that the next call tries to allocate again instead of using a
            // null plan.
            group->fftSize = 0;
            return RYN_MIX_ERR_MEMORY;
        }
        group->fftSize = size;
        group->timeData.resize(size);
        // A real FFT of 2 * count samples yields count + 1 bins; the last one is computed but not
        // returned.
        group->freqData.resize(count + 1);
    }
    {
        // Oldest first: the most recent size frames, zeros before the first.
        DeviceLock lock(group->system);
        const float* ring = group->history[channelOffset];
        for (int i = 0; i < size; i++) {
            // With 100 frames written and a size of 128, the first 28 entries are zeros. Only this
            // copy holds the lock; the transform runs after it.
            const int64_t frame = group->written - size + i;
            group->timeData[i] = frame < 0 ? 0.0f : ring[frame & (kHistoryFrames - 1)];
        }
    }
    double windowSum = size;
    if (window == RYN_MIX_WINDOW_TRIANGLE) {
        // Zero at both ends, 1 in the middle; its sum is size / 2.
        const double half = size / 2.0;
        windowSum = 0.0;
        for (int i = 0; i < size; i++) {
            // For a size of 128, i = 32 gives 0.5 and i = 64 gives 1.
            const double w = 1.0 - std::fabs(i - half) / half;
            group->timeData[i] = static_cast<float>(group->timeData[i] * w);
            windowSum += w;
        }
    }
    kiss_fftr(group->fft, group->timeData.data(), group->freqData.data());
    // A sine of amplitude A centred on its bin gives A (the window's gain
    // divided out); the DC bin has no mirror image, so it is not doubled.
    for (int i = 0; i < count; i++) {
        const double re = group->freqData[i].r;
        const double im = group->freqData[i].i;
        // With a size of 128 and no window, a sine of amplitude 0.5 on its bin has magnitude 32,
        // and 32 * 2 / 128 gives back 0.5.
        const double scale = (i == 0 ? 1.0 : 2.0) / windowSum;
        spectrum[i] = static_cast<float>(std::sqrt(re * re + im * im) * scale);
    }
    return RYN_MIX_OK;
}

rynMixResult rynMixSystemClose(rynMixSystem* system) {
    if (system == nullptr) {
        return RYN_MIX_ERR_INVALID_PARAM;
    }
    // Stops the mixing thread first, which is why the voices can be reset without a lock. Sounds
    // and groups stay allocated until they are released.
    closeOutput(system);
    for (Voice& voice : system->voices) {
        voice.sound = nullptr;
        voice.group = nullptr;
        voice.finished = false;
    }
    system->initialised = false;
    return RYN_MIX_OK;
}

rynMixResult rynMixSystemRelease(rynMixSystem* system) {
    if (system == nullptr) {
        return RYN_MIX_ERR_INVALID_PARAM;
    }
    // Closing comes before the frees, as the callback uses the sounds and groups. Pointers the
    // caller still holds to either are invalid afterwards.
    rynMixSystemClose(system);
    for (rynMixSound* sound : system->sounds) {
        freeSound(sound);
    }
    for (rynMixGroup* group : system->groups) {
        kiss_fftr_free(group->fft);
        delete group;
    }
    delete system;
    return RYN_MIX_OK;
}

rynMixResult rynMixSystemGetOutput(rynMixSystem* system, int* rate, bool* silent) {
    if (system == nullptr) {
        return RYN_MIX_ERR_INVALID_PARAM;
    }
    if (!system->initialised) {
        return RYN_MIX_ERR_UNINITIALIZED;
    }
    // Either result may be left out by passing null.
    if (rate != nullptr) {
        *rate = system->rate;
    }
    if (silent != nullptr) {
        *silent = system->silent;
    }
    return RYN_MIX_OK;
}

rynMixResult rynMixSystemGetMixedFrames(rynMixSystem* system, int64_t* frames) {
    if (system == nullptr || frames == nullptr) {
        return RYN_MIX_ERR_INVALID_PARAM;
    }
    DeviceLock lock(system);
    *frames = system->mixedFrames;
    return RYN_MIX_OK;
}

rynMixResult rynMixSystemCountPlaying(rynMixSystem* system, int* count) {
    if (system == nullptr || count == nullptr) {
        return RYN_MIX_ERR_INVALID_PARAM;
    }
    DeviceLock lock(system);
    *count = static_cast<int>(
        std::count_if(system->voices.begin(), system->voices.end(), voiceSounding));
    return RYN_MIX_OK;
}

rynMixResult rynMixSystemAdvance(rynMixSystem* system, int64_t frames) {
    if (system == nullptr || frames < 0) {
        return RYN_MIX_ERR_INVALID_PARAM;
    }
    if (!system->initialised) {
        return RYN_MIX_ERR_UNINITIALIZED;
    }
    // A device sets its own pace, so only the silent output can be moved by hand.
    if (!system->silent) {
        return RYN_MIX_ERR_INVALID_PARAM;
    }
    advanceSilent(system, frames);
    // Counts the frames as already delivered: advancing 4800 from 48000 makes catchUp do nothing
    // until the clock itself passes 52800.
    system->clockFrames += frames;
    return RYN_MIX_OK;
}

void rynMixTestingSetVersion(uint32_t version) {
    testingVersion = version;
}

void rynMixTestingForceSilent(bool silent) {
    testingForceSilent = silent;
}

void rynMixTestingSetManualClock(bool manual) {
    testingManualClock = manual;
}
