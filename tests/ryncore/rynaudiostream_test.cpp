// Streamed sounds: the samples they play against the whole-file path, the
// loop point, their memory, what creation reads, files that fail mid-play,
// and releasing or shutting down while they play. Mixed on the silent output
// on the manual clock, which waits for the streams' worker, so what plays is
// exact; the device tests use SDL's dummy driver.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
// tlhelp32.h takes its types from windows.h
#include <tlhelp32.h>
#else
#include <dirent.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "ryncore.h"
#include "ryncore/audio/rynaudio_testing.h"
#include "testsupport.h"

namespace fs = std::filesystem;

namespace {

constexpr double kNever = 1e9; // a threshold no sound is longer than
constexpr int kRate = 48000;   // the silent output's
// long8.*: 8 s at 44.1 kHz (long8.wav mono, long8.flac stereo); long60.flac:
// the same stereo tones for 60 s. tone1k.*: 0.5 s at 44.1 kHz, mono;
// blip.wav: 4,800 frames at 48 kHz; left1k_right3k.wav: stereo at 48 kHz.
constexpr int64_t kLong8Frames = 8 * 44100;

// Whole sounds at the rate of a long file: what 60 s would cost decoded.
constexpr int64_t kLong60WholeBytes = int64_t{60} * kRate * 2 * sizeof(float);

int countThreads() {
    int count = 0;
#ifdef _WIN32
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return 0;
    }
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    }
    CloseHandle(snapshot);
#else
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(dir)) {
            count += entry->d_name[0] != '.' ? 1 : 0;
        }
        closedir(dir);
    }
#endif
    return count;
}

// Polls what another thread brings about; the limit only stops a broken run.
template <typename Condition> bool waitFor(Condition condition) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<float> mix(int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    rynTestingAudioMix(frames, out.data());
    return out;
}

// The first frame where two mixes differ, or -1.
int64_t firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++) {
        if (a[i] != b[i]) {
            return static_cast<int64_t>(i / 2);
        }
    }
    return a.size() == b.size() ? -1 : static_cast<int64_t>(n / 2);
}

float peak(const std::vector<float>& samples, size_t from, size_t to) {
    float m = 0.0f;
    for (size_t i = from; i < to && i < samples.size(); i++) {
        m = std::max(m, std::fabs(samples[i]));
    }
    return m;
}

class AudioStream : public ::testing::Test {
  protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ASSERT_EQ(chdir(RYN_AUDIO_FIXTURES), 0);
        ASSERT_TRUE(rynFileSystemInit());
        rynFileSystemSetResourcePath("/");
    }

    void TearDown() override {
        rynAudioDeInit();
        rynTestingAudioSetStreamThreshold(-1.0);
        rynTestingAudioUseSilentOutput(false);
        rynTestingAudioUseManualClock(false);
    }

    static void startSilent(double threshold) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        rynTestingAudioUseSilentOutput(true);
        rynTestingAudioUseManualClock(true);
        rynTestingAudioSetStreamThreshold(threshold);
        rynAudioInit();
    }
};

// A play of a sound: a step of a script run once whole and once streamed.
struct Step {
    enum Kind { Play, Mix, Skip } kind;
    int frames;
};

struct Script {
    const char* file;
    bool loop;
    std::vector<Step> steps;
};

std::vector<float> runScript(const Script& script) {
    const int32_t id = rynAudioCreate(script.file, script.loop);
    std::vector<float> out;
    for (const Step& step : script.steps) {
        if (step.kind == Step::Play) {
            rynAudioPlay(id);
        } else if (step.kind == Step::Mix) {
            const std::vector<float> part = mix(step.frames);
            out.insert(out.end(), part.begin(), part.end());
        } else {
            rynTestingAudioAdvance(step.frames); // all but the last 8,192 skipped
        }
    }
    return out;
}

TEST_F(AudioStream, StreamedSoundsPlayTheSamplesOfTheWholeFile) {
    const Step play{Step::Play, 0};
    auto mixFor = [](int frames) { return Step{Step::Mix, frames}; };
    // Mixes longer than a ring (32,768 frames) go round it; short loops pass
    // their loop point many times within one ring.
    const Script scripts[] = {
        {"tone1k.wav", false, {play, mixFor(30000)}}, // resampled, runs out
        {"tone1k.flac", true, {play, mixFor(80000)}}, // resampled loop, three seams
        {"tone1k.ogg", false, {play, mixFor(30000)}},
        {"tone1k.mp3", false, {play, mixFor(30000)}},
        {"tone1k.mp3", true, {play, mixFor(80000)}},
        {"blip.wav", true, {play, mixFor(50000)}},           // at the output's rate
        {"left1k_right3k.wav", true, {play, mixFor(60000)}}, // stereo
        // Two plays of one sound, each at its own place.
        {"tone1k.wav", true, {play, mixFor(7000), play, mixFor(60000)}},
        {"long8.flac", false, {play, mixFor(1000), play, mixFor(100000)}},
        // The silent output skipping ahead: the stream seeks (exact in WAV and
        // FLAC; an MP3 decoder lands near, not on, the frame).
        {"long8.wav", true, {play, mixFor(5000), {Step::Skip, 200000}, mixFor(50000)}},
        {"long8.flac", true, {play, {Step::Skip, 360000}, mixFor(70000)}}, // over the seam
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(std::string(script.file) + (script.loop ? " looping" : " once"));
        startSilent(kNever);
        const std::vector<float> whole = runScript(script);
        rynAudioDeInit();
        startSilent(0.0);
        const std::vector<float> streamed = runScript(script);
        EXPECT_EQ(rynTestingAudioCountUnderruns(), 0);
        EXPECT_GT(rynTestingAudioCountStreams(), 0) << "it streamed";
        rynAudioDeInit();
        ASSERT_FALSE(whole.empty());
        EXPECT_GT(peak(whole, 0, whole.size()), 0.3f);
        EXPECT_EQ(firstDifference(whole, streamed), -1);
    }
}

// A long loop that the worker refills many times: around the loop point the
// samples are those of the whole file, and the tone runs on without a jump.
TEST_F(AudioStream, LoopingStreamIsContinuousAcrossTheLoopPoint) {
    const int64_t seam = (kLong8Frames * kRate + 44099) / 44100; // the loop's length at 48 kHz
    const int before = 2000;
    const int after = 2000;
    std::vector<float> around[2];
    for (int streamed = 0; streamed < 2; streamed++) {
        startSilent(streamed ? 0.0 : kNever);
        rynAudioPlay(rynAudioCreate("long8.flac", true));
        for (int64_t done = 0; done < seam - before;) {
            const int n = static_cast<int>(std::min<int64_t>(seam - before - done, 4096));
            mix(n);
            done += n;
        }
        around[streamed] = mix(before + after);
        EXPECT_EQ(rynTestingAudioCountUnderruns(), 0);
        rynAudioDeInit();
    }
    EXPECT_EQ(firstDifference(around[0], around[1]), -1);
    // 440 and 660 Hz at 0.5 move a sample at most 2 pi f A / rate apart; a
    // gap or a click at the seam would move it far more.
    const std::vector<float>& s = around[1];
    for (int c = 0; c < 2; c++) {
        const double limit = 2 * M_PI * (c == 0 ? 440.0 : 660.0) * 0.5 / kRate * 1.05;
        for (size_t i = 1; i < s.size() / 2; i++) {
            ASSERT_LE(std::fabs(s[2 * i + c] - s[2 * (i - 1) + c]), limit)
                << "channel " << c << ", frame " << static_cast<int64_t>(i) - before
                << " from the loop point";
        }
    }
}

// Sounds above the threshold stream, the others load whole; the default
// threshold is 5 s.
TEST_F(AudioStream, ThresholdDecidesWhatStreams) {
    struct Case {
        double threshold;
        const char* file;
        bool streams;
    };
    const Case cases[] = {
        {-1.0, "long8.wav", true},    {-1.0, "tone1k.wav", false}, {-1.0, "long60.flac", true},
        {0.0, "blip.wav", true},      {7.9, "long8.flac", true},   {8.0, "long8.flac", false},
        {kNever, "long8.wav", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.threshold));
        startSilent(c.threshold);
        EXPECT_EQ(rynTestingAudioIsStreamed(rynAudioCreate(c.file, false)), c.streams);
        rynAudioDeInit();
    }
}

// Creation reads the header only, whatever the length; the whole path
// decodes everything at once.
TEST_F(AudioStream, CreatingAStreamedSoundDecodesNothing) {
    struct Case {
        const char* file;
        double threshold;
        int64_t decoded; // frames decoded by the creation
    };
    const Case cases[] = {
        {"long8.flac", -1.0, 0},
        {"long60.flac", -1.0, 0},
        {"long8.mp3", -1.0, 0},
        {"long8.flac", kNever, kLong8Frames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.threshold));
        startSilent(c.threshold);
        rynAudioCreate(c.file, true);
        EXPECT_EQ(rynTestingAudioGetDecodedFrames(), c.decoded);
        EXPECT_EQ(rynTestingAudioCountStreams(), 0);
        EXPECT_EQ(rynTestingAudioGetStreamBytes(), 0);
        rynAudioDeInit();
    }
}

// Every play holds one bounded ring, the same for a file of 8 s and of 60 s,
// and decodes only a little ahead of where it plays.
TEST_F(AudioStream, ThirtyTwoStreamsStayWithinTheirBound) {
    int64_t bytesOfOne[2] = {};
    const char* files[] = {"long8.flac", "long60.flac"};
    for (int f = 0; f < 2; f++) {
        SCOPED_TRACE(files[f]);
        startSilent(-1.0);
        const int32_t id = rynAudioCreate(files[f], true);
        rynAudioPlay(id);
        bytesOfOne[f] = rynTestingAudioGetStreamBytes();
        for (int i = 1; i < 32; i++) {
            mix(1000); // each play at a place of its own
            rynAudioPlay(id);
        }
        EXPECT_EQ(rynTestingAudioCountPlaying(), 32);
        EXPECT_EQ(rynTestingAudioCountStreams(), 32);
        const int64_t seconds = 3;
        for (int i = 0; i < seconds * kRate / 4096; i++) {
            mix(4096);
        }
        EXPECT_EQ(rynTestingAudioCountUnderruns(), 0);
        EXPECT_EQ(rynTestingAudioGetStreamBytes(), 32 * bytesOfOne[f]);
        // Within the 32 rings: a third of a MiB each, a sixth of the music decoded whole.
        EXPECT_LE(rynTestingAudioGetStreamBytes(), 32 * (int64_t{1} << 20) / 3);
        EXPECT_LT(rynTestingAudioGetStreamBytes(), kLong60WholeBytes / 2);
        // Decoded: what was played (under 3 s and 31 ms each), a ring ahead and
        // the frames read for the loop point, per play; never the whole file.
        const int64_t perPlay = (seconds + 1) * 44100 + 32768 + 2 * 8192;
        EXPECT_LE(rynTestingAudioGetDecodedFrames(), 32 * perPlay);
        rynAudioDeInit();
    }
    EXPECT_EQ(bytesOfOne[0], bytesOfOne[1]);
}

// With the worker held a stream runs dry: the missing part is silence and
// counts as underruns, the play keeps time and goes on when frames come.
TEST_F(AudioStream, UnderrunPlaysSilenceAndTheStreamCatchesUp) {
    startSilent(0.0);
    rynTestingAudioHoldStreams(true);
    rynAudioPlay(rynAudioCreate("long8.wav", true));
    const std::vector<float> primed = mix(8192); // primed at play
    EXPECT_GT(peak(primed, 0, primed.size()), 0.4f);
    EXPECT_EQ(rynTestingAudioCountUnderruns(), 0);
    const std::vector<float> dry = mix(4096);
    EXPECT_EQ(peak(dry, 0, dry.size()), 0.0f);
    EXPECT_EQ(rynTestingAudioCountUnderruns(), 4096 / 256);
    EXPECT_EQ(rynTestingAudioCountPlaying(), 1);
    rynTestingAudioHoldStreams(false);
    const int64_t underruns = rynTestingAudioCountUnderruns();
    const std::vector<float> again = mix(8192);
    EXPECT_GT(peak(again, 0, again.size()), 0.4f);
    EXPECT_EQ(rynTestingAudioCountUnderruns(), underruns);
}

// A file cut short after creation: the play stops with a message naming
// the file, and the game (other sounds, later plays) goes on.
TEST_F(AudioStream, FileThatFailsMidStreamStopsThatPlayWithAMessage) {
    struct Case {
        const char* file;
        std::string reason; // a regex
    };
    const Case cases[] = {
        {"long8.wav", "its file ends at frame [0-9]+ of 352800"},
        {"long8.flac", ".+"}, // the decoder's own words
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        char pattern[] = "/tmp/rynaudiostream-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const fs::path copy = fs::path(pattern) / c.file;
        fs::copy_file(fs::path(RYN_AUDIO_FIXTURES) / c.file, copy);
        fs::copy_file(fs::path(RYN_AUDIO_FIXTURES) / "tone1k.wav",
                      fs::path(pattern) / "tone1k.wav");
        ASSERT_EQ(chdir(pattern), 0);
        ASSERT_TRUE(rynFileSystemInit());
        rynFileSystemSetResourcePath("/");
        startSilent(-1.0);
        const int32_t id = rynAudioCreate(c.file, false);
        const int32_t tone = rynAudioCreate("tone1k.wav", true);
        rynAudioPlay(id);
        mix(kRate);
        // Cut to half: the stream has decoded well under four seconds.
        fs::resize_file(copy, fs::file_size(copy) / 2);
        ::testing::internal::CaptureStderr();
        for (int i = 0; i < 4 * kRate / 4096; i++) {
            mix(4096);
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::string expected =
            "^" +
            rynTest::literalRegex("Cannot stream \"" + std::string(c.file) + "\" (resolved to \"" +
                                  rynTest::slashed(rynFileSystemGetProgramWorkingPath()) + "/" +
                                  c.file + "\"): ") +
            c.reason + rynTest::literalRegex("; the sound stops\n") + "$";
        EXPECT_TRUE(std::regex_match(said, std::regex(expected, std::regex::extended))) << said;
        EXPECT_EQ(rynTestingAudioCountPlaying(), 0);

        // A later play of it stops too (at once, or where the file ends),
        // again with the message.
        ::testing::internal::CaptureStderr();
        rynAudioPlay(id);
        for (int i = 0; i < 5 * kRate / 4096; i++) {
            mix(4096);
        }
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("Cannot stream \""),
                  std::string::npos);
        EXPECT_EQ(rynTestingAudioCountPlaying(), 0);
        rynAudioPlay(tone);
        EXPECT_GT(peak(mix(4096), 0, 8192), 0.4f);
        rynAudioDeInit();
        ASSERT_EQ(chdir(RYN_AUDIO_FIXTURES), 0);
        fs::remove_all(pattern);
    }
}

// Releasing a streamed sound while it plays (the worker may be decoding for
// it) frees its streams at once; on the dummy device the device's thread
// mixes meanwhile.
TEST_F(AudioStream, StoppingAStreamedSoundWhileItPlaysFreesItsStreams) {
    for (const bool device : {false, true}) {
        SCOPED_TRACE(device ? "dummy device" : "silent output");
        if (device) {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            rynTestingAudioUseSilentOutput(false);
            rynTestingAudioUseManualClock(false);
            rynTestingAudioSetStreamThreshold(0.0);
            rynAudioInit();
            ASSERT_FALSE(rynTestingAudioIsSilentOutput());
        } else {
            startSilent(0.0);
        }
        const int32_t music = rynAudioCreate("long60.flac", true);
        const int32_t other = rynAudioCreate("long8.flac", true);
        for (int i = 0; i < 4; i++) {
            rynAudioPlay(music);
        }
        rynAudioPlay(other);
        if (device) {
            const int64_t start = rynTestingAudioGetMixedFrames();
            ASSERT_TRUE(
                waitFor([start] { return rynTestingAudioGetMixedFrames() > start + 8192; }));
        } else {
            mix(20000);
        }
        EXPECT_EQ(rynTestingAudioCountStreams(), 5);
        const int64_t oneBytes = rynTestingAudioGetStreamBytes() / 5;
        rynAudioStop(music);
        EXPECT_EQ(rynTestingAudioCountStreams(), 1);
        EXPECT_EQ(rynTestingAudioGetStreamBytes(), oneBytes);
        EXPECT_EQ(rynTestingAudioCountPlaying(), 1);
        rynAudioPlay(music); // stopped: plays nothing
        EXPECT_EQ(rynTestingAudioCountStreams(), 1);
        if (!device) {
            EXPECT_GT(peak(mix(4096), 0, 8192), 0.3f) << "the other sound plays on";
            EXPECT_EQ(rynTestingAudioCountUnderruns(), 0);
        }
        rynAudioDeInit();
    }
}

// A play that ended gives its stream back at the next update.
TEST_F(AudioStream, EndedPlayGivesItsStreamBack) {
    startSilent(0.0);
    rynAudioPlay(rynAudioCreate("tone1k.wav", false));
    EXPECT_EQ(rynTestingAudioCountStreams(), 1);
    mix(30000);
    EXPECT_EQ(rynTestingAudioCountPlaying(), 0);
    rynAudioUpdate();
    EXPECT_EQ(rynTestingAudioCountStreams(), 0);
    EXPECT_EQ(rynTestingAudioGetStreamBytes(), 0);
}

// Shutting audio down while streams play joins the worker and frees
// everything (the sanitizer build checks the memory); audio starts again
// afterwards.
TEST_F(AudioStream, DeInitWhileStreamingJoinsTheWorker) {
    for (const bool device : {false, true}) {
        SCOPED_TRACE(device ? "dummy device" : "silent output");
        const int threads = countThreads();
        if (device) {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            rynTestingAudioUseSilentOutput(false);
            rynTestingAudioUseManualClock(false);
            rynTestingAudioSetStreamThreshold(0.0);
            rynAudioInit();
        } else {
            startSilent(0.0);
        }
        const int withoutWorker = countThreads();
        const int32_t music = rynAudioCreate("long60.flac", true);
        EXPECT_EQ(countThreads(), withoutWorker) << "no worker before a stream plays";
        for (int i = 0; i < 8; i++) {
            rynAudioPlay(music);
        }
        EXPECT_EQ(countThreads(), withoutWorker + 1);
        if (device) {
            const int64_t start = rynTestingAudioGetMixedFrames();
            ASSERT_TRUE(
                waitFor([start] { return rynTestingAudioGetMixedFrames() > start + 4096; }));
        } else {
            mix(10000);
        }
        rynAudioDeInit();
        EXPECT_EQ(countThreads(), threads);
        EXPECT_EQ(rynTestingAudioCountStreams(), 0);

        startSilent(0.0);
        rynAudioPlay(rynAudioCreate("long8.flac", false));
        EXPECT_GT(peak(mix(4096), 0, 8192), 0.3f);
        rynAudioDeInit();
    }
}

} // namespace
