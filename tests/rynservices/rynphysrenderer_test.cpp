// The physics overlay: outlines read back as pixels, and the GL state it leaves.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>

#include "ryncore.h"
#include "ryncore/rynrender_testsupport.h"
#include "rynservices.h"

namespace {

using rynTest::Box;
using rynTest::litBox;
using rynTest::Pixel;
using rynTest::pixelIs;

// Corners sit on pixel centres (x.5), so each one-pixel edge lights exactly
// one column or row.
class PhysRenderer : public rynTest::RenderTest<200, 120> {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        rynPhysWorldInit();
        createWorld(1000000.0f);
    }
    void TearDown() override {
        rynPhysWorldDeInit();
        RenderTest::TearDown();
    }

    // No gravity: nothing moves unless pushed.
    static void createWorld(float right) {
        rynPhysWorldSetMeterOfPixelRatio(100.0f);
        const rynPhysAABB box = {{-1000.0f, -1000.0f}, {right, 100000.0f}};
        rynPhysWorldCreate(box, rynVec2{0.0f, 0.0f}, true);
    }

    static int32_t box(float x, float y, float w, float h, float density, float angle = 0.0f,
                       bool bullet = false) {
        rynPhysBodyDefSetPos(x, y);
        rynPhysBodyDefSetAngle(angle);
        rynPhysBodyDefSetRectShapeType(w, h);
        rynPhysBodyDefSetDensity(density);
        rynPhysBodyDefSetBullet(bullet);
        return rynPhysBodyCreate();
    }

    // A 60 x 10 floor and a 40 x 20 crate turned a quarter turn about its
    // lower-left corner (150.5, 40.5): it covers x 130.5..150.5, y 40.5..80.5.
    static void floorAndCrate() {
        box(20.5f, 20.5f, 60.0f, 10.0f, 0.0f);
        box(150.5f, 40.5f, 40.0f, 20.0f, 1.0f, 90.0f);
    }

    static std::array<float, 4> currentColor() {
        std::array<float, 4> c{};
        glGetFloatv(GL_CURRENT_COLOR, c.data());
        return c;
    }
};

const Pixel kBlack = {0, 0, 0};
const Pixel kGrey = {153, 153, 153};
const Pixel kGreen = {51, 255, 51};

TEST_F(PhysRenderer, DrawsNothingUnlessSwitchedOn) {
    floorAndCrate();
    rynPhysRendererExecute(); // off by default
    EXPECT_TRUE(litBox(kWidth, kHeight).empty());

    rynPhysRendererSetEnabled(true);
    rynPhysRendererSetEnabled(false);
    rynPhysRendererExecute();
    EXPECT_TRUE(litBox(kWidth, kHeight).empty());

    // Stopping the world switches it off again; without a world there is nothing to draw.
    rynPhysRendererSetEnabled(true);
    rynPhysWorldDeInit();
    rynPhysRendererExecute();
    rynPhysWorldInit();
    createWorld(1000000.0f);
    floorAndCrate();
    rynPhysRendererExecute();
    EXPECT_TRUE(litBox(kWidth, kHeight).empty());
}

TEST_F(PhysRenderer, OutlinesEachRectangleTurnedAboutItsLowerLeftCorner) {
    floorAndCrate();
    rynPhysRendererSetEnabled(true);
    rynPhysRendererExecute();

    const Box lit = litBox(kWidth, kHeight);
    EXPECT_EQ(lit.x0, 20);
    EXPECT_EQ(lit.y0, 20);
    EXPECT_EQ(lit.x1, 150);
    EXPECT_EQ(lit.y1, 80);

    // The static floor: its four edges, not its inside.
    EXPECT_TRUE(pixelIs(50, 20, kGrey));
    EXPECT_TRUE(pixelIs(50, 30, kGrey));
    EXPECT_TRUE(pixelIs(20, 25, kGrey));
    EXPECT_TRUE(pixelIs(80, 25, kGrey));
    EXPECT_TRUE(pixelIs(50, 25, kBlack));

    // The crate, awake.
    EXPECT_TRUE(pixelIs(140, 40, kGreen));
    EXPECT_TRUE(pixelIs(140, 80, kGreen));
    EXPECT_TRUE(pixelIs(130, 60, kGreen));
    EXPECT_TRUE(pixelIs(150, 60, kGreen));
    EXPECT_TRUE(pixelIs(140, 60, kBlack));
    // Where it would be unturned, or turned about its centre.
    EXPECT_TRUE(pixelIs(170, 40, kBlack));
    EXPECT_TRUE(pixelIs(170, 70, kBlack));
}

TEST_F(PhysRenderer, FollowsTheActiveCamera) {
    floorAndCrate();
    const int cam = rynGraphicsCreateCam();
    rynGraphicsSetCam(cam, 10.0f, 5.0f, 0.0f, 1.0f);
    rynGraphicsActiveCam(cam);
    rynPhysRendererSetEnabled(true);
    rynPhysRendererExecute();
    rynGraphicsActiveCam(-1);
    rynGraphicsDestroyCam(cam);

    const Box lit = litBox(kWidth, kHeight);
    EXPECT_EQ(lit.x0, 10);
    EXPECT_EQ(lit.y0, 15);
    EXPECT_EQ(lit.x1, 140);
    EXPECT_EQ(lit.y1, 75);
    EXPECT_TRUE(pixelIs(40, 15, kGrey));
    EXPECT_TRUE(pixelIs(120, 55, kGreen));
}

TEST_F(PhysRenderer, ColourTellsWhatStateEachBodyIsIn) {
    // The world box ends at x = 100: the last crate starts outside it.
    rynPhysWorldDestroy();
    createWorld(100.0f);
    box(10.5f, 10.5f, 20.0f, 20.0f, 0.0f);
    const int32_t awake = box(40.5f, 10.5f, 20.0f, 20.0f, 1.0f);
    box(70.5f, 10.5f, 20.0f, 20.0f, 1.0f);
    // Standing on the static box: their shared edge shows the bullet's colour.
    const int32_t bullet = box(10.5f, 30.5f, 20.0f, 20.0f, 1.0f, 0.0f, true);
    box(150.5f, 60.5f, 20.0f, 20.0f, 1.0f);
    for (int i = 0; i < 40; ++i) { // at rest long enough to fall asleep
        rynPhysWorldUpdate();
    }
    rynPhysBodyWakeUp(awake);
    rynPhysBodyWakeUp(bullet);
    rynPhysRendererSetEnabled(true);
    rynPhysRendererExecute();

    const struct {
        const char* state;
        int x, y;
        Pixel color;
    } cases[] = {
        {"static", 20, 10, kGrey},
        {"awake", 50, 10, kGreen},
        {"asleep", 80, 10, {26, 115, 26}},
        {"bullet", 20, 50, {255, 255, 51}},
        {"bullet on static", 20, 30, {255, 255, 51}},
        {"out of the world box", 160, 60, {255, 64, 64}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(pixelIs(c.x, c.y, c.color)) << c.state;
    }
}

TEST_F(PhysRenderer, LeavesColourLineWidthAndBlendingAsTheyWere) {
    // The overlay saves GL's fixed-function state, which the gles back-end has none of.
    RYN_SKIP_ON_SHADER_BACKEND();
    floorAndCrate();
    rynGraphicsSetColor0(0.0f, 0.0f, 0.4f, 1.0f); // a backdrop that additive blending would show
    rynGraphicsRenderSolidRect0(0.0f, 0.0f, kWidth, kHeight);
    rynGraphicsSetColor0(0.25f, 0.5f, 0.75f, 1.0f);
    rynGraphicsSetBlendingMode(1);
    glLineWidth(3.0f);
    rynPhysRendererSetEnabled(true);
    rynPhysRendererExecute();

    const std::array<float, 4> color = currentColor();
    EXPECT_FLOAT_EQ(color[0], 0.25f);
    EXPECT_FLOAT_EQ(color[1], 0.5f);
    EXPECT_FLOAT_EQ(color[2], 0.75f);
    EXPECT_FLOAT_EQ(color[3], 1.0f);
    GLfloat width = 0.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 3.0f);
    EXPECT_EQ(rynGraphicsGetBlendingMode(), 1);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    // Drawn opaque and one pixel wide whatever the scene had set.
    EXPECT_TRUE(pixelIs(50, 20, kGrey));
    EXPECT_TRUE(pixelIs(50, 21, {0, 0, 102}));
}

} // namespace
