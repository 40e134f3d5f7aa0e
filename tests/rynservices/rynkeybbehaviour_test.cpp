#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "rynservices.h"
#include "testsupport.h"

namespace {

const char* const source = "src/rynservices/rynkeybbehaviour";

std::vector<int32_t> pressed;
std::vector<int32_t> released;
std::vector<int32_t> second; // codes seen by a second handler, to check order across handlers

void onPress(int32_t code) {
    pressed.push_back(code);
}
void onRelease(int32_t code) {
    released.push_back(code);
}
void onSecond(int32_t code) {
    second.push_back(code);
}

// The record as 146 consecutive key fields.
int32_t* field(rynKeyboardState& k, int index) {
    return reinterpret_cast<int32_t*>(&k) + index;
}

class KeybBehaviour : public ::testing::Test {
  protected:
    void SetUp() override {
        rynKeybBehaviourInit();
        pressed.clear();
        released.clear();
        second.clear();
    }
    void TearDown() override { rynKeybBehaviourDeInit(); }

    int32_t add(rynKeybHandler handler, int32_t key = 0, int32_t event = RYN_BEHAVIOUR_ON_PRESS) {
        const rynKeybBehaviour b{key, handler, event};
        return rynKeybBehaviourAdd(&b);
    }

    void execute() { rynKeybBehaviourExecute(&keys); }

    rynKeyboardState keys{};
};

TEST_F(KeybBehaviour, OnePressGivesItsCodeOnceWhileHeld) {
    const rynKeybBehaviour playerKeys{0, onPress, 0}; // the record as games fill it
    rynKeybBehaviourAdd(&playerKeys);
    keys.Q = 128;
    execute();
    execute();
    execute();
    EXPECT_EQ(pressed, (std::vector<int32_t>{0x51}));
    keys.Q = 0;
    execute();
    keys.K1 = 128;
    execute();
    execute();
    EXPECT_EQ(pressed, (std::vector<int32_t>{0x51, 0x31}));
    keys.K1 = 0;
    execute();
    keys.Q = 128; // pressed again
    execute();
    EXPECT_EQ(pressed, (std::vector<int32_t>{0x51, 0x31, 0x51}));
}

TEST_F(KeybBehaviour, KeyCodes) {
    struct Case {
        std::size_t offset;
        int32_t code;
    };
    const Case cases[] = {
        {offsetof(rynKeyboardState, ESCAPE), 0x1B}, {offsetof(rynKeyboardState, K0), '0'},
        {offsetof(rynKeyboardState, K9), '9'},      {offsetof(rynKeyboardState, A), 'A'},
        {offsetof(rynKeyboardState, Z), 'Z'},       {offsetof(rynKeyboardState, W), 'W'},
        {offsetof(rynKeyboardState, SPACE), 0x20},  {offsetof(rynKeyboardState, RETURN), 0x0D},
        {offsetof(rynKeyboardState, TAB), 0x09},    {offsetof(rynKeyboardState, BACK), 0x08},
        {offsetof(rynKeyboardState, LEFT), 0x25},   {offsetof(rynKeyboardState, UP), 0x26},
        {offsetof(rynKeyboardState, RIGHT), 0x27},  {offsetof(rynKeyboardState, DOWN), 0x28},
        {offsetof(rynKeyboardState, F1), 0x70},     {offsetof(rynKeyboardState, F10), 0x79},
        {offsetof(rynKeyboardState, F11), 0x7A},    {offsetof(rynKeyboardState, F15), 0x7E},
        {offsetof(rynKeyboardState, PRIOR), 0x21},  {offsetof(rynKeyboardState, NEXT), 0x22},
        {offsetof(rynKeyboardState, LSHIFT), 0xA0}, {offsetof(rynKeyboardState, RMENU), 0xA5},
        {offsetof(rynKeyboardState, NUMPAD0), 0x60}};
    add(onPress);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        int32_t* key =
            reinterpret_cast<int32_t*>(reinterpret_cast<unsigned char*>(&keys) + c.offset);
        *key = 128;
        execute();
        *key = 0;
        execute();
        ASSERT_EQ(pressed.size(), 1u);
        EXPECT_EQ(pressed[0], c.code);
        pressed.clear();
    }
}

TEST_F(KeybBehaviour, EveryKeyHasItsOwnNonZeroCodeAndPageDownCountsOnce) {
    add(onPress);
    std::set<int32_t> codes;
    for (int i = 0; i < 144; ++i) {
        SCOPED_TRACE(i);
        *field(keys, i) = 128;
        execute();
        *field(keys, i) = 0;
        execute();
        ASSERT_EQ(pressed.size(), 1u);
        EXPECT_NE(pressed[0], 0);
        codes.insert(pressed[0]);
        pressed.clear();
    }
    EXPECT_EQ(codes.size(), 144u);

    keys.NEXT2 = keys.NEXT3 = 128; // copies of NEXT, not keys of their own
    execute();
    EXPECT_TRUE(pressed.empty());
    keys.NEXT2 = keys.NEXT3 = 0;
    execute();

    // The input module sets the three Page Down fields together.
    keys.NEXT = keys.NEXT2 = keys.NEXT3 = 128;
    execute();
    EXPECT_EQ(pressed, (std::vector<int32_t>{RYN_KEY_NEXT}));
}

TEST_F(KeybBehaviour, PressesOfOneExecuteComeInFieldOrderThenBehaviourOrder) {
    add(onPress);
    add(onSecond);
    keys.Q = 128;
    keys.K1 = 128;
    keys.ESCAPE = 1; // any non-zero value is down
    execute();
    EXPECT_EQ(pressed, (std::vector<int32_t>{0x1B, 0x31, 0x51}));
    EXPECT_EQ(second, (std::vector<int32_t>{0x1B, 0x31, 0x51}));
}

std::vector<int32_t> interleaved;
void firstOfTwo(int32_t code) {
    interleaved.push_back(code);
}
void secondOfTwo(int32_t code) {
    interleaved.push_back(-code);
}

TEST_F(KeybBehaviour, EachPressReachesEveryBehaviourBeforeTheNextPress) {
    interleaved.clear();
    add(firstOfTwo);
    add(secondOfTwo);
    keys.A = keys.B = 128;
    execute();
    EXPECT_EQ(interleaved, (std::vector<int32_t>{'A', -'A', 'B', -'B'}));
}

TEST_F(KeybBehaviour, KeyFilterAndReleases) {
    add(onPress, RYN_KEY_W);
    add(onRelease, 0, RYN_BEHAVIOUR_ON_RELEASE);
    keys.W = 128;
    keys.S = 128;
    execute();
    EXPECT_EQ(pressed, (std::vector<int32_t>{'W'}));
    EXPECT_TRUE(released.empty());
    keys.S = 0;
    execute();
    EXPECT_EQ(released, (std::vector<int32_t>{'S'}));
    keys.W = 0;
    execute();
    EXPECT_EQ(released, (std::vector<int32_t>{'S', 'W'}));
    EXPECT_EQ(pressed, (std::vector<int32_t>{'W'}));
}

TEST_F(KeybBehaviour, AKeyHeldAtTheFirstExecuteCountsAsPressed) {
    keys.SPACE = 128;
    add(onPress);
    execute();
    EXPECT_EQ(pressed, (std::vector<int32_t>{0x20}));
}

TEST_F(KeybBehaviour, ABehaviourAddedWhileAKeyIsHeldWaitsForTheNextPress) {
    keys.Q = 128;
    execute();
    add(onPress);
    execute();
    EXPECT_TRUE(pressed.empty());
    keys.Q = 0;
    execute();
    keys.Q = 128;
    execute();
    EXPECT_EQ(pressed, (std::vector<int32_t>{0x51}));
}

TEST_F(KeybBehaviour, InitForgetsHeldKeys) {
    add(onPress);
    keys.Q = 128;
    execute();
    rynKeybBehaviourDeInit();
    rynKeybBehaviourInit();
    add(onPress);
    execute(); // Q still held: a press again after the restart
    EXPECT_EQ(pressed, (std::vector<int32_t>{0x51, 0x51}));
}

int32_t victim = -1;
void removeVictim(int32_t code) {
    pressed.push_back(code);
    if (victim >= 0) {
        rynKeybBehaviourRemove(victim);
        victim = -1;
    }
}

TEST_F(KeybBehaviour, ABehaviourRemovedDuringExecuteGetsNoFurtherPresses) {
    add(removeVictim);
    victim = add(onSecond);
    keys.A = keys.B = 128;
    execute();
    EXPECT_EQ(pressed, (std::vector<int32_t>{'A', 'B'}));
    EXPECT_TRUE(second.empty());
}

void addAnother(int32_t code) {
    pressed.push_back(code);
    const rynKeybBehaviour b{0, onSecond, RYN_BEHAVIOUR_ON_PRESS};
    rynKeybBehaviourAdd(&b);
}

TEST_F(KeybBehaviour, ABehaviourAddedDuringExecuteStartsWithTheNextExecute) {
    const int32_t adder = add(addAnother);
    keys.A = keys.B = 128;
    execute();
    EXPECT_EQ(pressed, (std::vector<int32_t>{'A', 'B'}));
    EXPECT_TRUE(second.empty()) << "not even for B, which came after the add";
    rynKeybBehaviourRemove(adder);
    keys.A = keys.B = 0;
    execute();
    keys.C = 128;
    execute();
    EXPECT_EQ(second, (std::vector<int32_t>{'C', 'C'})) << "both added behaviours see C";
}

TEST_F(KeybBehaviour, ContractViolations) {
    const rynKeybBehaviour noHandler{0, nullptr, 0};
    const rynKeybBehaviour badEvent{0, onPress, 7};
    EXPECT_DEATH(rynKeybBehaviourAdd(&noHandler),
                 rynTest::assertReport("behaviour->handler != NULL", source));
    EXPECT_DEATH(rynKeybBehaviourAdd(&badEvent),
                 rynTest::assertReport("behaviour->event == RYN_BEHAVIOUR_ON_PRESS || "
                                       "behaviour->event == RYN_BEHAVIOUR_ON_RELEASE",
                                       source));
    EXPECT_DEATH(rynKeybBehaviourRemove(-1), rynTest::assertReport("registered", source));
}

} // namespace
