// Cameras: identifiers, setters and getters, and the view and zoom they load.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

#include "ryncore.h"
#include "rynrender_testsupport.h"
#include "testsupport.h"

namespace {

using rynTest::pixelIs;

// 64 x 48 window.
class Camera : public rynTest::RenderTest<64, 48> {
  protected:
    static void modelView(float m[16]) { rynTest::modelView(m); }
    // Reads straight from GL, so it only means something where the matrices live there; the test
    // that calls it first skips on the shader backend.
    static void projection(float m[16]) { glGetFloatv(GL_PROJECTION_MATRIX, m); }
    // A one-pixel point at the centre of world pixel (x, y).
    static void dot(float x, float y) { rynGraphicsRenderPoint0(x + 0.5f, y + 0.5f, 1.0f); }
};

TEST_F(Camera, IdentifiersCountUpAndAreNeverReused) {
    const int first = rynGraphicsCreateCam();
    const int second = rynGraphicsCreateCam();
    EXPECT_EQ(second, first + 1);
    rynGraphicsDestroyCam(first);
    // Identifiers come from a running count, not from the lowest free one: with 5 and 6 handed out
    // and 5 destroyed, the next is 7. A stale identifier therefore cannot come to name a newer
    // camera.
    EXPECT_EQ(rynGraphicsCreateCam(), second + 1);
    EXPECT_GE(first, 0);
}

TEST_F(Camera, SettersAddersAndGettersWorkOnEveryCameraOfTheRegistry) {
    const int a = rynGraphicsCreateCam();
    const int b = rynGraphicsCreateCam();
    const int c = rynGraphicsCreateCam(); // looked up past two others
    // -1 names the default camera, which exists without being created. The loop expects it still
    // at its starting values, so nothing may have moved it before this test.
    for (int id : {a, b, c, -1}) {
        EXPECT_EQ(rynGraphicsGetCamPosX(id), 0.0f) << id;
        EXPECT_EQ(rynGraphicsGetCamPosY(id), 0.0f) << id;
        EXPECT_EQ(rynGraphicsGetCamRot(id), 0.0f) << id;
        EXPECT_EQ(rynGraphicsGetCamZoom(id), 1.0f) << id;
    }
    rynGraphicsSetCam(c, 1, 2, 3, 4);
    EXPECT_EQ(rynGraphicsGetCamPosX(c), 1.0f);
    EXPECT_EQ(rynGraphicsGetCamPosY(c), 2.0f);
    EXPECT_EQ(rynGraphicsGetCamRot(c), 3.0f);
    EXPECT_EQ(rynGraphicsGetCamZoom(c), 4.0f);
    EXPECT_EQ(rynGraphicsGetCamPosX(b), 0.0f) << "only the named camera changes";

    rynGraphicsSetCamPos(b, 5, 6);
    rynGraphicsSetCamPosX(b, 7);
    // Setting one coordinate leaves the other alone: b keeps the y of 6 from the call that set
    // both, while its x goes from 5 to 7.
    rynGraphicsSetCamPosY(-1, 8);
    rynGraphicsSetCamRot(b, 9);
    rynGraphicsSetCamZoom(b, 10);
    EXPECT_EQ(rynGraphicsGetCamPosX(b), 7.0f);
    EXPECT_EQ(rynGraphicsGetCamPosY(b), 6.0f);
    EXPECT_EQ(rynGraphicsGetCamPosY(-1), 8.0f);
    EXPECT_EQ(rynGraphicsGetCamRot(b), 9.0f);
    EXPECT_EQ(rynGraphicsGetCamZoom(b), 10.0f);

    rynGraphicsAddCamPosX(a, 1.5f);
    rynGraphicsAddCamPosY(a, -2.5f);
    rynGraphicsAddCamRot(a, 30);
    rynGraphicsAddCamZoom(a, 0.5f);
    // Two steps tell the rules apart: 1 + 0.5 + 0.5 is 2, while multiplying would give 0.25.
    rynGraphicsAddCamZoom(a, 0.5f);
    EXPECT_EQ(rynGraphicsGetCamPosX(a), 1.5f);
    EXPECT_EQ(rynGraphicsGetCamPosY(a), -2.5f);
    EXPECT_EQ(rynGraphicsGetCamRot(a), 30.0f);
    EXPECT_EQ(rynGraphicsGetCamZoom(a), 2.0f) << "zoom adds, it does not multiply";

    // An identifier that names no camera is ignored.
    rynGraphicsDestroyCam(a);
    rynGraphicsSetCam(a, 1, 1, 1, 1);
    rynGraphicsAddCamZoom(a, 1);
    // A missing camera reads as zoom 0, where a live one starts at 1, so this also shows that the
    // two calls above did not bring it back.
    EXPECT_EQ(rynGraphicsGetCamZoom(a), 0.0f);
    EXPECT_EQ(rynGraphicsGetCamPosX(a), 0.0f);
    float before[16];
    modelView(before);
    rynGraphicsActiveCam(a);
    float after[16];
    modelView(after);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(after[i], before[i]) << "element " << i;
    }
}

TEST_F(Camera, TheDefaultCameraCannotBeDestroyed) {
    // The death test runs the call in a child process, so the failed assertion ends only that
    // child and the default camera here stays intact.
    EXPECT_DEATH(
        rynGraphicsDestroyCam(-1),
        rynTest::assertReport("rynLinkedListContains(listID,obj)", "src/rynutil/rynlinkedlist"));
}

TEST_F(Camera, ActivationLoadsTheRotationFollowedByTheNegatedPosition) {
    RYN_SKIP_ON_SHADER_BACKEND(); // reads GL's matrices
    const int id = rynGraphicsCreateCam();
    rynGraphicsSetCam(id, 100, 50, 30, 1);
    // Without this the model-view matrix might already be selected, and the mode check below would
    // pass even if activation selected nothing.
    glMatrixMode(GL_PROJECTION); // activation selects the model-view matrix itself
    rynGraphicsActiveCam(id);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    float m[16];
    modelView(m);
    const double radians = 30.0 * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    // GL stores matrices by column, so elements 12 and 13 are the translation. They stay at -100
    // and -50 unrotated, which means a vertex is turned first and shifted afterwards; the other
    // order would rotate the shift too.
    const float expected[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, -100, -50, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(m[i], expected[i], 1e-6) << "element " << i;
    }
}

TEST_F(Camera, PositionAndRotationMoveTheWorld) {
    const int id = rynGraphicsCreateCam();
    const struct {
        float x, y, rotation;
        float worldX, worldY; // this world pixel...
        int windowX, windowY; // ...lands on this window pixel
    } cases[] = {
        {100, 50, 0, 100, 50, 0, 0},
        {100, 50, 0, 110, 70, 10, 20},
        // The world turns about its origin, not about the window's centre.
        {0, 0, 90, 10, -1, 0, 10},
        {-5, -3, 90, 10, -1, 5, 13},
        {0, 0, 180, -21, -11, 20, 10},
    };
    for (const auto& c : cases) {
        // Starting a scene clears the dot of the previous case, which the one-pixel check below
        // relies on.
        rynGraphicsBeginScene();
        rynGraphicsSetColor0(1, 1, 1, 1);
        rynGraphicsSetCam(id, c.x, c.y, c.rotation, 1);
        rynGraphicsActiveCam(id);
        // For the fourth case the dot's centre (10.5, -0.5) turns by 90 degrees to (0.5, 10.5),
        // and taking away (-5, -3) gives (5.5, 13.5), the centre of window pixel (5, 13).
        dot(c.worldX, c.worldY);
        EXPECT_TRUE(pixelIs(c.windowX, c.windowY, {255, 255, 255}))
            << "camera (" << c.x << ", " << c.y << ", " << c.rotation << ")";
        const rynTest::Box box = rynTest::litBox(kWidth, kHeight);
        EXPECT_EQ(box.x0, box.x1) << "one pixel only";
        EXPECT_EQ(box.y0, box.y1);
    }
}

TEST_F(Camera, ZoomScalesAboutTheBottomLeftCornerThroughTheProjection) {
    RYN_SKIP_ON_SHADER_BACKEND(); // reads GL's matrices
    const int id = rynGraphicsCreateCam();
    rynGraphicsSetCam(id, 4, 2, 0, 2);
    rynGraphicsActiveCam(id);
    float p[16];
    projection(p);
    EXPECT_FLOAT_EQ(p[0], 2.0f / (kWidth / 2.0f)) << "0 to W / zoom";
    EXPECT_FLOAT_EQ(p[5], 2.0f / (kHeight / 2.0f)) << "0 to H / zoom";
    float m[16];
    modelView(m);
    EXPECT_EQ(m[0], 1.0f) << "the zoom is no part of the view";
    EXPECT_EQ(m[12], -4.0f);

    // The corner (4, 2) is the camera's position and lands on (0, 0). The 3 x 5 size doubles to 6
    // x 10, and the box's bounds are inclusive, hence 5 and 9.
    rynGraphicsRenderSolidRect0(4, 2, 3, 5);
    const rynTest::Box box = rynTest::litBox(kWidth, kHeight);
    EXPECT_EQ(box.x0, 0);
    EXPECT_EQ(box.y0, 0);
    EXPECT_EQ(box.x1, 5);
    EXPECT_EQ(box.y1, 9);
}

TEST_F(Camera, TheProjectionIsRebuiltOnlyWhenTheZoomChanges) {
    RYN_SKIP_ON_SHADER_BACKEND(); // reads GL's matrices
    const int one = rynGraphicsCreateCam();
    const int other = rynGraphicsCreateCam();
    const int two = rynGraphicsCreateCam();
    rynGraphicsSetCamZoom(two, 2);
    // Puts a scale of 3 into the projection behind the engine's back. If it survives an
    // activation, the projection was not rebuilt.
    auto scribble = [] {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glScalef(3, 3, 1);
        glMatrixMode(GL_MODELVIEW);
    };
    auto xScale = [] {
        float p[16];
        glGetFloatv(GL_PROJECTION_MATRIX, p);
        return p[0];
    };
    scribble();
    // Relies on zoom 1 being in force when the test starts; any other value would make this
    // activation rebuild the projection and wipe out the 3.
    rynGraphicsActiveCam(one);
    rynGraphicsActiveCam(other);
    EXPECT_EQ(xScale(), 3.0f) << "same zoom as in force: the projection stays";
    rynGraphicsActiveCam(two);
    // Zoom 2 shows 64 / 2 = 32 units across, so the scale is 2 / 32, the same as 4 / 64.
    EXPECT_FLOAT_EQ(xScale(), 4.0f / kWidth);
    scribble();
    rynGraphicsActiveCam(one);
    EXPECT_FLOAT_EQ(xScale(), 2.0f / kWidth) << "back to zoom 1";

    // A zoom of 0 is taken as the zoom in force but leaves the projection.
    rynGraphicsSetCamZoom(other, 0);
    scribble();
    rynGraphicsActiveCam(other);
    EXPECT_EQ(xScale(), 3.0f);
    // Shows that the 0 was remembered: had 1 still counted as in force, this activation would have
    // kept the scale of 3.
    rynGraphicsActiveCam(one);
    EXPECT_FLOAT_EQ(xScale(), 2.0f / kWidth) << "1 differs from 0: set up again";
}

TEST_F(Camera, ChangesShowOnlyAtTheNextActivation) {
    RYN_SKIP_ON_SHADER_BACKEND(); // reads GL's matrices
    const int id = rynGraphicsCreateCam();
    rynGraphicsSetCam(id, 10, 0, 0, 1);
    rynGraphicsActiveCam(id);
    rynGraphicsSetCam(id, 20, 20, 45, 2);
    // Moves the default camera while another one is active; the shift turns up only when -1 is
    // activated further down.
    rynGraphicsAddCamPosX(-1, 5);
    float m[16];
    modelView(m);
    EXPECT_EQ(m[12], -10.0f);
    EXPECT_EQ(m[13], 0.0f);
    EXPECT_EQ(m[0], 1.0f);
    // Checks drawing as well as the matrix: 12 - 10 = 2, so the dot still follows the position
    // loaded at activation, not the new 20.
    dot(12, 3);
    EXPECT_TRUE(pixelIs(2, 3, {255, 255, 255}));
    rynGraphicsBeginScene(); // keeps the view too
    rynGraphicsSetColor0(1, 1, 1, 1);
    dot(12, 3);
    EXPECT_TRUE(pixelIs(2, 3, {255, 255, 255}));

    // Back to window pixels through the default camera (moved by 5).
    rynGraphicsActiveCam(-1);
    modelView(m);
    EXPECT_EQ(m[12], -5.0f);
    rynGraphicsSetCamPosX(-1, 0);
    rynGraphicsActiveCam(-1);
    modelView(m);
    for (int i = 0; i < 16; ++i) {
        // Elements 0, 5, 10 and 15 form the diagonal. A negated zero position may give -0, which
        // compares equal to 0.
        EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << "identity, element " << i;
    }
}

} // namespace
