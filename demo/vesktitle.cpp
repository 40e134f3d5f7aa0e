// The title screen (logo and a typed line that fade out before the level) and
// the credits screen that ends the program.
#include "veskdemo.h"

// The title line names the engine this game shows off.
const char kTitleText[] = "Ryn 2D engine!";
static_assert(sizeof kTitleText == 14 + 1, "the title line is 14 characters");

namespace {

// ---- Title ----

constexpr float kTypeInterval = 0.15f;
constexpr float kFadeStepGrowth = 0.005f;

rynColor fadeColor = {1.0f, 1.0f, 1.0f, 1.0f};
float fadeValue = 1.0f;
float fadeStep = 0.02f;
float lastChange = 0.0f;
char typedText[sizeof kTitleText] = "";

// ---- Credits ----

struct CreditLine {
    char text[128];
    float x, y, size;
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

CreditLine creditLines[8];
int runAnimator = -1;
const rynRect kRunRect = {-1600.0f, 500.0f, 124.0f, 150.0f};
constexpr float kCreditsCameraX = -2000.0f;
constexpr float kCreditsSeconds = 3.0f;
constexpr float kRunFrameDelay = 0.02f;
int startCount = 0;

} // namespace

void titleScreen(void) {
    rynGraphicsSetBlendingMode(kBlendAdd);
    rynGraphicsSetColor1(&fadeColor);
    rynGraphicsRenderImg0(demoRes.logo, &titleLogoRect);

    const float t = rynSystemGetElapsedSeconds();
    if (fadeValue <= 0.0f) {
        demoSetScene(levelBuild);
    }
    const bool typed = rynStringEquals(typedText, kTitleText);
    if (t - lastChange > kTypeInterval && typed) {
        fadeStep += kFadeStepGrowth;
        fadeValue -= fadeStep;
        fadeColor = {fadeValue, fadeValue, fadeValue, fadeValue};
        lastChange = t;
    }
    if (t - lastChange > kTypeInterval && !typed) {
        rynStringCopyEx(typedText, kTitleText, 0, rynStringGetLength(typedText) + 1);
        lastChange = t;
    }
    rynGraphicsRenderText(demoRes.font, 1, 16.0f, 440.0f, 300.0f, 0.0f, "%s", typedText);
}

void creditsStart(void) {
    ++startCount;
    for (int i = 0; i < 8; ++i) {
        rynStringCopy(creditLines[i].text, kCredits[i].text);
        creditLines[i].x = kCredits[i].x;
        creditLines[i].y = kCredits[i].y;
        creditLines[i].size = kCredits[i].size;
    }
    hudHide();
    cameraFollowActive = false;
    rynGraphicsSetCamPos(mainCamera, kCreditsCameraX, 0.0f);
    // Escape held restarts the credits every frame: the new run replaces the
    // old one instead of piling up animators nobody draws.
    if (runAnimator >= 0) {
        rynAnimatorDestroy(runAnimator);
    }
    runAnimator = spriteAnimatorCreate(demoRes.veskRun, kRunFrameDelay, RYN_ANIMATOR_FORWARD_LOOP);
    // Add1: every start schedules its own end; the first one ends the program.
    rynScheduledManagerAdd1(creditsEnd, nullptr, kCreditsSeconds);
    demoSetScene(creditsDraw);
}

void creditsDraw(void) {
    rynGraphicsSetBlendingMode(kBlendAlpha);
    rynGraphicsSetColor0(1.0f, 1.0f, 1.0f, 1.0f);
    rynGraphicsRenderSprite0(demoRes.veskRun, rynAnimatorGetIndex(runAnimator), &kRunRect);
    rynGraphicsSetBlendingMode(kBlendAdd);
    rynGraphicsSetColor0(1.0f, 1.0f, 1.0f, 1.0f);
    for (const CreditLine& line : creditLines) {
        rynGraphicsRenderText(demoRes.font, 1, line.size, line.x, line.y, 0.0f, "%s", line.text);
    }
}

void creditsEnd(void*) {
    demoSetScene(nullptr);
    rynEngineExit();
}

int creditsStartCount(void) {
    return startCount;
}

const char* titleTypedText(void) {
    return typedText;
}

float titleFadeValue(void) {
    return fadeValue;
}
