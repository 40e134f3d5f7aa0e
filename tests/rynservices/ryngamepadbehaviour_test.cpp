// Gamepad behaviour tests: button codes, press, release and while-down
// order, pads kept apart, and the contract violations.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rynservices.h"
#include "testsupport.h"

namespace {

// Checks that gamepad behaviours turn button states into handler calls. A test sets fields in one
// of the fixture's three pad records, execute passes that record to the behaviour module, and the
// handlers append a letter, pad and button to the shared call list, which is then compared in
// order. Presses and releases come from the difference to the previous pass of the same pad, so
// the number and order of execute calls matter: a button must be seen up in one pass before it can
// be pressed again.
const char* const source = "src/rynservices/ryngamepadbehaviour";

struct Call {
    char who; // which handler
    int32_t pad;
    int32_t button;
    const rynGamepadState* record = nullptr; // not compared
    // Leaves out the record so that expected calls can be written with three values; the one test
    // that cares about the pointer compares it directly.
    bool operator==(const Call& o) const {
        return who == o.who && pad == o.pad && button == o.button;
    }
};
std::vector<Call> calls;

void onP(int32_t pad, int32_t button, const rynGamepadState* record) {
    calls.push_back({'P', pad, button, record});
}
void onR(int32_t pad, int32_t button, const rynGamepadState* record) {
    calls.push_back({'R', pad, button, record});
}
void onW(int32_t pad, int32_t button, const rynGamepadState* record) {
    calls.push_back({'W', pad, button, record});
}

// GoogleTest uses this to print calls in readable form, such as P(0, 1), when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Call& c) {
    return out << c.who << "(" << c.pad << ", " << c.button << ")";
}

class GamepadBehaviour : public ::testing::Test {
  protected:
    void SetUp() override {
        rynGamepadBehaviourInit();
        calls.clear();
    }
    void TearDown() override { rynGamepadBehaviourDeInit(); }

    // Button 0 and RYN_GAMEPAD_ANY are the defaults that let a behaviour take every button and
    // every pad. The record is a local that ends with this call, so the module must be done with
    // its address once Add returns.
    int32_t add(rynGamepadHandler handler, int32_t event, int32_t button = 0,
                int32_t pad = RYN_GAMEPAD_ANY) {
        const rynGamepadBehaviour b{pad, button, handler, event};
        return rynGamepadBehaviourAdd(&b);
    }

    // Runs one Execute and hands back what it called.
    std::vector<Call> execute(int32_t pad = 0) {
        calls.clear();
        // The pad number also selects the record, so it must stay within 0 to 2.
        rynGamepadBehaviourExecute(pad, &pads[pad]);
        return calls;
    }

    // Empty records read as nothing held; GoogleTest builds a new fixture for each test, so no
    // button carries over here.
    rynGamepadState pads[3] = {};
};

TEST_F(GamepadBehaviour, PressOnceWhileDownEveryExecuteReleaseOnce) {
    add(onP, RYN_BEHAVIOUR_ON_PRESS);
    add(onW, RYN_BEHAVIOUR_WHILE_DOWN);
    add(onR, RYN_BEHAVIOUR_ON_RELEASE);
    const int32_t a = RYN_GAMEPAD_BUTTON_A;
    EXPECT_TRUE(execute().empty());
    pads[0].buttonA = 128;
    EXPECT_EQ(execute(), (std::vector<Call>{{'P', 0, a}, {'W', 0, a}}));
    EXPECT_EQ(execute(), (std::vector<Call>{{'W', 0, a}}));
    EXPECT_EQ(execute(), (std::vector<Call>{{'W', 0, a}}));
    pads[0].buttonA = 0;
    // The pass that sees the button up gives the release alone, with no last while-down call.
    EXPECT_EQ(execute(), (std::vector<Call>{{'R', 0, a}}));
    EXPECT_TRUE(execute().empty());
}

TEST_F(GamepadBehaviour, EveryButtonGivesItsCode) {
    struct Case {
        // Captureless lambdas convert to this plain function pointer, which lets one table cover
        // both the buttons and the triggers.
        void (*hold)(rynGamepadState&, bool);
        int32_t code;
        const char* name;
    };
#define BUTTON(field, code)                                                                        \
    {                                                                                              \
        [](rynGamepadState& s, bool down) { s.field = down ? 128 : 0; },                           \
            RYN_GAMEPAD_BUTTON_##code, #field                                                      \
    }
// The up value 0.49 lies just under the threshold and the down value 0.5 exactly on it, so the
// loop below checks both sides of the limit.
#define TRIGGER(field, code)                                                                       \
    {                                                                                              \
        [](rynGamepadState& s, bool down) { s.field = down ? 0.5f : 0.49f; },                      \
            RYN_GAMEPAD_BUTTON_##code, #field                                                      \
    }
    const Case cases[] = {
        BUTTON(buttonA, A),
        BUTTON(buttonB, B),
        BUTTON(buttonX, X),
        BUTTON(buttonY, Y),
        BUTTON(leftShoulder, LEFT_SHOULDER),
        BUTTON(rightShoulder, RIGHT_SHOULDER),
        BUTTON(back, BACK),
        BUTTON(start, START),
        BUTTON(guide, GUIDE),
        BUTTON(leftStick, LEFT_STICK),
        BUTTON(rightStick, RIGHT_STICK),
        BUTTON(dpadUp, DPAD_UP),
        BUTTON(dpadDown, DPAD_DOWN),
        BUTTON(dpadLeft, DPAD_LEFT),
        BUTTON(dpadRight, DPAD_RIGHT),
        TRIGGER(leftTrigger, LEFT_TRIGGER), // held from halfway on
        TRIGGER(rightTrigger, RIGHT_TRIGGER),
    };
#undef BUTTON
#undef TRIGGER
    add(onP, RYN_BEHAVIOUR_ON_PRESS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.hold(pads[0], false);
        EXPECT_TRUE(execute().empty());
        c.hold(pads[0], true);
        EXPECT_EQ(execute(), (std::vector<Call>{{'P', 0, c.code}}));
        c.hold(pads[0], false);
        execute();
        // Clears the 0.49 a trigger case leaves behind, so the next button starts from an empty
        // record.
        pads[0] = rynGamepadState{};
        execute();
    }
}

TEST_F(GamepadBehaviour, ButtonsInCodeOrderPressBeforeWhileDownThenBehaviourOrder) {
    add(onW, RYN_BEHAVIOUR_WHILE_DOWN);
    add(onP, RYN_BEHAVIOUR_ON_PRESS);
    add(onR, RYN_BEHAVIOUR_ON_RELEASE);
    pads[0].start = 128;
    pads[0].buttonB = 128;
    execute();
    pads[0].buttonB = 0;
    pads[0].buttonA = 128;
    const int32_t a = RYN_GAMEPAD_BUTTON_A, b = RYN_GAMEPAD_BUTTON_B;
    const int32_t start = RYN_GAMEPAD_BUTTON_START;
    // A is newly down and gives its press before its while-down, although the while-down behaviour
    // was added first. B went up and gives only its release, and start is still held from the pass
    // before.
    EXPECT_EQ(execute(),
              (std::vector<Call>{{'P', 0, a}, {'W', 0, a}, {'R', 0, b}, {'W', 0, start}}));
}

TEST_F(GamepadBehaviour, PadsAndButtonsFilterAndEachPadKeepsItsOwnState) {
    add(onP, RYN_BEHAVIOUR_ON_PRESS, RYN_GAMEPAD_BUTTON_X, 1);
    // onW serves here as a second recorder for presses; the letter W says which handler ran, not
    // which event.
    add(onW, RYN_BEHAVIOUR_ON_PRESS, 0, RYN_GAMEPAD_ANY);
    pads[0].buttonX = 128;
    pads[1].buttonX = 128;
    pads[2].buttonY = 128;
    const int32_t x = RYN_GAMEPAD_BUTTON_X;
    EXPECT_EQ(execute(0), (std::vector<Call>{{'W', 0, x}}));
    // Pad 1 has not been seen: X held there is a press of its own.
    EXPECT_EQ(execute(1), (std::vector<Call>{{'P', 1, x}, {'W', 1, x}}));
    EXPECT_EQ(execute(2), (std::vector<Call>{{'W', 2, RYN_GAMEPAD_BUTTON_Y}}));
    EXPECT_TRUE(execute(0).empty());
    EXPECT_TRUE(execute(1).empty());
    // Handlers read the record given to Execute.
    pads[2].buttonY = 0;
    pads[2].buttonA = 128;
    const std::vector<Call> seen = execute(2);
    ASSERT_EQ(seen.size(), 1u);
    // Call equality ignores the record, so the pointer needs this check of its own.
    EXPECT_EQ(seen[0].record, &pads[2]);
}

TEST_F(GamepadBehaviour, APulledPadReleasesWhatWasHeld) {
    add(onR, RYN_BEHAVIOUR_ON_RELEASE);
    pads[0].leftShoulder = 128;
    pads[0].rightTrigger = 1.0f;
    pads[0].connected = true;
    execute();
    pads[0] = rynGamepadState{}; // how a pulled pad reads
    // Both releases follow from fields that were set in the last pass and are zero now, and they
    // come in button code order.
    EXPECT_EQ(execute(), (std::vector<Call>{{'R', 0, RYN_GAMEPAD_BUTTON_LEFT_SHOULDER},
                                            {'R', 0, RYN_GAMEPAD_BUTTON_RIGHT_TRIGGER}}));
}

TEST_F(GamepadBehaviour, InitForgetsHeldButtons) {
    add(onP, RYN_BEHAVIOUR_ON_PRESS);
    pads[0].buttonA = 128;
    execute();
    rynGamepadBehaviourDeInit();
    rynGamepadBehaviourInit();
    add(onP, RYN_BEHAVIOUR_ON_PRESS);
    // The pad record still has A down, but the restart dropped the remembered state, so the same
    // hold is a press again.
    EXPECT_EQ(execute(), (std::vector<Call>{{'P', 0, RYN_GAMEPAD_BUTTON_A}}));
}

int32_t victim = -1;
void removeVictim(int32_t pad, int32_t button, const rynGamepadState* record) {
    onP(pad, button, record);
    if (victim >= 0) {
        rynGamepadBehaviourRemove(victim);
        victim = -1;
    }
}
// Recorded as R because the test registers it for releases; each call registers one more
// while-down behaviour.
void addWhileDown(int32_t pad, int32_t button, const rynGamepadState* record) {
    onR(pad, button, record);
    const rynGamepadBehaviour b{RYN_GAMEPAD_ANY, 0, onW, RYN_BEHAVIOUR_WHILE_DOWN};
    rynGamepadBehaviourAdd(&b);
}

TEST_F(GamepadBehaviour, BehavioursRemovedOrAddedDuringExecute) {
    add(removeVictim, RYN_BEHAVIOUR_ON_PRESS);
    victim = add(onW, RYN_BEHAVIOUR_WHILE_DOWN);
    pads[0].buttonA = pads[0].buttonB = 128;
    const int32_t a = RYN_GAMEPAD_BUTTON_A, b = RYN_GAMEPAD_BUTTON_B;
    EXPECT_EQ(execute(), (std::vector<Call>{{'P', 0, a}, {'P', 0, b}}))
        << "removed by the first press, before its own while-down";

    const int32_t adder = add(addWhileDown, RYN_BEHAVIOUR_ON_RELEASE, a);
    pads[0].buttonA = 0;
    // B is still down, so the while-down behaviour added in this pass could have fired for it; it
    // must wait, and the next pass then gives the W for B.
    EXPECT_EQ(execute(), (std::vector<Call>{{'R', 0, a}})) << "the new one waits for the next";
    rynGamepadBehaviourRemove(adder);
    EXPECT_EQ(execute(), (std::vector<Call>{{'W', 0, b}}));
}

TEST_F(GamepadBehaviour, ContractViolations) {
    const rynGamepadBehaviour noHandler{0, 0, nullptr, RYN_BEHAVIOUR_ON_PRESS};
    const rynGamepadBehaviour badEvent{0, 0, onP, 3};
    // One past the highest button code, the smallest value above the accepted range.
    const rynGamepadBehaviour badButton{0, RYN_GAMEPAD_BUTTON_RIGHT_TRIGGER + 1, onP, 0};
    const rynGamepadBehaviour negativeButton{0, -1, onP, 0};
    const rynGamepadBehaviour badPad{-2, 0, onP, 0};
    const std::string button =
        "behaviour->button >= 0 && behaviour->button <= RYN_GAMEPAD_BUTTON_RIGHT_TRIGGER";
    EXPECT_DEATH(rynGamepadBehaviourAdd(nullptr),
                 rynTest::assertReport("behaviour != NULL", source));
    EXPECT_DEATH(rynGamepadBehaviourAdd(&noHandler),
                 rynTest::assertReport("behaviour->handler != NULL", source));
    EXPECT_DEATH(rynGamepadBehaviourAdd(&badEvent),
                 rynTest::assertReport("behaviour->event == RYN_BEHAVIOUR_ON_PRESS || "
                                       "behaviour->event == RYN_BEHAVIOUR_ON_RELEASE || "
                                       "behaviour->event == RYN_BEHAVIOUR_WHILE_DOWN",
                                       source));
    EXPECT_DEATH(rynGamepadBehaviourAdd(&badButton), rynTest::assertReport(button, source));
    EXPECT_DEATH(rynGamepadBehaviourAdd(&negativeButton), rynTest::assertReport(button, source));
    EXPECT_DEATH(rynGamepadBehaviourAdd(&badPad),
                 rynTest::assertReport("behaviour->pad >= RYN_GAMEPAD_ANY", source));
    // No behaviour was added in this test, so any id is unregistered.
    EXPECT_DEATH(rynGamepadBehaviourRemove(99), rynTest::assertReport("registered", source));
    EXPECT_DEATH(rynGamepadBehaviourExecute(-1, &pads[0]),
                 rynTest::assertReport("pad >= 0", source));
    EXPECT_DEATH(rynGamepadBehaviourExecute(0, nullptr),
                 rynTest::assertReport("gamepad != NULL", source));
}

// The keyboard and mouse behaviours keep refusing the gamepads' event.
TEST(GamepadEvent, KeyboardAndMouseBehavioursStillRefuseWhileDown) {
    const rynKeybBehaviour key{0, [](int32_t) {}, RYN_BEHAVIOUR_WHILE_DOWN};
    const rynMousBehaviour button{0, [](int32_t, const rynMouseState*) {},
                                  RYN_BEHAVIOUR_WHILE_DOWN};
    // Matching the path alone ties the failure to the right module without fixing the assertion
    // text.
    EXPECT_DEATH(rynKeybBehaviourAdd(&key), "src/rynservices/rynkeybbehaviour");
    EXPECT_DEATH(rynMousBehaviourAdd(&button), "src/rynservices/rynmousbehaviour");
}

} // namespace
