// Every resource the demo loads is in the generated folder, readable by the
// engine, with the frame counts, sizes and blending-ready pixels the game's
// drawing code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <ostream>
#include <set>
#include <string>

#include "rsc_reader.h"

namespace {

using namespace rscTest;

enum class Blending {
    Alpha,    // drawn with alpha blending: needs a real alpha channel
    Additive, // drawn adding light: black where nothing shows
    None,     // drawn without blending
};

struct Expect {
    const char* path; // as the game spells it
    Blending blending;
    int minFrames = 1;
    int maxFrames = 1;
    // Scrolled, cropped or mirrored through a texture rectangle, used as a
    // point sprite or as a font: ordinary 2D textures only.
    bool powerOfTwo = false;
};

void PrintTo(const Expect& e, std::ostream* os) {
    *os << e.path;
}

constexpr int kMaxFrames = 50; // the engine's sprite record holds 50 textures

const Expect kTable[] = {
    {"ElectricGate/ElectricalHose.TGA", Blending::Alpha},
    {"rynFont.TGA", Blending::Additive, 1, 1, true},
    {"rynLogo.TGA", Blending::Additive},
    {"VeskRun/", Blending::Alpha, 2, kMaxFrames},
    {"BgWall/WallBG128.TGA", Blending::None, 1, 1, true},
    {"BgWall/WallEdge32.TGA", Blending::None},
    {"Column/ColumnPart.TGA", Blending::Alpha, 1, 1, true},
    {"Column/ColumnBlock.TGA", Blending::Alpha},
    {"Elevator/Elevator01.TGA", Blending::Alpha},
    {"Elevator/ElevatorPart.TGA", Blending::Alpha},
    {"BgTiles/ClawOthers.tga", Blending::Alpha},
    {"BgTiles/ClawPit.tga", Blending::Alpha},
    {"ParticleLit.tga", Blending::Additive, 1, 1, true},
    {"BgTiles/Hut01.tga", Blending::Alpha},
    {"BgTiles/Fence01.tga", Blending::Alpha},
    {"BgTiles/Label01.tga", Blending::Alpha},
    {"BgTiles/DoorGeneral01.tga", Blending::Alpha},
    {"CargoBox.tga", Blending::Alpha, 1, 1, true},
    {"AirVent/", Blending::Alpha, 2, kMaxFrames},
    {"Barrel.tga", Blending::Alpha},
    {"BarrelSlowMotion.tga", Blending::Alpha},
    {"Platform.tga", Blending::Alpha},
    {"Claw\\ClawBodyAnim\\", Blending::Alpha, 2, kMaxFrames},
    {"Claw\\ClawArmAnim\\", Blending::Alpha, 21, 21},          // one per hand point
    {"Claw\\ClawHandAnim\\", Blending::Alpha, 26, kMaxFrames}, // firing jumps to 25
    {"Claw\\ClawTarget.tga", Blending::Alpha},
    {"Defender\\Avoid\\", Blending::Alpha, 2, kMaxFrames, true},
    {"Defender\\Rotate\\", Blending::Alpha, 2, kMaxFrames, true},
    {"Defender\\Fire\\", Blending::Alpha, 2, kMaxFrames, true},
    {"NeonQ2K/Q2K.TGA", Blending::Additive},
    {"NeonQ2K/Q2KParty.TGA", Blending::Additive},
    {"NeonQ2K/Q2KSymbol.TGA", Blending::Additive},
    {"Weapon/BulletIcon.TGA", Blending::Alpha},
    {"Weapon/AcidIcon.TGA", Blending::Alpha},
    {"Weapon/LawIcon.TGA", Blending::Alpha},
    {"Weapon/LaserIcon.TGA", Blending::Alpha},
    {"Weapon/GravityIcon.TGA", Blending::Alpha},
    {"Weapon/GuidedIcon.TGA", Blending::Alpha},
    {"Weapon/MisketIcon.TGA", Blending::Alpha},
    {"Weapon/CristalIcon.TGA", Blending::Alpha},
    {"Turret/", Blending::Alpha, 11, 11}, // one per muzzle row
    {"Weapon/WpnBullet.TGA", Blending::Alpha},
    {"Weapon/EWpnBullet.TGA", Blending::Additive},
    {"MushroomExplosion/", Blending::Alpha, 2, kMaxFrames},
    {"HUD/InVehicleGUILayout.tga", Blending::Alpha},
    {"HUD/InVehicleHealth.tga", Blending::Alpha, 1, 1, true}, // cropped as health falls
    {"HUD/InVehicleArmor.tga", Blending::Alpha, 1, 1, true},
    {"HUD/DangerLed.tga", Blending::Alpha},
    {"HUD/EngineLed.tga", Blending::Alpha},
    {"HUD/Weapon/", Blending::Alpha, 3, kMaxFrames}, // frame = weapon slot - 1
    {"HUD/WeaponTxt/", Blending::Alpha, 3, kMaxFrames},
    {"HUD/WeaponBtn/", Blending::Alpha, 3, kMaxFrames},
    {"HUD/BombBar/", Blending::Alpha, 2, kMaxFrames},
    {"HUD/AmmoBar/", Blending::Alpha, 2, kMaxFrames},
    {"HUD/BombPanelShadow.tga", Blending::Alpha},
    {"HUD/Bomb/", Blending::Alpha, 4, 4}, // frame = bomb slot 0 to 3
    {"HUD/CockpitGlow.tga", Blending::Alpha},
    {"HUD/CockpitStill/", Blending::Alpha, 2, kMaxFrames},
    {"HUD/CockpitCrash/", Blending::Alpha, 2, kMaxFrames},
    {"HUD/CockpitExplode/", Blending::Alpha, 2, kMaxFrames},
};

const char* kTextFiles[] = {
    "VeskDemo.mp3",
    "GLSLScript/fixed.vert",
    "GLSLScript/grayscale.frag",
    "GLSLScript/sharpen.frag",
    "GLSLScript/diognalblur.frag",
    "GLSLScript/inverted.frag",
    "GLSLScript/emboss.frag",
    "GLSLScript/multiplier.frag",
    "GLSLScript/shockwave.frag",
    "DejaVuSans.ttf",
};

bool isSprite(const std::string& path) {
    return path.back() == '/' || path.back() == '\\';
}

std::vector<std::filesystem::path> framesOf(const Expect& e) {
    if (isSprite(e.path)) {
        return listFrames(resolve(e.path));
    }
    return {resolve(e.path)};
}

class Resource : public ::testing::TestWithParam<Expect> {};

TEST_P(Resource, ExistsWithTheFramesTheGameDraws) {
    const Expect& e = GetParam();
    std::vector<std::filesystem::path> frames = framesOf(e);
    ASSERT_FALSE(frames.empty()) << e.path << " is missing";
    EXPECT_GE(int(frames.size()), e.minFrames) << e.path;
    EXPECT_LE(int(frames.size()), e.maxFrames) << e.path;
    EXPECT_LE(int(frames.size()), kMaxFrames) << e.path;

    // The engine sizes every frame of a sprite like its last one.
    std::optional<Picture> first;
    for (const auto& f : frames) {
        std::optional<Picture> p = readPicture(f);
        ASSERT_TRUE(p.has_value()) << f << " is not a TGA file the engine reads";
        if (!first) {
            first = p;
        }
        EXPECT_EQ(p->width, first->width) << f;
        EXPECT_EQ(p->height, first->height) << f;
        if (e.powerOfTwo) {
            EXPECT_TRUE(isPowerOfTwo(p->width) && isPowerOfTwo(p->height))
                << f << " is " << p->width << " x " << p->height;
        }
    }
}

class SpriteFolder : public ::testing::TestWithParam<Expect> {};

TEST_P(SpriteFolder, FramesListInPlayingOrder) {
    const Expect& e = GetParam();
    // Listed by upper-cased name, the frames must come in the order of the
    // number their names end with: 0, 1, 2, ...
    std::vector<std::filesystem::path> frames = framesOf(e);
    for (size_t i = 0; i < frames.size(); i++) {
        std::string stem = frames[i].stem().string();
        size_t d = stem.size();
        while (d > 0 && std::isdigit(static_cast<unsigned char>(stem[d - 1]))) {
            d--;
        }
        ASSERT_LT(d, stem.size()) << frames[i] << " has no frame number";
        EXPECT_EQ(std::stoi(stem.substr(d)), int(i)) << frames[i];
    }
}

TEST_P(Resource, PixelsSuitTheBlending) {
    const Expect& e = GetParam();
    for (const auto& f : framesOf(e)) {
        std::optional<Picture> p = readPicture(f);
        ASSERT_TRUE(p.has_value()) << f;
        if (e.blending == Blending::Alpha) {
            ASSERT_EQ(p->bytesPerPixel, 4) << f << " needs an alpha channel";
            int seeThrough = 0, solid = 0;
            for (int y = 0; y < p->height; y++) {
                for (int x = 0; x < p->width; x++) {
                    uint8_t a = p->at(x, y)[3];
                    seeThrough += a < 250;
                    solid += a > 5;
                }
            }
            // A real channel: neither all clear nor all opaque.
            EXPECT_GT(seeThrough, 0) << f << " is opaque everywhere";
            EXPECT_GT(solid, 0) << f << " is empty";
        } else if (e.blending == Blending::Additive) {
            // Added to the picture below: black along the border, light inside.
            // (The font's glyphs may touch its edge; its cells are tested below.)
            bool border = e.path != std::string("rynFont.TGA");
            int lit = 0;
            for (int y = 0; y < p->height; y++) {
                for (int x = 0; x < p->width; x++) {
                    const uint8_t* px = p->at(x, y);
                    int m = std::max(px[0], std::max(px[1], px[2]));
                    lit += m > 64;
                    if (border && (x == 0 || y == 0 || x == p->width - 1 || y == p->height - 1)) {
                        EXPECT_LE(m, 8) << f << " is not black at (" << x << ", " << y << ")";
                    }
                }
            }
            EXPECT_GT(lit, 0) << f << " is dark";
        }
    }
}

std::string nameOf(const ::testing::TestParamInfo<Expect>& info) {
    std::string n;
    for (const char* c = info.param.path; *c; c++) {
        n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return n;
}

std::vector<Expect> spriteRows() {
    std::vector<Expect> rows;
    for (const Expect& e : kTable) {
        if (isSprite(e.path)) {
            rows.push_back(e);
        }
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, Resource, ::testing::ValuesIn(kTable), nameOf);
INSTANTIATE_TEST_SUITE_P(Table, SpriteFolder, ::testing::ValuesIn(spriteRows()), nameOf);

TEST(ResourceFolder, HoldsTheShadersAndTheMusic) {
    for (const char* f : kTextFiles) {
        std::error_code ec;
        auto size = std::filesystem::file_size(resolve(f), ec);
        EXPECT_FALSE(ec) << f << " is missing";
        EXPECT_GT(size, 0u) << f << " is empty";
    }
}

// The credits' TrueType font: an sfnt file with TrueType outlines.
TEST(ResourceFolder, HoldsTheCreditsFont) {
    std::ifstream in(resolve("DejaVuSans.ttf"), std::ios::binary);
    char tag[4] = {};
    in.read(tag, sizeof tag);
    ASSERT_TRUE(in.good());
    EXPECT_EQ(std::string(tag, 4), std::string("\0\1\0\0", 4));
}

TEST(ResourceFolder, HoldsNothingElse) {
    std::set<std::filesystem::path> known;
    for (const Expect& e : kTable) {
        for (const auto& f : framesOf(e)) {
            known.insert(f);
        }
    }
    for (const char* f : kTextFiles) {
        known.insert(resolve(f));
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(resourceFolder())) {
        if (entry.is_regular_file()) {
            EXPECT_TRUE(known.count(entry.path())) << "unexpected " << entry.path();
        }
    }
}

// --- the font -----------------------------------------------------------------

class Font : public ::testing::Test {
  protected:
    void SetUp() override {
        std::optional<Picture> p = readPicture(resolve("rynFont.TGA"));
        ASSERT_TRUE(p.has_value());
        font = *p;
        ASSERT_EQ(font.width % 16, 0);
        ASSERT_EQ(font.height % 16, 0);
        cell = font.width / 16;
        ASSERT_EQ(cell, font.height / 16);
    }
    // Brightness of a texel of cell i (column i mod 16, row i div 16 from the
    // top), x from the cell's left, y from its top.
    int texel(int i, int x, int y) const {
        int px = (i % 16) * cell + x;
        int py = font.height - 1 - ((i / 16) * cell + y);
        const uint8_t* t = font.at(px, py);
        return std::max(t[0], std::max(t[1], t[2]));
    }
    int ink(int i) const {
        int sum = 0;
        for (int y = 0; y < cell; y++) {
            for (int x = 0; x < cell; x++) {
                sum += texel(i, x, y) > 32;
            }
        }
        return sum;
    }
    Picture font;
    int cell = 0;
};

TEST_F(Font, BothSetsHoldEveryPrintableCharacter) {
    for (int set = 0; set < 2; set++) {
        EXPECT_EQ(ink(128 * set + ' ' - 32), 0) << "space, set " << set;
        for (int c = 33; c < 127; c++) {
            EXPECT_GT(ink(c - 32 + 128 * set), 0) << "code " << c << ", set " << set;
        }
    }
}

TEST_F(Font, TheSecondSetIsAnotherStyle) {
    int differing = 0;
    for (int c = 33; c < 127; c++) {
        differing += ink(c - 32) != ink(c + 96);
    }
    EXPECT_GT(differing, 80);
}

TEST_F(Font, RowsOutsideTheTwoSetsAreEmpty) {
    for (int row : {6, 7, 14, 15}) {
        for (int col = 0; col < 16; col++) {
            EXPECT_EQ(ink(row * 16 + col), 0) << "row " << row << ", column " << col;
        }
    }
}

TEST_F(Font, GlyphsFitTheTenUnitAdvance) {
    // The engine moves the pen 10 of the cell's 16 units: a glyph may reach
    // past that only by a sliver, or letters would run into each other.
    int limit = cell * 12 / 16;
    for (int set = 0; set < 2; set++) {
        for (int c = 33; c < 127; c++) {
            int i = c - 32 + 128 * set;
            for (int y = 0; y < cell; y++) {
                for (int x = limit; x < cell; x++) {
                    EXPECT_LE(texel(i, x, y), 96) << "code " << c << ", set " << set;
                }
            }
        }
    }
}

TEST_F(Font, LettersSitOnOneBaseline) {
    // Capitals end on the same row; descenders go below it.
    auto lowestRow = [&](int i) {
        for (int y = cell - 1; y >= 0; y--) {
            for (int x = 0; x < cell; x++) {
                if (texel(i, x, y) > 96) {
                    return y;
                }
            }
        }
        return -1;
    };
    int base = lowestRow('H' - 32);
    for (char c : std::string("ABEHKMNXZ")) {
        EXPECT_EQ(lowestRow(c - 32), base) << c;
    }
    EXPECT_GT(lowestRow('g' - 32), base);
    EXPECT_GT(lowestRow('p' - 32), base);
    EXPECT_LT(base, cell - 1);
}

} // namespace
