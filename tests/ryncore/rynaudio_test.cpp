// Audio tests. Most run on the silent output moved on by hand, so what plays
// is exact and nothing waits; the device tests use SDL's dummy and disk
// drivers, which need no sound card. The tone files are made at build time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ryncore.h"
#include "ryncore/audio/rynaudio_testing.h"
#include "rynlongpath_testsupport.h"
#include "testsupport.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBins = 512;
constexpr const char* kSource = "src/ryncore/rynaudio";

// Tone files (see audio.cmake): 1 kHz at amplitude 0.5, mono, 44.1 kHz, 0.5 s,
// as WAV, MP3, Ogg Vorbis and FLAC; blip.wav is the same tone for 0.1 s at
// 48 kHz (4,800 frames, the silent output's rate, so its length is exact).
constexpr int kBlipFrames = 4800;

// The status of a process that did not end in success.
bool endsInFailure(int status) {
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

int binOf(double hertz) {
    return static_cast<int>(std::lround(hertz * 1024.0 / rynTestingAudioGetSampleRate()));
}

int peakBin(const float* spectrum) {
    return static_cast<int>(std::max_element(spectrum, spectrum + kBins) - spectrum);
}

bool allZero(const float* spectrum) {
    return std::all_of(spectrum, spectrum + kBins, [](float v) { return v == 0.0f; });
}

// Largest value at least `distance` bins away from bin.
float farthestPeak(const float* spectrum, int bin, int distance) {
    float peak = 0.0f;
    for (int i = 0; i < kBins; i++) {
        if (std::abs(i - bin) >= distance) {
            peak = std::max(peak, spectrum[i]);
        }
    }
    return peak;
}

// Inside a child process, where gtest's checks do not reach the parent.
void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

// Polls a condition that the device's own thread brings about. The limit
// only keeps a broken run from hanging; nothing here measures time.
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

// Copies a file into count nested folders named part below base, made one
// level at a time (a path this long cannot be handed to the system whole).
// Returns the relative folder, "part/part/.../", or "" on failure.
std::string copyIntoDeepFolder(const fs::path& base, const std::string& part, int count,
                               const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    if (content.empty()) {
        return "";
    }
    const std::string name =
        rynTest::makeDeepFile(base, part, count, file.filename().string(), content);
    return name.empty() ? "" : name.substr(0, name.rfind('/') + 1);
}

class Audio : public ::testing::Test {
  protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ASSERT_EQ(chdir(RYN_AUDIO_FIXTURES), 0);
        ASSERT_TRUE(rynFileSystemInit());
        rynFileSystemSetResourcePath("/");
    }

    void TearDown() override {
        rynAudioDeInit();
        rynTestingAudioSetVersion(0);
        rynTestingAudioUseSilentOutput(false);
        rynTestingAudioUseManualClock(false);
    }

    // The silent output, moved on only by advance().
    static void startSilent() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        rynTestingAudioUseSilentOutput(true);
        rynTestingAudioUseManualClock(true);
        rynAudioInit();
    }

    static void startOnDriver(const char* driver) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        rynAudioInit();
    }

    static const float* advance(int frames) {
        rynTestingAudioAdvance(frames);
        rynAudioUpdate();
        return rynAudioGetSpectrum();
    }
};

TEST_F(Audio, IdentifiersStartAtZero) {
    EXPECT_EXIT(
        {
            startSilent();
            require(rynAudioCreate("tone1k.wav", false) == 0, "first is 0");
            require(rynAudioCreate("blip.wav", true) == 1, "second is 1");
            require(rynAudioCreate("tone1k.ogg", false) == 2, "third is 2");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Audio, SpectrumKeepsItsAddressAndIsZeroUntilTheFirstUpdate) {
    EXPECT_EXIT(
        {
            float* spectrum = rynAudioGetSpectrum();
            require(allZero(spectrum), "zero at load");
            startSilent();
            rynAudioPlay(rynAudioCreate("tone1k.wav", true));
            rynTestingAudioAdvance(4096);
            require(allZero(spectrum), "zero while no update ran");
            rynAudioUpdate();
            require(spectrum[binOf(1000)] > 0.3f, "the first update fills it");
            require(rynAudioGetSpectrum() == spectrum, "same address after updates");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Audio, IdentifiersWithoutASoundDoNothing) {
    startSilent();
    const int32_t stopped = rynAudioCreate("tone1k.wav", true);
    rynAudioStop(stopped);
    const int32_t never = 700; // below the table's end, never created
    for (int32_t id : {stopped, never, -1, 767, 768, 100000, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(id);
        rynAudioPlay(id);
        rynAudioStop(id);
        EXPECT_EQ(rynTestingAudioCountPlaying(), 0);
        EXPECT_EQ(rynTestingAudioCountChannelSlots(), 0);
    }
    EXPECT_TRUE(allZero(advance(4096)));
}

TEST_F(Audio, StopSilencesEveryPlayOfTheSound) {
    startSilent();
    const int32_t id = rynAudioCreate("tone1k.wav", true);
    rynAudioPlay(id);
    rynAudioPlay(id);
    EXPECT_GT(advance(2048)[binOf(1000)], 0.3f);
    rynAudioStop(id);
    EXPECT_EQ(rynTestingAudioCountPlaying(), 0);
    EXPECT_TRUE(allZero(advance(4096)));
}

class AudioFormat : public Audio, public ::testing::WithParamInterface<const char*> {};

TEST_P(AudioFormat, ToneLandsInItsBin) {
    startSilent();
    ASSERT_EQ(rynTestingAudioGetSampleRate(), 48000);
    rynAudioPlay(rynAudioCreate(GetParam(), false));
    // Past the start, where lossy encoders may leave a little silence.
    const float* spectrum = advance(8192);
    const int bin = binOf(1000); // 21.33: the peak is a third of a bin off centre
    EXPECT_EQ(peakBin(spectrum), bin);
    EXPECT_GT(spectrum[bin], 0.40f);
    EXPECT_LT(spectrum[bin], 0.52f);
    EXPECT_LT(farthestPeak(spectrum, bin, 4), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Files, AudioFormat,
                         ::testing::Values("tone1k.wav", "tone1k.mp3", "tone1k.ogg", "tone1k.flac"),
                         [](const auto& info) { return std::string(info.param).substr(7); });

TEST_F(Audio, FullScaleSineOnABinCentreReadsOne) {
    startSilent();
    rynAudioPlay(rynAudioCreate("fullscale1500.wav", true));
    const float* spectrum = advance(4096);
    const int bin = binOf(1500); // exactly 32 at 48 kHz
    EXPECT_EQ(peakBin(spectrum), bin);
    EXPECT_NEAR(spectrum[bin], 1.0f, 0.01f);
}

TEST_F(Audio, SpectrumIsOfTheLeftChannel) {
    startSilent();
    rynAudioPlay(rynAudioCreate("left1k_right3k.wav", true));
    const float* spectrum = advance(4096);
    EXPECT_EQ(peakBin(spectrum), binOf(1000));
    EXPECT_LT(spectrum[binOf(3000)], 0.01f);
}

TEST_F(Audio, SoundPlayedTwiceSoundsTwiceOverInTwoSlots) {
    startSilent();
    const int32_t id = rynAudioCreate("tone1k.wav", false);
    rynAudioPlay(id);
    const float once = advance(2048)[binOf(1000)];
    rynAudioStop(id);

    const int32_t again = rynAudioCreate("tone1k.wav", false);
    const int32_t slotsBefore = rynTestingAudioCountChannelSlots();
    rynAudioPlay(again);
    rynAudioPlay(again);
    EXPECT_EQ(rynTestingAudioCountPlaying(), 2);
    EXPECT_EQ(rynTestingAudioCountChannelSlots(), slotsBefore + 2);
    // Started together, the two plays add up in phase.
    EXPECT_NEAR(advance(2048)[binOf(1000)], 2.0f * once, 0.01f);
}

class AudioLoop : public Audio, public ::testing::WithParamInterface<bool> {};

TEST_P(AudioLoop, OnlyALoopingSoundOutlastsItsLength) {
    const bool loop = GetParam();
    startSilent();
    rynAudioPlay(rynAudioCreate("blip.wav", loop));
    EXPECT_GT(advance(kBlipFrames / 2)[binOf(1000)], 0.3f); // both are heard at first
    const float* spectrum = advance(3 * kBlipFrames);
    if (loop) {
        EXPECT_GT(spectrum[binOf(1000)], 0.3f);
        EXPECT_EQ(rynTestingAudioCountPlaying(), 1);
    } else {
        EXPECT_TRUE(allZero(spectrum));
        EXPECT_EQ(rynTestingAudioCountPlaying(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, AudioLoop, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Looping" : "Once"; });

TEST_F(Audio, LoopingSoundLoopsWithoutAGap) {
    startSilent();
    rynAudioPlay(rynAudioCreate("blip.wav", true));
    // The blip holds exactly 100 periods, so a window across the seam must
    // read the same as one half a blip earlier, inside the first pass.
    const float* spectrum = advance(kBlipFrames / 2 + 512);
    const std::vector<float> inside(spectrum, spectrum + kBins);
    advance(kBlipFrames / 2); // now 512 frames past the seam
    for (int i = 0; i < kBins; i++) {
        EXPECT_NEAR(spectrum[i], inside[i], 1e-4f) << "bin " << i;
    }
}

TEST_F(Audio, PlaysBeyondThirtyTwoWaitForAnEndedOne) {
    startSilent();
    const int32_t blip = rynAudioCreate("blip.wav", false);
    const int32_t loop = rynAudioCreate("blip.wav", true);
    for (int i = 0; i < 32; i++) {
        rynAudioPlay(blip);
    }
    EXPECT_EQ(rynTestingAudioCountPlaying(), 32);
    rynAudioPlay(loop); // all 32 still sound: nothing happens
    EXPECT_EQ(rynTestingAudioCountPlaying(), 32);
    EXPECT_EQ(rynTestingAudioCountChannelSlots(), 32);

    advance(kBlipFrames); // every play has ended
    EXPECT_EQ(rynTestingAudioCountPlaying(), 0);
    rynAudioPlay(loop);
    EXPECT_EQ(rynTestingAudioCountPlaying(), 1);
    EXPECT_EQ(rynTestingAudioCountChannelSlots(), 32);
    EXPECT_GT(advance(4 * kBlipFrames)[binOf(1000)], 0.3f);

    // Stopped plays free their slots as well.
    for (int i = 0; i < 31; i++) {
        rynAudioPlay(loop);
    }
    EXPECT_EQ(rynTestingAudioCountPlaying(), 32);
    rynAudioStop(loop);
    EXPECT_EQ(rynTestingAudioCountPlaying(), 0);
    rynAudioPlay(blip);
    EXPECT_EQ(rynTestingAudioCountPlaying(), 1);
}

TEST_F(Audio, SoundsBeyondTheTableAreNotCreated) {
    EXPECT_EXIT(
        {
            startSilent();
            for (int i = 0; i < 768; i++) {
                require(rynAudioCreate("blip.wav", false) == i, "identifiers in order");
            }
            // Not created, so the missing file ends nothing.
            require(rynAudioCreate("no-such-sound.wav", false) == 768, "the 769th identifier");
            require(rynAudioCreate("blip.wav", false) == 769, "identifiers go on");
            rynAudioPlay(768);
            rynAudioPlay(769);
            require(rynTestingAudioCountPlaying() == 0, "nothing beyond the table plays");
            rynAudioPlay(767);
            require(rynTestingAudioCountPlaying() == 1, "the last slot plays");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(Audio, SoundThatCannotBeLoadedEndsTheProcessWithTheReport) {
    startSilent();
    const std::string tooLong = std::string(300, 'a') + ".wav";
    for (const char* name : {"no-such-sound.wav", "notasound.wav", tooLong.c_str()}) {
        SCOPED_TRACE(name);
        EXPECT_EXIT(rynAudioCreate(name, false), endsInFailure,
                    rynTest::assertReport("FALSE", kSource));
    }
}

// A 16-bit PCM WAV file of silence whose header claims rate.
std::string wavFile(uint32_t rate, uint32_t frames) {
    const auto le = [](uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>(v >> (8 * i) & 0xFF);
        }
        return out;
    };
    const uint32_t data = frames * 2;
    return "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(rate, 4) +
           le(rate * 2, 4) + le(2, 2) + le(16, 2) + "data" + le(data, 4) + std::string(data, '\0');
}

// Sound files from someone else: a rate out of range is refused before any
// resampling table is built, and libsndfile's reasons come with the file's
// name, ahead of the report that ends the game.
TEST_F(Audio, BadSoundFilesAreNamedWithTheReasonBeforeTheReport) {
    startSilent();
    std::ifstream in("tone1k.mp3", std::ios::binary);
    const std::string mp3((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(mp3.size(), 300u);
    std::string noise;
    for (int i = 0; i < 40 * 256; ++i) {
        noise += static_cast<char>(i & 0xFF);
    }
    // FLAC's header may leave the length out (0 samples in all): such a
    // sound is decoded whole, and here it is three hours long.
    std::ifstream flacIn("silence3h.flac", std::ios::binary);
    std::string unknownLength((std::istreambuf_iterator<char>(flacIn)),
                              std::istreambuf_iterator<char>());
    ASSERT_GT(unknownLength.size(), 26u);
    ASSERT_EQ(unknownLength.substr(0, 4), "fLaC");
    unknownLength[21] = static_cast<char>(unknownLength[21] & 0xF0);
    for (size_t i = 22; i < 26; ++i) {
        unknownLength[i] = '\0';
    }
    const struct {
        const char* name;
        std::string content;
        std::string said; // regex
    } cases[] = {
        {"hours.flac", unknownLength,
         "its header gives no length to stream it by, and it holds more than 67108864 samples "
         "to decode whole"},
        {"rate2g.wav", wavFile(2000000000, 2048),
         "its sample rate, 2000000000 Hz, is outside 1 to 384000 Hz"},
        {"rate400k.wav", wavFile(400000, 2048),
         "its sample rate, 400000 Hz, is outside 1 to 384000 Hz"},
        {"garbled.mp3", mp3.substr(0, 300) + noise,
         "decoding stopped at frame 0 of [0-9]+ \\(libsndfile: Unspecified internal error\\.\\)"},
        {"nothing.mp3", std::string("ID3\x04\0\0\0\0\0\x10", 10) + std::string(800, '\0'),
         "libsndfile cannot decode it; it says \"Format not recognised\\.\""},
        {"frameless.mp3", std::string("\xFF\xFB\x90\x64", 4) + std::string(1000, '\0'),
         "libsndfile cannot decode it; it says \".+\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(c.name, std::ios::binary) << c.content;
        const std::string resolved =
            rynTest::slashed(rynFileSystemGetProgramWorkingPath()) + "/" + c.name;
        EXPECT_EXIT(rynAudioCreate(c.name, false), endsInFailure,
                    rynTest::literalRegex(std::string("Cannot load the sound \"") + c.name +
                                          "\" (resolved to \"" + resolved + "\"): ") +
                        c.said + "\n" + rynTest::assertReport("FALSE", kSource));
        std::remove(c.name);
    }
    // The highest rate allowed loads and plays.
    std::ofstream("rate384k.wav", std::ios::binary) << wavFile(384000, 3840);
    const int32_t id = rynAudioCreate("rate384k.wav", false);
    rynAudioPlay(id);
    advance(256);
    std::remove("rate384k.wav");
}

// Which file could not be opened, and where it was looked for, comes before
// the report that ends the game.
TEST_F(Audio, SoundThatCannotBeOpenedIsNamedBeforeTheReport) {
    startSilent();
    const std::string working = rynTest::slashed(rynFileSystemGetProgramWorkingPath());
    const std::string fixtures = fs::path(RYN_AUDIO_FIXTURES).filename().string();
    struct Case {
        const char* folder;
        std::string name;
        std::string resolved;
        const char* reason;
    };
    const Case cases[] = {
        {"/", "no-such-sound.wav", working + "/no-such-sound.wav", "No such file or directory"},
        {"/no-such-folder/", "tone1k.wav", working + "/no-such-folder/tone1k.wav",
         "No such file or directory"},
        {"/../", fixtures, working + "/../" + fixtures, "it is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rynFileSystemSetResourcePath(c.folder);
        const std::string said = "Cannot open \"" + c.name + "\" (resolved to \"" + c.resolved +
                                 "\"): " + c.reason + "\n";
        EXPECT_EXIT(rynAudioCreate(c.name.c_str(), false), endsInFailure,
                    "^" + rynTest::literalRegex(said) + rynTest::assertReport("FALSE", kSource) +
                        "\n$");
    }
}

// In a process that never set a resource folder.
TEST(AudioDeathTest, WithoutAResourceFolderTheSoundIsNamedBeforeTheReport) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            rynTestingAudioUseSilentOutput(true);
            rynTestingAudioUseManualClock(true);
            rynAudioInit();
            rynAudioCreate("tone1k.wav", false);
        },
        endsInFailure,
        "^" + rynTest::literalRegex("Cannot open \"tone1k.wav\": no resource folder is set\n") +
            rynTest::assertReport("FALSE", kSource) + "\n$");
}

// Past the 259 characters of old buffers, and past what one system call
// takes (4,096 bytes here; on Windows the 260 of a path without its long
// form, while Wine hands every path whole to the host system, which takes
// 4,096 bytes at most).
TEST_F(Audio, SoundsPlayFromAResourceFolderOfAnyLength) {
#ifdef _WIN32
    const int depth = 15;
    const size_t beyond = 260;
#else
    const int depth = 30;
    const size_t beyond = 4096;
#endif
    char pattern[] = "/tmp/rynaudio-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string part(200, 'r');
    const std::string folder =
        copyIntoDeepFolder(pattern, part, depth, fs::path(RYN_AUDIO_FIXTURES) / "blip.wav");
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(chdir(pattern), 0);
#ifdef _WIN32
    // Windows takes a working folder of MAX_PATH - 2 characters at most: the
    // resource folder below it is the long part.
    ASSERT_TRUE(rynFileSystemInit());
    rynFileSystemSetResourcePath(("/" + folder).c_str());
#else
    for (size_t from = 0; from < folder.size(); from += part.size() + 1) {
        ASSERT_EQ(chdir(part.c_str()), 0);
    }
    ASSERT_TRUE(rynFileSystemInit());
    rynFileSystemSetResourcePath("/");
#endif
    ASSERT_GT(std::strlen(rynFileSystemGetResourcePath()), beyond);
    startSilent();
    rynAudioPlay(rynAudioCreate("blip.wav", true));
    EXPECT_EQ(peakBin(advance(4096)), binOf(1000));

    ASSERT_EQ(chdir(RYN_AUDIO_FIXTURES), 0);
    EXPECT_EQ(rynTest::hostShell(std::string("rm -rf ") + pattern), 0);
}

TEST_F(Audio, NamesFollowTheResourceRules) {
    startSilent();
    const int32_t id = rynAudioCreate("\\TONE1K.WAV", false);
    rynAudioPlay(id);
    EXPECT_EQ(peakBin(advance(4096)), binOf(1000));
}

TEST_F(Audio, TooOldALayerLeavesAudioOffWithTheMessage) {
    struct Case {
        uint32_t version;
        const char* output;
    };
    const Case cases[] = {
        {0x00040611, "Error!  You are using an old version of FMOD 00040611.  This program "
                     "requires 00040612\n"},
        {0x00040612, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        rynTestingAudioSetVersion(c.version);
        rynTestingAudioUseSilentOutput(true);
        rynTestingAudioUseManualClock(true);
        ::testing::internal::CaptureStdout();
        rynAudioInit();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.output);
        const bool refused = *c.output != '\0';
        // Refused: the game goes on without sound, whatever it asks.
        const int32_t id = rynAudioCreate(refused ? "no-such-sound.wav" : "tone1k.wav", true);
        rynAudioPlay(id);
        EXPECT_EQ(rynTestingAudioCountPlaying(), refused ? 0 : 1);
        // The spectrum lives for the whole run: refused, nothing refreshes it.
        const float* spectrum = rynAudioGetSpectrum();
        const std::vector<float> before(spectrum, spectrum + kBins);
        rynTestingAudioAdvance(4096);
        rynAudioUpdate();
        if (refused) {
            EXPECT_EQ(std::vector<float>(spectrum, spectrum + kBins), before);
        } else {
            EXPECT_GT(rynAudioGetSpectrum()[binOf(1000)], 0.3f);
        }
        rynAudioDeInit();
    }
}

// No driver at all, or a driver without a device to open.
class AudioNoDevice : public Audio,
                      public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(AudioNoDevice, SilentOutputKeepsTime) {
    setenv("AUDIODEV", GetParam().second, 1);
    startOnDriver(GetParam().first);
    unsetenv("AUDIODEV");
    ASSERT_TRUE(rynTestingAudioIsSilentOutput());
    EXPECT_EQ(rynTestingAudioGetSampleRate(), 48000);
    rynAudioPlay(rynAudioCreate("tone1k.wav", true));
    // The clock moves the output; updates alone bring the tone in.
    EXPECT_TRUE(waitFor([] {
        rynAudioUpdate();
        return rynTestingAudioGetMixedFrames() > 2048 &&
               peakBin(rynAudioGetSpectrum()) == binOf(1000);
    }));
}

INSTANTIATE_TEST_SUITE_P(Drivers, AudioNoDevice,
                         ::testing::Values(std::make_pair("no-such-driver", ""),
                                           std::make_pair("alsa", "ryn-no-such-device")),
                         [](const auto& info) {
                             return *info.param.second != '\0' ? "NoDevice" : "NoDriver";
                         });

TEST_F(Audio, DummyDeviceMixesOnItsOwnThread) {
    startOnDriver("dummy");
    ASSERT_FALSE(rynTestingAudioIsSilentOutput());
    const int rate = rynTestingAudioGetSampleRate();
    EXPECT_TRUE(rate == 44100 || rate == 48000) << rate;
    rynAudioPlay(rynAudioCreate("tone1k.mp3", true));
    const int64_t start = rynTestingAudioGetMixedFrames();
    ASSERT_TRUE(waitFor([start] { return rynTestingAudioGetMixedFrames() > start + 4096; }));
    rynAudioUpdate();
    const float* spectrum = rynAudioGetSpectrum();
    EXPECT_EQ(peakBin(spectrum), binOf(1000));
    EXPECT_GT(spectrum[binOf(1000)], 0.35f);
}

// What reaches the device: 32-bit float stereo frames, both sides equal for a
// mono sound, the tone at its level and pitch after conversion to the
// device's rate.
TEST_F(Audio, DiskDeviceReceivesTheMix) {
    const fs::path out = fs::temp_directory_path() / ("rynaudio-" + std::to_string(getpid()));
    setenv("SDL_DISKAUDIOFILE", out.string().c_str(), 1);
#ifndef _WIN32
    // SDL on Windows reads both settings into one buffer, so the file's name
    // would turn into the delay: there the device keeps its own pace.
    setenv("SDL_DISKAUDIODELAY", "1", 1);
#endif
    startOnDriver("disk");
    ASSERT_FALSE(rynTestingAudioIsSilentOutput());
    const int rate = rynTestingAudioGetSampleRate();
    rynAudioPlay(rynAudioCreate("tone1k.wav", true));
    const int64_t start = rynTestingAudioGetMixedFrames();
    ASSERT_TRUE(waitFor([start, rate] { return rynTestingAudioGetMixedFrames() > start + rate; }));
    rynAudioDeInit(); // closes the file

    std::ifstream in(out, std::ios::binary);
    std::vector<float> samples;
    float value;
    while (in.read(reinterpret_cast<char*>(&value), sizeof value)) {
        samples.push_back(value);
    }
    in.close(); // Windows removes no open file
    fs::remove(out);
    ASSERT_GE(samples.size(), static_cast<size_t>(2 * rate));
    // The last half second of output, well inside the looping tone.
    const size_t frames = static_cast<size_t>(rate) / 2;
    const size_t first = samples.size() / 2 - frames;
    float peak = 0.0f;
    int crossings = 0;
    for (size_t i = first; i < first + frames; i++) {
        ASSERT_EQ(samples[2 * i], samples[2 * i + 1]) << "frame " << i;
        peak = std::max(peak, std::fabs(samples[2 * i]));
        if (i > first && (samples[2 * i - 2] < 0.0f) != (samples[2 * i] < 0.0f)) {
            crossings++;
        }
    }
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    EXPECT_NEAR(crossings, 1000, 4); // two per period over half a second
}

} // namespace
