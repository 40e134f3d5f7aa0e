// PNG, JPEG and WebP pictures through the image buffer: the same picture in
// every format reads alike, the content decides the format, and damaged,
// cut-short or enormous files are refused with a line on standard error.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "ryncore.h"
#include "rynpicture_testsupport.h"
#include "rynrender_testsupport.h"
#include "testsupport.h"

namespace {

using rynTest::Picture;
using rynTest::Rgba;

Rgba bufferPixel(int x, int y) {
    rynColor c = {-1, -1, -1, -1};
    rynImgBufferGetPixel(x, y, &c);
    return {static_cast<int>(c.red * 255.0f + 0.5f), static_cast<int>(c.green * 255.0f + 0.5f),
            static_cast<int>(c.blue * 255.0f + 0.5f), static_cast<int>(c.alpha * 255.0f + 0.5f)};
}

// Every pixel of the buffer against the picture: colours within tolerance
// (lossy formats), alpha exact, and 0 for a picture without alpha as for a
// 24-bit TGA file. Colours under alpha 0 are the encoder's to choose.
::testing::AssertionResult bufferHolds(const Picture& p, bool alpha, int tolerance) {
    if (rynImgBufferGetWidth() != p.width || rynImgBufferGetHeight() != p.height) {
        return ::testing::AssertionFailure()
               << "read " << rynImgBufferGetWidth() << " x " << rynImgBufferGetHeight();
    }
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const Rgba want = p.at(x, y);
            const Rgba got = bufferPixel(x, y);
            const int wantAlpha = alpha ? want.a : 0;
            const bool colourShows = !alpha || want.a != 0;
            if (got.a != wantAlpha || (colourShows && (std::abs(got.r - want.r) > tolerance ||
                                                       std::abs(got.g - want.g) > tolerance ||
                                                       std::abs(got.b - want.b) > tolerance))) {
                return ::testing::AssertionFailure()
                       << "(" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", "
                       << got.b << ", " << got.a << "), expected (" << want.r << ", " << want.g
                       << ", " << want.b << ", " << wantAlpha << ")";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

class Pictures : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!rynTest::haveConvert()) {
            GTEST_SKIP() << "ImageMagick's convert is not installed";
        }
    }
    void TearDown() override { rynImgBufferFree(); }
    // The picture in a format ImageMagick writes; the file's bytes.
    std::string made(const Picture& p, const std::string& options, const std::string& name) {
        EXPECT_TRUE(rynTest::convertPicture(folder_, p, options, name)) << options << " " << name;
        // "PNG32:made.png" names the encoder and the file made.png.
        return rynTest::readFile(folder_.root() / name.substr(name.find(':') + 1));
    }
    // Loads bytes under name; what the load said on standard error.
    std::string load(const std::string& name, const std::string& bytes) {
        folder_.write(name, bytes);
        ::testing::internal::CaptureStderr();
        rynImgBufferLoad(name.c_str());
        return ::testing::internal::GetCapturedStderr();
    }
    rynTest::ResourceFolder folder_;
};

TEST_F(Pictures, ThePictureReadsAlikeInEveryFormat) {
    const Picture p = {6, 4};
    Picture keyed = p;
    keyed.binaryAlpha = true;
    const std::string png = made(p, "", "PNG32:made.png");
    const struct {
        const char* name;
        Picture picture;
        std::string bytes;
        const char* file; // the name it is loaded under
        bool alpha;
        int tolerance;
    } cases[] = {
        {"TGA, 32 bits, bottom-up", p, rynTest::pictureTga(p, true, false), "p.tga", true, 0},
        {"TGA, 32 bits, top-down", p, rynTest::pictureTga(p, true, true), "p.tga", true, 0},
        {"TGA, 24 bits, top-down", p, rynTest::pictureTga(p, false, true), "p.tga", false, 0},
        {"PNG with alpha", p, png, "p.png", true, 0},
        {"PNG without alpha", p, made(p, "-alpha off", "PNG24:made.png"), "p.png", false, 0},
        {"PNG of 16 bits a channel", p, made(p, "", "PNG64:made.png"), "p.png", true, 0},
        {"PNG with a palette", p, made(p, "-alpha off", "PNG8:made.png"), "p.png", false, 0},
        {"PNG with a palette and a clear colour", keyed, made(keyed, "", "PNG8:made.png"), "p.png",
         true, 0},
        {"JPEG", p, made(p, "-quality 100 -sampling-factor 1x1", "made.jpg"), "p.jpg", false, 6},
        {"lossless WebP", p, made(p, "-define webp:lossless=true", "made.webp"), "p.webp", true, 0},
        // Colours subsampled: only roughly right; alpha, stored apart, exact.
        {"lossy WebP", p, made(p, "-quality 100", "made.webp"), "p.webp", true, 80},
        {"lossy WebP without alpha", p, made(p, "-alpha off -quality 100", "made.webp"), "p.webp",
         false, 80},
        // The content decides, not the name.
        {"PNG named .tga", p, png, "p.tga", true, 0},
        {"TGA named .png", p, rynTest::pictureTga(p, true, false), "p.png", true, 0},
    };
    for (const auto& c : cases) {
        const std::string said = load(c.file, c.bytes);
        EXPECT_TRUE(bufferHolds(c.picture, c.alpha, c.tolerance)) << c.name;
        EXPECT_EQ(said, "") << c.name;
        rynImgBufferFree();
    }

    // Grey pictures come out as grey colours.
    ASSERT_EQ(rynTest::hostShell("cd '" + folder_.root().string() +
                                 "' && convert -size 3x2 xc:'#503C28' -type Grayscale grey.png"),
              0);
    const std::string grey = rynTest::readFile(folder_.root() / "grey.png");
    ASSERT_GT(grey.size(), 26u);
    ASSERT_EQ(grey[25], 0) << "a grey PNG, no colours";
    load("grey.png", grey);
    ASSERT_EQ(rynImgBufferGetWidth(), 3);
    const Rgba g = bufferPixel(2, 1);
    EXPECT_TRUE(g.r == g.g && g.g == g.b && g.r > 40 && g.r < 80 && g.a == 0)
        << g.r << ", " << g.g << ", " << g.b << ", " << g.a;
}

// The most memory the C library has mapped at once so far, from its own
// statistics; -1 where they are not its (under a sanitizer's allocator).
long long peakMappedBytes() {
#ifndef __GLIBC__
    return -1;
#else
    ::testing::internal::CaptureStderr();
    malloc_stats();
    const std::string stats = ::testing::internal::GetCapturedStderr();
    const std::string label = "max mmap bytes";
    const size_t at = stats.find(label);
    if (at == std::string::npos) {
        return -1;
    }
    const size_t equals = stats.find('=', at + label.size());
    return equals == std::string::npos ? -1 : std::atoll(stats.c_str() + equals + 1);
#endif
}

void putBigEndian32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
    }
}

// The offset of the first frame header (C0 or C2) of a JPEG file.
size_t frameHeaderOf(const std::string& jpeg) {
    for (size_t i = 2; i + 1 < jpeg.size(); ++i) {
        const auto b = static_cast<uint8_t>(jpeg[i + 1]);
        if (static_cast<uint8_t>(jpeg[i]) == 0xFF && (b == 0xC0 || b == 0xC2)) {
            return i;
        }
    }
    return std::string::npos;
}

TEST_F(Pictures, DamagedCutShortAndEnormousFilesAreRefusedAndNamed) {
    const Picture p = {6, 4};
    const std::string png = made(p, "", "PNG32:made.png");
    const std::string jpeg = made(p, "-quality 90", "made.jpg");
    const std::string lossless = made(p, "-define webp:lossless=true", "made.webp");
    const std::string extended = made(p, "-quality 90", "made.webp"); // alpha: VP8X first
    ASSERT_EQ(lossless.substr(12, 4), "VP8L");
    ASSERT_EQ(extended.substr(12, 4), "VP8X");
    const size_t sof = frameHeaderOf(jpeg);
    ASSERT_NE(sof, std::string::npos);

    auto pngOf = [&png](uint32_t width, uint32_t height) {
        std::string bytes = png;
        putBigEndian32(bytes, 16, width);
        putBigEndian32(bytes, 20, height);
        return bytes;
    };
    auto jpegOf = [&jpeg, sof](int width, int height) {
        std::string bytes = jpeg;
        bytes[sof + 5] = static_cast<char>(height >> 8), bytes[sof + 6] = static_cast<char>(height);
        bytes[sof + 7] = static_cast<char>(width >> 8), bytes[sof + 8] = static_cast<char>(width);
        return bytes;
    };
    std::string corruptPng = png;
    const size_t idat = corruptPng.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    for (size_t i = idat + 4; i < idat + 12; ++i) {
        corruptPng[i] = static_cast<char>(~corruptPng[i]);
    }
    std::string longChunk = png;
    putBigEndian32(longChunk, 33, 0x7FFFFFF0u); // the chunk after IHDR
    std::string corruptJpeg = jpeg;
    corruptJpeg[sof + 4] = 7; // 7 bits a sample
    std::string wideLossless = lossless;
    // 16383 x 16384: within the format, beyond what a picture may have.
    wideLossless[21] = static_cast<char>(0xFE);
    wideLossless[22] = static_cast<char>(0xFF);
    wideLossless[23] = static_cast<char>(0xFF);
    wideLossless[24] = static_cast<char>((wideLossless[24] & 0xF0) | 0x0F);
    std::string hugeCanvas = extended;
    for (size_t i = 24; i < 30; ++i) {
        hugeCanvas[i] = static_cast<char>(0xFF); // 16777216 x 16777216
    }
    // The image data cut after its first bytes, the end marker kept.
    const size_t scan = jpeg.find("\xFF\xDA");
    ASSERT_NE(scan, std::string::npos);
    const size_t scanData =
        scan + 2 +
        ((static_cast<uint8_t>(jpeg[scan + 2]) << 8) | static_cast<uint8_t>(jpeg[scan + 3]));
    const std::string scanCut = jpeg.substr(0, scanData + 2) + "\xFF\xD9";
    const std::string missingData = "its JPEG data is cut short \\(libjpeg: .+\\)";
    std::string pngMagicBroken = png;
    pngMagicBroken[1] = 'Q';
    rynTest::TgaSpec packed = rynTest::uniformTga(2, 2, {1, 2, 3});
    packed.imageType = 10;

    const std::string decoderRefused = "the (PNG|JPEG|WebP) decoder refused it \\(.*\\)";
    auto damaged = [](const char* format) {
        return rynTest::literalRegex(std::string("its ") + format +
                                     " header is cut short or damaged");
    };
    auto claims = [](const char* format, const char* size) {
        return rynTest::literalRegex(std::string("its ") + format + " header claims " + size +
                                     " pixels, more than the 16384 on a side and 16777216 in "
                                     "all that a picture may have "
                                     "(rynGraphicsSetMaxPicturePixels raises the second)");
    };
    const std::string notAPicture = rynTest::literalRegex(
        "it is no PNG, JPEG or WebP picture, nor a TGA file the reader takes");
    const std::string notATga = rynTest::literalRegex(
        "it is no uncompressed TGA file of 24 or 32 bits a pixel, or it is cut short");
    const struct {
        const char* name;
        const char* file;
        std::string bytes;
        std::string reason; // regex; empty: nothing said
        bool enormous;
    } cases[] = {
        {"PNG cut short", "bad.png", png.substr(0, png.size() / 2),
         rynTest::literalRegex("its PNG data is cut short"), false},
        {"PNG without its end", "bad.png", png.substr(0, png.size() - 12),
         rynTest::literalRegex("its PNG data is cut short"), false},
        // A chunk claiming 2 GB: libpng would read past the end for minutes.
        {"PNG chunk running past the end", "bad.png", longChunk,
         rynTest::literalRegex("its PNG data is cut short"), false},
        {"PNG cut inside its header", "bad.png", png.substr(0, 20), damaged("PNG"), false},
        {"PNG with damaged pixel data", "bad.png", corruptPng, decoderRefused, false},
        {"PNG 0 pixels wide", "bad.png", pngOf(0, 4), damaged("PNG"), false},
        {"PNG claiming 100000 x 100000", "bad.png", pngOf(100000, 100000),
         claims("PNG", "100000 x 100000"), true},
        {"PNG one pixel too wide", "bad.png", pngOf(16385, 1), claims("PNG", "16385 x 1"), false},
        {"PNG of too many pixels", "bad.png", pngOf(16384, 8193), claims("PNG", "16384 x 8193"),
         true},
        // Over the budget, within the sides: 4097 x 4096 and 8192 x 8192.
        {"PNG just over the budget", "bad.png", pngOf(4097, 4096), claims("PNG", "4097 x 4096"),
         true},
        {"JPEG claiming 8192 x 8192", "bad.jpg", jpegOf(8192, 8192), claims("JPEG", "8192 x 8192"),
         true},
        // Its end marker is there, but its image data is not: the decoder
        // would fill the picture with grey and only warn.
        {"JPEG claiming 2000 x 2000 of data for 6 x 4", "bad.jpg", jpegOf(2000, 2000), missingData,
         false},
        {"JPEG whose image data stops early", "bad.jpg", scanCut, missingData, false},
        {"PNG claiming 4294967295 x 1", "bad.png", pngOf(0xFFFFFFFFu, 1),
         claims("PNG", "4294967295 x 1"), true},
        {"JPEG cut short", "bad.jpg", jpeg.substr(0, jpeg.size() / 2),
         rynTest::literalRegex("its JPEG data is cut short"), false},
        {"JPEG cut before its frame header", "bad.jpg", jpeg.substr(0, sof + 4), damaged("JPEG"),
         false},
        {"JPEG with a damaged frame header", "bad.jpg", corruptJpeg, decoderRefused, false},
        {"JPEG claiming 60000 x 60000", "bad.jpg", jpegOf(60000, 60000),
         claims("JPEG", "60000 x 60000"), true},
        {"JPEG of no frame", "bad.jpg", std::string("\xFF\xD8\xFF\xD9", 4), damaged("JPEG"), false},
        {"WebP cut short", "bad.webp", lossless.substr(0, lossless.size() - 8), decoderRefused,
         false},
        {"WebP cut inside its header", "bad.webp", lossless.substr(0, 16), damaged("WebP"), false},
        {"WebP claiming 16383 x 16384", "bad.webp", wideLossless, claims("WebP", "16383 x 16384"),
         true},
        {"WebP canvas of 16777216 x 16777216", "bad.webp", hugeCanvas,
         claims("WebP", "16777216 x 16777216"), true},
        {"PNG with a damaged signature", "bad.png", pngMagicBroken, notAPicture, false},
        {"empty file named .png", "bad.png", "", notAPicture, false},
        {"text named .JPEG", "bad.JPEG", "a picture, honestly", notAPicture, false},
        // A bad TGA file is named too, though the caller only sees no pixels.
        {"run-length TGA", "bad.tga", rynTest::tgaBytes(packed), notATga, false},
        {"text named .tga", "bad.tga", "a picture, honestly", notATga, false},
    };
    // The peak only grows: one reading before every case.
    const long long before = peakMappedBytes();
    for (const auto& c : cases) {
        load("good.png", png);
        ASSERT_EQ(rynImgBufferGetWidth(), 6);
        const std::string said = load(c.file, c.bytes);
        EXPECT_EQ(rynImgBufferGetWidth(), 0) << c.name;
        EXPECT_EQ(rynImgBufferGetHeight(), 0) << c.name;
        EXPECT_EQ(bufferPixel(0, 0).a + bufferPixel(0, 0).r, 0) << c.name << ": no pixels";
        // libpng says what it found itself, on lines of its own before ours.
        const std::string decoderLines = c.reason == decoderRefused ? "(libpng error: .*\n)*" : "";
        const std::string want =
            c.reason.empty() ? ""
                             : decoderLines +
                                   rynTest::literalRegex(std::string("Cannot read the picture \"") +
                                                         c.file + "\": ") +
                                   c.reason + "\n";
        EXPECT_TRUE(std::regex_match(said, std::regex(want)))
            << c.name << ": said \"" << said << "\"";
        if (c.enormous && before >= 0 && before < (1LL << 30)) {
            EXPECT_LT(peakMappedBytes(), before + (64LL << 20)) << c.name << ": nothing allocated";
        }
    }
}

// The pixel budget moves with rynGraphicsSetMaxPicturePixels, clamped to at
// least one pixel and at most 16384 x 16384.
TEST_F(Pictures, ThePixelBudgetCanBeMoved) {
    const std::string png = made({6, 4}, "", "PNG32:made.png");
    const std::string overBudget = "Cannot read the picture \"six.png\": its PNG header claims "
                                   "6 x 4 pixels, more than the 16384 on a side and ";
    const std::string raise = " in all that a picture may have (rynGraphicsSetMaxPicturePixels "
                              "raises the second)\n";
    const struct {
        int32_t budget;
        std::string said;
    } cases[] = {
        {23, overBudget + "23" + raise}, {24, ""},        {0, overBudget + "1" + raise},
        {-5, overBudget + "1" + raise},  {INT32_MAX, ""}, {16777216, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget);
        rynGraphicsSetMaxPicturePixels(c.budget);
        EXPECT_EQ(load("six.png", png), c.said);
        EXPECT_EQ(rynImgBufferGetWidth(), c.said.empty() ? 6 : 0);
    }
}

} // namespace
