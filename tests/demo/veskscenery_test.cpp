// Scenery of the real game: what the pieces draw (pixels read back from an
// off-screen target), how neons blink on the fake clock, and how platforms
// and dynamic props behave in the physics world.
#include <GL/gl.h>

#include <cstdlib>
#include <iterator>
#include <vector>

#include "veskdemo_testsupport.h"

using namespace veskTest;

namespace {

struct Pixel {
    int r, g, b;
};

// Everything registered for display, drawn through the main camera into a
// window-sized target over a solid background, then read back.
class Capture {
  public:
    explicit Capture(const rynColor& background) : pixels_(1024 * 768 * 4) {
        const int target = rynGraphicsCreateRenderingTarget(1024, 768, 3);
        rynGraphicsSetRenderingTarget(target);
        rynGraphicsClearRenderingTarget();
        rynGraphicsActiveCam(demoMainCamera());
        rynGraphicsSetBlendingMode(0);
        rynGraphicsSetColor1(&background);
        rynGraphicsRenderSolidRect0(-100.0f, -100.0f, 1300.0f, 1000.0f);
        rynDispManagerExecute();
        rynGraphicsFlush(); // the game batches: draw what is pending first
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 1024, 768, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        rynGraphicsSetRenderingTarget(-1);
        rynGraphicsDestroyRenderingTarget(target);
    }
    // (x, y) from the bottom-left, as world pixels with the camera at 0.
    Pixel at(int x, int y) const {
        const uint8_t* p = &pixels_[(static_cast<size_t>(y) * 1024 + x) * 4];
        return {p[0], p[1], p[2]};
    }

  private:
    std::vector<uint8_t> pixels_;
};

bool near(const Pixel& p, int r, int g, int b, int tolerance) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance;
}

::testing::AssertionResult isColor(const Pixel& p, int r, int g, int b, int tolerance = 3) {
    if (near(p, r, g, b, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << p.r << ", " << p.g << ", " << p.b
                                         << ") expected (" << r << ", " << g << ", " << b << ")";
}

// The game, out of the title screen, with an empty world.
void startEmptyWorld() {
    startGame();
    demoSetScene(nullptr);
}

const rynColor kWhiteBackground = {1.0f, 1.0f, 1.0f, 1.0f};
const rynColor kMagentaBackground = {1.0f, 0.0f, 1.0f, 1.0f};

TEST(VeskScenery, WallTileBlockIsTheTextureTurnedAndMirroredIntoFourQuarters) {
    startEmptyWorld();
    const SceneryCounts before = sceneryCounts();
    wallTileBlockCreate(0, 0);
    wallTileBlockCreate(1, 0);
    EXPECT_EQ(sceneryCounts().wallTiles - before.wallTiles, 8);
    const Capture shot(kMagentaBackground);

    rynImgBufferLoad("BgWall/WallBG128.TGA");
    ASSERT_EQ(rynImgBufferGetWidth(), 128);
    // Each quarter's pixel (x, y) shows texel (u, v) of the texture.
    struct Quarter {
        const char* name;
        int left, bottom;
        int (*u)(int x, int y);
        int (*v)(int x, int y);
    } quarters[] = {
        {"lower left: straight, 90", 0, 0, [](int, int y) { return y; },
         [](int x, int) { return 127 - x; }},
        {"upper left: flipped, 270", 0, 128, [](int, int y) { return 127 - y; },
         [](int x, int) { return 127 - x; }},
        {"lower right: flipped, 90", 128, 0, [](int, int y) { return y; },
         [](int x, int) { return x; }},
        {"upper right: straight, 270", 128, 128, [](int, int y) { return 127 - y; },
         [](int x, int) { return x; }},
    };
    for (int block = 0; block < 2; ++block) {
        for (const Quarter& q : quarters) {
            int mismatches = 0;
            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 128; ++x) {
                    rynColor texel;
                    rynImgBufferGetPixel(q.u(x, y), q.v(x, y), &texel);
                    const Pixel p = shot.at(256 * block + q.left + x, q.bottom + y);
                    if (!near(p, static_cast<int>(texel.red * 255.0f + 0.5f),
                              static_cast<int>(texel.green * 255.0f + 0.5f),
                              static_cast<int>(texel.blue * 255.0f + 0.5f), 3)) {
                        ++mismatches;
                    }
                }
            }
            EXPECT_EQ(mismatches, 0) << "block " << block << ", " << q.name;
        }
    }
    // The second block ends at 512; the third is not there.
    EXPECT_TRUE(isColor(shot.at(512, 100), 255, 0, 255));
    rynImgBufferFree();
}

TEST(VeskScenery, WallEdgeBlocksLieOnWholePixels) {
    startEmptyWorld();
    const SceneryCounts before = sceneryCounts();
    wallEdgeRowCreate(10.7f, 300.9f, 2);     // blocks at x 10 and 42, y 300
    wallEdgeColumnCreate(500.6f, 100.3f, 3); // blocks at x 500, y 100, 132 and 164
    EXPECT_EQ(sceneryCounts().wallEdges - before.wallEdges, 5);
    const Capture shot(kMagentaBackground);
    struct Probe {
        int x, y;
        bool covered;
    } probes[] = {
        // Row: x from 10 to 74, y from 300 to 332.
        {10, 316, true},
        {9, 316, false},
        {73, 316, true},
        {74, 316, false},
        {40, 300, true},
        {40, 299, false},
        {40, 331, true},
        {40, 332, false},
        // Column: x from 500 to 532, y from 100 to 196.
        {500, 150, true},
        {499, 150, false},
        {531, 150, true},
        {532, 150, false},
        {516, 100, true},
        {516, 99, false},
        {516, 195, true},
        {516, 196, false},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(!isColor(shot.at(p.x, p.y), 255, 0, 255, 0), p.covered)
            << "at (" << p.x << ", " << p.y << ")";
    }
}

TEST(VeskScenery, ColumnIsSegmentsWithAHalfOnTopAndTwoEndBlocks) {
    startEmptyWorld();
    const SceneryCounts before = sceneryCounts();
    columnCreate(100.0f, 50.0f, 4);
    columnCreate(300.0f, 50.0f, 1);
    const SceneryCounts after = sceneryCounts();
    EXPECT_EQ(after.columns - before.columns, 2);
    EXPECT_EQ(after.columnPieces - before.columnPieces, (4 + 3) + (1 + 3));
    // Four 64-pixel segments and a 32-pixel half: y 50 to 338. The end blocks
    // stay inside (the top one from 294 to 338).
    const Capture shot(kMagentaBackground);
    int top = 0;
    int bottom = 768;
    for (int y = 0; y < 768; ++y) {
        if (!isColor(shot.at(132, y), 255, 0, 255, 0)) {
            top = std::max(top, y);
            bottom = std::min(bottom, y);
        }
    }
    EXPECT_EQ(bottom, 50);
    EXPECT_EQ(top, 337);
}

TEST(VeskScenery, ShadowOnlyForPropsThatCastOneAndOnlyWhileShadowsAreOn) {
    startEmptyWorld();
    // A 24-bit picture: opaque all over, so its shadow darkens every pixel.
    Prop* plain = propCreate(demoResources().wallBg, 1, 100.0f, 100.0f, 64.0f, 64.0f, false);
    Prop* shadowed = propCreate(demoResources().wallBg, 1, 300.0f, 100.0f, 64.0f, 64.0f, true);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(shadowed, nullptr);
    EXPECT_FALSE(plain->castsShadow);
    EXPECT_TRUE(shadowed->castsShadow);
    EXPECT_EQ(plain->body, -1);
    EXPECT_EQ(plain->animator, -1);

    struct Case {
        int postProcess; // 0 keeps shadows on, 1 (grayscale) turns them off
        bool shadowsOn;
    } cases[] = {{0, true}, {1, false}, {0, true}};
    for (const Case& c : cases) {
        demoSelectPostProcess(c.postProcess);
        ASSERT_EQ(frame().shadowsEnabled, c.shadowsOn);
        const Capture shot(kWhiteBackground);
        for (const Prop* prop : {plain, shadowed}) {
            const int x = static_cast<int>(prop->rect.x);
            const int y = static_cast<int>(prop->rect.y);
            const bool dark = c.shadowsOn && prop->castsShadow;
            const int shade = dark ? 128 : 255;
            const char* which = prop == plain ? "plain" : "shadowed";
            // The shadow is 8 pixels larger from the same corner: right and top.
            EXPECT_TRUE(isColor(shot.at(x + 68, y + 32), shade, shade, shade))
                << which << " right, shadows " << c.shadowsOn;
            EXPECT_TRUE(isColor(shot.at(x + 32, y + 68), shade, shade, shade))
                << which << " top, shadows " << c.shadowsOn;
            EXPECT_TRUE(isColor(shot.at(x + 68, y + 68), shade, shade, shade))
                << which << " top right, shadows " << c.shadowsOn;
            EXPECT_TRUE(isColor(shot.at(x + 73, y + 32), 255, 255, 255)) << which;
            EXPECT_TRUE(isColor(shot.at(x - 2, y + 32), 255, 255, 255)) << which;
            EXPECT_TRUE(isColor(shot.at(x + 32, y - 2), 255, 255, 255)) << which;
        }
        // The prop itself is drawn over its shadow, unchanged.
        for (int d = 4; d < 64; d += 13) {
            const Pixel a = shot.at(100 + d, 100 + d);
            const Pixel b = shot.at(300 + d, 100 + d);
            EXPECT_TRUE(isColor(b, a.r, a.g, a.b, 1)) << "inside at " << d;
        }
    }
}

TEST(VeskScenery, HiddenPropIsNotDrawn) {
    startEmptyWorld();
    Prop* prop = propCreate(demoResources().wallBg, 1, 100.0f, 100.0f, 64.0f, 64.0f, true);
    EXPECT_FALSE(isColor(Capture(kMagentaBackground).at(132, 132), 255, 0, 255, 0));
    prop->visible = false;
    EXPECT_TRUE(isColor(Capture(kMagentaBackground).at(132, 132), 255, 0, 255, 0));
    EXPECT_TRUE(isColor(Capture(kMagentaBackground).at(168, 132), 255, 0, 255, 0));
}

TEST(VeskScenery, AnimatedPropLoopsThroughItsSprite) {
    startEmptyWorld();
    const int frames = rynGraphicsGetCountOfImgInSprite(demoResources().airVent);
    ASSERT_GT(frames, 2);
    const SceneryCounts before = sceneryCounts();
    Prop* vent =
        animatedPropCreate(demoResources().airVent, 1, 100.0f, 100.0f, 64.0f, 70.0f, 0.05f, false);
    EXPECT_EQ(sceneryCounts().animatedProps - before.animatedProps, 1);
    EXPECT_EQ(sceneryCounts().props - before.props, 1);
    ASSERT_GE(vent->animator, 0);
    EXPECT_TRUE(rynAnimatorIsFirstFrameActive(vent->animator));
    // Drawn every frame, it steps every third frame (0.051 s): past the last
    // frame it starts again at the first.
    bool sawLast = false;
    bool loopedBack = false;
    for (int i = 0; i < 3 * frames + 6 && !loopedBack; ++i) {
        runFrames(1);
        if (rynAnimatorIsLastFrameActive(vent->animator)) {
            sawLast = true;
        } else if (sawLast && rynAnimatorIsFirstFrameActive(vent->animator)) {
            loopedBack = true;
        }
    }
    EXPECT_TRUE(sawLast);
    EXPECT_TRUE(loopedBack);
}

TEST(VeskScenery, PlatformHoldsADynamicPropButNotTheVehiclesGroup) {
    startEmptyWorld();
    const SceneryCounts before = sceneryCounts();
    Prop* platform =
        platformCreate(demoResources().platform, 1, 200.0f, 300.0f, 128.0f, 24.0f, false);
    Prop* box = dynamicPropCreate(demoResources().cargoBox, 1, 250.0f, 340.0f, 32.0f, 32.0f, true);
    const SceneryCounts after = sceneryCounts();
    EXPECT_EQ(after.platforms - before.platforms, 1);
    EXPECT_EQ(after.dynamicProps - before.dynamicProps, 1);
    EXPECT_EQ(after.props - before.props, 2);
    ASSERT_GE(platform->body, 0);
    ASSERT_GE(box->body, 0);
    EXPECT_EQ(rynPhysBodyGetMass(platform->body), 0.0f); // static
    // Density 1 over 0.32 m x 0.32 m.
    EXPECT_NEAR(rynPhysBodyGetMass(box->body), 0.1024f, 1e-4f);

    // A body of the vehicle's group, dropped beside the box.
    float ghostX = 0.0f;
    float ghostY = 0.0f;
    rynPhysBodyDefSetPos(210.0f, 340.0f);
    rynPhysBodyDefSetRectShapeType(20.0f, 20.0f);
    rynPhysBodyDefSetDensity(1.0f);
    rynPhysBodyDefSetFilterGroupIndex(-4);
    rynPhysBodyDefSetPosListener(&ghostX, &ghostY);
    rynPhysBodyCreate();

    runFrames(90);
    EXPECT_NEAR(box->rect.y, 324.0f, 1.5f); // resting on the platform's top
    EXPECT_NEAR(box->rect.x, 250.0f, 1.0f);
    EXPECT_NEAR(box->angle, 0.0f, 1.0f);
    EXPECT_LT(ghostY, 250.0f); // fell through
    // The platform itself never moves.
    EXPECT_EQ(platform->rect.x, 200.0f);
    EXPECT_EQ(platform->rect.y, 300.0f);
}

TEST(VeskScenery, BlinkingNeonStaysLitUntilItsDelayThenFlipsAtMostOncePerPeriod) {
    // All in one game, each created at its own time on the harness clock.
    struct Case {
        const char* name;
        double createAt;
        float startDelay;
        float period;
        bool lamp;
        bool flipsAtOnce; // the start delay already lies in the past on the clock
        Neon* neon;
        double start;
        bool litUntilStart;
        std::vector<double> flips;
    } cases[] = {
        {"created at start", 0.0, 0.5f, 0.2f, false, false, nullptr, 0.0, true, {}},
        {"lamp created later", 0.5, 0.3f, 0.1f, true, true, nullptr, 0.0, true, {}},
        {"created later still", 1.0, 0.4f, 0.25f, false, true, nullptr, 0.0, true, {}},
    };
    startEmptyWorld();
    bool visible[3] = {};
    while (now < 2.6) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            Case& c = cases[i];
            if (c.neon != nullptr || now + 1e-9 < c.createAt) {
                continue;
            }
            const SceneryCounts before = sceneryCounts();
            c.neon = c.lamp ? lampCreate(demoResources().particleLit, 100.0f, 100.0f, 20.0f, 20.0f,
                                         1.0f, 0.0f, 0.0f, 0.4f, c.startDelay, c.period)
                            : blinkingNeonCreate(demoResources().neonQ2KSymbol, 100.0f, 100.0f,
                                                 64.0f, 64.0f, c.startDelay, c.period);
            c.start = now + c.startDelay;
            const SceneryCounts after = sceneryCounts();
            EXPECT_EQ(after.neons - before.neons, 1) << c.name;
            EXPECT_EQ(after.blinkingNeons - before.blinkingNeons, 1) << c.name;
            EXPECT_EQ(after.lamps - before.lamps, c.lamp ? 1 : 0) << c.name;
            const rynColor expected =
                c.lamp ? rynColor{1.0f, 0.0f, 0.0f, 0.4f} : rynColor{1.0f, 1.0f, 1.0f, 0.4f};
            EXPECT_EQ(c.neon->color.red, expected.red) << c.name;
            EXPECT_EQ(c.neon->color.green, expected.green) << c.name;
            EXPECT_EQ(c.neon->color.blue, expected.blue) << c.name;
            EXPECT_EQ(c.neon->color.alpha, expected.alpha) << c.name;
            EXPECT_TRUE(c.neon->visible) << c.name;
            visible[i] = true;
        }
        runFrames(1);
        for (size_t i = 0; i < std::size(cases); ++i) {
            Case& c = cases[i];
            if (c.neon == nullptr) {
                continue;
            }
            if (now < c.start - 1e-6 && !c.neon->visible) {
                c.litUntilStart = false;
            }
            if (c.neon->visible != visible[i]) {
                visible[i] = c.neon->visible;
                c.flips.push_back(now);
            }
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.litUntilStart);
        ASSERT_GE(c.flips.size(), 3u);
        EXPECT_GE(c.flips[0], c.start - 1e-6);
        if (c.flipsAtOnce) {
            EXPECT_LT(c.flips[0], c.start + 0.017 + 1e-6); // the first blinking frame
        } else {
            EXPECT_GT(c.flips[0], c.start + c.period - 1e-6);
            EXPECT_LT(c.flips[0], c.start + c.period + 0.017 + 1e-6);
        }
        for (size_t i = 1; i < c.flips.size(); ++i) {
            const double gap = c.flips[i] - c.flips[i - 1];
            EXPECT_GT(gap, c.period - 1e-4) << "flip " << i;
            EXPECT_LT(gap, c.period + 0.017 + 1e-4) << "flip " << i;
        }
    }
}

TEST(VeskScenery, NeonIsAddedLightAndDisappearsWhenDark) {
    startEmptyWorld();
    Neon* neon = neonCreate(demoResources().wallBg, 100.0f, 100.0f, 64.0f, 64.0f);
    const rynColor grey = {0.5f, 0.5f, 0.5f, 1.0f};
    const Pixel lit = Capture(grey).at(132, 132);
    // Additive: the background shows through and only gets brighter.
    EXPECT_GT(lit.r + lit.g + lit.b, 3 * 128 + 6);
    EXPECT_GE(lit.r, 127);
    EXPECT_GE(lit.g, 127);
    EXPECT_GE(lit.b, 127);
    neon->visible = false;
    EXPECT_TRUE(isColor(Capture(grey).at(132, 132), 128, 128, 128, 1));
}

} // namespace
