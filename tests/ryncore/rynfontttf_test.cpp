// TrueType fonts: UTF-8 text in DejaVu Sans drawn and measured, read back as
// pixels, in the same places and ways as bitmap text.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "ryncore.h"
#include "rynrender_testsupport.h"

namespace {

using rynTest::Box;
using rynTest::litBox;
using rynTest::Pixel;

constexpr float kHeight32 = 32.0f;
const std::string kReplacement = "\xEF\xBF\xBD"; // U+FFFD

class FontTtfTest : public rynTest::RenderTest<160, 96> {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        folder_.write("DejaVuSans.ttf", rynTest::readFile(RYN_TEST_TTF_FILE));
        font_ = rynGraphicsCreateFontTTF("DejaVuSans.ttf", kHeight32);
    }

    void clear() {
        rynGraphicsBeginScene();
        rynGraphicsSetColor0(1, 1, 1, 1);
    }

    // The window after drawing text alone on a cleared screen.
    std::vector<Pixel> drawn(const std::string& text, float x = 8, float y = 8,
                             float size = kHeight32, int font = -1) {
        clear();
        rynGraphicsRenderText(font < 0 ? font_ : font, 0, size, x, y, 0, "%s", text.c_str());
        return rynTest::readWindow(kWidth, kHeight);
    }

    Box boxOf(const std::string& text, float x = 8, float y = 8, float size = kHeight32) {
        drawn(text, x, y, size);
        return litBox(kWidth, kHeight);
    }

    float width(const std::string& text, float size = kHeight32) {
        return rynGraphicsGetTextWidth(font_, size, text.c_str());
    }

    rynTest::ResourceFolder folder_;
    int font_ = -1;
};

// DejaVu Sans: ascender 1901, descender -483 of 2048 units, so at a line of
// 32 pixels the baseline lies round(32 * 483 / 2384) = 6 pixels above y.
constexpr int kBaseline32 = 6;

TEST_F(FontTtfTest, AsciiTextSitsOnTheBaselineAndEndsWhereItsWidthSays) {
    const Box h = boxOf("H");
    EXPECT_EQ(h.y0, 8 + kBaseline32) << "a capital stands on the baseline";
    EXPECT_LE(h.y1, 8 + 31) << "and stays inside the 32-pixel line box";
    EXPECT_GE(h.x0, 8);

    const std::string text = "Hello, Ryn";
    const float w = width(text);
    EXPECT_GT(w, 100.0f);
    EXPECT_LT(w, 150.0f);
    const Box box = boxOf(text);
    // The last glyph's ink ends within its right side bearing of the pen.
    EXPECT_LE(box.x1, 8 + static_cast<int>(w));
    EXPECT_GE(box.x1, 8 + static_cast<int>(w) - 4);
    EXPECT_EQ(box.y0, 8 + kBaseline32 - 6) << "the comma hangs below the baseline";

    // Text drawn at x + width continues the line pixel for pixel (no kerning
    // across the split).
    ASSERT_EQ(width("Him") + width("nu"), width("Himnu"));
    const std::vector<Pixel> whole = drawn("Himnu");
    clear();
    rynGraphicsRenderText(font_, 0, kHeight32, 8, 8, 0, "Him");
    rynGraphicsRenderText(font_, 0, kHeight32, 8 + width("Him"), 8, 0, "nu");
    EXPECT_TRUE(rynTest::readWindow(kWidth, kHeight) == whole);
}

// size scales everything drawn at the font's own height by size / 32,
// about (x, y); the width scales with it.
TEST_F(FontTtfTest, SizeScalesGlyphsBaselineAndWidth) {
    const Box at32 = boxOf("HI");
    const struct { float size; } cases[] = {{16}, {48}, {64}};
    for (const auto& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        const float k = c.size / kHeight32;
        EXPECT_FLOAT_EQ(width("HI", c.size), width("HI") * k);
        const Box box = boxOf("HI", 8, 8, c.size);
        EXPECT_NEAR(box.x0 - 8, (at32.x0 - 8) * k, 1.5);
        EXPECT_NEAR(box.y0 - 8, kBaseline32 * k, 1.5);
        EXPECT_NEAR(box.x1 + 1 - 8, (at32.x1 + 1 - 8) * k, 1.5);
        EXPECT_NEAR(box.y1 + 1 - 8, (at32.y1 + 1 - 8) * k, 1.5);
    }
}

// Turned about the origin of the current coordinates: text at (20, -40)
// turned by 90 degrees is text at (20, 8) turned about (0, 48)... that is,
// pixel (px, py) of the upright text lands at (47 - (py - 48) - 48, px).
TEST_F(FontTtfTest, RotationTurnsTheTextAboutTheOrigin) {
    const Box upright = boxOf("Ry", 20, 8);
    ASSERT_FALSE(upright.empty());
    clear();
    rynGraphicsRenderText(font_, 0, kHeight32, 20, -40, 90, "Ry");
    const Box turned = litBox(kWidth, kHeight);
    EXPECT_NEAR(turned.x0, 47 - upright.y1, 1);
    EXPECT_NEAR(turned.x1, 47 - upright.y0, 1);
    EXPECT_NEAR(turned.y0, upright.x0, 1);
    EXPECT_NEAR(turned.y1, upright.x1, 1);
}

// The glyphs' coverage is in every channel, alpha included: tinted by the
// current colour and blended as bitmap glyphs are. Blending off draws the
// glyphs' whole quads, black where there is no ink.
TEST_F(FontTtfTest, ColourTintsAndBlendingModeMixes) {
    const Pixel blue = {0, 0, 255};
    const struct {
        int mode;
        float r, g, b, a;
        Pixel ink;    // the middle of the L's stem
        Pixel inside; // in the L's quad, above its foot
    } cases[] = {
        {1, 1, 0, 0, 1, {255, 0, 255}, blue},     // added
        {3, 1, 0, 0, 1, {255, 0, 0}, blue},       // covers where the ink is
        {3, 0, 1, 0, 0.5f, {0, 128, 128}, blue},  // half covers
        {2, 0, 1, 0, 0.5f, {0, 128, 255}, blue},  // half added
        {0, 1, 1, 0, 1, {255, 255, 0}, {0, 0, 0}} // the quad replaces
    };
    // The L of DejaVu Sans: its quad is its bitmap, whose top right holds no
    // ink. Find a fully inked column of the stem from the white drawing.
    const std::vector<Pixel> white = drawn("L");
    const Box box = litBox(kWidth, kHeight);
    ASSERT_FALSE(box.empty());
    const int row = (box.y0 + box.y1) / 2;
    int stem = box.x0;
    for (int x = box.x0; x <= box.x1; ++x) {
        if (white[static_cast<size_t>(row) * kWidth + x][0] == 255) {
            stem = x;
            break;
        }
    }
    ASSERT_EQ(white[static_cast<size_t>(row) * kWidth + stem][0], 255) << "a fully inked column";
    for (const auto& c : cases) {
        SCOPED_TRACE("blending mode " + std::to_string(c.mode));
        rynGraphicsSetBgColor1(0, 0, 1, 1);
        rynGraphicsBeginScene();
        rynGraphicsSetBlendingMode(c.mode);
        rynGraphicsSetColor0(c.r, c.g, c.b, c.a);
        rynGraphicsRenderText(font_, 0, kHeight32, 8, 8, 0, "L");
        EXPECT_TRUE(rynTest::pixelIs(stem, row, c.ink));
        EXPECT_TRUE(rynTest::pixelIs(box.x1 - 1, row, c.inside));
        EXPECT_TRUE(rynTest::pixelIs(box.x1 + 12, row, blue)) << "beyond the quad";
    }
    rynGraphicsSetBgColor1(0, 0, 0, 1);
}

// Letters beyond ASCII are the font's own glyphs, not its replacement box:
// each draws ink of its own, and a line of them has one lit cell per letter.
TEST_F(FontTtfTest, AccentedLatinGreekAndCyrillicDraw) {
    const std::vector<Pixel> box = drawn("\xE4\xB8\x80"); // U+4E00: not in DejaVu Sans
    const std::vector<Pixel> blank = drawn("");
    ASSERT_NE(box, blank) << "the replacement box has ink";
    const struct {
        const char* script;
        std::vector<std::string> letters;
    } cases[] = {
        {"accented Latin",
         {"\xC3\x80", "\xC3\xA9", "\xC3\xB1", "\xC3\xBC", "\xC5\x81", "\xC3\x9F"}},
        {"Greek", {"\xCE\xB1", "\xCE\xB2", "\xCE\xA9", "\xCE\xBB", "\xCF\x80", "\xCE\xA3"}},
        {"Cyrillic", {"\xD0\x96", "\xD0\xB4", "\xD1\x8F", "\xD0\xA9", "\xD0\xBB", "\xD1\x84"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string line;
        std::vector<std::vector<Pixel>> seen;
        for (const std::string& letter : c.letters) {
            const std::vector<Pixel> pixels = drawn(letter);
            EXPECT_NE(pixels, blank) << letter << " draws";
            EXPECT_NE(pixels, box) << letter << " is the font's own";
            EXPECT_EQ(std::count(seen.begin(), seen.end(), pixels), 0) << letter << " is new";
            seen.push_back(pixels);
            line += letter;
        }
        // Each letter's cell along the line: from the pen before it to the
        // pen after it.
        const std::vector<Pixel> pixels = drawn(line, 4, 8, 20.0f);
        std::string before;
        int lit = 0;
        for (const std::string& letter : c.letters) {
            const int x0 = 4 + static_cast<int>(width(before, 20.0f)) + 1;
            before += letter;
            const int x1 = 4 + static_cast<int>(width(before, 20.0f)) - 1;
            bool any = false;
            for (int y = 0; y < kHeight && !any; ++y) {
                for (int x = x0; x <= x1 && !any; ++x) {
                    const Pixel& p = pixels[static_cast<size_t>(y) * kWidth + x];
                    any = p[0] + p[1] + p[2] > 0;
                }
            }
            lit += any ? 1 : 0;
        }
        EXPECT_EQ(lit, static_cast<int>(c.letters.size()));
    }
}

// Pairs the font kerns sit closer than their glyphs' advances say.
TEST_F(FontTtfTest, KerningNarrowsPairsThatHaveIt) {
    const struct {
        const char* pair;
        const char* first;
        const char* second;
    } cases[] = {{"AV", "A", "V"}, {"To", "T", "o"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pair);
        const float apart = width(c.first) + width(c.second);
        EXPECT_LT(width(c.pair), apart);
        EXPECT_LE(width(c.pair), apart - 2.0f);
        const Box kerned = boxOf(c.pair);
        clear();
        rynGraphicsRenderText(font_, 0, kHeight32, 8, 8, 0, "%s", c.first);
        rynGraphicsRenderText(font_, 0, kHeight32, 8 + width(c.first), 8, 0, "%s", c.second);
        const Box unkerned = litBox(kWidth, kHeight);
        EXPECT_EQ(kerned.x0, unkerned.x0);
        EXPECT_EQ(kerned.x1, unkerned.x1 - static_cast<int>(apart - width(c.pair)));
    }
    EXPECT_EQ(width("AB"), width("A") + width("B")) << "a pair without kerning";
}

// The atlas bound after a default-mode draw, or after a flush of batched
// text (the last run drew with it).
int boundTextureHeight() {
    rynGraphicsFlush();
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    return height;
}

// Glyphs keep their places when the atlas grows, also for text drawn before
// the growth and still pending while batching.
TEST_F(FontTtfTest, AtlasGrowsAndEarlierGlyphsStayRight) {
    const int big = rynGraphicsCreateFontTTF("DejaVuSans.ttf", 64.0f);
    ASSERT_NE(big, font_);
    const std::vector<Pixel> first = drawn("Ag", 8, 8, 64.0f, big);
    const int heightBefore = boundTextureHeight();
    ASSERT_GT(heightBefore, 0);

    // Latin-1 letters, Greek and Cyrillic: far more than the first rows hold.
    std::string many;
    for (char32_t c = 0xC0; c < 0x100; ++c) {
        many += static_cast<char>(0xC0 | (c >> 6));
        many += static_cast<char>(0x80 | (c & 0x3F));
    }
    for (char32_t c = 0x410; c < 0x450; ++c) {
        many += static_cast<char>(0xC0 | (c >> 6));
        many += static_cast<char>(0x80 | (c & 0x3F));
    }
    clear();
    rynGraphicsRenderText(big, 0, 64.0f, 8, 8, 0, "Ag");
    // Far off screen, in pieces that fit the 255-character cut.
    for (size_t at = 0; at < many.size(); at += 200) {
        rynGraphicsRenderText(big, 0, 64.0f, -20000, 8, 0, "%s", many.substr(at, 200).c_str());
    }
    EXPECT_GT(boundTextureHeight(), heightBefore) << "the atlas grew";
    EXPECT_TRUE(rynTest::readWindow(kWidth, kHeight) == first) << "drawn before the growth";
    EXPECT_TRUE(drawn("Ag", 8, 8, 64.0f, big) == first) << "drawn after it";
}

// The atlas bound after a flush, width times height.
int boundTextureTexels() {
    rynGraphicsFlush();
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    return width * height;
}

// The atlas grows with the glyphs drawn, not with the pixel height: a small
// glyph of the largest height takes a small atlas, and a wide one widens it
// with the glyphs already there staying right.
TEST_F(FontTtfTest, AtlasGrowsWithUseNotWithTheHeight) {
    const int huge = rynGraphicsCreateFontTTF("DejaVuSans.ttf", 2048.0f);
    const std::vector<Pixel> dot = drawn(".", 8, 8, 64.0f, huge);
    ASSERT_NE(dot, drawn(""));
    EXPECT_LE(boundTextureTexels(), 1024 * 256) << "one small glyph, a small atlas";
    clear();
    rynGraphicsRenderText(huge, 0, 64.0f, 8, 8, 0, ".");
    rynGraphicsRenderText(huge, 0, 64.0f, -20000, 8, 0, "W");
    EXPECT_GT(boundTextureTexels(), 1024 * 256) << "a wide glyph widened it";
    EXPECT_TRUE(rynTest::readWindow(kWidth, kHeight) == dot) << "drawn before the growth";
    EXPECT_TRUE(drawn(".", 8, 8, 64.0f, huge) == dot) << "drawn after it";
    // The glyph wider than the first atlas draws.
    drawn("W", 8, 8, 64.0f, huge);
    EXPECT_FALSE(litBox(kWidth, kHeight).empty());
}

// Ill-formed UTF-8 draws what its U+FFFD replacements draw: one per maximal
// ill-formed subpart, the byte that breaks a sequence starting the next.
TEST_F(FontTtfTest, IllFormedUtf8DrawsReplacementCharacters) {
    const std::string R = kReplacement;
    const struct {
        const char* name;
        std::string bytes;
        std::string same;
    } cases[] = {
        {"stray continuation", "A\x80Z", "A" + R + "Z"},
        {"lead never used", "\xC0\xAF\xFF", R + R + R},
        {"cut at the end", "Z\xE2\x82", "Z" + R},
        {"cut by an ASCII byte", "\xE2\x82Z", R + "Z"},
        {"cut by another lead", "\xF0\x9F\xC3\xA9", R + "\xC3\xA9"},
        {"surrogate", "\xED\xA0\x80", R + R + R},
        {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"overlong three bytes", "\xE0\x80\xAF", R + R + R},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(width(c.bytes), width(c.same));
        EXPECT_TRUE(drawn(c.bytes) == drawn(c.same));
    }
    EXPECT_NE(drawn(R), drawn("")) << "U+FFFD has a glyph";
}

// Control characters draw nothing and move nothing, as codes outside a
// bitmap font's set.
TEST_F(FontTtfTest, ControlCharactersDrawNothing) {
    EXPECT_EQ(width("A\tB\n\x7F"), width("AB"));
    EXPECT_TRUE(drawn("A\tB\n\x7F") == drawn("AB"));
}

// The cut comes after 255 characters, however many bytes they take, and
// never inside one.
TEST_F(FontTtfTest, TextIsCutAfter255Characters) {
    const struct {
        const char* name;
        std::string character;
    } cases[] = {
        {"one byte", "i"},
        {"two bytes", "\xC3\xA9"},
        {"three bytes", "\xE2\x82\xAC"},
        {"four bytes (the replacement box)", "\xF0\x9F\x98\x80"},
        {"an ill-formed byte", "\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string kept;
        for (int i = 0; i < 255; ++i) {
            kept += c.character;
        }
        EXPECT_EQ(width(kept + "WWW"), width(kept));
        // The 255th character ends at x = 100; a 256th would show after it.
        // Drawn in two texts, the last character is whole whatever the
        // first text's buffer does.
        const std::string head = kept.substr(0, kept.size() - c.character.size());
        ASSERT_EQ(width(head) + width(c.character), width(kept));
        const float x = 100.0f - width(kept);
        clear();
        rynGraphicsRenderText(font_, 0, kHeight32, x, 8, 0, "%s", head.c_str());
        rynGraphicsRenderText(font_, 0, kHeight32, x + width(head), 8, 0, "%s",
                              c.character.c_str());
        const std::vector<Pixel> apart = rynTest::readWindow(kWidth, kHeight);
        EXPECT_GT(litBox(kWidth, kHeight).x1, 90) << "the last kept character shows";
        EXPECT_TRUE(drawn(kept + "WWW", x) == apart);
    }
}

TEST_F(FontTtfTest, FontsShareTheCounterAndAreFoundByNameAndHeight) {
    folder_.write("DejaVuSans.ttf.tga", rynTest::tgaBytes(rynTest::uniformTga(16, 16, {9, 9, 9})));
    EXPECT_EQ(rynGraphicsCreateFontTTF("DejaVuSans.ttf", kHeight32), font_);
    const int other = rynGraphicsCreateFontTTF("DejaVuSans.ttf", 20.0f);
    EXPECT_EQ(other, font_ + 1) << "another height is another font";
    EXPECT_EQ(rynGraphicsCreateFont("DejaVuSans.ttf.tga"), font_ + 2);
    EXPECT_NE(width("Ab"), 0.0f);

    rynGraphicsDestroyFont(font_);
    EXPECT_EQ(rynGraphicsGetTextWidth(font_, 32, "Ab"), 0.0f);
    EXPECT_TRUE(drawn("Ab", 8, 8, kHeight32, font_) == drawn(""))
        << "a destroyed font draws nothing";
    const int reloaded = rynGraphicsCreateFontTTF("DejaVuSans.ttf", kHeight32);
    EXPECT_EQ(reloaded, font_ + 3) << "identifiers are never reused";
    EXPECT_NE(drawn("Ab", 8, 8, kHeight32, reloaded), drawn(""));
    EXPECT_EQ(rynGraphicsGetTextWidth(reloaded + 1, 32, "Ab"), 0.0f) << "no such font";
    EXPECT_EQ(rynGraphicsGetTextWidth(reloaded, 32, nullptr), 0.0f);
}

// Bitmap text measures size * 10 / 16 per character from 32 to 127, cut at
// 255 characters; drawing the next text at x + width continues the line.
TEST_F(FontTtfTest, BitmapFontsMeasureTheirAdvances) {
    rynTest::TgaSpec tga = rynTest::uniformTga(256, 256, {255, 255, 255});
    folder_.write("cells.tga", rynTest::tgaBytes(tga));
    const int bitmap = rynGraphicsCreateFont("cells.tga");
    const struct {
        std::string text;
        float size;
        float width;
    } cases[] = {
        {"ABC", 16, 30},
        {"ABC", 32, 60},
        {"A\x01\x1F"
         "B",
         16, 20},            // no glyph in set 0
        {"\xC3\xA9", 16, 0}, // bytes above 127 neither
        {std::string(300, 'A'), 16, 2550},
        {"", 16, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 8) + " at " + std::to_string(c.size));
        EXPECT_FLOAT_EQ(rynGraphicsGetTextWidth(bitmap, c.size, c.text.c_str()), c.width);
    }
    clear();
    rynGraphicsSetColor0(0.5f, 0.5f, 0.5f, 1);
    rynGraphicsRenderText(bitmap, 0, 16, 8, 8, 0, "ABCD");
    const std::vector<Pixel> whole = rynTest::readWindow(kWidth, kHeight);
    clear();
    rynGraphicsSetColor0(0.5f, 0.5f, 0.5f, 1);
    rynGraphicsRenderText(bitmap, 0, 16, 8, 8, 0, "AB");
    rynGraphicsRenderText(bitmap, 0, 16, 8 + rynGraphicsGetTextWidth(bitmap, 16, "AB"), 8, 0, "CD");
    EXPECT_TRUE(rynTest::readWindow(kWidth, kHeight) == whole);
}

// "... the pixel height H is outside 1 to 2048", as a regex.
std::string heightOutside(const char* height) {
    return rynTest::literalRegex(std::string("Cannot read the font \"DejaVuSans.ttf\": the pixel "
                                             "height ") +
                                 height + " is outside 1 to 2048\n");
}

// A missing or unreadable file, or a height outside 1 to 2048, still gives a
// font: it draws and measures nothing, after a line naming the file.
TEST_F(FontTtfTest, RejectedFontsDrawNothingAndSayWhichFile) {
    const std::string real = rynTest::readFile(RYN_TEST_TTF_FILE);
    folder_.write("garbage.ttf", "this is not a font at all");
    folder_.write("cut.ttf", real.substr(0, 1000));
    folder_.write("empty.ttf", "");
    const struct {
        const char* file;
        float height;
        std::string said; // regex
    } cases[] = {
        {"missing.ttf", 32, rynTest::openFailureReport("missing.ttf", "No such file or directory")},
        {"garbage.ttf", 32, rynTest::literalRegex("Cannot read the font \"garbage.ttf\": ")},
        {"cut.ttf", 32, rynTest::literalRegex("Cannot read the font \"cut.ttf\": ")},
        {"empty.ttf", 32, rynTest::literalRegex("Cannot read the font \"empty.ttf\": ")},
        {"DejaVuSans.ttf", 0, heightOutside("0")},
        {"DejaVuSans.ttf", -5, heightOutside("-5")},
        {"DejaVuSans.ttf", 0.001f, heightOutside("0.001")},
        {"DejaVuSans.ttf", 0.999f, heightOutside("0.999")},
        {"DejaVuSans.ttf", 2049, heightOutside("2049")},
        {"DejaVuSans.ttf", 8192, heightOutside("8192")},
        {"DejaVuSans.ttf", 100000, heightOutside("100000")},
        {"DejaVuSans.ttf", 1e30f, heightOutside("1e+30")},
        {"DejaVuSans.ttf", INFINITY, heightOutside("inf")},
        {"DejaVuSans.ttf", NAN, heightOutside("nan")},
    };
    const std::vector<Pixel> blank = drawn("");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.height));
        ::testing::internal::CaptureStderr();
        const int font = rynGraphicsCreateFontTTF(c.file, c.height);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_GE(font, 0);
        EXPECT_TRUE(std::regex_search(said, std::regex(c.said))) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(rynGraphicsGetTextWidth(font, 32, "Ab"), 0.0f);
        EXPECT_TRUE(drawn("Ab", 8, 8, 32, font) == blank);
    }
}

// Fonts outlive nothing: rynGraphicsDeInit frees them, and a new start
// loads afresh under new identifiers.
TEST_F(FontTtfTest, GraphicsRestartFreesTheFonts) {
    const std::vector<Pixel> before = drawn("Ryn");
    rynGraphicsDeInit();
    rynGraphicsInit();
    rynGraphicsSetBatching(rynTest::batchingRun());
    EXPECT_EQ(rynGraphicsGetTextWidth(font_, 32, "Ryn"), 0.0f) << "gone with the registry";
    const int again = rynGraphicsCreateFontTTF("DejaVuSans.ttf", kHeight32);
    EXPECT_GT(again, font_);
    EXPECT_TRUE(drawn("Ryn", 8, 8, kHeight32, again) == before);
}

} // namespace
