// The heads-up display: a cockpit panel along the bottom of the screen, fed by
// the vehicle and the damage model through setters, and the score.
#include <algorithm>
#include <cstdint>

#include "veskdemo.h"

HudState hud{};

namespace {

// Drawn last, over the whole world.
const int32_t kHudLayer = 10;
bool registered = false;

// Welcome text: the game's makers are the engine's own team, named as such.
const char kWelcomeLine1[] = "Welcome Q2K";
const char kWelcomeLine2[] = "VeskDemo by";
const char kAuthorsLine1[] = "the Ryn engine";
const char kAuthorsLine2[] = "team";

// Screen rectangles, y upwards from the bottom of the screen.
const rynRect kPanelRect = {112.0f, 0.0f, 800.0f, 98.0f};
const rynRect kEngineLampRect = {113.0f, 23.0f, 30.0f, 30.0f};
const rynRect kDangerLampRect = {144.0f, 43.0f, 30.0f, 30.0f};
const rynRect kAmmoBarRect = {349.0f, 18.0f, 60.0f, 65.0f};
const rynRect kBombBarRect = {619.0f, 18.0f, 57.0f, 65.0f};
const rynRect kWeaponIconRect = {219.0f, 29.0f, 30.0f, 30.0f};
const rynRect kWeaponCaptionRect = {218.0f, 18.0f, 30.0f, 8.0f};
const rynRect kWeaponButtonRect = {302.0f, 30.0f, 32.0f, 16.0f};
const rynRect kBombRect = {361.0f, -3.0f, 306.0f, 40.0f};
const rynRect kCockpitRect = {825.0f, 11.0f, 66.0f, 66.0f};

constexpr int32_t kSlots = 4;
constexpr float kBarFrameDelay = 0.05f;
constexpr float kCockpitFrameDelay = 0.2f;

enum BarState : int32_t { kClosed = 0, kOpen = 1, kClosing = 2, kOpening = 3 };

// What the last hudDraw wrote; the score field doubles as the formatting buffer.
HudTexts lastTexts{};

bool validSlot(int32_t slot) {
    return slot >= 0 && slot < kSlots;
}

// 0 to 100; values outside would turn the bar upside down below the panel.
float clampGauge(int32_t value) {
    if (value < 0) {
        return 0.0f;
    }
    if (value > 100) {
        return 100.0f;
    }
    return static_cast<float>(value);
}

// Opens the bar when a slot is chosen from none, closes it when going back to
// none; switching between two slots leaves it as it is.
void selectSlot(int32_t& selected, int32_t slot, int32_t& state, int animator) {
    if (!validSlot(slot)) {
        return; // an unknown slot would index past the counts
    }
    if (slot == 0 && selected != 0) {
        state = kClosing;
        animatorRunOnce(animator, false);
    }
    if (selected == 0 && slot != 0) {
        state = kOpening;
        animatorRunOnce(animator, true);
    }
    selected = slot;
}

void drawBar(int sprite, int animator, int32_t& state, const rynRect& rect) {
    if (state == kClosing && rynAnimatorIsFirstFrameActive(animator)) {
        state = kClosed;
    }
    if (state == kOpening && rynAnimatorIsLastFrameActive(animator)) {
        state = kOpen;
    }
    rynGraphicsRenderSprite0(sprite, rynAnimatorGetIndex(animator), &rect);
}

} // namespace

void hudInit(void) {
    hud.displayFlag = true;
    hud.hidden = false;
    hud.translucent = false;
    hud.engineLamp = true;
    hud.dangerLamp = true;
    hud.score = 0;
    for (int32_t i = 0; i < kSlots; ++i) {
        hud.ammo[i] = 0;
        hud.bombs[i] = 0;
    }
    hud.selectedWeapon = 0;
    hud.selectedBomb = 0;
    hud.ammoBarState = kClosed;
    hud.bombBarState = kClosed;
    hud.healthRect = {159.0f, 11.0f, 66.0f, 69.0f};
    hud.healthTex = {0.0f, 0.0f, 1.0f, 1.0f};
    hud.armorRect = {236.0f, 11.0f, 66.0f, 69.0f};
    hud.armorTex = {0.0f, 0.0f, 1.0f, 1.0f};
    lastTexts = HudTexts{};
    // A second set-up resets the values but keeps the one display entry and
    // its animators, so the panel is never drawn twice.
    if (registered) {
        rynAnimatorSetIndex(hud.ammoBarAnimator, 0);
        rynAnimatorSetExecutionMode(hud.ammoBarAnimator, RYN_ANIMATOR_HOLD);
        rynAnimatorSetIndex(hud.bombBarAnimator, 0);
        rynAnimatorSetExecutionMode(hud.bombBarAnimator, RYN_ANIMATOR_HOLD);
        return;
    }
    registered = true;
    hud.ammoBarAnimator =
        spriteAnimatorCreate(demoRes.hudAmmoBar, kBarFrameDelay, RYN_ANIMATOR_HOLD);
    hud.bombBarAnimator =
        spriteAnimatorCreate(demoRes.hudBombBar, kBarFrameDelay, RYN_ANIMATOR_HOLD);
    hud.cockpitAnimator = spriteAnimatorCreate(demoRes.hudCockpitStill, kCockpitFrameDelay,
                                               RYN_ANIMATOR_FORWARD_LOOP);
    rynDispManagerAdd(hudDraw, nullptr, &hud.displayFlag, nullptr, &kHudLayer);
}

void hudDraw(void*) {
    lastTexts = HudTexts{};
    if (hud.hidden) {
        return;
    }
    const DemoResources& r = demoRes;
    rynGraphicsActiveCam(-1);
    rynGraphicsSetBlendingMode(kBlendAlpha);
    rynGraphicsSetColor0(1.0f, 1.0f, 1.0f, hud.translucent ? 0.3f : 1.0f);

    rynGraphicsRenderImg0(r.hudLayout, &kPanelRect);
    rynGraphicsRenderImg2(r.hudHealth, &hud.healthRect, &hud.healthTex);
    rynGraphicsRenderImg2(r.hudArmor, &hud.armorRect, &hud.armorTex);
    if (hud.engineLamp) {
        rynGraphicsRenderImg0(r.hudEngineLed, &kEngineLampRect);
    }
    if (hud.dangerLamp) {
        rynGraphicsRenderImg0(r.hudDangerLed, &kDangerLampRect);
    }

    drawBar(r.hudAmmoBar, hud.ammoBarAnimator, hud.ammoBarState, kAmmoBarRect);
    drawBar(r.hudBombBar, hud.bombBarAnimator, hud.bombBarState, kBombBarRect);

    if (hud.selectedWeapon != 0) {
        const int frame = hud.selectedWeapon - 1;
        rynGraphicsRenderSprite0(r.hudWeapon, frame, &kWeaponIconRect);
        rynGraphicsRenderSprite0(r.hudWeaponTxt, frame, &kWeaponCaptionRect);
        rynGraphicsRenderSprite0(r.hudWeaponBtn, frame, &kWeaponButtonRect);
    }
    rynGraphicsRenderSprite0(r.hudBomb, hud.selectedBomb, &kBombRect);
    rynGraphicsRenderImg0(r.hudBombPanelShadow, &kBombRect);
    rynGraphicsRenderSprite0(r.hudCockpitStill, rynAnimatorGetIndex(hud.cockpitAnimator),
                             &kCockpitRect);
    rynGraphicsRenderImg0(r.hudCockpitGlow, &kCockpitRect);

    rynGraphicsSetBlendingMode(kBlendAdd);
    rynStringFormatInt(8, lastTexts.score, hud.score);
    rynGraphicsRenderText(r.font, 0, 15.0f, 476.0f, 48.0f, 0.0f, "%s", lastTexts.score);
    rynGraphicsRenderText(r.font, 0, 12.0f, 700.0f, 60.0f, 0.0f, "%s", kWelcomeLine1);
    rynGraphicsRenderText(r.font, 0, 12.0f, 702.0f, 45.0f, 0.0f, "%s", kWelcomeLine2);
    rynGraphicsRenderText(r.font, 0, 12.0f, 705.0f, 30.0f, 0.0f, "%s", kAuthorsLine1);
    rynGraphicsRenderText(r.font, 0, 12.0f, 710.0f, 15.0f, 0.0f, "%s", kAuthorsLine2);
    if (hud.ammoBarState == kOpen) {
        rynStringFormatInt(3, lastTexts.ammo, hud.ammo[hud.selectedWeapon]);
        rynGraphicsRenderText(r.font, 0, 12.0f, 372.0f, 56.0f, 0.0f, "%s", lastTexts.ammo);
    }
    if (hud.bombBarState == kOpen) {
        rynStringFormatInt(3, lastTexts.bombs, hud.bombs[hud.selectedBomb]);
        rynGraphicsRenderText(r.font, 0, 12.0f, 628.0f, 56.0f, 0.0f, "%s", lastTexts.bombs);
    }

    rynGraphicsActiveCam(mainCamera);
}

void hudSelectWeapon(int32_t slot) {
    selectSlot(hud.selectedWeapon, slot, hud.ammoBarState, hud.ammoBarAnimator);
}

void hudSelectBomb(int32_t slot) {
    selectSlot(hud.selectedBomb, slot, hud.bombBarState, hud.bombBarAnimator);
}

void hudSetAmmo(int32_t slot, int32_t count) {
    if (validSlot(slot)) {
        hud.ammo[slot] = count;
    }
}

void hudSetBombs(int32_t slot, int32_t count) {
    if (validSlot(slot)) {
        hud.bombs[slot] = count;
    }
}

// The bar keeps its bottom edge and shows the matching lower part of its image.
void hudSetHealth(int32_t value) {
    const float v = clampGauge(value);
    hud.healthRect.height = 0.69f * v;
    hud.healthTex.height = 0.01f * v;
}

void hudSetArmor(int32_t value) {
    const float v = clampGauge(value);
    hud.armorRect.height = 0.69f * v;
    hud.armorTex.height = 0.01f * v;
}

void hudSetVisible(bool visible) {
    hud.displayFlag = visible;
}

void hudHide(void) {
    hud.hidden = true;
}

void hudSetTranslucent(bool translucent) {
    hud.translucent = translucent;
}

// Saturates instead of wrapping round to a negative score.
void scoreAdd(int32_t points) {
    const int64_t sum = static_cast<int64_t>(hud.score) + points;
    hud.score = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

const HudTexts* hudLastTexts(void) {
    return &lastTexts;
}
