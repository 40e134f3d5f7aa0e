// The two modes of the renderer: what GL state a game sees after each call
// (at once in the default mode, after rynGraphicsFlush when batching), a
// game's own GL after a flush, and batching that must split its runs.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ryncore.h"
#include "rynrender_testsupport.h"
#include "rynutil.h"

namespace {

using rynTest::Pixel;
using rynTest::pixelIs;

// GL_CURRENT_COLOR yields four floats, so the array has exactly that size. The tests compare it
// with ==, which works because they use colours such as 0.5 and 0.25 that a float holds exactly.
std::array<float, 4> glColor() {
    std::array<float, 4> c{};
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    return c;
}

// Only for state that is a single number, such as the point size or line width: GL writes as many
// floats as the name has, and v has room for one.
float glFloat(GLenum name) {
    GLfloat v = 0.0f;
    glGetFloatv(name, &v);
    return v;
}

// A uniform picture in the resource folder, in file order (blue, green, red).
std::string solidTga(int size, uint8_t r, uint8_t g, uint8_t b) {
    // The arguments come as red, green, blue and are turned round here, so callers never deal with
    // the file order.
    return rynTest::tgaBytes(rynTest::uniformTga(size, size, {b, g, r}));
}

// Each test in this fixture runs twice, and GetParam() is the mode: false draws at once, true
// batches. A test body is written once for both modes and calls sync() before it looks at GL
// state.
class Batching : public rynTest::RenderTest<64, 48>, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        // The base set-up comes first because creating the images below needs the graphics it
        // starts, and the files must be written before the images that are made from them.
        RenderTest::SetUp();
        folder_.write("white.tga", solidTga(8, 255, 255, 255));
        folder_.write("wide.tga", solidTga(8, 255, 255, 255)); // a second texture
        folder_.write("font.tga", solidTga(64, 255, 255, 255));
        image_ = rynGraphicsCreateImg("white.tga");
        font_ = rynGraphicsCreateFont("font.tga");
        rynGraphicsSetBatching(GetParam());
        rynGraphicsBeginScene();
    }
    // What the game sees: at once in the default mode, after a flush when batching.
    void sync() { rynGraphicsFlush(); }

    rynTest::ResourceFolder folder_;
    int image_ = -1;
    int font_ = -1;
};

// Each case starts from the same known state, makes its draw calls, syncs, and then checks what is
// left in GL. The switches for textures, point sprites and vertex arrays must be off, the matrix
// unchanged, and colour, point size and line width as the table says. The point sprites leave the
// colour of their last particle, {0, 0, 1, 1}, rather than the one set before. The case with zero
// points still leaves its point size of 6.
TEST_P(Batching, EachCallLeavesTheStateItsModeDescribes) {
    const rynRect rect = {4, 4, 10, 10};
    const rynPointSprite particles[2] = {{{20, 20}, {1, 0, 0, 1}}, {{30, 20}, {0, 0, 1, 1}}};
    const struct {
        const char* name;
        std::function<void()> draw;
        std::array<float, 4> color; // the current colour afterwards
        float pointSize;            // 0: as it was
        float lineWidth;            // 0: as it was
    } cases[] = {
        {"image", [&] { rynGraphicsRenderImg1(image_, &rect, 30); }, {0.5f, 0.25f, 1, 1}, 0, 0},
        {"text",
         [&] { rynGraphicsRenderText(font_, 0, 16, 2, 2, 0, "Ab%d", 7); },
         {0.5f, 0.25f, 1, 1},
         0,
         0},
        {"solid rectangle",
         [&] { rynGraphicsRenderSolidRect0(1, 1, 5, 5); },
         {0.5f, 0.25f, 1, 1},
         0,
         0},
        {"outline", [&] { rynGraphicsRenderLineRect0(1, 1, 5, 5, 3); }, {0.5f, 0.25f, 1, 1}, 0, 3},
        {"points",
         [&] { rynGraphicsRenderPointElips0(20, 20, 10, 10, 5, 4); },
         {0.5f, 0.25f, 1, 1},
         4,
         0},
        {"nothing to draw",
         [&] { rynGraphicsRenderPointElips0(20, 20, 10, 10, 0, 6); },
         {0.5f, 0.25f, 1, 1},
         6,
         0},
        {"point sprites",
         [&] { rynGraphicsRenderPointSprite1(image_, 5, 2, particles); },
         {0, 0, 1, 1},
         5,
         0},
        {"image after text after shape",
         [&] {
             rynGraphicsRenderSolidRect0(1, 1, 5, 5);
             rynGraphicsRenderText(font_, 1, 8, 2, 2, 0, "x");
             rynGraphicsRenderImg0(image_, &rect);
         },
         {0.5f, 0.25f, 1, 1},
         0,
         0},
    };
    GLfloat identity[16];
    // Whatever matrix is current here is the reference. The first case draws its image with an
    // angle of 30, so a transformation left behind would show up in the comparison at the end of
    // the loop.
    glGetFloatv(GL_MODELVIEW_MATRIX, identity);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rynGraphicsBeginScene();
        // Sizes left by an earlier case would otherwise carry over: the points case ends at 4, and
        // the next case with a 0 in the table expects 1.
        glPointSize(1); // the game's own state, set while Ryn does not own it
        glLineWidth(1);
        rynGraphicsSetBlendingMode(3);
        rynGraphicsSetColor0(0.5f, 0.25f, 1, 1);
        c.draw();
        sync();
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_RECTANGLE_ARB));
        EXPECT_FALSE(glIsEnabled(GL_POINT_SPRITE_ARB));
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        EXPECT_EQ(glColor(), c.color);
        EXPECT_EQ(glFloat(GL_POINT_SIZE), c.pointSize > 0 ? c.pointSize : 1.0f);
        EXPECT_EQ(glFloat(GL_LINE_WIDTH), c.lineWidth > 0 ? c.lineWidth : 1.0f);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        GLint factor = 0;
        glGetIntegerv(GL_BLEND_SRC, &factor);
        EXPECT_EQ(factor, GL_SRC_ALPHA);
        glGetIntegerv(GL_BLEND_DST, &factor);
        EXPECT_EQ(factor, GL_ONE_MINUS_SRC_ALPHA);
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(m[i], identity[i]) << "model-view element " << i;
        }
    }
}

// Control passes from Ryn to plain GL and back. The flush must come before the game's quad, or a
// batched rectangle would be drawn later and cover it. Afterwards the outline must use the current
// colour and line width read from GL, not the red that Ryn was last given.
TEST_P(Batching, OwnGLAfterAFlushSeesEverythingDrawnAndIsPickedUp) {
    rynGraphicsSetColor0(1, 0, 0, 1);
    rynGraphicsRenderSolidRect0(0, 0, 32, 48);
    sync();
    // The game's own quad, over the right half of Ryn's.
    glColor4f(0, 1, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(16, 0);
    glVertex2f(48, 0);
    glVertex2f(48, 24);
    glVertex2f(16, 24);
    glEnd();
    glLineWidth(4);
    // Ryn goes on with the colour and line width the game left.
    const rynPoint square[4] = {{50, 30}, {60, 30}, {60, 40}, {50, 40}};
    const int list = rynLinkedListCreate();
    for (const rynPoint& p : square) {
        rynLinkedListAdd(list, const_cast<rynPoint*>(&p));
    }
    rynGraphicsRenderLinePolygon1(list);
    rynLinkedListDestroy(list);

    // The rectangle covers x 0 to 32 and the quad x 16 to 48, y 0 to 24. So (8, 10) lies in the
    // rectangle alone, (20, 10) in both, (20, 30) in the rectangle above the quad, and (40, 10) in
    // the quad alone.
    EXPECT_TRUE(pixelIs(8, 10, {255, 0, 0}));
    EXPECT_TRUE(pixelIs(20, 10, {0, 255, 0})) << "drawn after Ryn's rectangle";
    EXPECT_TRUE(pixelIs(20, 30, {255, 0, 0}));
    EXPECT_TRUE(pixelIs(40, 10, {0, 255, 0}));
    int thickness = 0;
    // The column x = 55 misses the quad, which ends at 48, and the rows 24 to 35 take in the edge
    // at y = 30 but not the one at y = 40. Every green pixel counted therefore belongs to one
    // edge, and their number is its width.
    for (int y = 24; y < 36; ++y) {
        const Pixel p = rynTest::readPixel(55, y);
        EXPECT_EQ(p[0], 0);
        thickness += p[1] == 255 ? 1 : 0;
    }
    EXPECT_EQ(thickness, 4) << "the outline's bottom edge, in the game's green and width";
}

// The suffix makes the mode readable in the test names, which end in /Default or /Batched.
INSTANTIATE_TEST_SUITE_P(Modes, Batching, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Batched") : std::string("Default");
                         });

// The same scene in both modes, read back whole; batching must draw fewer
// GL draws for it.
class BatchedScenes : public rynTest::RenderTest<128, 96> {
  protected:
    // Draws the scene in the given mode and returns the window's pixels. If draws is given, it
    // receives the number of GL draws the scene took, as a difference because the counter is not
    // reset here. The flush has to precede both the count and the read, so that shapes still
    // pending are included. Batching is switched off again at the end.
    std::vector<Pixel> drawn(bool batching, const std::function<void()>& scene,
                             uint64_t* draws = nullptr) {
        rynGraphicsSetBatching(batching);
        rynGraphicsBeginScene();
        rynGraphicsSetBlendingMode(3);
        const uint64_t before = rynTestingGraphicsGetDrawCount();
        scene();
        rynGraphicsFlush();
        if (draws != nullptr) {
            *draws = rynTestingGraphicsGetDrawCount() - before;
        }
        std::vector<Pixel> pixels = rynTest::readWindow(kWidth, kHeight);
        rynGraphicsSetBatching(false);
        return pixels;
    }
    rynTest::ResourceFolder folder_;
};

TEST_F(BatchedScenes, ThousandsOfQuadsAcrossManyTexturesDrawAsInTheDefaultMode) {
    std::vector<int> images;
    for (int i = 0; i < 32; ++i) {
        const std::string name = "t" + std::to_string(i) + ".tga";
        folder_.write(name,
                      solidTga(4, static_cast<uint8_t>(i * 8), static_cast<uint8_t>(255 - i * 8),
                               static_cast<uint8_t>(i % 2 ? 255 : 40)));
        images.push_back(rynGraphicsCreateImg(name.c_str()));
    }
    // Quads 0 to 2 use the first texture, 3 to 5 the second, and after 96 quads the textures start
    // over. The alpha runs through 0.25, 0.5, 0.75 and 1, so where quads overlap the result
    // depends on their order, and batching that reordered them would change pixels.
    const auto scene = [&] {
        for (int i = 0; i < 4000; ++i) {
            // Runs of a few quads on the same texture, then another texture.
            const int image = images[static_cast<size_t>((i / 3) % 32)];
            const rynRect r = {static_cast<float>((i * 7) % 120), static_cast<float>((i * 13) % 90),
                               6, 5};
            rynGraphicsSetColor0(1, 1, 1, (i % 4 + 1) / 4.0f);
            rynGraphicsRenderImg0(image, &r);
            if (i % 100 == 0) {
                rynGraphicsRenderSolidRect0(r.x, r.y, 3, 3);
            }
        }
    };
    uint64_t defaultDraws = 0;
    uint64_t batchedDraws = 0;
    const std::vector<Pixel> expected = drawn(false, scene, &defaultDraws);
    const std::vector<Pixel> actual = drawn(true, scene, &batchedDraws);
    EXPECT_EQ(actual, expected);
    // 4,000 quads and 40 rectangles, one for each i from 0 to 3,900 that is divisible by 100. The
    // quads form 1,334 texture runs; a rectangle adds one draw between two runs, or two where it
    // cuts a run, which comes to about 1,400 when batched.
    EXPECT_EQ(defaultDraws, 4040u);
    EXPECT_LT(batchedDraws, 1500u) << "one draw per run of three quads at most, not per quad";
}

TEST_F(BatchedScenes, RunsLargerThanTheBufferOrTheLimitAreSplitWithoutLosingAShape) {
    const auto scene = [] {
        rynGraphicsSetColor0(1, 0.5f, 0, 1);
        for (int i = 0; i < 300; ++i) {
            rynGraphicsRenderLine0(static_cast<float>(i % 128), 0, 127.0f - i % 128, 95, 1);
        }
        // The division is a whole-number one, so the 300 points fill three rows, at y 10.5, 11.5
        // and 12.5.
        for (int i = 0; i < 300; ++i) {
            rynGraphicsRenderPoint0(static_cast<float>(i % 128) + 0.5f, 10.5f + i / 128, 2);
        }
        // Half transparent, so a part of the ellipse drawn twice, left out, or drawn before the
        // lines and points would alter the pixels.
        rynGraphicsSetColor0(0.2f, 0.6f, 1, 0.5f);
        // 3 x 99,998 fan vertices: more than the whole buffer in one shape.
        rynGraphicsRenderSolidElips0(64, 48, 100, 70, 100000);
    };
    const std::vector<Pixel> expected = drawn(false, scene);
    uint64_t draws = 0;
    EXPECT_EQ(drawn(true, scene, &draws), expected) << "normal capacity";
    EXPECT_EQ(draws, 3u) << "the lines, the points, the ellipse";
    // A limit of 3 vertices holds 1 segment or 3 points a draw; of 7, 3 or 7.
    for (const auto& [limit, wanted] : {std::pair{1, 601u}, {3, 401u}, {7, 144u}}) {
        rynTestingGraphicsSetBatchLimit(limit);
        EXPECT_EQ(drawn(true, scene, &draws), expected) << "limit " << limit;
        EXPECT_EQ(draws, wanted) << "limit " << limit;
    }
    rynTestingGraphicsSetBatchLimit(0);
}

TEST_F(BatchedScenes, TheModeChosenIsKeptAcrossARestartOfTheGraphics) {
    rynGraphicsSetBatching(true);
    rynGraphicsSetColor0(0, 1, 0, 1);
    rynGraphicsRenderSolidRect0(0, 0, 8, 8); // pending: drawn before the context goes
    rynGraphicsDeInit();
    EXPECT_TRUE(rynGraphicsIsBatching());
    rynGraphicsInit();
    EXPECT_TRUE(rynGraphicsIsBatching());
    rynGraphicsBeginScene();
    rynGraphicsSetColor0(1, 0, 0, 1);
    // Taken after the restart, so the green rectangle drawn before it is not in the difference.
    const uint64_t before = rynTestingGraphicsGetDrawCount();
    rynGraphicsRenderSolidRect0(0, 0, 8, 8);
    rynGraphicsRenderSolidRect0(10, 0, 8, 8);
    EXPECT_TRUE(pixelIs(4, 4, {255, 0, 0}));
    EXPECT_TRUE(pixelIs(14, 4, {255, 0, 0}));
    EXPECT_EQ(rynTestingGraphicsGetDrawCount() - before, 1u) << "batched into one draw";
    // The mode outlives a restart, as shown above, so it is put back by hand for the tests that
    // follow.
    rynGraphicsSetBatching(false);
}

} // namespace
