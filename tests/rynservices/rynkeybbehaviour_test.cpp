// Keyboard behaviour tests: key codes, press and release order, and the
// contract violations.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "rynservices.h"
#include "testsupport.h"

namespace {

// Checks that keyboard behaviours turn changes in the key record into handler calls. Tests set
// fields of the fixture's record, where a non-zero value means down; a pass compares them with the
// pass before, and the handlers append key codes to shared vectors. A press is given once per
// hold, so a key has to go through a pass in the up state before it can be pressed again. Two
// tables and a loop check the key codes, and the other tests cover order, filters, restarts and
// changes that handlers make during a pass.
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
    // The vectors outlive a single test, so they are cleared here; the key record is a fixture
    // member and starts with each key up in a new fixture.
    void SetUp() override {
        rynKeybBehaviourInit();
        pressed.clear();
        released.clear();
        second.clear();
    }
    void TearDown() override { rynKeybBehaviourDeInit(); }

    // By default a behaviour takes presses of any key, since key 0 means no filter. The record is
    // a local, so its address is good only until Add returns.
    int32_t add(rynKeybHandler handler, int32_t key = 0, int32_t event = RYN_BEHAVIOUR_ON_PRESS) {
        const rynKeybBehaviour b{key, handler, event};
        return rynKeybBehaviourAdd(&b);
    }

    void execute() { rynKeybBehaviourExecute(&keys); }

    rynKeyboardState keys{};
};

TEST_F(KeybBehaviour, OnePressGivesItsCodeOnceWhileHeld) {
    // Key 0 takes any key and event 0 acts as the press event, so zeroing both fields gives a
    // behaviour for all presses.
    const rynKeybBehaviour playerKeys{0, onPress, 0}; // the record as games fill it
    rynKeybBehaviourAdd(&playerKeys);
    keys.Q = 128;
    execute();
    execute();
    execute();
    EXPECT_EQ(pressed, (std::vector<int32_t>{0x51}));
    keys.Q = 0;
    // This pass sees Q up; without it the later 128 would look like the same hold and give no
    // third code.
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

// Fixes a sample of codes as plain numbers and characters, independent of the RYN_KEY constants
// that the larger table below compares with.
TEST_F(KeybBehaviour, KeyCodes) {
    struct Case {
        // The byte offset picks the field at run time, so one loop can set whichever key the row
        // names.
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
        // The release pass leaves no key held, so the next case starts with one change only.
        execute();
        // Exactly one press is expected from the two passes; the assert also guards the index that
        // follows.
        ASSERT_EQ(pressed.size(), 1u);
        EXPECT_EQ(pressed[0], c.code);
        pressed.clear();
    }
}

// Each field gives the code named like it (the digit fields K0 to K9 the
// codes RYN_KEY_0 to RYN_KEY_9).
TEST_F(KeybBehaviour, EveryFieldGivesTheCodeOfItsName) {
    struct Case {
        std::size_t offset;
        int32_t code;
        const char* name;
    };
// The first argument names the struct field and the second the end of the RYN_KEY_ constant. They
// differ only for digits, since a field name cannot start with one: KEY(K1, 1) gives the offset of
// K1, the code RYN_KEY_1 and the text K1.
#define KEY(field, key)                                                                            \
    { offsetof(rynKeyboardState, field), RYN_KEY_##key, #field }
    const Case cases[] = {KEY(ESCAPE, ESCAPE),
                          KEY(K1, 1),
                          KEY(K2, 2),
                          KEY(K3, 3),
                          KEY(K4, 4),
                          KEY(K5, 5),
                          KEY(K6, 6),
                          KEY(K7, 7),
                          KEY(K8, 8),
                          KEY(K9, 9),
                          KEY(K0, 0),
                          KEY(MINUS, MINUS),
                          KEY(EQUALS, EQUALS),
                          KEY(BACK, BACK),
                          KEY(TAB, TAB),
                          KEY(Q, Q),
                          KEY(W, W),
                          KEY(E, E),
                          KEY(R, R),
                          KEY(T, T),
                          KEY(Y, Y),
                          KEY(U, U),
                          KEY(I, I),
                          KEY(O, O),
                          KEY(P, P),
                          KEY(LBRACKET, LBRACKET),
                          KEY(RBRACKET, RBRACKET),
                          KEY(RETURN, RETURN),
                          KEY(LCONTROL, LCONTROL),
                          KEY(A, A),
                          KEY(S, S),
                          KEY(D, D),
                          KEY(F, F),
                          KEY(G, G),
                          KEY(H, H),
                          KEY(J, J),
                          KEY(K, K),
                          KEY(L, L),
                          KEY(SEMICOLON, SEMICOLON),
                          KEY(APOSTROPHE, APOSTROPHE),
                          KEY(GRAVE, GRAVE),
                          KEY(LSHIFT, LSHIFT),
                          KEY(BACKSLASH, BACKSLASH),
                          KEY(Z, Z),
                          KEY(X, X),
                          KEY(C, C),
                          KEY(V, V),
                          KEY(B, B),
                          KEY(N, N),
                          KEY(M, M),
                          KEY(COMMA, COMMA),
                          KEY(PERIOD, PERIOD),
                          KEY(SLASH, SLASH),
                          KEY(RSHIFT, RSHIFT),
                          KEY(MULTIPLY, MULTIPLY),
                          KEY(LMENU, LMENU),
                          KEY(SPACE, SPACE),
                          KEY(CAPITAL, CAPITAL),
                          KEY(F1, F1),
                          KEY(F2, F2),
                          KEY(F3, F3),
                          KEY(F4, F4),
                          KEY(F5, F5),
                          KEY(F6, F6),
                          KEY(F7, F7),
                          KEY(F8, F8),
                          KEY(F9, F9),
                          KEY(F10, F10),
                          KEY(NUMLOCK, NUMLOCK),
                          KEY(SCROLL, SCROLL),
                          KEY(NUMPAD7, NUMPAD7),
                          KEY(NUMPAD8, NUMPAD8),
                          KEY(NUMPAD9, NUMPAD9),
                          KEY(SUBTRACT, SUBTRACT),
                          KEY(NUMPAD4, NUMPAD4),
                          KEY(NUMPAD5, NUMPAD5),
                          KEY(NUMPAD6, NUMPAD6),
                          KEY(ADD, ADD),
                          KEY(NUMPAD1, NUMPAD1),
                          KEY(NUMPAD2, NUMPAD2),
                          KEY(NUMPAD3, NUMPAD3),
                          KEY(NUMPAD0, NUMPAD0),
                          KEY(DECIMAL, DECIMAL),
                          KEY(OEM_102, OEM_102),
                          KEY(F11, F11),
                          KEY(F12, F12),
                          KEY(F13, F13),
                          KEY(F14, F14),
                          KEY(F15, F15),
                          KEY(KANA, KANA),
                          KEY(ABNT_C1, ABNT_C1),
                          KEY(CONVERT, CONVERT),
                          KEY(NOCONVERT, NOCONVERT),
                          KEY(YEN, YEN),
                          KEY(ABNT_C2, ABNT_C2),
                          KEY(NUMPADEQUALS, NUMPADEQUALS),
                          KEY(PREVTRACK, PREVTRACK),
                          KEY(AT, AT),
                          KEY(COLON, COLON),
                          KEY(UNDERLINE, UNDERLINE),
                          KEY(KANJI, KANJI),
                          KEY(STOP, STOP),
                          KEY(AX, AX),
                          KEY(UNLABELED, UNLABELED),
                          KEY(NEXTTRACK, NEXTTRACK),
                          KEY(NUMPADENTER, NUMPADENTER),
                          KEY(RCONTROL, RCONTROL),
                          KEY(MUTE, MUTE),
                          KEY(CALCULATOR, CALCULATOR),
                          KEY(PLAYPAUSE, PLAYPAUSE),
                          KEY(MEDIASTOP, MEDIASTOP),
                          KEY(VOLUMEDOWN, VOLUMEDOWN),
                          KEY(VOLUMEUP, VOLUMEUP),
                          KEY(WEBHOME, WEBHOME),
                          KEY(NUMPADCOMMA, NUMPADCOMMA),
                          KEY(DIVIDE, DIVIDE),
                          KEY(SYSRQ, SYSRQ),
                          KEY(RMENU, RMENU),
                          KEY(PAUSE, PAUSE),
                          KEY(HOME, HOME),
                          KEY(UP, UP),
                          KEY(PRIOR, PRIOR),
                          KEY(LEFT, LEFT),
                          KEY(RIGHT, RIGHT),
                          KEY(END, END),
                          KEY(DOWN, DOWN),
                          KEY(NEXT, NEXT),
                          KEY(INSERT, INSERT),
                          KEY(DELETE, DELETE),
                          KEY(LWIN, LWIN),
                          KEY(RWIN, RWIN),
                          KEY(APPS, APPS),
                          KEY(POWER, POWER),
                          KEY(SLEEP, SLEEP),
                          KEY(WAKE, WAKE),
                          KEY(WEBSEARCH, WEBSEARCH),
                          KEY(WEBFAVORITES, WEBFAVORITES),
                          KEY(WEBREFRESH, WEBREFRESH),
                          KEY(WEBSTOP, WEBSTOP),
                          KEY(WEBFORWARD, WEBFORWARD),
                          KEY(WEBBACK, WEBBACK),
                          KEY(MYCOMPUTER, MYCOMPUTER),
                          KEY(MAIL, MAIL),
                          KEY(MEDIASELECT, MEDIASELECT)};
#undef KEY
    add(onPress);
    for (const Case& c : cases) {
        // The field name appears in a failure message, which tells the rows apart better than an
        // offset would.
        SCOPED_TRACE(c.name);
        int32_t* key =
            reinterpret_cast<int32_t*>(reinterpret_cast<unsigned char*>(&keys) + c.offset);
        *key = 128;
        execute();
        *key = 0;
        execute();
        // Comparing the whole vector checks the code and the count together, so a field that also
        // triggers a second key fails.
        EXPECT_EQ(pressed, std::vector<int32_t>{c.code});
        pressed.clear();
    }
}

TEST_F(KeybBehaviour, EveryKeyHasItsOwnNonZeroCodeAndPageDownCountsOnce) {
    add(onPress);
    std::set<int32_t> codes;
    // The loop stops before index 144 and leaves out the last two of the 146 fields, NEXT2 and
    // NEXT3, which give no press of their own.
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
    // A set drops duplicates, so 144 stored codes from 144 keys means that no two keys share one.
    EXPECT_EQ(codes.size(), 144u);

    keys.NEXT2 = keys.NEXT3 = 128; // copies of NEXT, not keys of their own
    execute();
    EXPECT_TRUE(pressed.empty());
    keys.NEXT2 = keys.NEXT3 = 0;
    // The copies are seen up before the last check, so all three Page Down fields change together
    // in the next pass.
    execute();

    // The input module sets the three Page Down fields together.
    keys.NEXT = keys.NEXT2 = keys.NEXT3 = 128;
    execute();
    // Only NEXT counts, so three fields going down give one code and not three.
    EXPECT_EQ(pressed, (std::vector<int32_t>{RYN_KEY_NEXT}));
}

TEST_F(KeybBehaviour, PressesOfOneExecuteComeInFieldOrderThenBehaviourOrder) {
    add(onPress);
    add(onSecond);
    keys.Q = 128;
    keys.K1 = 128;
    keys.ESCAPE = 1; // any non-zero value is down
    execute();
    // ESCAPE comes first, then K1, then Q, as in the record, although the test sets them in the
    // reverse order.
    EXPECT_EQ(pressed, (std::vector<int32_t>{0x1B, 0x31, 0x51}));
    EXPECT_EQ(second, (std::vector<int32_t>{0x1B, 0x31, 0x51}));
}

std::vector<int32_t> interleaved;
void firstOfTwo(int32_t code) {
    interleaved.push_back(code);
}
// The minus sign marks the second handler, so one vector shows both the key and who received it.
void secondOfTwo(int32_t code) {
    interleaved.push_back(-code);
}

TEST_F(KeybBehaviour, EachPressReachesEveryBehaviourBeforeTheNextPress) {
    interleaved.clear();
    add(firstOfTwo);
    add(secondOfTwo);
    keys.A = keys.B = 128;
    execute();
    // If each behaviour were served all its presses in turn, the list would read A, B, -A, -B
    // instead.
    EXPECT_EQ(interleaved, (std::vector<int32_t>{'A', -'A', 'B', -'B'}));
}

TEST_F(KeybBehaviour, KeyFilterAndReleases) {
    add(onPress, RYN_KEY_W);
    add(onRelease, 0, RYN_BEHAVIOUR_ON_RELEASE);
    keys.W = 128;
    keys.S = 128;
    // Both keys go down, but the filter passes W alone, and the release behaviour stays silent
    // until a key goes up.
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
    // The remembered state starts with each key up, so a key that is down in the very first pass
    // counts as a change.
    execute();
    EXPECT_EQ(pressed, (std::vector<int32_t>{0x20}));
}

TEST_F(KeybBehaviour, ABehaviourAddedWhileAKeyIsHeldWaitsForTheNextPress) {
    keys.Q = 128;
    // A pass without behaviours still records that Q is down, which is why the behaviour added
    // next gets no press for it.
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
    // The restart drops the behaviour as well as the held keys, so onPress has to be added again;
    // the expected list has one code from each side of it.
    rynKeybBehaviourDeInit();
    rynKeybBehaviourInit();
    add(onPress);
    execute(); // Q still held: a press again after the restart
    EXPECT_EQ(pressed, (std::vector<int32_t>{0x51, 0x51}));
}

int32_t victim = -1;
void removeVictim(int32_t code) {
    pressed.push_back(code);
    // Guards against a second removal: the handler runs again for B, when the victim is already
    // gone.
    if (victim >= 0) {
        rynKeybBehaviourRemove(victim);
        victim = -1;
    }
}

TEST_F(KeybBehaviour, ABehaviourRemovedDuringExecuteGetsNoFurtherPresses) {
    add(removeVictim);
    // The victim is added after the remover, so it is removed before its turn for A and gets
    // neither key.
    victim = add(onSecond);
    keys.A = keys.B = 128;
    execute();
    EXPECT_EQ(pressed, (std::vector<int32_t>{'A', 'B'}));
    EXPECT_TRUE(second.empty());
}

void addAnother(int32_t code) {
    pressed.push_back(code);
    // A and B each trigger this once, so the pass leaves two more behaviours with the same
    // handler.
    const rynKeybBehaviour b{0, onSecond, RYN_BEHAVIOUR_ON_PRESS};
    rynKeybBehaviourAdd(&b);
}

TEST_F(KeybBehaviour, ABehaviourAddedDuringExecuteStartsWithTheNextExecute) {
    const int32_t adder = add(addAnother);
    keys.A = keys.B = 128;
    execute();
    EXPECT_EQ(pressed, (std::vector<int32_t>{'A', 'B'}));
    EXPECT_TRUE(second.empty()) << "not even for B, which came after the add";
    // With the adder gone, the press of C adds nothing more, and the two behaviours already added
    // give the only calls.
    rynKeybBehaviourRemove(adder);
    keys.A = keys.B = 0;
    execute();
    keys.C = 128;
    execute();
    EXPECT_EQ(second, (std::vector<int32_t>{'C', 'C'})) << "both added behaviours see C";
}

TEST_F(KeybBehaviour, ContractViolations) {
    // Each of the two records breaks one rule only, so the report must name the assertion for that
    // rule.
    const rynKeybBehaviour noHandler{0, nullptr, 0};
    const rynKeybBehaviour badEvent{0, onPress, 7};
    EXPECT_DEATH(rynKeybBehaviourAdd(&noHandler),
                 rynTest::assertReport("behaviour->handler != NULL", source));
    EXPECT_DEATH(rynKeybBehaviourAdd(&badEvent),
                 rynTest::assertReport("behaviour->event == RYN_BEHAVIOUR_ON_PRESS || "
                                       "behaviour->event == RYN_BEHAVIOUR_ON_RELEASE",
                                       source));
    // The value that marks no victim in the tests above is refused here as an id.
    EXPECT_DEATH(rynKeybBehaviourRemove(-1), rynTest::assertReport("registered", source));
}

} // namespace
