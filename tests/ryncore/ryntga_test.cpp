// The TGA reader through the image buffer: pixels, row orders, files other
// programs write, and files it must reject.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ryncore.h"
#include "rynrender_testsupport.h"
#include "testsupport.h"

namespace {

using rynTest::tgaBytes;
using rynTest::TgaSpec;

struct Rgba {
    int r, g, b, a;
};

// Turns the float channels back into bytes. Adding 0.5 before the cast rounds to the nearest whole
// number, so a float just under 30 still reads as 30.
Rgba pixelAt(int x, int y) {
    // If the getter left the colour untouched, -1 would come out as -254, which matches no
    // expected pixel. A pixel outside the image must therefore really be written as zeros.
    rynColor c = {-1, -1, -1, -1};
    rynImgBufferGetPixel(x, y, &c);
    // Exact: every channel is a byte over 255.
    return {static_cast<int>(c.red * 255.0f + 0.5f), static_cast<int>(c.green * 255.0f + 0.5f),
            static_cast<int>(c.blue * 255.0f + 0.5f), static_cast<int>(c.alpha * 255.0f + 0.5f)};
}

::testing::AssertionResult isPixel(int x, int y, Rgba want) {
    const Rgba got = pixelAt(x, y);
    if (got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a) {
        return ::testing::AssertionSuccess();
    }
    // Returning a result in place of a bool lets a failure print the position and both colours.
    return ::testing::AssertionFailure()
           << "(" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", " << got.b << ", "
           << got.a << "), expected (" << want.r << ", " << want.g << ", " << want.b << ", "
           << want.a << ")";
}

// The image buffer belongs to the library and is shared by all tests; these tests load a file into
// it and then ask for sizes and pixels.
class Tga : public ::testing::Test {
  protected:
    // Drops the pixels so that none reach the next test. The sizes survive a free, so a test must
    // load something before it relies on them.
    void TearDown() override { rynImgBufferFree(); }
    // Writing the same name again replaces the file, so a test can go through many files under one
    // name.
    void load(const std::string& name, const std::string& bytes) {
        folder_.write(name, bytes);
        rynImgBufferLoad(name.c_str());
    }
    rynTest::ResourceFolder folder_;
};

TEST_F(Tga, PixelsAreReadAsRedGreenBlueAlpha) {
    // Stored blue, green, red: red then blue.
    TgaSpec s;
    s.width = 2;
    s.pixels = {0, 0, 255, 255, 0, 0};
    load("two.tga", tgaBytes(s));
    EXPECT_EQ(rynImgBufferGetWidth(), 2);
    EXPECT_EQ(rynImgBufferGetHeight(), 1);
    EXPECT_TRUE(isPixel(0, 0, {255, 0, 0, 0})) << "24 bits: alpha 0, not 1";
    EXPECT_TRUE(isPixel(1, 0, {0, 0, 255, 0}));

    // The bytes are stored as blue, green, red, alpha, so 10, 20, 30, 40 must read as red 30,
    // green 20, blue 10 and alpha 40.
    s = rynTest::uniformTga(1, 1, {10, 20, 30, 40});
    load("deep.tga", tgaBytes(s));
    rynColor c;
    rynImgBufferGetPixel(0, 0, &c);
    EXPECT_FLOAT_EQ(c.red, 30 / 255.0f);
    EXPECT_FLOAT_EQ(c.green, 20 / 255.0f);
    EXPECT_FLOAT_EQ(c.blue, 10 / 255.0f);
    EXPECT_FLOAT_EQ(c.alpha, 40 / 255.0f);
}

// Row 0 is the bottom row whichever corner the file starts from, and the
// pixels follow an image-ID field and any colour map.
TEST_F(Tga, RowOrderAndLeadingFieldsAreHonoured) {
    // A 3 x 2 picture: bottom row 1 2 3, top row 4 5 6 (red channel).
    auto file = [](std::vector<int> reds, uint8_t descriptor) {
        TgaSpec s;
        s.width = 3;
        s.height = 2;
        s.descriptor = descriptor;
        for (int red : reds) {
            // Only the third byte, red, carries the number, so a pixel read from a shifted offset
            // would show it in blue or green.
            s.pixels.insert(s.pixels.end(), {0, 0, static_cast<uint8_t>(red)});
        }
        return s;
    };
    TgaSpec withMap = file({1, 2, 3, 4, 5, 6}, 0);
    withMap.colorMapType = 1;
    // Three entries of two bytes make a six-byte map. With the 18-byte header and the three-byte
    // ID, the pixels start at byte 27, and a reader that skipped too little would meet the 9s.
    withMap.colorMapLength = 3;
    withMap.colorMapEntryBits = 15; // two bytes an entry
    withMap.colorMap = {9, 9, 9, 9, 9, 9};
    withMap.id = "ID!";
    // Every file stores the same picture in another order. In the descriptor, 0x20 puts the top
    // row first and 0x10 the rightmost pixel first; with both, the numbers run from 6 down to 1.
    const struct {
        const char* name;
        TgaSpec spec;
    } cases[] = {
        {"bottom-up", file({1, 2, 3, 4, 5, 6}, 0)},
        {"top-down", file({4, 5, 6, 1, 2, 3}, 0x20)},
        {"bottom-up, right to left", file({3, 2, 1, 6, 5, 4}, 0x10)},
        {"top-down, right to left", file({6, 5, 4, 3, 2, 1}, 0x30)},
        {"image ID and colour map first", withMap},
    };
    for (const auto& c : cases) {
        load("rows.tga", tgaBytes(c.spec));
        ASSERT_EQ(rynImgBufferGetWidth(), 3) << c.name;
        for (int i = 0; i < 6; ++i) {
            // i counts from the bottom left: i = 4 is column 1 of row 1 and must hold 5.
            EXPECT_TRUE(isPixel(i % 3, i / 3, {i + 1, 0, 0, 0})) << c.name;
        }
    }
}

// Files written by ImageMagick, at both depths, from either corner, with and
// without an image-ID field, read to the exact pixels of the picture.
TEST_F(Tga, FilesWrittenByImageMagickReadExactly) {
    if (rynTest::hostShell("command -v convert") != 0) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    // An odd, non-square size shows swapped sides and row padding: a 24-bit row takes 21 bytes,
    // which is no multiple of four.
    constexpr int kW = 7;
    constexpr int kH = 5;
    // The picture, top row first as ImageMagick takes raw input.
    std::string source;
    for (int row = 0; row < kH; ++row) {
        for (int x = 0; x < kW; ++x) {
            // The cast keeps the low eight bits: the last pixel's 10 * 6 + 50 * 4 + 1 = 261 is
            // stored as 5. The expected values are read from these same bytes, so wrapping does no
            // harm.
            source += static_cast<char>(10 * x + 50 * row + 1);
            source += static_cast<char>(200 - 13 * x - 7 * row);
            source += static_cast<char>((x * 37 + row * 91) % 256);
            source += static_cast<char>(20 + 25 * x + 40 * row);
        }
    }
    folder_.write("source.rgba", source);
    // Raw input has no header, so the size and depth must come from the command line.
    const std::string size =
        "-size " + std::to_string(kW) + "x" + std::to_string(kH) + " -depth 8 rgba:source.rgba ";
    const struct {
        const char* options;
        bool alpha;
    } cases[] = {
        {"-alpha off -type TrueColor -orient TopLeft", false},
        {"-alpha off -type TrueColor -flip -orient BottomLeft", false},
        {"-type TrueColorAlpha -orient TopLeft", true},
        {"-type TrueColorAlpha -flip -orient BottomLeft", true},
        {"-alpha off -type TrueColor -orient TopLeft -set comment 'a picture'", false},
        {"-type TrueColorAlpha -flip -orient BottomLeft -set comment 'another picture'", true},
    };
    for (const auto& c : cases) {
        const std::string name = "magick.tga";
        ASSERT_EQ(rynTest::hostShell("cd '" + folder_.root().string() + "' && convert " + size +
                                     c.options + " " + name),
                  0)
            << c.options;
        const std::string bytes = rynTest::readFile(folder_.root() / name);
        // The header alone takes 18 bytes; the check also guards the read of byte 16 below.
        ASSERT_GT(bytes.size(), 18u);
        // Byte 16 of the header holds the bits per pixel. This makes sure the tool really wrote
        // the depth that the case is meant to cover.
        EXPECT_EQ(static_cast<uint8_t>(bytes[16]), c.alpha ? 32 : 24) << c.options;
        rynImgBufferLoad(name.c_str());
        ASSERT_EQ(rynImgBufferGetWidth(), kW) << c.options;
        ASSERT_EQ(rynImgBufferGetHeight(), kH) << c.options;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // The source starts at the top row and the buffer at the bottom one, so y = 0
                // takes source row 4 and pixel (0, 0) starts at byte 4 * 7 * 4 = 112.
                const size_t at = (static_cast<size_t>(kH - 1 - y) * kW + x) * 4;
                // The cast to an unsigned byte comes first because char may be signed, and 200
                // would then turn into -56.
                const Rgba want = {static_cast<uint8_t>(source[at]),
                                   static_cast<uint8_t>(source[at + 1]),
                                   static_cast<uint8_t>(source[at + 2]),
                                   c.alpha ? static_cast<uint8_t>(source[at + 3]) : 0};
                ASSERT_TRUE(isPixel(x, y, want)) << c.options;
            }
        }
    }
}

TEST_F(Tga, FilesThatCannotBeReadRightAreRejected) {
    const TgaSpec good = rynTest::uniformTga(4, 4, {1, 2, 3});
    // Applies one change to a copy of the good picture, so the change is the only reason for the
    // reader to refuse the file.
    auto with = [&good](auto change) {
        TgaSpec s = good;
        change(s);
        return tgaBytes(s);
    };
    std::vector<std::pair<std::string, std::string>> cases = {
        {"16 bits", with([](TgaSpec& s) { s.bits = 16; })},
        {"8 bits", with([](TgaSpec& s) { s.bits = 8; })},
        {"width 0", with([](TgaSpec& s) { s.width = 0; })},
        {"height 0", with([](TgaSpec& s) { s.height = 0; })},
        {"run-length encoded", with([](TgaSpec& s) { s.imageType = 10; })},
        {"colour-mapped", with([](TgaSpec& s) { s.imageType = 1; })},
        {"grey", with([](TgaSpec& s) { s.imageType = 3; })},
        {"no image data", with([](TgaSpec& s) { s.imageType = 0; })},
        {"40 of 48 pixel bytes", tgaBytes(good).substr(0, 18 + 40)},
        {"short header", tgaBytes(good).substr(0, 16)},
        {"empty file", ""},
        // 65535 x 65535 x 4 bytes is more than a size can hold; a reader that
        // allocated it first would be in trouble.
        {"header beyond any size", with([](TgaSpec& s) {
             // The product is 17179344900 bytes, which does not fit in 32 bits.
             s.width = s.height = 65535;
             s.bits = 32;
         })},
        {"header of 2 GB", with([](TgaSpec& s) {
             // 65535 * 8192 * 4 is 2147450880, just below 2^31, so a signed 32-bit size still
             // holds it. The file must be refused for having far too few pixel bytes.
             s.width = 65535;
             s.height = 8192;
             s.bits = 32;
         })},
        {"image ID longer than the file", with([](TgaSpec& s) {
             // The ID is there in full, but only 43 of the 48 pixel bytes follow it. At 71 bytes
             // the file is longer than the 66 needed without an ID, so the reader has to count the
             // ID in.
             s.id = std::string(10, 'x');
             s.pixels.resize(s.pixels.size() - 5);
         })},
    };
    if (rynTest::hostShell("command -v convert") == 0) {
        const std::string size = "-size 4x4 xc:red -fill blue -draw 'point 1,1' ";
        for (const std::string& options :
             {std::string("-compress RLE"), std::string("-type Palette"),
              std::string("-type Grayscale")}) {
            ASSERT_EQ(rynTest::hostShell("cd '" + folder_.root().string() + "' && convert " + size +
                                         options + " made.tga"),
                      0);
            // The bytes are copied now because the next round overwrites made.tga.
            cases.emplace_back("ImageMagick " + options,
                               rynTest::readFile(folder_.root() / "made.tga"));
        }
    }
    for (const auto& c : cases) {
        // A good picture goes in first, so the zero sizes afterwards must come from the refused
        // load and not from a buffer that was empty already.
        load("good.tga", tgaBytes(good));
        ASSERT_EQ(rynImgBufferGetWidth(), 4);
        load("bad.tga", c.second);
        EXPECT_EQ(rynImgBufferGetWidth(), 0) << c.first;
        EXPECT_EQ(rynImgBufferGetHeight(), 0) << c.first;
        EXPECT_TRUE(isPixel(0, 0, {0, 0, 0, 0})) << c.first << ": no pixels";
    }
}

// The most memory the C library has mapped at once so far, from its own
// statistics; -1 where they are not its (under a sanitizer's allocator).
long long peakMappedBytes() {
#ifndef __GLIBC__
    return -1;
#else
    ::testing::internal::CaptureStderr();
    // malloc_stats prints to standard error and returns nothing, so its text has to be captured
    // and searched. glibc serves very large requests by mapping memory, so a 2 GB allocation would
    // raise this peak even if it were freed at once.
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

// A header asking for 2 GB of pixels in a file whose image-ID field or colour
// map already runs past its end: rejected as before, without the 2 GB.
TEST_F(Tga, FieldsRunningPastTheEndAreRejectedBeforeAllocating) {
    TgaSpec huge = rynTest::uniformTga(1, 1, {1, 2, 3, 4});
    // Only the header changes; the file still holds a single four-byte pixel.
    huge.width = 65535;
    huge.height = 8192;
    TgaSpec longID = huge;
    longID.id = "ID";
    std::string idPastTheEnd = tgaBytes(longID);
    // Byte 0 is the length of the ID. It is patched after the file is built, since the builder
    // would write the true length, 2.
    idPastTheEnd[0] = static_cast<char>(255); // 255 bytes of ID, 6 in the file
    TgaSpec longMap = huge;
    longMap.colorMapType = 1;
    // The header promises 65535 entries of four bytes, 262140 in all, but the map itself is left
    // empty.
    longMap.colorMapLength = 65535;
    longMap.colorMapEntryBits = 32;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"image ID past the end", idPastTheEnd},
        {"colour map past the end", tgaBytes(longMap)},
    };
    // The peak only grows: one reading before both cases.
    const long long before = peakMappedBytes();
    // A peak that was already near 2 GB could hide a new allocation of that size, so above 1 GB
    // the test could prove nothing.
    if (before < 0 || before > (1LL << 30)) {
        GTEST_SKIP() << "the C library's mapping statistics are not available";
    }
    for (const auto& c : cases) {
        load("good.tga", tgaBytes(rynTest::uniformTga(4, 4, {1, 2, 3})));
        load("huge.tga", c.bytes);
        EXPECT_EQ(rynImgBufferGetWidth(), 0) << c.name;
        EXPECT_EQ(rynImgBufferGetHeight(), 0) << c.name;
        // The limit of 256 MB leaves room for ordinary allocations and is still far below 2 GB.
        EXPECT_LT(peakMappedBytes(), before + (256LL << 20)) << c.name << ": nothing near 2 GB";
    }
}

TEST_F(Tga, TheBufferHoldsTheLastLoadAndReadsNothingOutsideIt) {
    load("small.tga", tgaBytes(rynTest::uniformTga(2, 3, {5, 6, 7, 8})));
    load("large.tga", tgaBytes(rynTest::uniformTga(5, 4, {1, 2, 3})));
    EXPECT_EQ(rynImgBufferGetWidth(), 5);
    EXPECT_EQ(rynImgBufferGetHeight(), 4);
    // Pixel (4, 3) exists only in the second picture. Its alpha of 0 also shows that nothing stays
    // from the 32-bit one before it.
    EXPECT_TRUE(isPixel(4, 3, {3, 2, 1, 0}));
    // The first four lie one step past each edge. Without a check on x, (5, 0) would land on pixel
    // (0, 1) in a buffer stored row by row.
    for (const auto& outside : {std::pair{-1, 0}, {0, -1}, {5, 0}, {0, 4}, {1000000, 1000000}}) {
        EXPECT_TRUE(isPixel(outside.first, outside.second, {0, 0, 0, 0}))
            << outside.first << ", " << outside.second;
    }
    rynImgBufferFree();
    EXPECT_EQ(rynImgBufferGetWidth(), 5) << "the sizes of the last load stay";
    EXPECT_TRUE(isPixel(0, 0, {0, 0, 0, 0}));
    rynImgBufferFree(); // twice is harmless
}

// The report that ends the game follows a line saying which file was asked
// for, where it was looked for, and why it could not be opened.
TEST(TgaDeathTest, AFileThatCannotBeOpenedIsNamedThenFailsItsAssertion) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    rynTest::ResourceFolder folder;
    // A folder named like a picture, so that the name exists but is not a file.
    rynTest::fs::create_directories(folder.root() / "Pictures.tga");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"no-such-picture.tga", "No such file or directory"},
        {"Pictures.tga", "it is a folder, not a file"},
    };
    for (const auto& c : cases) {
        // The pattern joins both messages with a line break, so the line naming the file must come
        // directly before the assertion's report.
        EXPECT_DEATH(rynImgBufferLoad(c.name),
                     rynTest::openFailureReport(c.name, c.reason) + "\n" +
                         rynTest::assertReport("file!=NULL", "src/ryncore/ryntga"))
            << c.name;
    }
}

} // namespace
