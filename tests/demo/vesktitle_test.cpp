// The title and credits screens on the real game, driven by the fake clock and
// keyboard, checked through their state and the drawn pixels.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "veskdemo_pixels.h"
#include "veskdemo_testsupport.h"

using namespace veskTest;

namespace {

double brightness(float x, float y, float w, float h) {
    const std::vector<uint8_t> rgb = readScreenRect(x, y, w, h);
    double sum = 0.0;
    for (uint8_t c : rgb) {
        sum += c;
    }
    return rgb.empty() ? 0.0 : sum / static_cast<double>(rgb.size());
}

// The middle of the logo (468.5, 319, 87 x 130), clear of the typed line.
double logoBrightness() {
    return brightness(480.0f, 340.0f, 64.0f, 100.0f);
}

// The typed line at (440, 300), 16 high.
double typedLineBrightness() {
    return brightness(440.0f, 300.0f, 140.0f, 16.0f);
}

TEST(VeskTitle, TypesALetterEvery150MillisecondsThenFadesIntoTheLevelBuild) {
    startGame();
    ASSERT_EQ(demoGetScene(), titleScreen);
    EXPECT_EQ(std::strlen(kTitleText), 14u);
    runFrames(1);
    EXPECT_STREQ(title().typedText, "");
    const double logoAtStart = logoBrightness();
    EXPECT_GT(logoAtStart, 20.0) << "the logo is drawn";
    EXPECT_LT(typedLineBrightness(), 1.0) << "nothing typed yet";

    // Typing: one more letter of the line at each change, 0.15 s apart (the
    // first frame past 0.15 s, so within one frame of it).
    std::vector<double> typedAt;
    size_t typed = 0;
    for (int i = 0; i < 400 && typed < 14; ++i) {
        runFrames(1);
        const size_t n = std::strlen(title().typedText);
        if (n != typed) {
            EXPECT_EQ(n, typed + 1) << "at " << now;
            EXPECT_EQ(std::string(title().typedText), std::string(kTitleText, n));
            typedAt.push_back(now);
            typed = n;
        }
        ASSERT_FLOAT_EQ(title().fadeValue, 1.0f) << "no fading while typing";
    }
    ASSERT_EQ(typed, 14u);
    double previous = 0.0;
    for (double t : typedAt) {
        EXPECT_GT(t - previous, 0.15) << t;
        EXPECT_LE(t - previous, 0.15 + 0.017 + 1e-6) << t;
        previous = t;
    }
    EXPECT_STREQ(title().typedText, kTitleText);
    EXPECT_GT(typedLineBrightness(), 5.0) << "the typed line is drawn";
    EXPECT_NEAR(logoBrightness(), logoAtStart, 1.0);

    // Fading: the step grows by 0.005 at each change, from 0.025.
    std::vector<float> fades = {title().fadeValue};
    std::vector<double> fadedAt = {previous};
    double halfFaded = -1.0;
    for (int i = 0; i < 400 && demoGetScene() == titleScreen; ++i) {
        runFrames(1);
        if (title().fadeValue != fades.back()) {
            fades.push_back(title().fadeValue);
            fadedAt.push_back(now);
        }
        if (halfFaded < 0.0 && title().fadeValue < 0.6f) {
            halfFaded = logoBrightness();
        }
        EXPECT_STREQ(title().typedText, kTitleText);
    }
    ASSERT_EQ(demoGetScene(), levelBuild);
    const size_t changes = fades.size() - 1;
    EXPECT_GE(changes, 16u);
    EXPECT_LE(changes, 17u);
    for (size_t k = 1; k < fades.size(); ++k) {
        EXPECT_NEAR(fades[k - 1] - fades[k], 0.02f + 0.005f * static_cast<float>(k), 1e-5) << k;
        EXPECT_GT(fadedAt[k] - fadedAt[k - 1], 0.15) << k;
        EXPECT_LE(fadedAt[k] - fadedAt[k - 1], 0.15 + 0.017 + 1e-6) << k;
    }
    EXPECT_LE(fades.back(), 0.0f);
    EXPECT_GT(fades[fades.size() - 2], 0.0f) << "the level comes on the first faded-out frame";
    EXPECT_LT(halfFaded, logoAtStart * 0.8);
    EXPECT_GT(halfFaded, logoAtStart * 0.05);
    // The frame that hands over draws the logo and the line faded out.
    EXPECT_LT(logoBrightness(), 1.0);
    EXPECT_LT(typedLineBrightness(), 1.0);
}

// The display's panel along the bottom, the running figure and the last
// credit lines ("TEST" and its name, below where the title draws).
double panelBrightness() {
    return brightness(112.0f, 0.0f, 800.0f, 98.0f);
}
double figureBrightness() {
    return brightness(400.0f, 500.0f, 124.0f, 150.0f);
}
double lastLinesBrightness() {
    return brightness(438.0f, 165.0f, 120.0f, 45.0f);
}

TEST(VeskTitle, EscapeHeldRestartsTheCreditsEveryFrameAndTheFirstEndQuits) {
    startGame();
    hudInit();
    vehicle().cameraFollowActive = true;
    runFrames(2);
    EXPECT_GT(panelBrightness(), 10.0);
    EXPECT_LT(figureBrightness(), 1.0);
    EXPECT_LT(lastLinesBrightness(), 1.0);

    // The key is read once per engine pass; the frame acts on the last read.
    setKey(SDL_SCANCODE_ESCAPE, true);
    for (int i = 0; i < 3 && title().creditsStarts == 0; ++i) {
        runFrames(1);
    }
    const double started = now;
    EXPECT_EQ(title().creditsStarts, 1);
    EXPECT_EQ(demoGetScene(), creditsDraw);
    EXPECT_TRUE(hud().hidden);
    EXPECT_FALSE(vehicle().cameraFollowActive);
    EXPECT_FLOAT_EQ(rynGraphicsGetCamPosX(demoMainCamera()), -2000.0f);
    EXPECT_FLOAT_EQ(rynGraphicsGetCamPosY(demoMainCamera()), 0.0f);

    // Each further frame with Escape down starts them again: camera and
    // follow flag are set again.
    for (int i = 2; i <= 10; ++i) {
        rynGraphicsSetCamPos(demoMainCamera(), 300.0f, 40.0f);
        vehicle().cameraFollowActive = true;
        runFrames(1);
        EXPECT_EQ(title().creditsStarts, i);
        EXPECT_FLOAT_EQ(rynGraphicsGetCamPosX(demoMainCamera()), -2000.0f);
        EXPECT_FLOAT_EQ(rynGraphicsGetCamPosY(demoMainCamera()), 0.0f);
        EXPECT_FALSE(vehicle().cameraFollowActive);
    }
    setKey(SDL_SCANCODE_ESCAPE, false);
    runFrames(2);
    const int starts = title().creditsStarts;
    EXPECT_GE(starts, 10);
    EXPECT_LE(starts, 11);

    // Drawn: no display, the running figure and the lines left of the level.
    EXPECT_LT(panelBrightness(), 1.0);
    EXPECT_GT(lastLinesBrightness(), 5.0);
    const std::vector<uint8_t> figure = readScreenRect(400.0f, 500.0f, 124.0f, 150.0f);
    EXPECT_GT(figureBrightness(), 5.0);
    runFrames(4);
    EXPECT_NE(readScreenRect(400.0f, 500.0f, 124.0f, 150.0f), figure) << "the figure runs";

    // The end scheduled by the first start ends the program, 3 s after it
    // (the tenth start's end would come 0.15 s later); the level never came.
    bool levelSeen = false;
    while (tick(0.017) && now - started < 5.0) {
        levelSeen = levelSeen || demoGetScene() == levelBuild;
    }
    EXPECT_TRUE(rynTestingEngineQuitRequested());
    EXPECT_GE(now - started, 3.0 - 1e-6);
    EXPECT_LT(now - started, 3.0 + 0.05);
    EXPECT_EQ(demoGetScene(), nullptr);
    EXPECT_FALSE(levelSeen);
    EXPECT_EQ(title().creditsStarts, starts) << "no start once Escape is up";
}

// The credits roll is drawn in DejaVu Sans: each line's ink ends where that
// font's advances say, a few pixels short of where the cell font's would.
TEST(VeskTitle, CreditsAreDrawnInTheTrueTypeFont) {
    startGame();
    setKey(SDL_SCANCODE_ESCAPE, true);
    for (int i = 0; i < 3 && title().creditsStarts == 0; ++i) {
        runFrames(1);
    }
    setKey(SDL_SCANCODE_ESCAPE, false);
    runFrames(2);
    ASSERT_EQ(demoGetScene(), creditsDraw);

    const struct {
        const char* text;
        float x, y, size;
    } lines[] = {
        {"CODE & DESIGN", -1605, 400, 20}, {"the Ryn team", -1570, 375, 16},
        {"GRAPHIC", -1575, 330, 20},       {"Ryn art crew", -1565, 305, 16},
        {"MUSIC", -1565, 260, 20},         {"Ryn sound", -1558, 235, 16},
        {"TEST", -1562, 190, 20},          {"Ryn testers", -1552, 165, 16},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.text);
        // The game's font for that size, found by name and height.
        const int font = rynGraphicsCreateFontTTF("DejaVuSans.ttf", line.size);
        const float width = rynGraphicsGetTextWidth(font, line.size, line.text);
        const float x = line.x + 2000.0f; // the camera is 2000 to the left
        const float cellWidth = 10.0f / 16.0f * line.size * std::strlen(line.text);
        ASSERT_GT(std::fabs(cellWidth - width), 5.0f) << "the fonts must tell apart";
        // The rightmost lit column of the line's box (the screen has 800
        // rows for 768 units: read a little more than the box).
        const float w = width + 40.0f;
        const std::vector<uint8_t> rgb = readScreenRect(x, line.y, w, line.size);
        const int columns = static_cast<int>(w);
        const int rows = static_cast<int>(rgb.size() / 3) / columns;
        int right = -1;
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < columns; ++col) {
                const uint8_t* p = &rgb[(static_cast<size_t>(row) * columns + col) * 3];
                if (p[0] + p[1] + p[2] > 60) {
                    right = std::max(right, col);
                }
            }
        }
        EXPECT_LE(right, width + 1.0f);
        EXPECT_GE(right, width - 4.0f);
    }
}

} // namespace
