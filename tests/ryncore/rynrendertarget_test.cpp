// Render targets: scenes drawn into a picture and back onto the window.
#include <gtest/gtest.h>

#include <GL/gl.h>
#ifndef _WIN32
#include <dirent.h>
#endif

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ryncore.h"
#include "rynrender_testsupport.h"

namespace {

using rynTest::Pixel;
using rynTest::pixelIs;

constexpr Pixel kBlack = {0, 0, 0};
constexpr Pixel kRed = {255, 0, 0};
constexpr Pixel kGreen = {0, 255, 0};
constexpr Pixel kBlue = {0, 0, 255};
constexpr Pixel kWhite = {255, 255, 255};

std::array<int, 4> viewport() {
    std::array<int, 4> v{};
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}

bool modelViewIsIdentity() {
    float m[16];
    rynTest::modelView(m);
    for (int i = 0; i < 16; ++i) {
        if (m[i] != (i % 5 == 0 ? 1.0f : 0.0f)) {
            return false;
        }
    }
    return true;
}

// The names of this process's threads that start with the prefix.
std::vector<std::string> threadsNamed(const char* prefix) {
    std::vector<std::string> names;
#ifndef _WIN32
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') {
                continue;
            }
            const std::string path = std::string("/proc/self/task/") + entry->d_name + "/comm";
            char name[64] = {};
            if (FILE* f = std::fopen(path.c_str(), "r")) {
                if (std::fgets(name, sizeof name, f) != nullptr &&
                    std::strncmp(name, prefix, std::strlen(prefix)) == 0) {
                    names.emplace_back(name, std::strcspn(name, "\n"));
                }
                std::fclose(f);
            }
        }
        closedir(dir);
    }
#else
    (void)prefix;
#endif
    return names;
}

class RenderTargetTest : public rynTest::RenderTest<64, 32> {
  protected:
    void solid(float x, float y, float w, float h, const Pixel& c) {
        rynGraphicsSetColor0(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1);
        rynGraphicsRenderSolidRect0(x, y, w, h);
    }
    // The window's four quadrants in four colours, in window coordinates.
    void drawQuadrants() {
        solid(0, 0, 32, 16, kRed);
        solid(32, 0, 32, 16, kGreen);
        solid(0, 16, 32, 16, kBlue);
        solid(32, 16, 32, 16, kWhite);
    }
    void drawPictureOverWindow(int targetID) {
        rynGraphicsBeginScene();
        rynGraphicsSetColor0(1, 1, 1, 1);
        const rynRect whole = {0, 0, kWidth, kHeight};
        rynGraphicsRenderImg0(rynGraphicsRenderingTargetGetImgID(targetID), &whole);
    }
    void expectQuadrants() {
        EXPECT_TRUE(pixelIs(16, 8, kRed));
        EXPECT_TRUE(pixelIs(48, 8, kGreen));
        EXPECT_TRUE(pixelIs(16, 24, kBlue));
        EXPECT_TRUE(pixelIs(48, 24, kWhite));
        // The picture's corners reach the window's.
        EXPECT_TRUE(pixelIs(0, 0, kRed));
        EXPECT_TRUE(pixelIs(63, 31, kWhite));
    }
};

// First in the file: identifiers are counted per process.
TEST_F(RenderTargetTest, TargetsCountOnTheirOwnAndPicturesContinueTheImageCounter) {
    rynTest::ResourceFolder folder;
    folder.write("a.tga", rynTest::tgaBytes(rynTest::uniformTga(2, 2, {0, 0, 255})));
    folder.write("b.tga", rynTest::tgaBytes(rynTest::uniformTga(2, 2, {0, 255, 0})));
    const int image = rynGraphicsCreateImg("a.tga");

    const int first = rynGraphicsCreateRenderingTarget(16, 16, 3);
    EXPECT_EQ(first, 0);
    const int picture = rynGraphicsRenderingTargetGetImgID(first);
    EXPECT_EQ(picture, image + 1);
    EXPECT_EQ(rynGraphicsGetCountOfImgInSprite(picture), 1);
    EXPECT_EQ(rynGraphicsCreateImg("b.tga"), image + 2);
    EXPECT_EQ(rynGraphicsCreateRenderingTarget(16, 16, 3), 1);

    rynGraphicsDestroyRenderingTarget(first);
    EXPECT_EQ(rynGraphicsGetCountOfImgInSprite(picture), 0) << "the picture went with it";
    EXPECT_EQ(rynGraphicsRenderingTargetGetImgID(first), -1);
    EXPECT_EQ(rynGraphicsCreateRenderingTarget(16, 16, 3), 2);
}

TEST_F(RenderTargetTest, SceneDrawnIntoTargetShowsFullWindow) {
    // A camera view in force before is dropped inside the target.
    const int cam = rynGraphicsCreateCam();
    rynGraphicsSetCamPos(cam, 100, 50);
    rynGraphicsActiveCam(cam);

    const int target = rynGraphicsCreateRenderingTarget(1024, 512, 3);
    rynGraphicsSetRenderingTarget(target);
    EXPECT_TRUE(modelViewIsIdentity());
    EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, 1024, 512}));
    rynGraphicsClearRenderingTarget();
    drawQuadrants();
    rynGraphicsSetRenderingTarget(-1);
    EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, kWidth, kHeight}));
    EXPECT_TRUE(modelViewIsIdentity()) << "the camera view is not brought back";

    drawPictureOverWindow(target);
    expectQuadrants();
}

// Every switch between a target and the window ends one of the software
// renderer's scenes. With rasteriser threads of its own, the drawing thread
// could free a finished scene's fence while a rasteriser still signalled it,
// which corrupted the heap now and then under load: the virtual screen
// (tests/run-xvfb) keeps the rasterising on the drawing thread.
TEST_F(RenderTargetTest, SoftwareRendererRasterisesOnTheDrawingThread) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    if (std::strstr(renderer, "llvmpipe") == nullptr) {
        GTEST_SKIP() << "not the software renderer: " << renderer;
    }
    const int target = rynGraphicsCreateRenderingTarget(48, 24, 3);
    for (int frame = 0; frame < 3; ++frame) {
        if (frame > 0) {
            rynGraphicsEndScene();
        }
        rynGraphicsSetRenderingTarget(target);
        rynGraphicsClearRenderingTarget();
        drawQuadrants();
        rynGraphicsSetRenderingTarget(-1);
        drawPictureOverWindow(target);
    }
    expectQuadrants();
    EXPECT_EQ(threadsNamed("llvmpipe"), std::vector<std::string>{});
}

TEST_F(RenderTargetTest, RectangleTexturePictureIsDrawnWhole) {
    const int target = rynGraphicsCreateRenderingTarget(48, 24, 4);
    rynGraphicsSetRenderingTarget(target);
    EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, 48, 24}));
    rynGraphicsClearRenderingTarget();
    drawQuadrants();
    rynGraphicsSetRenderingTarget(-1);

    drawPictureOverWindow(target);
    expectQuadrants();
}

TEST_F(RenderTargetTest, ClearingLeavesTransparentBlackAsTheWindowsBackground) {
    std::array<float, 4> clear{};
    // Clearing the window itself.
    rynGraphicsSetBgColor1(1, 0, 0, 1);
    rynGraphicsBeginScene();
    ASSERT_TRUE(pixelIs(5, 5, kRed));
    const int cam = rynGraphicsCreateCam();
    rynGraphicsSetCamPos(cam, 10, 0);
    rynGraphicsActiveCam(cam);
    rynGraphicsClearRenderingTarget();
    EXPECT_TRUE(pixelIs(5, 5, kBlack));
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
    EXPECT_EQ(clear, (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(modelViewIsIdentity());

    // Clearing a target: the window's next scene starts black, not red.
    rynGraphicsSetBgColor1(1, 0, 0, 1);
    const int target = rynGraphicsCreateRenderingTarget(16, 16, 3);
    rynGraphicsSetRenderingTarget(target);
    rynGraphicsClearRenderingTarget();
    rynGraphicsSetRenderingTarget(-1);
    rynGraphicsBeginScene();
    EXPECT_TRUE(pixelIs(5, 5, kBlack));
}

TEST_F(RenderTargetTest, IncompleteFramebufferEndsTheProcessWithStatusOne) {
    EXPECT_EXIT(rynGraphicsCreateRenderingTarget(0, 0, 4), ::testing::ExitedWithCode(1), "^$");
}

// The picture is an ordinary image: destroying it through the image functions
// must not leave the target pointing at freed memory.
TEST_F(RenderTargetTest, TargetOutlivesItsPictureDestroyedAsAnImage) {
    const int target = rynGraphicsCreateRenderingTarget(32, 16, 3);
    rynGraphicsDestroyImg(rynGraphicsRenderingTargetGetImgID(target));
    rynGraphicsSetRenderingTarget(target);
    EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, 32, 16}));
    rynGraphicsClearRenderingTarget();
    rynGraphicsSetRenderingTarget(-1);
    rynGraphicsDestroyRenderingTarget(target);
    EXPECT_EQ(rynGraphicsRenderingTargetGetImgID(target), -1);
}

TEST_F(RenderTargetTest, IdentifierThatNamesNoTargetIsIgnored) {
    rynGraphicsSetRenderingTarget(7);
    EXPECT_EQ(viewport(), (std::array<int, 4>{0, 0, kWidth, kHeight}));
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
    EXPECT_EQ(framebuffer, 0);
    EXPECT_EQ(rynGraphicsRenderingTargetGetImgID(7), -1);
    rynGraphicsDestroyRenderingTarget(7);
}

} // namespace
