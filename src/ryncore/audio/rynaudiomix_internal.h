// The sound layer's records and the steps its files do for one another
// (hidden, never exported): mixing (rynaudiomix.cpp), the output device
// (rynaudiooutput.cpp), decoding (rynaudiodecode.cpp), resampling
// (rynaudioresample.cpp), spectra (rynaudiospectrum.cpp) and streams
// (rynaudiostream.cpp, rynaudiostream_internal.h).
#ifndef RYN_RYNCORE_AUDIOMIX_INTERNAL_H
#define RYN_RYNCORE_AUDIOMIX_INTERNAL_H

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ryncore/audio/rynaudio_internal.h"

namespace ryn::audio {

// Frames mixed in one go, and the frames of each group's output kept for
// spectra (two of the largest transform).
constexpr int kBlockFrames = 256;
constexpr int kHistoryFrames = 8192;
// The rate of the silent output and the rate asked of a device, which may
// answer 44.1 kHz instead.
constexpr int kPreferredRate = 48000;

struct StreamSource;
struct Stream;
struct StreamWorker;

struct Sound {
    System* system = nullptr;
    float* samples = nullptr; // interleaved, one or two channels, at the output's rate
    int channels = 1;
    int64_t frames = 0;
    bool loop = false;
    std::shared_ptr<StreamSource> source; // a streamed sound: no samples, a stream per play
};

struct Voice {
    Sound* sound = nullptr; // null: free
    int64_t position = 0;   // next frame to play
    bool finished = false;  // reached its end; free for the next play
    uint32_t generation = 0;
    Group* group = nullptr;
    Stream* stream = nullptr; // the play of a streamed sound; kept until the voice is reused
};

// The transform's workspace of one group (rynaudiospectrum.cpp).
struct SpectrumWork;

struct Group {
    System* system = nullptr;
    std::string name;
    float block[2 * kBlockFrames];
    // The most recent frames of the group's output, per channel, as a ring.
    float history[2][kHistoryFrames] = {};
    int64_t written = 0;
    SpectrumWork* spectrum = nullptr; // made by the first spectrum asked for
};

struct System {
    bool initialised = false;
    bool audioSubsystem = false; // SDL's audio subsystem started by this system
    SDL_AudioDeviceID device = 0;
    bool silent = true;
    int rate = kPreferredRate;
    std::vector<Voice> voices;
    std::vector<Group*> groups;
    std::vector<Sound*> sounds;
    int64_t mixedFrames = 0;
    // Silent output: frames owed since clockStart, and how many were mixed.
    bool manualClock = false;
    std::chrono::steady_clock::time_point clockStart;
    int64_t clockFrames = 0;
    float scratch[2 * kBlockFrames];
    StreamWorker* streaming = nullptr; // started by the first streamed play
    // Blocks in which a stream had fewer frames than its voice played, and
    // frames decoded from sound files, since the system was created.
    std::atomic<int64_t> underruns{0};
    std::atomic<int64_t> decodedFrames{0};
};

// Holds the device (and so its mixing thread) off the shared state.
class DeviceLock {
  public:
    explicit DeviceLock(const System* system) : device_(system->device) {
        if (device_ != 0) {
            SDL_LockAudioDevice(device_);
        }
    }
    ~DeviceLock() {
        if (device_ != 0) {
            SDL_UnlockAudioDevice(device_);
        }
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

  private:
    SDL_AudioDeviceID device_;
};

// Mixing: n frames (at most kBlockFrames) of every sounding voice into out,
// stereo; each group's share also goes into its history.
void mixBlock(System* system, float* out, int n);

// The output device: opened at the preferred rate (or 44.1 kHz), mixing on
// SDL's thread; false when there is none to open.
bool openDevice(System* system);
void closeOutput(System* system);

// The sample rates a sound file may have. Beyond 384 kHz (the highest rate
// audio hardware records) a header is more likely damaged than real, and the
// resampling kernel grows with the rate: 2 GHz would tabulate gigabytes.
constexpr int kMinFileRate = 1;
constexpr int kMaxFileRate = 384000;
// The most samples a sound decoded whole may hold, before and after
// resampling: 64 Mi (256 MB; 11 minutes of mono at 48 kHz). Only a sound
// whose header gives no length is decoded whole past the streaming
// threshold, and a few kilobytes of one can hold hours of silence.
constexpr int64_t kMaxWholeSamples = int64_t{1} << 26;

// A whole file's frames, the first two channels interleaved, at the file's
// rate; the samples are the caller's to free. A file that cannot be decoded,
// or whose rate is outside the range above, is named (label) on standard
// error with the reason, libsndfile's message included.
struct Decoded {
    float* samples = nullptr;
    int channels = 0;
    int64_t frames = 0;
    int rate = 0;
};
Result decodeFile(std::FILE* file, const char* label, Decoded* decoded);

// The resampling kernel between two rates, tabulated once. Output frame j
// is the sum over t of coeffs[t] * input frame (first + t), taps terms in
// that order (terms outside the input skipped, or wrapped round for a
// periodic sound); resample() and the streams both compute it so, which
// keeps a streamed sound's samples those of the whole-file path.
struct Kernel {
    Kernel(int fromRate, int toRate);
    int64_t outputFrames(int64_t inFrames) const;
    // The same, without a table.
    static int64_t outputFrames(int64_t inFrames, int fromRate, int toRate);
    // Fills coeffs (taps values) for output frame j; returns first.
    int64_t coefficients(int64_t j, float* coeffs) const;

    int fromRate;
    int toRate;
    int reach = 0; // taps reach from first = base + 1 - reach to base + reach
    int taps = 0;
    std::vector<float> table;
};

// The frames converted from one rate to another; a periodic (looping) sound
// is read as repeating, so its seam stays clean. out is the caller's to free.
Result resample(const float* in, int64_t inFrames, int channels, int fromRate, int toRate,
                bool periodic, float** out, int64_t* outFrames);

void freeSpectrumWork(SpectrumWork* work);

} // namespace ryn::audio

#endif
