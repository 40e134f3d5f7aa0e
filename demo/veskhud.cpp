// The heads-up display: a cockpit panel along the bottom of the screen, fed by
// the vehicle and the damage model through setters, and the score.
#include <algorithm>
#include <cstdint>

#include "veskdemo.h"

#ifdef VESK_TESTING
#include "veskdemo_testaccess.h"
#endif

namespace {

// Drawn last, over the whole world.
const int32_t kHudLayer = 10;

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

// Slot 0 means nothing is selected, so slots 1 to 3 are the real choices. The count arrays still
// have an element for 0, which lets a slot index them directly.
constexpr int32_t kSlots = 4;
constexpr float kBarFrameDelay = 0.05f;
constexpr float kCockpitFrameDelay = 0.2f;

// Closed and open are resting states. The other two last from a selection until drawBar sees the
// animator reach the matching end frame.
enum BarState : int32_t { kClosed = 0, kOpen = 1, kClosing = 2, kOpening = 3 };

// The numbers the last hudDraw wrote; the score's doubles as the formatting buffer.
struct HudTexts {
    // Room for the longest int32_t: -2147483648 takes 11 characters plus the terminator.
    char score[16];
    char ammo[16];
    char bombs[16];
};

struct HudState {
    // hudInit hands the address of this flag to the display manager, so it has to stay in storage
    // that outlives the registration.
    bool displayFlag = false;
    // Checked inside hudDraw, independently of displayFlag. hudSetVisible(true) doesn't undo it;
    // hudInit does.
    bool hidden = false;
    bool translucent = false;
    bool engineLamp = false;
    bool dangerLamp = false;
    int32_t score = 0;
    int32_t ammo[kSlots] = {};
    int32_t bombs[kSlots] = {};
    int32_t selectedWeapon = 0;
    int32_t selectedBomb = 0;
    // Animator handles mean something only after hudInit has created them, so selections have to
    // come after it.
    int ammoBarAnimator = 0;
    int bombBarAnimator = 0;
    int32_t ammoBarState = kClosed;
    int32_t bombBarState = kClosed;
    int cockpitAnimator = 0;
    rynRect healthRect = {};
    rynRect healthTex = {};
    rynRect armorRect = {};
    rynRect armorTex = {};
    bool registered = false; // the display entry and the animators exist
    HudTexts lastTexts = {};
};
// The one HUD of the program. selectSlot and drawBar have a parameter of the same name that hides
// it: there, state is a single bar's state.
HudState state;

// Slot 0 passes too, as "none" is a legal selection.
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
    // Both tests look at the old selection, so it is overwritten only at the end. Going 0 to 2
    // opens the bar, 2 to 3 does nothing to it, 3 to 0 closes it, and 0 to 0 matches neither test.
    if (slot == 0 && selected != 0) {
        state = kClosing;
        animatorRunOnce(animator, false);
    }
    if (selected == 0 && slot != 0) {
        state = kOpening;
        animatorRunOnce(animator, true);
    }
    // Takes effect at once, even while the bar is still closing: the weapon icon disappears on the
    // next draw, before the bar has finished.
    selected = slot;
}

// Drawing also moves the state on. While hudDraw returns early for a hidden HUD, an opening or
// closing bar stays in that state and settles on a later draw.
void drawBar(int sprite, int animator, int32_t& state, const rynRect& rect) {
    // The frame alone isn't enough: an opening bar may also be on its first frame. The state says
    // which end of the animation counts as finished.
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
    state.displayFlag = true;
    state.hidden = false;
    state.translucent = false;
    state.engineLamp = true;
    state.dangerLamp = true;
    state.score = 0;
    for (int32_t i = 0; i < kSlots; ++i) {
        state.ammo[i] = 0;
        state.bombs[i] = 0;
    }
    state.selectedWeapon = 0;
    state.selectedBomb = 0;
    state.ammoBarState = kClosed;
    state.bombBarState = kClosed;
    // 69 is the full bar height, the same as hudSetHealth(100) gives, so both gauges start full
    // until a setter is called.
    state.healthRect = {159.0f, 11.0f, 66.0f, 69.0f};
    state.healthTex = {0.0f, 0.0f, 1.0f, 1.0f};
    state.armorRect = {236.0f, 11.0f, 66.0f, 69.0f};
    state.armorTex = {0.0f, 0.0f, 1.0f, 1.0f};
    state.lastTexts = HudTexts{};
    // A second set-up resets the values but keeps the one display entry and
    // its animators, so the panel is never drawn twice.
    if (state.registered) {
        // An animation cut short by the reset would otherwise go on and leave a bar half open
        // while its state says closed. The cockpit animator loops and has no state to match, so it
        // is left running.
        rynAnimatorSetIndex(state.ammoBarAnimator, 0);
        rynAnimatorSetExecutionMode(state.ammoBarAnimator, RYN_ANIMATOR_HOLD);
        rynAnimatorSetIndex(state.bombBarAnimator, 0);
        rynAnimatorSetExecutionMode(state.bombBarAnimator, RYN_ANIMATOR_HOLD);
        return;
    }
    state.registered = true;
    state.ammoBarAnimator =
        spriteAnimatorCreate(demoResources().hudAmmoBar, kBarFrameDelay, RYN_ANIMATOR_HOLD);
    state.bombBarAnimator =
        spriteAnimatorCreate(demoResources().hudBombBar, kBarFrameDelay, RYN_ANIMATOR_HOLD);
    state.cockpitAnimator = spriteAnimatorCreate(demoResources().hudCockpitStill,
                                                 kCockpitFrameDelay, RYN_ANIMATOR_FORWARD_LOOP);
    // The flag and the layer are passed by address; both are static, so the pointers stay valid
    // for the whole run.
    rynDispManagerAdd(hudDraw, nullptr, &state.displayFlag, nullptr, &kHudLayer);
}

void hudDraw(void*) {
    // Cleared before the hidden test, so a frame that draws nothing leaves empty texts and not
    // those of the frame before.
    state.lastTexts = HudTexts{};
    if (state.hidden) {
        return;
    }
    const DemoResources& r = demoResources();
    // The panel is laid out in screen positions, so the world camera is switched off here and must
    // be put back before returning. The hidden case leaves earlier, with the camera untouched.
    rynGraphicsActiveCam(-1);
    rynGraphicsSetBlendingMode(kBlendAlpha);
    // Set once for the whole panel, so the 0.3 alpha of the translucent mode covers the images and
    // the texts alike.
    rynGraphicsSetColor0(1.0f, 1.0f, 1.0f, state.translucent ? 0.3f : 1.0f);

    rynGraphicsRenderImg0(r.hudLayout, &kPanelRect);
    rynGraphicsRenderImg2(r.hudHealth, &state.healthRect, &state.healthTex);
    rynGraphicsRenderImg2(r.hudArmor, &state.armorRect, &state.armorTex);
    if (state.engineLamp) {
        rynGraphicsRenderImg0(r.hudEngineLed, &kEngineLampRect);
    }
    if (state.dangerLamp) {
        rynGraphicsRenderImg0(r.hudDangerLed, &kDangerLampRect);
    }

    drawBar(r.hudAmmoBar, state.ammoBarAnimator, state.ammoBarState, kAmmoBarRect);
    drawBar(r.hudBombBar, state.bombBarAnimator, state.bombBarState, kBombBarRect);

    if (state.selectedWeapon != 0) {
        // Sprite frames count from 0 but slot 0 is "none", so slot 1 shows frame 0 and slot 3
        // shows frame 2.
        const int frame = state.selectedWeapon - 1;
        rynGraphicsRenderSprite0(r.hudWeapon, frame, &kWeaponIconRect);
        rynGraphicsRenderSprite0(r.hudWeaponTxt, frame, &kWeaponCaptionRect);
        rynGraphicsRenderSprite0(r.hudWeaponBtn, frame, &kWeaponButtonRect);
    }
    // Unlike the weapon sprites, this one is drawn with the slot itself as frame, so frame 0 is
    // what appears when no bomb is selected.
    rynGraphicsRenderSprite0(r.hudBomb, state.selectedBomb, &kBombRect);
    rynGraphicsRenderImg0(r.hudBombPanelShadow, &kBombRect);
    rynGraphicsRenderSprite0(r.hudCockpitStill, rynAnimatorGetIndex(state.cockpitAnimator),
                             &kCockpitRect);
    rynGraphicsRenderImg0(r.hudCockpitGlow, &kCockpitRect);

    rynGraphicsSetBlendingMode(kBlendAdd);
    rynStringFormatInt(8, state.lastTexts.score, state.score);
    rynGraphicsRenderText(r.font, 0, 15.0f, 476.0f, 48.0f, 0.0f, "%s", state.lastTexts.score);
    rynGraphicsRenderText(r.font, 0, 12.0f, 700.0f, 60.0f, 0.0f, "%s", kWelcomeLine1);
    rynGraphicsRenderText(r.font, 0, 12.0f, 702.0f, 45.0f, 0.0f, "%s", kWelcomeLine2);
    rynGraphicsRenderText(r.font, 0, 12.0f, 705.0f, 30.0f, 0.0f, "%s", kAuthorsLine1);
    rynGraphicsRenderText(r.font, 0, 12.0f, 710.0f, 15.0f, 0.0f, "%s", kAuthorsLine2);
    // Only a fully open bar shows its count. An open bar implies a slot other than 0; during
    // closing the selection is already 0, and the text would switch to the count of slot 0.
    if (state.ammoBarState == kOpen) {
        rynStringFormatInt(3, state.lastTexts.ammo, state.ammo[state.selectedWeapon]);
        rynGraphicsRenderText(r.font, 0, 12.0f, 372.0f, 56.0f, 0.0f, "%s", state.lastTexts.ammo);
    }
    if (state.bombBarState == kOpen) {
        rynStringFormatInt(3, state.lastTexts.bombs, state.bombs[state.selectedBomb]);
        rynGraphicsRenderText(r.font, 0, 12.0f, 628.0f, 56.0f, 0.0f, "%s", state.lastTexts.bombs);
    }

    // Whatever is drawn after the HUD gets the world camera again.
    rynGraphicsActiveCam(demoMainCamera());
}

void hudSelectWeapon(int32_t slot) {
    selectSlot(state.selectedWeapon, slot, state.ammoBarState, state.ammoBarAnimator);
}

void hudSelectBomb(int32_t slot) {
    selectSlot(state.selectedBomb, slot, state.bombBarState, state.bombBarAnimator);
}

// Counts are kept for each slot, selected or not, so a later selection shows the right number. An
// unknown slot is ignored.
void hudSetAmmo(int32_t slot, int32_t count) {
    if (validSlot(slot)) {
        state.ammo[slot] = count;
    }
}

void hudSetBombs(int32_t slot, int32_t count) {
    if (validSlot(slot)) {
        state.bombs[slot] = count;
    }
}

// The bar keeps its bottom edge and shows the matching lower part of its image.
void hudSetHealth(int32_t value) {
    const float v = clampGauge(value);
    // 0.69 is the full height of 69 divided by 100. Picture and rectangle must shrink together or
    // the image is squashed: 50 gives a height of 34.5 and half of the texture.
    state.healthRect.height = 0.69f * v;
    state.healthTex.height = 0.01f * v;
}

void hudSetArmor(int32_t value) {
    const float v = clampGauge(value);
    state.armorRect.height = 0.69f * v;
    state.armorTex.height = 0.01f * v;
}

void hudSetVisible(bool visible) {
    state.displayFlag = visible;
}

void hudHide(void) {
    state.hidden = true;
}

void hudSetTranslucent(bool translucent) {
    state.translucent = translucent;
}

// Saturates instead of wrapping round to a negative score.
void scoreAdd(int32_t points) {
    // Added in 64 bits, where two int32_t values can't overflow: 2147483647 plus 1 becomes
    // 2147483648 and is clamped back to 2147483647. Negative points are held at the lower limit in
    // the same way.
    const int64_t sum = static_cast<int64_t>(state.score) + points;
    state.score = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int32_t hudScore(void) {
    return state.score;
}

#ifdef VESK_TESTING
// The values are matched by position, so their order here has to follow the members of HudProbe.
veskTest::HudProbe veskTest::hud() {
    HudState& h = state;
    return {h.displayFlag,    h.hidden,          h.translucent,
            h.engineLamp,     h.dangerLamp,      h.score,
            h.ammo,           h.bombs,           h.selectedWeapon,
            h.selectedBomb,   h.ammoBarAnimator, h.bombBarAnimator,
            h.ammoBarState,   h.bombBarState,    h.cockpitAnimator,
            h.healthRect,     h.healthTex,       h.armorRect,
            h.armorTex,       h.lastTexts.score, h.lastTexts.ammo,
            h.lastTexts.bombs};
}
#endif
