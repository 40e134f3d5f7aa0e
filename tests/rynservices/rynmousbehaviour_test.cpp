// Mouse behaviours: presses and releases per button, and button filters.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rynservices.h"
#include "testsupport.h"

namespace {

// Feeds hand-made mouse states to the behaviour list and checks which callbacks come out. The
// fixture starts the module and empties two file-level vectors; a test then edits `mouse` and
// calls execute(), and the handlers append what they receive. Calls come from changes between one
// execute and the next, so a button has to be seen up again before it can give a second press.
struct Click {
    int32_t button;
    float x;
    float y;
};

std::vector<Click> presses;
std::vector<Click> releases;

// Copies the coordinates during the call, so later edits to the mouse state cannot alter a
// recorded click.
void onPress(int32_t button, const rynMouseState* mouse) {
    presses.push_back(Click{button, mouse->x, mouse->y});
}
void onRelease(int32_t button, const rynMouseState* mouse) {
    releases.push_back(Click{button, mouse->x, mouse->y});
}

std::vector<int32_t> buttons(const std::vector<Click>& clicks) {
    std::vector<int32_t> out;
    for (const Click& c : clicks) {
        out.push_back(c.button);
    }
    return out;
}

class MousBehaviour : public ::testing::Test {
  protected:
    void SetUp() override {
        rynMousBehaviourInit();
        presses.clear();
        releases.clear();
    }
    void TearDown() override { rynMousBehaviourDeInit(); }

    // Button 0 matches every button. The descriptor is a local that dies on return, so the list
    // must not rely on its address afterwards.
    int32_t add(rynMousHandler handler, int32_t button = 0,
                int32_t event = RYN_BEHAVIOUR_ON_PRESS) {
        const rynMousBehaviour b{button, handler, event};
        return rynMousBehaviourAdd(&b);
    }

    void execute() { rynMousBehaviourExecute(&mouse); }

    rynMouseState mouse{};
};

TEST_F(MousBehaviour, OnePressPerClickWithTheCursorPosition) {
    add(onPress);
    mouse.x = 100;
    mouse.y = 50;
    mouse.leftButton = 128;
    execute();
    // Still held, so this execute adds no press and the recorded x stays 100.
    mouse.x = 120; // dragging
    execute();
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].button, RYN_MOUSE_BUTTON_LEFT);
    EXPECT_EQ(presses[0].x, 100.0f);
    EXPECT_EQ(presses[0].y, 50.0f);
    mouse.leftButton = 0;
    execute();
    mouse.leftButton = 128;
    execute();
    EXPECT_EQ(buttons(presses), (std::vector<int32_t>{1, 1}));
}

TEST_F(MousBehaviour, ButtonsComeLeftRightMiddleAndFiltersHold) {
    add(onPress);
    add(onRelease, RYN_MOUSE_BUTTON_RIGHT, RYN_BEHAVIOUR_ON_RELEASE);
    // Set in the reverse of the expected order, so 1, 2, 3 has to come from the execute itself.
    mouse.middleButton = 128;
    mouse.rightButton = 128;
    mouse.leftButton = 128;
    execute();
    EXPECT_EQ(buttons(presses), (std::vector<int32_t>{1, 2, 3}));
    mouse.leftButton = mouse.rightButton = mouse.middleButton = 0;
    execute();
    EXPECT_EQ(buttons(releases), (std::vector<int32_t>{2}));
}

// File-level because a plain function pointer cannot capture the id that add() returns.
int32_t self = -1;
void pressOnce(int32_t button, const rynMouseState* mouse) {
    onPress(button, mouse);
    rynMousBehaviourRemove(self);
}

TEST_F(MousBehaviour, ABehaviourMayRemoveItself) {
    self = add(pressOnce);
    // Both buttons go down in one execute; the removal during the left press must already keep the
    // right press from arriving.
    mouse.leftButton = mouse.rightButton = 128;
    execute();
    mouse.leftButton = mouse.rightButton = 0;
    execute();
    mouse.leftButton = 128;
    execute();
    EXPECT_EQ(buttons(presses), (std::vector<int32_t>{1})) << "removed after its first call";
}

TEST_F(MousBehaviour, ContractViolations) {
    const char* const source = "src/rynservices/rynmousbehaviour";
    // 4 is one past RYN_MOUSE_BUTTON_MIDDLE, which is 3.
    const rynMousBehaviour badButton{4, onPress, RYN_BEHAVIOUR_ON_PRESS};
    EXPECT_DEATH(
        rynMousBehaviourAdd(&badButton),
        rynTest::assertReport(
            "behaviour->button >= 0 && behaviour->button <= RYN_MOUSE_BUTTON_MIDDLE", source));
    EXPECT_DEATH(rynMousBehaviourExecute(nullptr), rynTest::assertReport("mouse != NULL", source));
}

} // namespace
