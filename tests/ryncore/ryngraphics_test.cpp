// Graphics core: start-up and shutdown, projection, scenes, background and
// blending, read back from a Mesa context on the test X server.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_syswm.h>
#ifndef _WIN32
#include <X11/Xutil.h>
#endif

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ryncore.h"
#include "ryncore/ryntesting.h"
#include "rynutil.h"
#include "ryndisplay_testsupport.h"
#include "testsupport.h"

namespace {

// Width and height differ so that a mix-up of the two axes shows in the viewport, the projection
// and the corner pixels.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

using Pixel = std::array<int, 4>;

// Counts from the bottom-left corner. In a double-buffered context GL reads the back buffer by
// default, so a frame can be checked before rynGraphicsEndScene swaps it.
Pixel readPixel(int x, int y) {
    uint8_t rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Colour channels within 2 of the expected 0..255 values; alpha is not
// compared (the window has no alpha channel).
::testing::AssertionResult rgbNear(const Pixel& actual, float r, float g, float b) {
    // The tolerance covers rounding to whole steps: 0.25 wants 63.75, which no 8-bit channel can
    // hold.
    const float want[3] = {r * 255.0f, g * 255.0f, b * 255.0f};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(static_cast<float>(actual[i]) - want[i]) > 2.0f) {
            return ::testing::AssertionFailure()
                   << "pixel (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                   << "), expected about (" << want[0] << ", " << want[1] << ", " << want[2] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Uses the current colour and blending, with x, y as the lower-left corner. The common call 8, 8,
// 16, 16 fills pixels 8 to 23 both ways, so 12, 12 lies inside and 40, 40 outside.
void drawQuad(float x, float y, float w, float h) {
    glBegin(GL_QUADS);
    glVertex2f(x, y);
    glVertex2f(x + w, y);
    glVertex2f(x + w, y + h);
    glVertex2f(x, y + h);
    glEnd();
}

// Sets the pixel format as well, which has to come before rynGraphicsInit. A failed window skips
// that step and comes back as null for the caller's ASSERT.
rynWindowHandle openWindow() {
    rynWindowHandle window = rynWindowCreate("Ryn", kWidth, kHeight, false, true);
    if (window != nullptr) {
        rynWindowSetUpPixelFormat(rynWindowGetDC(), 32, 0, 0, 0);
    }
    return window;
}

TEST(GraphicsStartUp, CapabilitiesAreFoundByInitAndKeptAfterDeInit) {
    rynTest::recordMessageBoxes();
    // These hold only while no test in the same process has started graphics, because the answers
    // outlast shutdown. This test therefore has to stay ahead of the others that call
    // rynGraphicsInit.
    EXPECT_FALSE(rynGraphicsIsSupportGLSL());
    EXPECT_FALSE(rynGraphicsIsSupportRectTex());
    EXPECT_FALSE(rynGraphicsIsSupportPointSprite());
    EXPECT_FALSE(rynGraphicsIsSupportFBOSupport());

    ASSERT_NE(openWindow(), nullptr);
    rynGraphicsInit();
    // Mesa's software renderer offers all four extensions.
    EXPECT_TRUE(rynGraphicsIsSupportGLSL());
    EXPECT_TRUE(rynGraphicsIsSupportRectTex());
    EXPECT_TRUE(rynGraphicsIsSupportPointSprite());
    EXPECT_TRUE(rynGraphicsIsSupportFBOSupport());
    EXPECT_NE(glGetString(GL_VERSION), nullptr) << "the context is current";

    rynGraphicsDeInit();
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "the context is gone";
    // The answers are remembered values and need no context once found.
    EXPECT_TRUE(rynGraphicsIsSupportGLSL());
    EXPECT_TRUE(rynGraphicsIsSupportFBOSupport());
    rynWindowDeInit();
    rynTestingResetWindow();
}

TEST(GraphicsStartUp, RegistriesAreCreatedEmptyAndDestroyedWithTheirRecords) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the GL driver runs threads
    rynTest::recordMessageBoxes();
    ASSERT_NE(openWindow(), nullptr);
    // A throwaway list reveals where the id counter stands. Ids are handed out in sequence and not
    // reused, so the core's lists must be before + 1 to before + 4.
    const int before = rynLinkedListCreate();
    rynLinkedListDestroy(before);

    rynGraphicsInit();
    // Images, fonts, render targets and cameras, in that order.
    for (int id = before + 1; id <= before + 4; ++id) {
        EXPECT_EQ(rynLinkedListSize(id), 0) << "list " << id;
        // Records other modules would add; the core frees them at shutdown.
        rynLinkedListAdd(id, std::malloc(16));
        // Allocated with malloc because ownership passes to the list, whose records are freed at
        // shutdown and not by this test.
        rynLinkedListAdd(id, std::malloc(16));
    }
    // A second probe shows how many ids start-up used up: a fifth list would push this one to
    // before + 6.
    const int next = rynLinkedListCreate();
    EXPECT_EQ(next, before + 5) << "four lists, no more";
    rynLinkedListDestroy(next);

    rynGraphicsDeInit();
    for (int id = before + 1; id <= before + 4; ++id) {
        // Asking a destroyed list for its size trips its null check, which is how the test sees
        // that it is gone. In the threadsafe style the child process runs the test again from its
        // start to reach this statement.
        EXPECT_DEATH(rynLinkedListSize(id),
                     rynTest::assertReport("list!=NULL", "src/rynutil/rynlinkedlist"))
            << "list " << id;
    }
    rynWindowDeInit();
    rynTestingResetWindow();
}

// Opens the window before graphics starts and closes it after graphics ends, since the GL context
// belongs to the window.
class Graphics : public ::testing::Test {
  protected:
    void SetUp() override {
        rynTest::recordMessageBoxes();
        ASSERT_NE(openWindow(), nullptr);
        rynGraphicsInit();
    }
    void TearDown() override {
        rynGraphicsDeInit();
        rynWindowDeInit();
        rynTestingResetWindow();
    }
};

TEST_F(Graphics, OneUnitIsOnePixelFromTheBottomLeftCorner) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], kWidth);
    EXPECT_EQ(viewport[3], kHeight);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // GL returns matrices column by column, so the last four numbers are the translation. x = 0
    // maps to -1 and x = 64 to 2 / 64 * 64 - 1 = 1.
    const GLfloat ortho[16] = {
        2.0f / kWidth, 0, 0, 0, 0, 2.0f / kHeight, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(projection[i], ortho[i]) << "element " << i;
    }
    GLint matrixMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    // Start-up must leave the modelview matrix selected, or later transforms would alter the
    // projection.
    EXPECT_EQ(matrixMode, GL_MODELVIEW);

    // Corners catch an offset of one pixel that would push the point out of the window; the inner
    // point has all four neighbours to check.
    const int points[][2] = {
        {0, 0}, {kWidth - 1, kHeight - 1}, {10, 20}, {kWidth - 1, 0}, {0, kHeight - 1}};
    for (const auto& p : points) {
        rynGraphicsBeginScene();
        // Has to follow rynGraphicsBeginScene, which resets the drawing colour to transparent
        // black.
        rynGraphicsSetColor0(1, 1, 1, 1);
        glBegin(GL_POINTS);
        // The half unit aims at the pixel's centre. A whole coordinate lies on the border between
        // pixels, where rounding would choose the side.
        glVertex2f(p[0] + 0.5f, p[1] + 0.5f);
        glEnd();
        EXPECT_TRUE(rgbNear(readPixel(p[0], p[1]), 1, 1, 1)) << p[0] << ", " << p[1];
        const int around[][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& d : around) {
            const int x = p[0] + d[0];
            const int y = p[1] + d[1];
            // Neighbours of corner points can lie outside the window, where glReadPixels gives
            // undefined values.
            if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
                EXPECT_TRUE(rgbNear(readPixel(x, y), 0, 0, 0)) << x << ", " << y;
            }
        }
    }
}

TEST_F(Graphics, SceneClearsToTheBackgroundColour) {
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0] + clear[1] + clear[2] + clear[3], 0.0f) << "no colour set yet";

    const rynColor teal = {0.0f, 0.5f, 0.5f, 0.25f};
    // The setters take different arguments, so lambdas without captures bring them to one function
    // pointer type, and the first two ignore the record. The form with three components is
    // expected to set alpha to 0.
    const struct {
        const char* name;
        void (*set)(const rynColor*);
        rynColor expected;
    } cases[] = {
        {"three components",
         [](const rynColor*) { rynGraphicsSetBgColor0(1, 0, 0); },
         {1, 0, 0, 0}},
        {"four components",
         [](const rynColor*) { rynGraphicsSetBgColor1(0, 1, 0, 1); },
         {0, 1, 0, 1}},
        {"record", [](const rynColor* c) { rynGraphicsSetBgColor2(c); }, teal},
    };
    for (const auto& c : cases) {
        c.set(&teal);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        // Exact comparison works because 0, 0.25, 0.5 and 1 are all exact in binary floating
        // point.
        EXPECT_EQ(clear[0], c.expected.red) << c.name;
        EXPECT_EQ(clear[1], c.expected.green) << c.name;
        EXPECT_EQ(clear[2], c.expected.blue) << c.name;
        EXPECT_EQ(clear[3], c.expected.alpha) << c.name << ": alpha";
        rynGraphicsBeginScene();
        // Two opposite corners and a point inside show that the clear reaches the whole window.
        for (const auto& p : {std::array<int, 2>{0, 0}, {kWidth - 1, kHeight - 1}, {30, 20}}) {
            EXPECT_TRUE(
                rgbNear(readPixel(p[0], p[1]), c.expected.red, c.expected.green, c.expected.blue))
                << c.name;
        }
    }
}

TEST_F(Graphics, BeginSceneDrawsInTransparentBlackWithoutBlending) {
    rynGraphicsSetBgColor1(1, 1, 1, 1);
    const rynColor white = {1, 1, 1, 1};
    // Colour and blending are first set to something else, so the checks below see a reset and not
    // just the defaults.
    rynGraphicsSetColor1(&white);
    rynGraphicsSetBlendingMode(3);
    rynGraphicsBeginScene();
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0] + colour[1] + colour[2] + colour[3], 0.0f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(rynGraphicsGetBlendingMode(), 0);
    // Black at alpha 0 over white tells the cases apart: with alpha blending on, the quad would
    // vanish and the pixel stay white.
    drawQuad(8, 8, 16, 16);
    EXPECT_TRUE(rgbNear(readPixel(12, 12), 0, 0, 0)) << "alpha 0 does not make it see-through";
    EXPECT_TRUE(rgbNear(readPixel(40, 40), 1, 1, 1));
}

TEST_F(Graphics, BlendingModesCombineTheQuadWithTheBackground) {
    // Source (0.25, 0.5, 1) at alpha 0.25 over a grey of 0.5.
    const float s[3] = {0.25f, 0.5f, 1.0f};
    const float a = 0.25f;
    const float d = 0.5f;
    // Only additive mode 1 goes past full intensity: blue is 1 + 0.5 = 1.5, which the framebuffer
    // holds at 1.
    auto clamp = [](float v) { return v > 1.0f ? 1.0f : v; };
    // Red, worked through: mode 1 gives 0.25 + 0.5 = 0.75, mode 2 gives 0.0625 + 0.5 = 0.5625,
    // mode 3 gives 0.0625 + 0.375 = 0.4375 and mode 4 gives 0.125 + 0.5 = 0.625. Modes 7 and -1
    // are unknown and must draw like 0.
    const struct {
        int mode;
        bool blending;
        GLenum source, destination;
        float r, g, b;
    } cases[] = {
        {0, false, 0, 0, s[0], s[1], s[2]},
        {1, true, GL_ONE, GL_ONE, clamp(s[0] + d), clamp(s[1] + d), clamp(s[2] + d)},
        {2, true, GL_SRC_ALPHA, GL_ONE, a * s[0] + d, a * s[1] + d, a * s[2] + d},
        {3, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, a * s[0] + (1 - a) * d,
         a * s[1] + (1 - a) * d, a * s[2] + (1 - a) * d},
        {4, true, GL_ONE_MINUS_DST_COLOR, GL_ONE, (1 - d) * s[0] + d, (1 - d) * s[1] + d,
         (1 - d) * s[2] + d},
        {7, false, 0, 0, s[0], s[1], s[2]},
        {-1, false, 0, 0, s[0], s[1], s[2]},
    };
    rynGraphicsSetBgColor1(d, d, d, 1);
    for (const auto& c : cases) {
        rynGraphicsBeginScene();
        // Set after rynGraphicsBeginScene, which puts the mode back to 0.
        rynGraphicsSetBlendingMode(c.mode);
        // Even an unknown mode is returned unchanged; it only leaves blending switched off.
        EXPECT_EQ(rynGraphicsGetBlendingMode(), c.mode) << "stored as given";
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blending) << "mode " << c.mode;
        // Without blending the factors have no effect, and the zeros in those rows are only
        // fillers.
        if (c.blending) {
            GLint source = 0;
            GLint destination = 0;
            glGetIntegerv(GL_BLEND_SRC, &source);
            glGetIntegerv(GL_BLEND_DST, &destination);
            EXPECT_EQ(static_cast<GLenum>(source), c.source) << "mode " << c.mode;
            EXPECT_EQ(static_cast<GLenum>(destination), c.destination) << "mode " << c.mode;
        }
        rynGraphicsSetColor0(s[0], s[1], s[2], a);
        drawQuad(8, 8, 16, 16);
        EXPECT_TRUE(rgbNear(readPixel(12, 12), c.r, c.g, c.b)) << "mode " << c.mode;
        EXPECT_TRUE(rgbNear(readPixel(40, 40), d, d, d)) << "mode " << c.mode;
    }
    // The last case left the mode at -1, so a 0 here comes from the new scene.
    rynGraphicsBeginScene();
    EXPECT_EQ(rynGraphicsGetBlendingMode(), 0);
}

#ifndef _WIN32
// The colour the X server shows at window pixel (x, y), counted from the
// bottom-left corner like GL pixels.
Pixel shownPixel(int x, int y) {
    SDL_SysWMinfo info = rynTest::wmInfo(rynWindowGetDC());
    Display* display = info.info.x11.display;
    // Waits until the server has handled the requests already sent on this connection, so the
    // image is not taken too early.
    XSync(display, False);
    // X counts rows from the top, so y = 10 becomes row 48 - 1 - 10 = 37.
    XImage* image =
        XGetImage(display, info.info.x11.window, x, kHeight - 1 - y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {-1, -1, -1, -1};
    }
    // Red, green and blue are taken as 8 bits each from the top down, as in 0xRRGGBB. The value
    // must be fetched before the image is destroyed.
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF), 255};
}

#endif

TEST_F(Graphics, EndScenePresentsTheFrame) {
#ifdef _WIN32
    GTEST_SKIP() << "what the window shows is read back from the X server";
#else
    rynGraphicsSetBgColor1(0, 0, 1, 1);
    rynGraphicsBeginScene();
    rynGraphicsSetColor0(1, 1, 0, 1);
    // Covers the left half at full height, so x = 10 shows the quad and x = 50 the background.
    drawQuad(0, 0, 32, 48);
    // Until rynGraphicsEndScene runs, the frame exists only in the back buffer.
    EXPECT_FALSE(rgbNear(shownPixel(10, 10), 1, 1, 0)) << "nothing shown before the swap";
    rynGraphicsEndScene();
    EXPECT_TRUE(rgbNear(shownPixel(10, 10), 1, 1, 0));
    EXPECT_TRUE(rgbNear(shownPixel(50, 10), 0, 0, 1));
#endif
}

// The usual end of a game: the user closes the window, the frame in flight
// finishes, then the engine shuts graphics down.
TEST_F(Graphics, SceneAndShutdownAfterTheWindowWasClosed) {
    rynTest::requestClose(rynWindowGetDC());
    // An ASSERT, because the rest only makes sense once the close has been handled.
    ASSERT_TRUE(rynTest::pumpUntilWindowEvent(SDL_WINDOWEVENT_CLOSE));
    // Closing the window takes the context with it, before rynGraphicsDeInit is called, so the
    // scene calls below run without one and must get through.
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    rynGraphicsBeginScene();
    drawQuad(0, 0, 10, 10);
    rynGraphicsEndScene();
    rynGraphicsDeInit(); // TearDown's second call finds nothing left to release
}

} // namespace
