// Images and sprites: loading by name, drawing whole, cropped, mirrored and
// turned, tinting and blending, frames, scrolling, and bad input.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "ryncore.h"
#include "rynpicture_testsupport.h"
#include "rynrender_testsupport.h"
#include "testsupport.h"

namespace {

using rynTest::Pixel;
using rynTest::pixelIs;
using rynTest::tgaBytes;
using rynTest::TgaSpec;

// Checks the graphics module's picture registry and draw calls by reading pixels back. A test
// builds pictures as TGA specs in memory, writes them with put() into a scratch folder, turns
// their names into integer identifiers, draws by identifier into the 48 x 48 window and samples
// points inside and outside the target rectangle. clear() comes before a draw whose result must
// not mix with earlier ones, as it begins a new scene and makes the current colour white, so
// texels show unchanged. Tests that need PNG, JPEG or WebP files have them made by ImageMagick and
// skip themselves when it is absent. The death test at the end uses no fixture and brings up its
// own window.
const Pixel kBlack = {0, 0, 0};
const Pixel kRed = {255, 0, 0};
const Pixel kGreen = {0, 255, 0};
const Pixel kBlue = {0, 0, 255};
const Pixel kWhite = {255, 255, 255};

// Pixel counts red, green, blue, while TGA data is stored blue first, so the channels are handed
// over in reverse: kRed becomes the bytes 0, 0, 255. There is no fourth byte, hence no alpha.
TgaSpec solid(int width, int height, const Pixel& p) {
    return rynTest::uniformTga(
        width, height,
        {static_cast<uint8_t>(p[2]), static_cast<uint8_t>(p[1]), static_cast<uint8_t>(p[0])});
}

// Bottom-left red, bottom-right green, top-left blue, top-right white.
TgaSpec quadrants(int width, int height) {
    TgaSpec s;
    s.width = width;
    s.height = height;
    // Rows are appended bottom row first, so y = 0 is the lower edge of the drawn picture,
    // matching the window coordinates the pixel checks use.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The split is at half the size: column 2 of a 4 x 4 picture, column 50 and row 32 of
            // a 100 x 64 one. Both sizes therefore show the same four equal quadrants once
            // stretched over one rectangle.
            const bool top = y >= height / 2;
            const bool right = x >= width / 2;
            const Pixel& p = top ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
            s.pixels.insert(s.pixels.end(), {static_cast<uint8_t>(p[2]), static_cast<uint8_t>(p[1]),
                                             static_cast<uint8_t>(p[0])});
        }
    }
    return s;
}

// 48 x 48 window, a scratch resource folder.
class Images : public rynTest::RenderTest<48, 48> {
  protected:
    // The name may hold a folder part, as in "Run/1.tga"; the tests create no such folder before
    // calling this.
    void put(const std::string& name, const TgaSpec& spec) { folder_.write(name, tgaBytes(spec)); }
    // The colour has to follow the begin call and be white, because texels are multiplied by the
    // current colour. The blending mode must be set after this call too: a later check relies on a
    // new scene starting without blending.
    void clear() {
        rynGraphicsBeginScene();
        rynGraphicsSetColor0(1, 1, 1, 1);
    }
    // Picture names resolve against this folder, so put("Run/1.tga") and
    // rynGraphicsCreateSprite("Run/") meet on the same file. Being a fixture member, it is new for
    // each test.
    rynTest::ResourceFolder folder_;
};

// Follows the identifiers through creation, repeated lookup, destruction and re-creation. Starting
// from logo = n, the test expects run = n + 1, other = n + 2, and n + 3 for the logo loaded a
// second time.
TEST_F(Images, ANameIsLoadedOnceAndIdentifiersRunOnAcrossKinds) {
    put("rynLogo.TGA", solid(2, 2, kRed));
    put("Run/1.tga", solid(2, 2, kGreen));
    const int logo = rynGraphicsCreateImg("rynLogo.TGA");
    const int run = rynGraphicsCreateSprite("Run/");
    // With the file gone from disk, a second create call can succeed only if the name is answered
    // from the registry.
    std::remove((folder_.root() / "rynLogo.TGA").string().c_str());
    // A separate string has the same text at another address, so the lookup has to compare
    // characters and not pointers.
    const std::string sameText = "rynLogo.TGA";
    EXPECT_EQ(rynGraphicsCreateImg(sameText.c_str()), logo) << "no file read the second time";
    EXPECT_EQ(rynGraphicsCreateSprite("Run/"), run);
    EXPECT_EQ(rynGraphicsCreateImg("Run/"), run) << "one name space for images and sprites";
    EXPECT_EQ(run, logo + 1);

    put("other.tga", solid(2, 2, kBlue));
    const int other = rynGraphicsCreateImg("other.tga");
    EXPECT_EQ(other, run + 1);
    // Destroying must free the name but not the number: the same name gets a new identifier, and
    // the old one must not lead to the new picture.
    rynGraphicsDestroyImg(logo);
    // White instead of the earlier red, so the pixel check tells a fresh load from a kept copy of
    // the old picture.
    put("rynLogo.TGA", solid(2, 2, kWhite));
    const int again = rynGraphicsCreateImg("rynLogo.TGA");
    EXPECT_EQ(again, other + 1) << "loaded afresh under a new identifier";

    // Position and size: the rectangle spans 8 to 24 both ways, which puts the sampled pixel (16,
    // 16) at its centre.
    const rynRect rect = {8, 8, 16, 16};
    rynGraphicsRenderImg0(again, &rect);
    EXPECT_TRUE(pixelIs(16, 16, kWhite));
    // Without a new scene the white square just drawn would still be there, and the black check
    // could not pass.
    clear();
    rynGraphicsRenderImg0(logo, &rect);
    EXPECT_TRUE(pixelIs(16, 16, kBlack)) << "a destroyed identifier draws nothing";
    EXPECT_EQ(rynGraphicsGetCountOfImgInSprite(logo), 0);
    rynGraphicsDestroyImg(logo); // nothing left to destroy
    // No clear() is needed here, since the destroyed identifier left the window black.
    rynGraphicsRenderImg0(other, &rect);
    EXPECT_TRUE(pixelIs(16, 16, kBlue)) << "the others are still found";
    clear();
    rynGraphicsRenderImg0(run, &rect);
    EXPECT_TRUE(pixelIs(16, 16, kGreen));
}

// Runs one table of draw calls over two pictures that differ only in size, then checks that the
// calls leave the GL state as they found it. Sample points count from the bottom-left pixel.
TEST_F(Images, PicturesAreDrawnWholeCroppedMirroredAndTurned) {
    put("square.tga", quadrants(4, 4));
    put("wide.tga", quadrants(100, 64));
    const int square = rynGraphicsCreateImg("square.tga");
    GLint bound = 0;
    // Reads the binding straight after creation, which works because the create call leaves the
    // new texture bound.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_NE(bound, 0) << "4 x 4: an ordinary 2D texture";
    const int wide = rynGraphicsCreateImg("wide.tga");
    // Neither backend needs a power-of-two size in the same way: without shaders, a width of 100
    // sends the picture to the rectangle target, whose binding is queried separately.
    if (!rynTest::shaderBackendRun()) { // 2D textures of any size there
        glGetIntegerv(GL_TEXTURE_BINDING_RECTANGLE_ARB, &bound);
        EXPECT_NE(bound, 0) << "100 x 64: a rectangle texture";
    }

    const rynRect rect = {8, 8, 32, 32};
    // Texture rectangles are origin and size in fractions of the picture, so this one covers u
    // from 0 to 0.5.
    const rynRect left = {0, 0, 0.5f, 1};
    // Starting at u = 1 with width -1 makes u run backwards from 1 to 0. At x = 16, a quarter of
    // the way across, u is 0.75, in the right half, so green appears where red would be.
    const rynRect mirror = {1, 0, -1, 1};
    const rynPoint corner = {0, 0};
    struct Sample {
        int x, y;
        Pixel colour;
    };
    const struct {
        const char* name;
        // All cases share one signature, so lambdas without captures convert to a plain function
        // pointer; each one uses just the arguments its call needs.
        void (*draw)(int, const rynRect*, const rynRect*, const rynRect*, const rynPoint*);
        std::vector<Sample> samples;
    } cases[] = {
        {"whole",
         [](int id, const rynRect* r, const rynRect*, const rynRect*, const rynPoint*) {
             // The target spans 8 to 40 with its middle at 24, so the four inner samples fall in
             // one quadrant each, while (4, 4) and (42, 42) lie outside and must stay black.
             rynGraphicsRenderImg0(id, r);
         },
         {{16, 16, kRed},
          {32, 16, kGreen},
          {16, 32, kBlue},
          {32, 32, kWhite},
          {4, 4, kBlack},
          {42, 42, kBlack}}},
        {"left half, stretched",
         [](int id, const rynRect* r, const rynRect* uv, const rynRect*, const rynPoint*) {
             // At x = 30 u is about (30 - 8) / 32 * 0.5 = 0.34, still in the left half of the
             // picture, so red must reach much further right than in the whole picture.
             rynGraphicsRenderImg2(id, r, uv);
         },
         {{12, 16, kRed}, {30, 16, kRed}, {12, 32, kBlue}, {30, 32, kBlue}}},
        {"mirrored",
         [](int id, const rynRect* r, const rynRect*, const rynRect* m, const rynPoint*) {
             rynGraphicsRenderImg2(id, r, m);
         },
         {{16, 16, kGreen}, {32, 16, kRed}, {16, 32, kWhite}, {32, 32, kBlue}}},
        {"half a turn about the centre",
         [](int id, const rynRect* r, const rynRect*, const rynRect*, const rynPoint*) {
             // Half a turn swaps opposite quadrants: the sample at (16, 16) shows what an unturned
             // draw puts at (32, 32), which is white.
             rynGraphicsRenderImg1(id, r, 180);
         },
         {{16, 16, kWhite}, {32, 16, kBlue}, {16, 32, kGreen}, {32, 32, kRed}}},
        // (24, 8, 16, 16) turned a quarter about its bottom-left corner covers
        // x 8..24, y 8..24.
        {"a quarter turn about the bottom-left corner",
         [](int id, const rynRect*, const rynRect*, const rynRect*, const rynPoint* pivot) {
             const rynRect r = {24, 8, 16, 16};
             // A positive angle turns anticlockwise: an offset (dx, dy) from the pivot at (24, 8)
             // goes to (-dy, dx). The picture's bottom-right quadrant, dx 8 to 16 and dy 0 to 8,
             // lands on x 16 to 24, y 16 to 24, so (20, 20) is green. The sample at (28, 12) lies
             // where the unturned picture would be and must be black.
             rynGraphicsRenderImg4(id, &r, 90, pivot);
         },
         {{20, 12, kRed}, {20, 20, kGreen}, {12, 12, kBlue}, {12, 20, kWhite}, {28, 12, kBlack}}},
        {"the same through the general sprite call",
         [](int id, const rynRect*, const rynRect*, const rynRect*, const rynPoint* pivot) {
             const rynRect r = {24, 8, 16, 16};
             const rynRect whole = {0, 0, 1, 1};
             // Frame 0 with the whole texture rectangle must match the image call above, whose
             // samples are repeated here.
             rynGraphicsRenderSprite5(id, 0, &r, &whole, 90, pivot);
         },
         {{20, 12, kRed}, {20, 20, kGreen}, {12, 12, kBlue}, {12, 20, kWhite}}},
    };
    // Rectangle textures are addressed in texels and ordinary ones in fractions, yet the same
    // texture rectangles are passed for both pictures, so the module has to do the conversion
    // itself.
    for (int id : {square, wide}) {
        for (const auto& c : cases) {
            clear();
            float before[16];
            // Turned draws move the matrix; a copy taken before the call is compared afterwards,
            // so that a draw cannot shift whatever is drawn next.
            rynTest::modelView(before);
            c.draw(id, &rect, &left, &mirror, &corner);
            for (const Sample& s : c.samples) {
                EXPECT_TRUE(pixelIs(s.x, s.y, s.colour))
                    << c.name << (id == square ? ", 4 x 4" : ", 100 x 64");
            }
            // A texture target left enabled would also texture later shapes that are meant to be
            // plain.
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << c.name;
            EXPECT_FALSE(glIsEnabled(GL_TEXTURE_RECTANGLE_ARB)) << c.name;
            float after[16];
            rynTest::modelView(after);
            for (int i = 0; i < 16; ++i) {
                // Exact equality is intended: a matrix that is put back has the same bits, whereas
                // one turned back by the opposite angle could differ by rounding.
                ASSERT_EQ(after[i], before[i]) << c.name;
            }
        }
    }
}

TEST_F(Images, TheCurrentColourTintsAndTheBlendingModeMixes) {
    // Texel (1, 128/255, 0) at alpha 128/255 over a grey of 0.5.
    put("glass.tga", rynTest::uniformTga(2, 2, {0, 128, 255, 128}));
    const int glass = rynGraphicsCreateImg("glass.tga");
    // In the table, s is the texel's colour, a its alpha and d the grey already in the window.
    const float s[3] = {1.0f, 128 / 255.0f, 0.0f};
    const float a = 128 / 255.0f;
    const float d = 0.5f;
    // The framebuffer saturates at 1, so sums that can pass it are clamped in the expected values
    // as well. In mode 1 green is 0.502 + 0.5 = 1.002, just over the limit.
    auto clamp = [](float v) { return v > 1.0f ? 1.0f : v; };
    // Going by the formulas, mode 0 replaces, 1 adds, 2 adds weighted by alpha, 3 is ordinary
    // alpha blending, and 4 weights the texel by what the background leaves free.
    const struct {
        int mode;
        float r, g, b;
    } cases[] = {
        {0, s[0], s[1], s[2]},
        {1, clamp(s[0] + d), clamp(s[1] + d), clamp(s[2] + d)},
        {2, clamp(a * s[0] + d), a * s[1] + d, a * s[2] + d},
        {3, a * s[0] + (1 - a) * d, a * s[1] + (1 - a) * d, a * s[2] + (1 - a) * d},
        {4, (1 - d) * s[0] + d, (1 - d) * s[1] + d, (1 - d) * s[2] + d},
    };
    const rynRect rect = {8, 8, 16, 16};
    // Set once ahead of the loop, as the background is painted by the begin call inside clear().
    rynGraphicsSetBgColor1(d, d, d, 1);
    for (const auto& c : cases) {
        clear();
        // The order matters: set before clear(), the mode would be lost when the scene begins.
        rynGraphicsSetBlendingMode(c.mode);
        rynGraphicsRenderImg0(glass, &rect);
        EXPECT_TRUE(pixelIs(16, 16,
                            {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                             static_cast<int>(c.b * 255 + 0.5f)}))
            << "mode " << c.mode;
        // (30, 30) is outside the 8 to 24 target. It confirms the background really is 0.5, stored
        // as 128, which the blended values above depend on.
        EXPECT_TRUE(pixelIs(30, 30, {128, 128, 128})) << "mode " << c.mode;
    }
    clear();
    // Tinting multiplies channel by channel: red 255 * 0.5 gives 128, green stays 128 and blue
    // stays 0. No mode is set here although the loop ended on mode 4, so the result also shows
    // that a new scene goes back to mode 0.
    rynGraphicsSetColor0(0.5f, 1, 1, 1);
    rynGraphicsRenderImg0(glass, &rect);
    EXPECT_TRUE(pixelIs(16, 16, {128, 128, 0})) << "modulated by the current colour";
    clear();
    // A zero colour turns all texels black. The grey background makes this black distinguishable
    // from nothing having been drawn.
    rynGraphicsSetColor0(0, 0, 0, 0);
    rynGraphicsRenderImg0(glass, &rect);
    EXPECT_TRUE(pixelIs(16, 16, kBlack)) << "right after BeginScene a picture comes out black";
}

// The files are written out of name order and with differently cased extensions, so neither
// creation order nor a case-sensitive match would give the expected three frames.
TEST_F(Images, SpriteFramesFollowTheFolderListing) {
    put("Run/b.tga", solid(2, 2, kGreen));
    put("Run/A.TGA", solid(2, 2, kRed));
    put("Run/c.Tga", solid(2, 2, kBlue));
    folder_.write("Run/notes.txt", "not a frame");
    const int run = rynGraphicsCreateSprite("Run/");
    EXPECT_EQ(rynGraphicsGetCountOfImgInSprite(run), 3);
    const rynRect rect = {8, 8, 16, 16};
    const Pixel order[3] = {kRed, kGreen, kBlue}; // A, b, c
    for (int frame = 0; frame < 3; ++frame) {
        clear();
        rynGraphicsRenderSprite0(run, frame, &rect);
        EXPECT_TRUE(pixelIs(16, 16, order[frame])) << "frame " << frame;
    }
    clear();
    // Images and sprites share one kind of record: an image call on a sprite draws its first
    // frame, and the checks below treat an image as a sprite of one frame.
    rynGraphicsRenderImg0(run, &rect);
    EXPECT_TRUE(pixelIs(16, 16, kRed)) << "image calls draw frame 0";

    put("single.tga", solid(2, 2, kBlue));
    const int single = rynGraphicsCreateImg("single.tga");
    EXPECT_EQ(rynGraphicsGetCountOfImgInSprite(single), 1);
    clear();
    rynGraphicsRenderSprite1(single, 0, &rect, 0);
    EXPECT_TRUE(pixelIs(16, 16, kBlue)) << "sprite calls draw images";

    // Frames the sprite lacks are drawn untextured, even far past its end.
    for (int frame : {3, 49, 50, 1000000, -1}) {
        clear();
        // Yellow is the colour of none of the frames, so seeing it proves the shape was drawn
        // without a texture. Of the indices tried, 3 is the first past the end, and 49 and 50 lie
        // either side of the fifty-frame limit.
        rynGraphicsSetColor0(1, 1, 0, 1);
        rynGraphicsRenderSprite0(run, frame, &rect);
        EXPECT_TRUE(pixelIs(16, 16, {255, 255, 0})) << "frame " << frame;
    }

    // The folder is made directly because put() would leave a file in it. An empty folder still
    // yields an identifier, with a count of 0.
    rynTest::fs::create_directories(folder_.root() / "Empty");
    const int empty = rynGraphicsCreateSprite("Empty/");
    EXPECT_EQ(rynGraphicsGetCountOfImgInSprite(empty), 0);
}

// A folder named without its trailing separator is the same folder, and
// entries that are no files are no frames; frames stay in name order.
TEST_F(Images, SpriteFoldersNeedNoSeparatorAndOnlyFilesAreFrames) {
    const struct {
        const char* name;   // as the game passes it
        const char* folder; // on disk
        bool subFolder;     // "b.tga/" between the frames, holding a picture
    } cases[] = {
        {"Ship", "Ship", false},
        {"Fleet/Ship", "Fleet/Ship", false},
        {"Mixed/", "Mixed", true},
        {"Crowd", "Crowd", true},
    };
    const rynRect rect = {8, 8, 16, 16};
    for (const auto& c : cases) {
        // The separator is added for the paths on disk only; the create call gets c.name
        // unchanged, with or without it.
        const std::string folder = std::string(c.folder) + "/";
        put(folder + "a.tga", solid(2, 2, kRed));
        put(folder + "c.tga", solid(2, 2, kBlue));
        if (c.subFolder) {
            // This makes "b.tga" a folder, whose name sorts between the two real frames. Were it
            // taken as a frame, the count would be 3 and blue would no longer be frame 1.
            put(folder + "b.tga/inner.tga", solid(2, 2, kGreen));
        }
        // c.name points to a string literal, so it outlives the registry's reference to it, which
        // the loop's own string would not.
        const int sprite = rynGraphicsCreateSprite(c.name);
        ASSERT_EQ(rynGraphicsGetCountOfImgInSprite(sprite), 2) << c.name;
        const Pixel order[2] = {kRed, kBlue};
        for (int frame = 0; frame < 2; ++frame) {
            clear();
            rynGraphicsRenderSprite0(sprite, frame, &rect);
            EXPECT_TRUE(pixelIs(16, 16, order[frame])) << c.name << ", frame " << frame;
        }
    }
}

TEST_F(Images, ASpriteTakesItsFirstFiftyFrames) {
    char name[32];
    // Three files more than a sprite holds. Two-digit numbers keep name order equal to number
    // order, and the colour i * 4 stays within a byte: the last file, 52, gives 208 and 47.
    for (int i = 0; i < 53; ++i) {
        std::snprintf(name, sizeof name, "Many/f%02d.tga", i);
        put(name, solid(1, 1, {i * 4, 0, 255 - i * 4}));
    }
    const int many = rynGraphicsCreateSprite("Many/");
    EXPECT_EQ(rynGraphicsGetCountOfImgInSprite(many), 50);
    const rynRect rect = {8, 8, 16, 16};
    // Frame 49 is the last one kept and must be (196, 0, 59), which shows that the surplus is
    // dropped from the end of the listing.
    for (int frame : {0, 1, 49}) {
        clear();
        rynGraphicsRenderSprite0(many, frame, &rect);
        EXPECT_TRUE(pixelIs(16, 16, {frame * 4, 0, 255 - frame * 4})) << "frame " << frame;
    }
    // Changing the wrap mode goes over a sprite filled to its limit here; GL must have recorded no
    // error by the end of it.
    rynGraphicsSetSpriteUVScrollable(many, true);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Images, ScrollablePicturesRepeat) {
    // Red then green, 2 x 1; drawn with u from 0.5 to 1.5 over 40 pixels, u
    // reaches 1.3 at x 32: green when clamped, mostly red when repeating.
    TgaSpec strip;
    strip.width = 2;
    strip.pixels = {0, 0, 255, 0, 255, 0};
    put("strip.tga", strip);
    put("Strip/1.tga", strip);
    put("Strip/2.tga", strip);
    // Width 3 is no power of two, so without shaders this picture becomes a rectangle texture. Its
    // texels are red, green, green.
    strip.width = 3;
    strip.pixels.insert(strip.pixels.end(), {0, 255, 0});
    put("odd.tga", strip);
    const int image = rynGraphicsCreateImg("strip.tga");
    const int sprite = rynGraphicsCreateSprite("Strip/");
    const int odd = rynGraphicsCreateImg("odd.tga");
    const rynRect rect = {0, 0, 40, 10};
    const rynRect uv = {0.5f, 0, 1, 1};
    // Samples red at x = 32. Repeating brings u = 1.31 back to 0.31, or 0.625 texels into the
    // strip, where linear filtering gives about 87% red, near 223; hence the limit of 200.
    // Clamped, the edge texel is pure green and red is 0.
    auto redAt32 = [&](int id, int frame) {
        clear();
        rynGraphicsRenderSprite2(id, frame, &rect, &uv);
        return rynTest::readPixel(32, 5)[0];
    };
    EXPECT_LT(redAt32(image, 0), 30) << "clamped at first";
    rynGraphicsSetImgUVScrollable(image, true);
    EXPECT_GT(redAt32(image, 0), 200);
    rynGraphicsSetImgUVScrollable(image, false);
    EXPECT_LT(redAt32(image, 0), 30);

    rynGraphicsSetSpriteUVScrollable(sprite, true);
    EXPECT_GT(redAt32(sprite, 0), 200);
    EXPECT_GT(redAt32(sprite, 1), 200) << "every frame";

    // Rectangle textures only clamp, and asking them to repeat is no error.
    rynGraphicsSetImgUVScrollable(odd, true);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Had this picture repeated, filtering between its first two texels would give a red of
    // roughly 143, so a value under 30 shows that it still clamps.
    EXPECT_LT(redAt32(odd, 0), 30);
}

TEST_F(Images, RejectedFilesAndUnknownIdentifiersAreHarmless) {
    TgaSpec packed = solid(2, 2, kRed);
    // Only the header's type is changed; the pixel data stays as solid() made it, so the rejection
    // comes from the type.
    packed.imageType = 10; // run-length encoded
    put("packed.tga", packed);
    const int id = rynGraphicsCreateImg("packed.tga");
    // A rejected file still gets an identifier and counts as one frame. It is registered under its
    // name, so asking again below returns the same number.
    EXPECT_EQ(rynGraphicsGetCountOfImgInSprite(id), 1);
    const rynRect rect = {8, 8, 16, 16};
    rynGraphicsSetColor0(0, 1, 1, 1);
    rynGraphicsRenderImg0(id, &rect);
    EXPECT_TRUE(pixelIs(16, 16, {0, 255, 255})) << "untextured, in the current colour";
    EXPECT_EQ(rynGraphicsCreateImg("packed.tga"), id);

    clear();
    // One identifier just past the last issued, one negative and one far out of range, to cover
    // both ends of a lookup.
    for (int unknown : {id + 1, -1, 1000000}) {
        rynGraphicsRenderImg0(unknown, &rect);
        rynGraphicsRenderSprite3(unknown, 0, &rect, &rect, 45);
        rynGraphicsSetImgUVScrollable(unknown, true);
        rynGraphicsSetSpriteUVScrollable(unknown, true);
        rynGraphicsDestroySprite(unknown);
        EXPECT_EQ(rynGraphicsGetCountOfImgInSprite(unknown), 0);
    }
    // Looks at the whole window and not one pixel, because a stray draw could land anywhere.
    EXPECT_TRUE(rynTest::litBox(kWidth, kHeight).empty());
}

// The last picture found is remembered; a destroyed one, or one of an earlier
// start of the graphics module, must never be drawn from that memory.
TEST_F(Images, DestroyedPicturesStayGoneForLookups) {
    put("red.tga", solid(2, 2, kRed));
    put("green.tga", solid(2, 2, kGreen));
    const rynRect rect = {8, 8, 16, 16};
    const int red = rynGraphicsCreateImg("red.tga");
    // This draw makes red the last picture found, which is the state in which the destroy call
    // must also drop the remembered entry.
    rynGraphicsRenderImg0(red, &rect);
    rynGraphicsDestroyImg(red);
    clear();
    rynGraphicsRenderImg0(red, &rect);
    EXPECT_TRUE(pixelIs(16, 16, kBlack));
    const int green = rynGraphicsCreateImg("green.tga"); // may reuse the record's memory
    // Should the new record sit at the old one's address, a lookup trusting the remembered pointer
    // would draw green for the red identifier.
    clear();
    rynGraphicsRenderImg0(red, &rect);
    EXPECT_TRUE(pixelIs(16, 16, kBlack));
    rynGraphicsRenderImg0(green, &rect);
    EXPECT_TRUE(pixelIs(16, 16, kGreen));

    // Restarting the module empties the registry but must not restart the numbering: an identifier
    // kept from before could otherwise name a new picture.
    rynGraphicsDeInit();
    rynGraphicsInit();
    const int fresh = rynGraphicsCreateImg("red.tga");
    EXPECT_GT(fresh, green);
    clear();
    rynGraphicsRenderImg0(green, &rect);
    EXPECT_TRUE(pixelIs(16, 16, kBlack)) << "gone with the registry";
    rynGraphicsRenderImg0(fresh, &rect);
    EXPECT_TRUE(pixelIs(16, 16, kRed));
}

// The same picture in every format, drawn four times its size with alpha
// blending over grey, gives the pixels of its TGA file (JPEG: nearly, and
// opaque, as a 24-bit TGA file).
TEST_F(Images, EveryFormatDrawsLikeItsTgaFile) {
    if (!rynTest::haveConvert()) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    const rynTest::Picture p = {6, 4};
    const struct {
        const char* name;
        const char* options;
        const char* file; // ImageMagick's encoder and file name
        bool alpha;
        int tolerance;
    } cases[] = {
        {"PNG", "", "PNG32:p.png", true, 0},
        {"PNG without alpha", "-alpha off", "PNG24:p.png", false, 0},
        {"JPEG", "-quality 100 -sampling-factor 1x1", "p.jpg", false, 6},
        // The encoder may change colours under alpha 0, and linear filtering
        // blends some of them into their neighbours (the image-buffer tests
        // read its pixels exactly).
        {"lossless WebP", "-define webp:lossless=true", "p.webp", true, 16},
    };
    folder_.write("p32.tga", rynTest::pictureTga(p, true, true));
    folder_.write("p24.tga", rynTest::pictureTga(p, false, false));
    const rynRect rect = {8, 8, 24, 16};
    // Draws the named picture over grey in mode 3 and returns the whole window row by row, so
    // index i is x = i % kWidth, y = i / kWidth.
    auto drawn = [&](const char* name) {
        clear();
        rynGraphicsSetBlendingMode(3);
        rynGraphicsRenderImg0(rynGraphicsCreateImg(name), &rect);
        return rynTest::readWindow(kWidth, kHeight);
    };
    rynGraphicsSetBgColor1(0.5f, 0.5f, 0.5f, 1);
    const std::vector<Pixel> withAlpha = drawn("p32.tga");
    const std::vector<Pixel> opaque = drawn("p24.tga");
    // If both references looked alike, the comparisons below could not tell a format that lost its
    // alpha from one that kept it.
    EXPECT_NE(withAlpha, opaque) << "alpha shows";
    // The registry keeps names by reference: they live as long as the test.
    std::deque<std::string> names;
    for (const auto& c : cases) {
        ASSERT_TRUE(rynTest::convertPicture(folder_, p, c.options, c.file)) << c.name;
        // Cuts the encoder prefix: "PNG32:p.png" becomes "p.png". For "p.jpg" find() returns npos,
        // and npos + 1 wraps to 0, which keeps the whole name.
        const std::string file = std::string(c.file).substr(std::string(c.file).find(':') + 1);
        // Both PNG cases produce p.png, and a repeated name would return the picture already
        // registered, so the case name goes in front as a folder. A deque does not move its
        // elements when it grows, which keeps the earlier names' characters in place.
        const std::string& name = names.emplace_back(std::string(c.name) + "/" + file);
        folder_.write(name, rynTest::readFile(folder_.root() / file));
        const std::vector<Pixel> got = drawn(name.c_str());
        const std::vector<Pixel>& want = c.alpha ? withAlpha : opaque;
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_TRUE(rynTest::near(got[i], want[i], c.tolerance))
                << c.name << " at (" << i % kWidth << ", " << i / kWidth << ")";
        }
    }
}

// Frames of any picture format, mixed as they come, in the listing's order;
// other files are no frames, whatever they hold.
TEST_F(Images, SpriteFoldersTakeFramesOfEveryFormatInNameOrder) {
    if (!rynTest::haveConvert()) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    // Makes a 2 x 2 picture of one colour, its format chosen by ImageMagick from the extension.
    // The assertion ends only this lambda when it fails; the test itself carries on.
    auto make = [this](const std::string& colour, const std::string& name) {
        const std::string command = "cd '" + folder_.root().string() +
                                    "' && convert -size 2x2 xc:" + colour + " -quality 100 '" +
                                    name + "'";
        ASSERT_EQ(rynTest::hostShell(command), 0) << name;
    };
    // The folders have to exist beforehand, since convert does not create them.
    rynTest::fs::create_directories(folder_.root() / "Png");
    rynTest::fs::create_directories(folder_.root() / "Mixed");
    make("blue", "Png/c.png");
    make("red", "Png/a.png");
    // Order ignores case: a, B, c. Sorting by character codes would put B first and make frame 0
    // green. ImageMagick's "lime" is full green (0, 255, 0); its "green" is darker.
    make("lime", "Png/B.PNG");
    make("red", "Mixed/1.tga");
    make("lime", "Mixed/2.PNG");
    make("blue", "Mixed/3.jpg");
    make("white", "Mixed/4.webp");
    make("yellow", "Mixed/5.JPEG");
    make("cyan", "Mixed/6.bmp");    // no picture format of the engine
    make("magenta", "Mixed/7.gif"); // idem
    // Only the last extension counts, so ".png" in the middle of a name does not make a frame.
    make("cyan", "Mixed/notes.png.txt");
    const Pixel kYellow = {255, 255, 0};
    const struct {
        const char* folder;
        std::vector<Pixel> frames;
    } cases[] = {
        {"Png/", {kRed, kGreen, kBlue}},
        {"Mixed/", {kRed, kGreen, kBlue, kWhite, kYellow}},
    };
    const rynRect rect = {8, 8, 16, 16};
    for (const auto& c : cases) {
        const int sprite = rynGraphicsCreateSprite(c.folder);
        // Checked before drawing, because a frame index past the end would still draw something, a
        // plain square.
        ASSERT_EQ(rynGraphicsGetCountOfImgInSprite(sprite), static_cast<int>(c.frames.size()))
            << c.folder;
        for (size_t frame = 0; frame < c.frames.size(); ++frame) {
            clear();
            rynGraphicsRenderSprite0(sprite, static_cast<int>(frame), &rect);
            // The tolerance of 4 is there for the JPEG frames, whose colours can shift slightly in
            // encoding.
            EXPECT_TRUE(pixelIs(16, 16, c.frames[frame], 4)) << c.folder << ", frame " << frame;
        }
    }
}

// A damaged PNG file is named on standard error and drawn untextured, in the
// current colour, as a rejected TGA file is; in a sprite, only its frame.
TEST_F(Images, ARejectedPngIsNamedAndDrawnUntextured) {
    if (!rynTest::haveConvert()) {
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    }
    ASSERT_TRUE(rynTest::convertPicture(folder_, rynTest::Picture{4, 4}, "", "PNG32:good.png"));
    std::string bad = rynTest::readFile(folder_.root() / "good.png");
    // Half the file keeps the start of the PNG data but ends too early, which is the case the
    // expected message names.
    bad.resize(bad.size() / 2);
    folder_.write("bad.png", bad);
    folder_.write("Run/a.png", bad);
    put("Run/b.tga", solid(2, 2, kBlue));

    ::testing::internal::CaptureStderr();
    const int image = rynGraphicsCreateImg("bad.png");
    const int sprite = rynGraphicsCreateSprite("Run/");
    // The capture covers the two create calls alone, so the messages must appear on loading,
    // before anything is drawn.
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Cannot read the picture \"bad.png\": its PNG data is cut short"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Cannot read the picture \"Run/a.png\""), std::string::npos) << said;

    const rynRect rect = {8, 8, 16, 16};
    rynGraphicsSetColor0(0, 1, 1, 1);
    rynGraphicsRenderImg0(image, &rect);
    EXPECT_TRUE(pixelIs(16, 16, {0, 255, 255}));
    // The damaged frame keeps its place in the sprite, so b.tga stays frame 1 and is not moved up
    // to 0.
    ASSERT_EQ(rynGraphicsGetCountOfImgInSprite(sprite), 2);
    clear();
    rynGraphicsSetColor0(1, 1, 0, 1);
    rynGraphicsRenderSprite0(sprite, 0, &rect);
    EXPECT_TRUE(pixelIs(16, 16, {255, 255, 0})) << "the bad frame";
    clear();
    rynGraphicsRenderSprite0(sprite, 1, &rect);
    EXPECT_TRUE(pixelIs(16, 16, kBlue)) << "the good one";
}

TEST(ImagesDeathTest, AMissingFileIsNamedThenFailsTheReadersAssertion) {
    // The threadsafe style runs the test program again for the child process instead of just
    // forking, so the window and GL context are created in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            rynWindowCreate("Ryn", 16, 16, false, true);
            rynWindowSetUpPixelFormat(rynWindowGetDC(), 32, 0, 0, 0);
            rynGraphicsInit();
            rynFileSystemInit();
            rynFileSystemSetResourcePath("/");
            rynGraphicsCreateImg("no-such-picture.tga");
        },
        rynTest::openFailureReport("no-such-picture.tga", "No such file or directory") + "\n" +
            rynTest::assertReport("file!=NULL", "src/ryncore/ryntga"));
}

} // namespace
