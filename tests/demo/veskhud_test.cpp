// The heads-up display on the real game: bars, slot selection, the score and
// visibility, checked through the display's state and the drawn pixels.
#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "veskdemo_pixels.h"
#include "veskdemo_testsupport.h"

using namespace veskTest;

namespace {

double meanBrightness(const std::vector<uint8_t>& rgb) {
    double sum = 0.0;
    for (uint8_t c : rgb) {
        sum += c;
    }
    return rgb.empty() ? 0.0 : sum / static_cast<double>(rgb.size());
}

// Share of channel values that differ by more than a little.
double changedShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t changed = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        changed += std::abs(a[i] - b[i]) > 8 ? 1 : 0;
    }
    return a.empty() ? 0.0 : static_cast<double>(changed) / static_cast<double>(a.size());
}

const float kPanel[4] = {112.0f, 0.0f, 800.0f, 98.0f};

double panelBrightness() {
    return meanBrightness(readScreenRect(kPanel[0], kPanel[1], kPanel[2], kPanel[3]));
}

// The game without its title: an empty world with only the display in it.
class Hud : public ::testing::Test {
  protected:
    void SetUp() override {
        startGame();
        demoSetScene(nullptr);
        hudInit();
        runFrames(1);
    }
};

TEST_F(Hud, StartsWithTheValuesOfAFreshCockpit) {
    EXPECT_TRUE(hud().displayFlag);
    EXPECT_FALSE(hud().hidden);
    EXPECT_FALSE(hud().translucent);
    EXPECT_TRUE(hud().engineLamp);
    EXPECT_TRUE(hud().dangerLamp);
    EXPECT_EQ(hud().selectedWeapon, 0);
    EXPECT_EQ(hud().selectedBomb, 0);
    EXPECT_EQ(hud().ammoBarState, 0);
    EXPECT_EQ(hud().bombBarState, 0);
    EXPECT_FLOAT_EQ(hud().healthRect.height, 69.0f);
    EXPECT_FLOAT_EQ(hud().armorRect.height, 69.0f);
    EXPECT_FLOAT_EQ(hud().healthTex.height, 1.0f);
    EXPECT_STREQ(hud().lastScore, "00000000");
    EXPECT_STREQ(hud().lastAmmo, "") << "closed bar, no count";
    EXPECT_GT(panelBrightness(), 10.0) << "the panel is drawn along the bottom";
    // The cockpit view is animated.
    const int first = rynAnimatorGetIndex(hud().cockpitAnimator);
    runFrames(15);
    EXPECT_NE(rynAnimatorGetIndex(hud().cockpitAnimator), first);
}

TEST_F(Hud, BarsFollowHealthAndArmour) {
    struct Case {
        int32_t value;
        float height;
        float texHeight;
    } cases[] = {{100, 69.0f, 1.0f},
                 {50, 34.5f, 0.5f},
                 {1, 0.69f, 0.01f},
                 {0, 0.0f, 0.0f},
                 // Out of range values stay on the gauge instead of drawing
                 // the bar upside down below the panel.
                 {-30, 0.0f, 0.0f},
                 {250, 69.0f, 1.0f}};
    for (const Case& c : cases) {
        hudSetHealth(c.value);
        hudSetArmor(100 - c.value);
        EXPECT_FLOAT_EQ(hud().healthRect.height, c.height) << c.value;
        EXPECT_FLOAT_EQ(hud().healthTex.height, c.texHeight) << c.value;
        // The bottom edge and the rest of the rectangles never move.
        EXPECT_FLOAT_EQ(hud().healthRect.x, 159.0f);
        EXPECT_FLOAT_EQ(hud().healthRect.y, 11.0f);
        EXPECT_FLOAT_EQ(hud().healthRect.width, 66.0f);
        EXPECT_FLOAT_EQ(hud().healthTex.x, 0.0f);
        EXPECT_FLOAT_EQ(hud().healthTex.y, 0.0f);
        EXPECT_FLOAT_EQ(hud().healthTex.width, 1.0f);
        EXPECT_FLOAT_EQ(hud().armorRect.x, 236.0f);
        EXPECT_FLOAT_EQ(hud().armorRect.y, 11.0f);
    }
    hudSetArmor(50);
    EXPECT_FLOAT_EQ(hud().armorRect.height, 34.5f);
    EXPECT_FLOAT_EQ(hud().armorTex.height, 0.5f);

    // Drawn: the upper half of a full bar disappears at half health.
    hudSetHealth(100);
    runFrames(1);
    const auto full = readScreenRect(159.0f, 11.0f + 36.0f, 66.0f, 30.0f);
    const auto fullLower = readScreenRect(159.0f, 11.0f, 66.0f, 30.0f);
    hudSetHealth(50);
    runFrames(1);
    EXPECT_GT(changedShare(full, readScreenRect(159.0f, 11.0f + 36.0f, 66.0f, 30.0f)), 0.05)
        << "upper half gone";
    EXPECT_LT(changedShare(fullLower, readScreenRect(159.0f, 11.0f, 66.0f, 30.0f)), 0.02)
        << "the bar keeps its bottom edge and shows the same lower part of its image";
}

// The two bars open and close alike, each with its own selection.
struct BarCase {
    const char* name;
    void (*select)(int32_t);
    void (*setCount)(int32_t, int32_t);
    int32_t* state;
    int32_t* selected;
    int* animator;
    const char* (*text)();
    float slotRect[4]; // what shows the selected slot
};

const char* ammoText() {
    return hud().lastAmmo;
}
const char* bombText() {
    return hud().lastBombs;
}

std::vector<BarCase> barCases() {
    return {{"ammunition",
             hudSelectWeapon,
             hudSetAmmo,
             &hud().ammoBarState,
             &hud().selectedWeapon,
             &hud().ammoBarAnimator,
             ammoText,
             {219.0f, 29.0f, 30.0f, 30.0f}},
            {"bombs",
             hudSelectBomb,
             hudSetBombs,
             &hud().bombBarState,
             &hud().selectedBomb,
             &hud().bombBarAnimator,
             bombText,
             {361.0f, 0.0f, 306.0f, 37.0f}}};
}

// Runs frames while the state stays the same; the frames it took.
int framesWhileState(const int32_t* state, int32_t value, int limit) {
    int n = 0;
    while (*state == value && n < limit) {
        runFrames(1);
        ++n;
    }
    return n;
}

TEST_F(Hud, SelectingASlotOpensItsBarAndSlotZeroClosesIt) {
    for (const BarCase& c : barCases()) {
        SCOPED_TRACE(c.name);
        c.setCount(1, 7);
        c.setCount(2, 1234);
        c.select(1);
        EXPECT_EQ(*c.state, 3) << "opening";
        EXPECT_EQ(*c.selected, 1);
        // Eight frames 0.05 s apart: about 0.35 s (21 frames) before the last
        // one shows; the bar counts as open only once it does.
        const int opening = framesWhileState(c.state, 3, 60);
        EXPECT_EQ(*c.state, 1);
        EXPECT_GE(opening, 20);
        EXPECT_TRUE(rynAnimatorIsLastFrameActive(*c.animator));
        EXPECT_STREQ(c.text(), "007") << "the count shows once the bar is open";

        // Another slot while open: the bar stays open, the slot's picture
        // changes at once and the count follows (written whole when wider).
        const auto slot1 =
            readScreenRect(c.slotRect[0], c.slotRect[1], c.slotRect[2], c.slotRect[3]);
        c.select(2);
        EXPECT_EQ(*c.state, 1);
        runFrames(1);
        EXPECT_GT(changedShare(slot1, readScreenRect(c.slotRect[0], c.slotRect[1], c.slotRect[2],
                                                     c.slotRect[3])),
                  0.02);
        EXPECT_STREQ(c.text(), "1234");
        for (int i = 0; i < 10; ++i) {
            runFrames(1);
            ASSERT_EQ(*c.state, 1) << "neither closes nor reopens";
        }

        // Nothing left: slot 0 closes the bar; the count goes at once.
        c.select(0);
        EXPECT_EQ(*c.state, 2) << "closing";
        runFrames(1);
        EXPECT_STREQ(c.text(), "");
        const int closing = framesWhileState(c.state, 2, 60);
        EXPECT_EQ(*c.state, 0);
        EXPECT_GE(closing, 19);
        EXPECT_TRUE(rynAnimatorIsFirstFrameActive(*c.animator));
        EXPECT_STREQ(c.text(), "");

        // Slot 0 again changes nothing; a slot chosen while closing reopens.
        c.select(0);
        EXPECT_EQ(*c.state, 0);
        c.select(3);
        runFrames(4);
        c.select(0);
        EXPECT_EQ(*c.state, 2);
        c.select(1);
        EXPECT_EQ(*c.state, 3);
        EXPECT_LT(framesWhileState(c.state, 3, 60), 60);
        EXPECT_EQ(*c.state, 1);
        c.select(0);
        framesWhileState(c.state, 2, 60);
        EXPECT_EQ(*c.state, 0);
    }
}

TEST_F(Hud, SlotsOutsideTheFourAreIgnored) {
    hudSetAmmo(1, 5);
    hudSetBombs(1, 6);
    for (int32_t slot : {-1, 4, 1000}) {
        hudSetAmmo(slot, 99);
        hudSetBombs(slot, 99);
        hudSelectWeapon(slot);
        hudSelectBomb(slot);
        EXPECT_EQ(hud().selectedWeapon, 0) << slot;
        EXPECT_EQ(hud().selectedBomb, 0) << slot;
        EXPECT_EQ(hud().ammoBarState, 0) << slot;
        EXPECT_EQ(hud().bombBarState, 0) << slot;
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(hud().ammo[i], i == 1 ? 5 : 0) << i;
        EXPECT_EQ(hud().bombs[i], i == 1 ? 6 : 0) << i;
    }
}

TEST_F(Hud, ScoreIsDrawnAsEightDigits) {
    struct Case {
        int32_t add;
        const char* text;
    } cases[] = {{0, "00000000"},
                 {42, "00000042"},
                 {99999958, "100000000"},    // wider than eight: written whole
                 {INT32_MAX, "2147483647"}}; // saturates instead of wrapping
    for (const Case& c : cases) {
        scoreAdd(c.add);
        runFrames(1);
        EXPECT_STREQ(hud().lastScore, c.text) << c.add;
    }
}

TEST_F(Hud, VisibilityTranslucencyAndHiding) {
    const double opaque = panelBrightness();
    ASSERT_GT(opaque, 10.0);

    hudSetTranslucent(true);
    runFrames(1);
    const double translucent = panelBrightness();
    EXPECT_LT(translucent, opaque * 0.6);
    EXPECT_GT(translucent, opaque * 0.1);

    // A second set-up does not register the display twice (a translucent
    // panel drawn twice would be brighter).
    hudInit();
    hudSetTranslucent(true);
    runFrames(1);
    EXPECT_NEAR(panelBrightness(), translucent, 1.0);

    hudSetTranslucent(false);
    hudSetVisible(false);
    runFrames(1);
    EXPECT_LT(panelBrightness(), 1.0);
    hudSetVisible(true);
    runFrames(1);
    EXPECT_NEAR(panelBrightness(), opaque, 1.0);

    // Hidden is for good: showing it again draws nothing.
    hudHide();
    runFrames(1);
    EXPECT_LT(panelBrightness(), 1.0);
    hudSetVisible(false);
    hudSetVisible(true);
    runFrames(1);
    EXPECT_LT(panelBrightness(), 1.0);
    EXPECT_STREQ(hud().lastScore, "");
}

TEST_F(Hud, LampsDrawOnlyWhileTheirFlagsAreSet) {
    const auto lit = readScreenRect(113.0f, 23.0f, 61.0f, 50.0f);
    hud().engineLamp = false;
    hud().dangerLamp = false;
    runFrames(1);
    EXPECT_GT(changedShare(lit, readScreenRect(113.0f, 23.0f, 61.0f, 50.0f)), 0.05);
}

} // namespace
