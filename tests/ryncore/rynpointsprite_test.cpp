// Point sprites: particles drawn as tinted, screen-aligned squares of a picture.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>

#include "ryncore.h"
#include "rynutil.h"
#include "rynrender_testsupport.h"

namespace {

using rynTest::Pixel;
using rynTest::pixelIs;

// The background of 0.5 comes to 127.5 out of 255, taken here as 128.
constexpr Pixel kGrey = {128, 128, 128};
constexpr Pixel kBlack = {0, 0, 0};
constexpr Pixel kRed = {255, 0, 0};
constexpr Pixel kBlue = {0, 0, 255};

// 8 x 8 pixels, the left half black and the right half white: a square of
// 8 pixels shows the whole picture texel for pixel, and the black texel at
// (0, 0) is what a stray texture lookup without point coordinates would find.
std::string halfBlackTga() {
    rynTest::TgaSpec tga;
    tga.width = 8;
    tga.height = 8;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Columns 0 to 3 are black and 4 to 7 white. The tint multiplies the texel, so black
            // stays black and white takes on the particle's colour. Every row is the same and the
            // three channels are equal, so neither row order nor channel order matters.
            const uint8_t v = x < 4 ? 0 : 255;
            tga.pixels.insert(tga.pixels.end(), {v, v, v});
        }
    }
    return rynTest::tgaBytes(tga);
}

// Gives each test a 32 x 24 target with the sprite loaded and a grey scene already begun, so a
// test can draw at once.
class PointSpriteTest : public rynTest::RenderTest<32, 24> {
  protected:
    void SetUp() override {
        // The base goes first because the calls below need working graphics. The file then has to
        // exist before the sprite is created from its name.
        RenderTest::SetUp();
        folder_.write("spark.tga", halfBlackTga());
        sprite_ = rynGraphicsCreatePointSprite("spark.tga");
        // A grey background tells the picture's black half from no drawing.
        rynGraphicsSetBgColor1(0.5f, 0.5f, 0.5f, 1);
        rynGraphicsBeginScene();
    }

    // Red at (10, 10), blue at (20, 10), 8 pixels: x 6..13 and 16..23, y 6..13.
    void expectRedAndBlueSquares() {
        // A square of 8 around x = 10 runs from 10 - 4 = 6 to 13, with columns 6 to 9 black and 10
        // to 13 tinted. So 7 is black, 12 is red, and 5 and 14 just outside stay grey. The blue
        // square is the same, shifted by 10.
        EXPECT_TRUE(pixelIs(7, 10, kBlack));
        EXPECT_TRUE(pixelIs(12, 7, kRed));
        EXPECT_TRUE(pixelIs(12, 13, kRed));
        EXPECT_TRUE(pixelIs(17, 10, kBlack));
        EXPECT_TRUE(pixelIs(22, 12, kBlue));
        EXPECT_TRUE(pixelIs(5, 10, kGrey));
        EXPECT_TRUE(pixelIs(14, 10, kGrey));
        EXPECT_TRUE(pixelIs(24, 10, kGrey));
        EXPECT_TRUE(pixelIs(12, 5, kGrey));
        EXPECT_TRUE(pixelIs(12, 14, kGrey));
    }

    rynTest::ResourceFolder folder_;
    // Stays -1 until SetUp has created the sprite.
    int sprite_ = -1;
};

TEST_F(PointSpriteTest, EachSourceOfParticlesDrawsTheSameTintedSquares) {
    const rynPoint points[] = {{10, 10}, {20, 10}};
    const rynColor colors[] = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    // Holds the same positions and colours as the two arrays, so one set of checks fits all three
    // ways of drawing.
    rynPointSprite sprites[] = {{points[0], colors[0]}, {points[1], colors[1]}};
    const int list = rynLinkedListCreate();
    // The list is given the addresses of elements of sprites, which stays in scope until after the
    // list is destroyed.
    rynLinkedListAdd(list, &sprites[0]);
    rynLinkedListAdd(list, &sprites[1]);

    const struct {
        const char* name;
        std::function<void()> draw;
    } variants[] = {
        {"parallel arrays", [&] { rynGraphicsRenderPointSprite0(sprite_, 8, 2, colors, points); }},
        {"array of particles", [&] { rynGraphicsRenderPointSprite1(sprite_, 8, 2, sprites); }},
        {"list", [&] { rynGraphicsRenderPointSprite2(sprite_, 8, list); }},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.name);
        // A new scene clears the squares of the variant before, which would otherwise satisfy the
        // checks by themselves.
        rynGraphicsBeginScene();
        // White is set so that the tint has to come from the particles and not from a colour left
        // by the previous variant.
        rynGraphicsSetColor0(1, 1, 1, 1);
        v.draw();
        expectRedAndBlueSquares();
        if (!rynTest::shaderBackendRun()) { // no current colour in GL there
            std::array<float, 4> color{};
            glGetFloatv(GL_CURRENT_COLOR, color.data());
            EXPECT_EQ(color, (std::array<float, 4>{0, 0, 1, 1})) << "the last particle's colour";
        }

        // Texturing is off again: a rectangle comes out in its own colour.
        rynGraphicsSetColor0(0, 1, 0, 1);
        // Covers rows 16 to 23, clear of the squares in rows 6 to 13. With texturing still on, the
        // black texel would darken the green.
        const rynRect rect = {0, 16, 32, 8};
        rynGraphicsRenderSolidRect2(&rect);
        EXPECT_TRUE(pixelIs(2, 20, {0, 255, 0}));
    }
    rynLinkedListDestroy(list);
}

// Positions follow the camera; sizes stay in pixels, whatever the zoom.
TEST_F(PointSpriteTest, SquaresAreSizedInPixelsUnderAZoomedCamera) {
    const int cam = rynGraphicsCreateCam();
    // A zoom of 2 moves the particle from (5, 5) to (10, 10), so the square again covers 6 to 13.
    // Were the size zoomed too, 16 pixels would cover 2 to 17 and the grey checks at 14 would
    // fail.
    rynGraphicsSetCam(cam, 0, 0, 0, 2);
    rynGraphicsActiveCam(cam);
    const rynPointSprite particle = {{5, 5}, {1, 0, 0, 1}};
    rynGraphicsRenderPointSprite1(sprite_, 8, 1, &particle);
    EXPECT_TRUE(pixelIs(12, 7, kRed));
    EXPECT_TRUE(pixelIs(13, 13, kRed));
    EXPECT_TRUE(pixelIs(14, 10, kGrey));
    EXPECT_TRUE(pixelIs(12, 14, kGrey));
}

TEST_F(PointSpriteTest, NothingToDrawStillSetsThePointSize) {
    RYN_SKIP_WHEN_BATCHING();
    const int empty = rynLinkedListCreate();
    const rynPointSprite particle = {{10, 10}, {1, 0, 0, 1}};
    const struct {
        const char* name;
        std::function<void()> draw;
    } cases[] = {
        {"count 0", [&] { rynGraphicsRenderPointSprite1(sprite_, 5, 0, &particle); }},
        {"negative count",
         [&] { rynGraphicsRenderPointSprite0(sprite_, 5, -1, nullptr, nullptr); }},
        {"empty list", [&] { rynGraphicsRenderPointSprite2(sprite_, 5, empty); }},
        {"no such picture", [&] { rynGraphicsRenderPointSprite1(sprite_ + 100, 5, 1, &particle); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before every case, so that the 5 read back comes from this call and not from the
        // one before.
        glPointSize(1);
        c.draw();
        float size = 0;
        glGetFloatv(GL_POINT_SIZE, &size);
        EXPECT_EQ(size, 5.0f);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_POINT_SPRITE_ARB));
        // The particle's own position, where a square would have shown.
        EXPECT_TRUE(pixelIs(10, 10, kGrey));
    }
    rynLinkedListDestroy(empty);
}

TEST_F(PointSpriteTest, PictureIsSharedWithImagesOfTheSameName) {
    // Sharing works in both directions: here an image finds the picture made as a point sprite,
    // and below a point sprite finds the one made as an image.
    EXPECT_EQ(rynGraphicsCreateImg("spark.tga"), sprite_);
    folder_.write("dot.tga", halfBlackTga());
    const int image = rynGraphicsCreateImg("dot.tga");
    EXPECT_EQ(rynGraphicsCreatePointSprite("dot.tga"), image);

    // Destroying the shared picture through the point sprite call empties it for the image too,
    // while the other picture keeps its one image.
    rynGraphicsDestroyPointSprite(image);
    EXPECT_EQ(rynGraphicsGetCountOfImgInSprite(image), 0);
    EXPECT_EQ(rynGraphicsGetCountOfImgInSprite(sprite_), 1);
}

// The same picture as a PNG or WebP file makes the same squares.
TEST_F(PointSpriteTest, PicturesOfOtherFormatsMakeTheSameSquares) {
    if (rynTest::hostShell("command -v convert") != 0) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    const rynPoint points[] = {{10, 10}, {20, 10}};
    const rynColor colors[] = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    for (const char* name : {"spark.png", "spark.webp"}) {
        SCOPED_TRACE(name);
        // Lossless WebP keeps the hard edge between black and white, which lossy compression could
        // smear into the checked pixels.
        const std::string command = "cd '" + folder_.root().string() +
                                    "' && convert spark.tga -define webp:lossless=true " + name;
        ASSERT_EQ(rynTest::hostShell(command), 0);
        const int sprite = rynGraphicsCreatePointSprite(name);
        // A different number shows that the new file was loaded under its own name, not answered
        // with the TGA picture from SetUp.
        EXPECT_NE(sprite, sprite_);
        rynGraphicsBeginScene();
        rynGraphicsRenderPointSprite0(sprite, 8, 2, colors, points);
        expectRedAndBlueSquares();
    }
}

} // namespace
