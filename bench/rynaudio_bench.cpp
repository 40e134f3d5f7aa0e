// The sound layer's running costs, measured on the silent output moved on
// by hand (the same mixing code the device thread runs):
// - mixing N voices, per second of 48 kHz output, in device-sized blocks;
// - one rynAudioUpdate, which computes the 512-value spectrum;
// - creating a sound, per second of audio in the file (decoding and
//   conversion to the output's rate), for WAV and MP3;
// each on the whole-file path and on the streamed one (the worker decoding
// ahead; the manual clock waits for it, so mixing a stream includes its
// decoding, and creating one reads its header only).
// The sound files are written at start-up into a scratch folder.
#include <benchmark/benchmark.h>

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ryncore.h"
#include "ryncore/audio/rynaudio_testing.h"

namespace fs = std::filesystem;

namespace {

constexpr int kOutputRate = 48000;
constexpr int kDeviceBlock = 512;
constexpr int kFileRate = 44100;
constexpr int kFileSeconds = 10;
constexpr double kNever = 1e9; // a streaming threshold no sound is longer than

// Stereo music-like material: two tones a fifth apart and a little noise.
bool writeSound(const fs::path& path, int format) {
    SF_INFO info{};
    info.samplerate = kFileRate;
    info.channels = 2;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    std::vector<float> frames(2 * static_cast<size_t>(kFileRate) * kFileSeconds);
    unsigned noise = 1;
    for (size_t i = 0; i < frames.size() / 2; i++) {
        const double t = static_cast<double>(i) / kFileRate;
        noise = noise * 1664525u + 1013904223u;
        const float hiss = 0.02f * (static_cast<float>(noise >> 8) / 16777216.0f - 0.5f);
        frames[2 * i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 440.0 * t)) + hiss;
        frames[2 * i + 1] = static_cast<float>(0.3 * std::sin(2 * M_PI * 660.0 * t)) - hiss;
    }
    sf_writef_float(file, frames.data(), static_cast<sf_count_t>(frames.size() / 2));
    sf_close(file);
    return true;
}

struct Scratch {
    fs::path dir;
    bool ready = false;
    Scratch() {
        char pattern[] = "/tmp/rynaudio-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            return;
        }
        dir = pattern;
        ready = writeSound(dir / "music.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16) &&
                writeSound(dir / "music.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
        fs::current_path(dir);
        rynFileSystemInit();
        rynFileSystemSetResourcePath("/");
        rynTestingAudioUseSilentOutput(true);
        rynTestingAudioUseManualClock(true);
    }
    ~Scratch() {
        fs::current_path("/");
        fs::remove_all(dir);
    }
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

// Audio started for one benchmark, with `voices` looping plays of the music,
// whole or streamed.
struct Session {
    Session(int voices, bool streamed) {
        rynTestingAudioSetStreamThreshold(streamed ? 0.0 : kNever);
        rynAudioInit();
        const int32_t music = rynAudioCreate("music.wav", true);
        for (int i = 0; i < voices; i++) {
            rynAudioPlay(music);
        }
    }
    ~Session() { rynAudioDeInit(); }
};

void BM_MixPerSecondOfAudio(benchmark::State& state) {
    if (!scratch().ready) {
        state.SkipWithError("no sound files");
        return;
    }
    const int voices = static_cast<int>(state.range(0));
    Session session(voices, state.range(1) != 0);
    if (rynTestingAudioCountPlaying() != voices) {
        state.SkipWithError("voices did not start");
        return;
    }
    for (auto _ : state) {
        for (int done = 0; done < kOutputRate; done += kDeviceBlock) {
            rynTestingAudioAdvance(kDeviceBlock);
        }
    }
    // One iteration is one second of output: items per second is how many
    // times faster than real time the mixer runs.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MixPerSecondOfAudio)
    ->ArgNames({"voices", "streamed"})
    ->ArgsProduct({{1, 8, 32}, {0, 1}})
    ->UseRealTime() // a stream's decoding runs on the worker, outside this thread's CPU time
    ->Unit(benchmark::kMillisecond);

void BM_SpectrumUpdate(benchmark::State& state) {
    if (!scratch().ready) {
        state.SkipWithError("no sound files");
        return;
    }
    Session session(32, false);
    rynTestingAudioAdvance(4096);
    for (auto _ : state) {
        rynAudioUpdate();
        benchmark::DoNotOptimize(rynAudioGetSpectrum()[21]);
    }
}
BENCHMARK(BM_SpectrumUpdate)->Unit(benchmark::kMicrosecond);

void BM_CreatePerSecondOfAudio(benchmark::State& state, const char* name, bool streamed) {
    if (!scratch().ready) {
        state.SkipWithError("no sound files");
        return;
    }
    Session session(0, streamed);
    for (auto _ : state) {
        const int32_t id = rynAudioCreate(name, false);
        state.PauseTiming();
        if (id >= 768) { // beyond the sound table nothing loads
            state.SkipWithError("sound table full");
            break;
        }
        rynAudioStop(id); // frees it
        state.ResumeTiming();
    }
    // Items are seconds of audio in the file: items per second is how many
    // times faster than real time a sound loads.
    state.SetItemsProcessed(state.iterations() * kFileSeconds);
}
// Identifiers are never reused and only 768 sounds load per run: a fixed
// count of loads keeps the whole run within the table.
BENCHMARK_CAPTURE(BM_CreatePerSecondOfAudio, wav, "music.wav", false)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CreatePerSecondOfAudio, mp3, "music.mp3", false)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CreatePerSecondOfAudio, wav_streamed, "music.wav", true)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CreatePerSecondOfAudio, mp3_streamed, "music.mp3", true)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
