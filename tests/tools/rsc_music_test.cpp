// The demo's tune decodes (through libsndfile, like the engine's audio layer)
// to more than a minute of sound.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <vector>

#include "rsc_reader.h"

namespace {

TEST(Music, DecodesToMoreThanAMinuteOfSound) {
    std::string path = rscTest::resolve("VeskDemo.mp3").string();
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_MPEG);
    ASSERT_GT(info.samplerate, 0);
    ASSERT_GE(info.channels, 1);

    // Count what actually decodes rather than trusting the header.
    std::vector<float> buf(size_t(4096) * info.channels);
    sf_count_t frames = 0;
    double sumSquares = 0;
    float peak = 0;
    for (;;) {
        sf_count_t got = sf_readf_float(f, buf.data(), 4096);
        if (got <= 0) {
            break;
        }
        for (sf_count_t i = 0; i < got * info.channels; i++) {
            sumSquares += double(buf[size_t(i)]) * buf[size_t(i)];
            peak = std::max(peak, std::fabs(buf[size_t(i)]));
        }
        frames += got;
    }
    sf_close(f);
    double seconds = double(frames) / info.samplerate;
    EXPECT_GE(seconds, 60.0);
    // Music, not silence, and not clipped flat.
    double rms = std::sqrt(sumSquares / double(frames * info.channels));
    EXPECT_GT(rms, 0.05);
    EXPECT_LE(peak, 1.0f);
}

} // namespace
