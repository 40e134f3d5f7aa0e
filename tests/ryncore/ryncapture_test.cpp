// Screen capture: the window's pixels written as a TGA or PNG file.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ryncore.h"
#include "rynrender_testsupport.h"

namespace {

// 300 x 258: both sizes need their high byte in the file.
class Capture : public rynTest::RenderTest<300, 258> {
  protected:
    rynTest::ResourceFolder folder_;
};

TEST_F(Capture, AScreenshotHoldsTheWindowBottomRowFirstAsBlueGreenRed) {
    rynGraphicsSetColor0(1, 0, 0, 1);
    rynGraphicsRenderSolidRect0(0, 0, 150, 129);
    rynGraphicsSetColor0(0, 1, 0, 1);
    rynGraphicsRenderSolidRect0(150, 0, 150, 129);
    rynGraphicsSetColor0(0.2f, 0.4f, 0.6f, 1);
    rynGraphicsRenderSolidRect0(0, 129, 300, 129);
    rynGraphicsSetColor0(1, 1, 1, 1);
    rynGraphicsRenderPoint0(299.5f, 257.5f, 1);

    std::vector<uint8_t> rgb(300 * 258 * 3);
    rynGraphicsFlush();                  // our own read below, as any game's GL call
    glPixelStorei(GL_PACK_ALIGNMENT, 4); // the capture packs rows itself
    glReadPixels(0, 0, 300, 258, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    GLint before = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &before);

    EXPECT_TRUE(rynSystemCaptureScreen("shot.tga", 12345));
    GLint after = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &after);
    EXPECT_EQ(after, before) << "the game's pack alignment is left as it was";

    const std::string file = rynTest::readFile(folder_.root() / "shot.tga");
    ASSERT_EQ(file.size(), 18u + 300 * 258 * 3);
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 44, 1, 2, 1, 24, 0};
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(static_cast<uint8_t>(file[i]), header[i]) << "header byte " << i;
    }
    // 300 * 3 = 900 bytes a row: a multiple of 4, so the read above has no
    // padding either and the bytes compare one for one.
    size_t mismatches = 0;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        mismatches += static_cast<uint8_t>(file[18 + i]) != rgb[i + 2];
        mismatches += static_cast<uint8_t>(file[18 + i + 1]) != rgb[i + 1];
        mismatches += static_cast<uint8_t>(file[18 + i + 2]) != rgb[i];
    }
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(static_cast<uint8_t>(file[18 + 2]), 255) << "bottom-left: red, stored last";
    EXPECT_EQ(static_cast<uint8_t>(file[file.size() - 1]), 255) << "top-right: white";

    // And it reads back as the picture.
    rynImgBufferLoad("shot.tga");
    ASSERT_EQ(rynImgBufferGetWidth(), 300);
    ASSERT_EQ(rynImgBufferGetHeight(), 258);
    rynColor c;
    rynImgBufferGetPixel(10, 10, &c);
    EXPECT_EQ(c.red, 1.0f);
    EXPECT_EQ(c.green, 0.0f);
    rynImgBufferGetPixel(290, 10, &c);
    EXPECT_EQ(c.green, 1.0f);
    rynImgBufferGetPixel(100, 200, &c);
    EXPECT_NEAR(c.blue, 0.6f, 1.0f / 255);
    EXPECT_EQ(c.alpha, 0.0f);
    rynImgBufferFree();
}

// 13 x 6: rows of 39 bytes, which GL's default alignment of 4 would pad.
class OddCapture : public rynTest::RenderTest<13, 6> {
  protected:
    rynTest::ResourceFolder folder_;
};

TEST_F(OddCapture, RowsAreTightlyPacked) {
    rynGraphicsSetColor0(0, 0, 1, 1);
    rynGraphicsRenderSolidRect0(0, 1, 13, 5);
    rynGraphicsSetColor0(1, 1, 1, 1);
    rynGraphicsRenderPoint0(12.5f, 5.5f, 1);
    ASSERT_TRUE(rynSystemCaptureScreen("odd.tga", 0));
    const std::string file = rynTest::readFile(folder_.root() / "odd.tga");
    ASSERT_EQ(file.size(), 18u + 13 * 6 * 3);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 13; ++x) {
            const size_t at = 18 + (static_cast<size_t>(y) * 13 + x) * 3;
            const int blue = y == 0 ? 0 : 255;
            const int rest = y == 5 && x == 12 ? 255 : 0;
            ASSERT_EQ(static_cast<uint8_t>(file[at]), blue) << x << ", " << y;
            ASSERT_EQ(static_cast<uint8_t>(file[at + 1]), rest) << x << ", " << y;
            ASSERT_EQ(static_cast<uint8_t>(file[at + 2]), rest) << x << ", " << y;
        }
    }
}

TEST_F(Capture, AFileThatCannotBeWrittenGivesFalse) {
    for (const char* name : {"no-such-folder/shot.tga", "no-such-folder/shot.png"}) {
        EXPECT_FALSE(rynSystemCaptureScreen(name, 0)) << name;
    }
    EXPECT_FALSE(rynTest::fs::exists(folder_.root() / "no-such-folder"));
}

// A name ending in .png, in any letter case, gets a PNG file of the pixels
// the TGA capture holds; every other name a TGA file, as always.
TEST_F(Capture, NamesEndingInPngGetThePixelsAsPng) {
    if (rynTest::hostShell("command -v convert") != 0) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    rynGraphicsSetColor0(1, 0, 0, 1);
    rynGraphicsRenderSolidRect0(0, 0, 150, 129);
    rynGraphicsSetColor0(0.2f, 0.4f, 0.6f, 1);
    rynGraphicsRenderSolidRect0(0, 129, 300, 129);
    rynGraphicsSetColor0(1, 1, 1, 1);
    rynGraphicsRenderPoint0(299.5f, 257.5f, 1);
    ASSERT_TRUE(rynSystemCaptureScreen("shot.tga", 0));
    const std::string tga = rynTest::readFile(folder_.root() / "shot.tga");
    ASSERT_EQ(tga.size(), 18u + 300 * 258 * 3);

    const struct {
        const char* name;
        bool png;
    } cases[] = {
        // Different stems: names that differ only in case lead to one file.
        {"a.png", true},   {"B.PNG", true}, {"c.pNg", true}, {"d.png.tga", false},
        {"e.pngs", false}, {"png", false},  {"f", false},    {"Shots/g.png", true},
    };
    rynTest::fs::create_directories(folder_.root() / "Shots");
    const std::string pngSignature = "\x89PNG\r\n\x1a\n";
    for (const auto& c : cases) {
        ASSERT_TRUE(rynSystemCaptureScreen(c.name, 0)) << c.name;
        const std::string file = rynTest::readFile(folder_.root() / c.name);
        if (!c.png) {
            EXPECT_EQ(file, tga) << c.name;
            continue;
        }
        ASSERT_EQ(file.substr(0, std::min<size_t>(file.size(), 8)), pngSignature) << c.name;
        // Decoded by ImageMagick: top row first, red, green, blue.
        const std::string command = "cd '" + folder_.root().string() + "' && convert '" + c.name +
                                    "' -depth 8 rgb:decoded.rgb";
        ASSERT_EQ(rynTest::hostShell(command), 0) << c.name;
        const std::string rgb = rynTest::readFile(folder_.root() / "decoded.rgb");
        ASSERT_EQ(rgb.size(), 300u * 258 * 3) << c.name;
        size_t mismatches = 0;
        for (size_t y = 0; y < 258; ++y) {
            for (size_t x = 0; x < 300; ++x) {
                const size_t at = ((257 - y) * 300 + x) * 3; // in the PNG
                const size_t tgaAt = 18 + (y * 300 + x) * 3; // bottom-up, blue first
                mismatches += rgb[at] != tga[tgaAt + 2] || rgb[at + 1] != tga[tgaAt + 1] ||
                              rgb[at + 2] != tga[tgaAt];
            }
        }
        EXPECT_EQ(mismatches, 0u) << c.name;
        EXPECT_EQ(static_cast<uint8_t>(rgb[(257 * 300) * 3]), 255) << "bottom-left: red";

        // The engine reads it back as the picture it took.
        rynImgBufferLoad(c.name);
        ASSERT_EQ(rynImgBufferGetWidth(), 300) << c.name;
        rynColor colour;
        rynImgBufferGetPixel(10, 10, &colour);
        EXPECT_EQ(colour.red, 1.0f) << c.name;
        rynImgBufferGetPixel(299, 257, &colour);
        EXPECT_EQ(colour.blue, 1.0f) << c.name << ": top-right white";
        EXPECT_EQ(colour.alpha, 0.0f) << c.name << ": no alpha, as a 24-bit TGA file";
        rynImgBufferFree();
    }
}

} // namespace
