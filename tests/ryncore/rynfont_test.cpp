// Bitmap fonts: glyph cells, advances, sets and placement, read back as pixels.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <string>

#include "ryncore.h"
#include "rynrender_testsupport.h"

namespace {

using rynTest::Box;
using rynTest::litBox;
using rynTest::Pixel;
using rynTest::pixelIs;

// Every cell of the test font is filled with a colour that names it: red
// tells its column, green its row counted from the top of the picture.
Pixel cellColour(int column, int row) {
    return {16 * column + 8, 16 * row + 8, 255};
}

// 256 x 256 pixels: 16 x 16 pixels per cell, so size 16 draws texel for pixel.
std::string fontTga() {
    rynTest::TgaSpec tga;
    tga.width = 256;
    tga.height = 256;
    tga.bits = 24;
    for (int y = 0; y < 256; ++y) { // the file's first row is the bottom one
        for (int x = 0; x < 256; ++x) {
            const Pixel c = cellColour(x / 16, (255 - y) / 16);
            tga.pixels.insert(tga.pixels.end(),
                              {static_cast<uint8_t>(c[2]), static_cast<uint8_t>(c[1]),
                               static_cast<uint8_t>(c[0])});
        }
    }
    return rynTest::tgaBytes(tga);
}

class FontTest : public rynTest::RenderTest<96, 64> {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        folder_.write("font.tga", fontTga());
        font_ = rynGraphicsCreateFont("font.tga");
    }

    rynTest::ResourceFolder folder_;
    int font_ = -1;
};

// First in the file: identifiers are counted per process.
TEST_F(FontTest, FontsAreNamedOnceAndCountedOnTheirOwn) {
    EXPECT_EQ(font_, 0);
    EXPECT_EQ(rynGraphicsCreateFont("font.tga"), font_);
    folder_.write("other.tga", fontTga());
    const int other = rynGraphicsCreateFont("other.tga");
    EXPECT_EQ(other, 1);

    rynGraphicsDestroyFont(other);
    rynGraphicsRenderText(other, 0, 16, 8, 8, 0, "A");
    EXPECT_TRUE(litBox(kWidth, kHeight).empty()) << "a destroyed font draws nothing";
    EXPECT_EQ(rynGraphicsCreateFont("other.tga"), 2);

    // A file the reader rejects still makes a font; its cells draw untextured.
    rynTest::TgaSpec sixteenBits = rynTest::uniformTga(16, 16, {0, 0});
    folder_.write("grey.tga", rynTest::tgaBytes(sixteenBits));
    const int rejected = rynGraphicsCreateFont("grey.tga");
    rynGraphicsSetColor0(0, 1, 0, 1);
    rynGraphicsRenderText(rejected, 0, 16, 8, 8, 0, "AB");
    EXPECT_TRUE(pixelIs(12, 12, {0, 255, 0}));
    EXPECT_EQ(litBox(kWidth, kHeight).x1, 8 + 10 + 16 - 1);
}

TEST_F(FontTest, CharacterSelectsItsCellInEitherSet) {
    const struct {
        int set;
        char character;
        int column, row;
    } cases[] = {
        {0, 'A', 1, 2},   // cell 33
        {1, 'A', 1, 10},  // cell 161
        {5, 'A', 1, 10},  // any set above 1 is set 1
        {0, ' ', 0, 0},   // the first cell
        {0, '~', 14, 5},  // cell 94
        {1, '~', 14, 13}, // cell 222
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("set ") + std::to_string(c.set) + " '" + c.character + "'");
        rynGraphicsBeginScene();
        rynGraphicsSetColor0(1, 1, 1, 1);
        rynGraphicsRenderText(font_, c.set, 16, 8, 8, 0, "%c", c.character);
        EXPECT_TRUE(pixelIs(16, 16, cellColour(c.column, c.row)));
        const Box box = litBox(kWidth, kHeight);
        EXPECT_EQ(box.x0, 8);
        EXPECT_EQ(box.y0, 8);
        EXPECT_EQ(box.x1, 23);
        EXPECT_EQ(box.y1, 23);
    }
    // Drawing leaves no texturing and the model-view matrix as it was.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    float m[16];
    rynTest::modelView(m);
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[12], 0.0f);
}

// Glyphs are size wide and advance size * 10 / 16, each drawn over the last.
TEST_F(FontTest, ThreeCharactersCoverTwoAdvancesAndOneGlyph) {
    const struct {
        float size;
        Box box;
        int columnPitch;
    } cases[] = {
        {16, {8, 8, 43, 23}, 10},
        {32, {8, 8, 79, 39}, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        rynGraphicsBeginScene();
        rynGraphicsSetColor0(1, 1, 1, 1);
        rynGraphicsRenderText(font_, 0, c.size, 8, 8, 0, "ABC");
        const Box box = litBox(kWidth, kHeight);
        EXPECT_EQ(box.x0, c.box.x0);
        EXPECT_EQ(box.y0, c.box.y0);
        EXPECT_EQ(box.x1, c.box.x1);
        EXPECT_EQ(box.y1, c.box.y1);
        const int middle = 8 + c.columnPitch / 2;
        EXPECT_TRUE(pixelIs(8 + c.columnPitch / 2, middle, cellColour(1, 2)));     // A
        EXPECT_TRUE(pixelIs(8 + c.columnPitch * 3 / 2, middle, cellColour(2, 2))); // B
        EXPECT_TRUE(pixelIs(8 + c.columnPitch * 5 / 2, middle, cellColour(3, 2))); // C
    }
}

TEST_F(FontTest, FormatIsAppliedWithPrintfRules) {
    rynGraphicsRenderText(font_, 0, 16, 8, 8, 0, "%d", 42);
    EXPECT_TRUE(pixelIs(12, 16, cellColour(4, 1))); // '4' is cell 20
    EXPECT_TRUE(pixelIs(26, 16, cellColour(2, 1))); // '2' is cell 18
    EXPECT_EQ(litBox(kWidth, kHeight).x1, 8 + 10 + 16 - 1);
}

// Turned about the origin of the current coordinates, not about (x, y):
// (20, -40) lands at (40, 20) and the text runs upward from there.
TEST_F(FontTest, RotationTurnsTheTextAboutTheOrigin) {
    rynGraphicsRenderText(font_, 0, 16, 20, -40, 90, "ABC");
    const Box box = litBox(kWidth, kHeight);
    EXPECT_EQ(box.x0, 24);
    EXPECT_EQ(box.y0, 20);
    EXPECT_EQ(box.x1, 39);
    EXPECT_EQ(box.y1, 55);
    EXPECT_TRUE(pixelIs(32, 25, cellColour(1, 2))); // A at the bottom
    EXPECT_TRUE(pixelIs(32, 48, cellColour(3, 2))); // C at the top
}

// A longer result is cut at 255 characters: the 256th never shows.
TEST_F(FontTest, FormattedTextIsCutAt255Characters) {
    const std::string text = std::string(255, 'A') + std::string(45, 'B');
    // Character k starts at x + 10 k: 250 at 0, 254 at 40, 255 would at 50.
    rynGraphicsRenderText(font_, 0, 16, -2500, 8, 0, "%s", text.c_str());
    const Box box = litBox(kWidth, kHeight);
    EXPECT_EQ(box.x0, 0);
    EXPECT_EQ(box.x1, 55);
    EXPECT_TRUE(pixelIs(50, 16, cellColour(1, 2)));
}

} // namespace
