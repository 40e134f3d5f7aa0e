// The title screen (logo and a typed line that fade out before the level) and
// the credits screen that ends the program.
#include "veskdemo.h"

#ifdef VESK_TESTING
#include "veskdemo_testaccess.h"
#endif

// The title line names the engine this game shows off.
const char kTitleText[] = "Ryn 2D engine!";
static_assert(sizeof kTitleText == 14 + 1, "the title line is 14 characters");

namespace {

// ---- Title ----

constexpr float kTypeInterval = 0.15f;
constexpr float kFadeStepGrowth = 0.005f;
constexpr float kLogoWidth = 87.0f;
constexpr float kLogoHeight = 130.0f;

// ---- Credits ----

struct CreditLine {
    char text[128];
    float x, y, size;
    int font;
};

// Laid out from a base of (400, 400): headings 20 high, names 16, a heading 45
// below the name before it, a name 25 below its heading, all 2000 to the left
// of the level where the camera goes. The names are the engine's team: the
// game was made by the people who make the engine.
struct CreditEntry {
    const char* text;
    float x, y, size;
};
const CreditEntry kCredits[8] = {
    {"CODE & DESIGN", -1605.0f, 400.0f, 20.0f}, {"the Ryn team", -1570.0f, 375.0f, 16.0f},
    {"GRAPHIC", -1575.0f, 330.0f, 20.0f},       {"Ryn art crew", -1565.0f, 305.0f, 16.0f},
    {"MUSIC", -1565.0f, 260.0f, 20.0f},         {"Ryn sound", -1558.0f, 235.0f, 16.0f},
    {"TEST", -1562.0f, 190.0f, 20.0f},          {"Ryn testers", -1552.0f, 165.0f, 16.0f},
};

// The credits are the one text whose font the design leaves open: they read
// better in DejaVu Sans than in the cell font. One font per line size, each
// rasterised at its own height so that it draws texel for pixel.
const char kCreditsFont[] = "DejaVuSans.ttf";

const rynRect kRunRect = {-1600.0f, 500.0f, 124.0f, 150.0f};
constexpr float kCreditsCameraX = -2000.0f;
constexpr float kCreditsSeconds = 3.0f;
constexpr float kRunFrameDelay = 0.02f;

struct TitleState {
    // The logo in the middle of the screen.
    rynRect logoRect = {kScreenWidth / 2.0f - kLogoWidth / 2.0f,
                        kScreenHeight / 2.0f - kLogoHeight / 2.0f, kLogoWidth, kLogoHeight};
    rynColor fadeColor = {1.0f, 1.0f, 1.0f, 1.0f};
    float fadeValue = 1.0f;
    float fadeStep = 0.02f;
    float lastChange = 0.0f;
    char typedText[sizeof kTitleText] = "";
    CreditLine creditLines[8] = {};
    int runAnimator = -1;
    int startCount = 0;
};
TitleState state;

} // namespace

void titleScreen(void) {
    rynGraphicsSetBlendingMode(kBlendAdd);
    rynGraphicsSetColor1(&state.fadeColor);
    rynGraphicsRenderImg0(demoResources().logo, &state.logoRect);

    const float t = rynSystemGetElapsedSeconds();
    if (state.fadeValue <= 0.0f) {
        demoSetScene(levelBuild);
    }
    const bool typed = rynStringEquals(state.typedText, kTitleText);
    if (t - state.lastChange > kTypeInterval && typed) {
        state.fadeStep += kFadeStepGrowth;
        state.fadeValue -= state.fadeStep;
        const float v = state.fadeValue;
        state.fadeColor = {v, v, v, v};
        state.lastChange = t;
    }
    if (t - state.lastChange > kTypeInterval && !typed) {
        rynStringCopyEx(state.typedText, kTitleText, 0, rynStringGetLength(state.typedText) + 1);
        state.lastChange = t;
    }
    rynGraphicsRenderText(demoResources().font, 1, 16.0f, 440.0f, 300.0f, 0.0f, "%s",
                          state.typedText);
}

void creditsStart(void) {
    ++state.startCount;
    for (int i = 0; i < 8; ++i) {
        CreditLine& line = state.creditLines[i];
        rynStringCopy(line.text, kCredits[i].text);
        line.x = kCredits[i].x;
        line.y = kCredits[i].y;
        line.size = kCredits[i].size;
        // Found again, not loaded again, when Escape held restarts the credits.
        line.font = rynGraphicsCreateFontTTF(kCreditsFont, line.size);
    }
    hudHide();
    cameraFollowStop();
    rynGraphicsSetCamPos(demoMainCamera(), kCreditsCameraX, 0.0f);
    // Escape held restarts the credits every frame: the new run replaces the
    // old one instead of piling up animators nobody draws.
    if (state.runAnimator >= 0) {
        rynAnimatorDestroy(state.runAnimator);
    }
    state.runAnimator =
        spriteAnimatorCreate(demoResources().veskRun, kRunFrameDelay, RYN_ANIMATOR_FORWARD_LOOP);
    // Add1: every start schedules its own end; the first one ends the program.
    rynScheduledManagerAdd1(creditsEnd, nullptr, kCreditsSeconds);
    demoSetScene(creditsDraw);
}

void creditsDraw(void) {
    rynGraphicsSetBlendingMode(kBlendAlpha);
    rynGraphicsSetColor0(1.0f, 1.0f, 1.0f, 1.0f);
    rynGraphicsRenderSprite0(demoResources().veskRun, rynAnimatorGetIndex(state.runAnimator),
                             &kRunRect);
    rynGraphicsSetBlendingMode(kBlendAdd);
    rynGraphicsSetColor0(1.0f, 1.0f, 1.0f, 1.0f);
    // Set 1 as for the cell font; a TrueType font has one set and ignores it.
    for (const CreditLine& line : state.creditLines) {
        rynGraphicsRenderText(line.font, 1, line.size, line.x, line.y, 0.0f, "%s", line.text);
    }
}

void creditsEnd(void*) {
    demoSetScene(nullptr);
    rynEngineExit();
}

#ifdef VESK_TESTING
veskTest::TitleProbe veskTest::title() {
    return {state.logoRect, state.typedText, state.fadeValue, state.startCount};
}
#endif
