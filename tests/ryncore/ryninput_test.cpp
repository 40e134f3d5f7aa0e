// Input tests: the records' layout, keys and pointer read from real X events
// (xdotool) and from the fake sources, and the foreground-only rule.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "ryncore.h"
#include "ryncore/ryntesting.h"
#include "ryndisplay_testsupport.h"

namespace {

// Checks how the engine fills its keyboard and mouse records. Input arrives by one of two paths:
// xdotool sends real X events to a focused SDL window, or the rynTesting calls set a fake focus,
// keys and pointer; the listen calls then write a record that the tests compare. Helpers treat the
// keyboard record as an array of 146 32-bit fields and prefill records with 77, so fields a call
// left alone can be told from those it wrote. Many tests depend on the order of reads: the first
// keyboard read after the focus returns only acquires the device, and the next one brings the
// state.
constexpr int kFields = 146;
// YEN gets its own constant because it is the one keyboard field written, as 0, even by a read
// that only acquires the device.
constexpr int kYen = 93;

// Copies four bytes at index * 4, so field 29 comes from offset 116. The index must lie in 0 to
// 145, as nothing checks it; memcpy avoids reading the struct through a pointer of another type.
int32_t field(const rynKeyboardState& state, int index) {
    int32_t value;
    std::memcpy(&value, reinterpret_cast<const char*>(&state) + index * sizeof(int32_t),
                sizeof value);
    return value;
}

// Fields that read 128; every other one must read 0.
std::set<int> keysDown(const rynKeyboardState& state) {
    std::set<int> down;
    for (int i = 0; i < kFields; ++i) {
        // Any value but 0 enters the set, so a leftover 77 both fails the check on 128 and shows
        // up in the result.
        if (field(state, i) != 0) {
            down.insert(i);
            EXPECT_EQ(field(state, i), 128) << "field " << i;
        }
    }
    return down;
}

// A record filled with a value no read produces, to see what a call touched.
rynKeyboardState untouchedKeyboard() {
    rynKeyboardState state;
    for (int i = 0; i < kFields; ++i) {
        // 77 is neither 0 nor 128, the two values that a read writes to a key field.
        const int32_t marker = 77;
        std::memcpy(reinterpret_cast<char*>(&state) + i * sizeof(int32_t), &marker, sizeof marker);
    }
    return state;
}

rynMouseState untouchedMouse() {
    // Three integer buttons come first, then the floats dx, dy, x and y.
    return rynMouseState{77, 77, 77, 77.0f, 77.0f, 77.0f, 77.0f};
}

bool sameKeyboard(const rynKeyboardState& a, const rynKeyboardState& b) {
    // Comparing bytes is exact here, as the record consists of 146 four-byte fields with no
    // padding between them.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameMouse(const rynMouseState& a, const rynMouseState& b) {
    // Seven fields of four bytes fill all 28, so no padding bytes can differ. The floats are
    // compared by bits, which suits a check for untouched values.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Pins the position of every keyboard field, because code outside the struct may index it by key
// number. The macro exists only for the table and is undefined after it.
TEST(InputRecords, KeyboardFieldsFollowTheKeyCodeOrder) {
#define OFFSET(name) offsetof(rynKeyboardState, name)
    const struct {
        size_t offset;
        int index;
    } layout[] = {
        {OFFSET(ESCAPE), 0},
        {OFFSET(K1), 1},
        {OFFSET(K2), 2},
        {OFFSET(K3), 3},
        {OFFSET(K4), 4},
        {OFFSET(K5), 5},
        {OFFSET(K6), 6},
        {OFFSET(K7), 7},
        {OFFSET(K8), 8},
        {OFFSET(K9), 9},
        {OFFSET(K0), 10},
        {OFFSET(MINUS), 11},
        {OFFSET(EQUALS), 12},
        {OFFSET(BACK), 13},
        {OFFSET(TAB), 14},
        {OFFSET(Q), 15},
        {OFFSET(W), 16},
        {OFFSET(E), 17},
        {OFFSET(R), 18},
        {OFFSET(T), 19},
        {OFFSET(Y), 20},
        {OFFSET(U), 21},
        {OFFSET(I), 22},
        {OFFSET(O), 23},
        {OFFSET(P), 24},
        {OFFSET(LBRACKET), 25},
        {OFFSET(RBRACKET), 26},
        {OFFSET(RETURN), 27},
        {OFFSET(LCONTROL), 28},
        {OFFSET(A), 29},
        {OFFSET(S), 30},
        {OFFSET(D), 31},
        {OFFSET(F), 32},
        {OFFSET(G), 33},
        {OFFSET(H), 34},
        {OFFSET(J), 35},
        {OFFSET(K), 36},
        {OFFSET(L), 37},
        {OFFSET(SEMICOLON), 38},
        {OFFSET(APOSTROPHE), 39},
        {OFFSET(GRAVE), 40},
        {OFFSET(LSHIFT), 41},
        {OFFSET(BACKSLASH), 42},
        {OFFSET(Z), 43},
        {OFFSET(X), 44},
        {OFFSET(C), 45},
        {OFFSET(V), 46},
        {OFFSET(B), 47},
        {OFFSET(N), 48},
        {OFFSET(M), 49},
        {OFFSET(COMMA), 50},
        {OFFSET(PERIOD), 51},
        {OFFSET(SLASH), 52},
        {OFFSET(RSHIFT), 53},
        {OFFSET(MULTIPLY), 54},
        {OFFSET(LMENU), 55},
        {OFFSET(SPACE), 56},
        {OFFSET(CAPITAL), 57},
        {OFFSET(F1), 58},
        {OFFSET(F2), 59},
        {OFFSET(F3), 60},
        {OFFSET(F4), 61},
        {OFFSET(F5), 62},
        {OFFSET(F6), 63},
        {OFFSET(F7), 64},
        {OFFSET(F8), 65},
        {OFFSET(F9), 66},
        {OFFSET(F10), 67},
        {OFFSET(NUMLOCK), 68},
        {OFFSET(SCROLL), 69},
        {OFFSET(NUMPAD7), 70},
        {OFFSET(NUMPAD8), 71},
        {OFFSET(NUMPAD9), 72},
        {OFFSET(SUBTRACT), 73},
        {OFFSET(NUMPAD4), 74},
        {OFFSET(NUMPAD5), 75},
        {OFFSET(NUMPAD6), 76},
        {OFFSET(ADD), 77},
        {OFFSET(NUMPAD1), 78},
        {OFFSET(NUMPAD2), 79},
        {OFFSET(NUMPAD3), 80},
        {OFFSET(NUMPAD0), 81},
        {OFFSET(DECIMAL), 82},
        {OFFSET(OEM_102), 83},
        {OFFSET(F11), 84},
        {OFFSET(F12), 85},
        {OFFSET(F13), 86},
        {OFFSET(F14), 87},
        {OFFSET(F15), 88},
        {OFFSET(KANA), 89},
        {OFFSET(ABNT_C1), 90},
        {OFFSET(CONVERT), 91},
        {OFFSET(NOCONVERT), 92},
        {OFFSET(YEN), 93},
        {OFFSET(ABNT_C2), 94},
        {OFFSET(NUMPADEQUALS), 95},
        {OFFSET(PREVTRACK), 96},
        {OFFSET(AT), 97},
        {OFFSET(COLON), 98},
        {OFFSET(UNDERLINE), 99},
        {OFFSET(KANJI), 100},
        {OFFSET(STOP), 101},
        {OFFSET(AX), 102},
        {OFFSET(UNLABELED), 103},
        {OFFSET(NEXTTRACK), 104},
        {OFFSET(NUMPADENTER), 105},
        {OFFSET(RCONTROL), 106},
        {OFFSET(MUTE), 107},
        {OFFSET(CALCULATOR), 108},
        {OFFSET(PLAYPAUSE), 109},
        {OFFSET(MEDIASTOP), 110},
        {OFFSET(VOLUMEDOWN), 111},
        {OFFSET(VOLUMEUP), 112},
        {OFFSET(WEBHOME), 113},
        {OFFSET(NUMPADCOMMA), 114},
        {OFFSET(DIVIDE), 115},
        {OFFSET(SYSRQ), 116},
        {OFFSET(RMENU), 117},
        {OFFSET(PAUSE), 118},
        {OFFSET(HOME), 119},
        {OFFSET(UP), 120},
        {OFFSET(PRIOR), 121},
        {OFFSET(LEFT), 122},
        {OFFSET(RIGHT), 123},
        {OFFSET(END), 124},
        {OFFSET(DOWN), 125},
        {OFFSET(NEXT), 126},
        {OFFSET(INSERT), 127},
        {OFFSET(DELETE), 128},
        {OFFSET(LWIN), 129},
        {OFFSET(RWIN), 130},
        {OFFSET(APPS), 131},
        {OFFSET(POWER), 132},
        {OFFSET(SLEEP), 133},
        {OFFSET(WAKE), 134},
        {OFFSET(WEBSEARCH), 135},
        {OFFSET(WEBFAVORITES), 136},
        {OFFSET(WEBREFRESH), 137},
        {OFFSET(WEBSTOP), 138},
        {OFFSET(WEBFORWARD), 139},
        {OFFSET(WEBBACK), 140},
        {OFFSET(MYCOMPUTER), 141},
        {OFFSET(MAIL), 142},
        {OFFSET(MEDIASELECT), 143},
        {OFFSET(NEXT2), 144},
        {OFFSET(NEXT3), 145},
    };
#undef OFFSET
    // The other helpers walk the record as a plain array, which holds only while its size is
    // exactly 146 * 4 = 584 bytes.
    static_assert(sizeof(rynKeyboardState) == kFields * sizeof(int32_t), "146 fields");
    // With as many rows as fields, and the offsets checked against their numbers below, no field
    // can be left out of the table unnoticed.
    ASSERT_EQ(sizeof layout / sizeof layout[0], static_cast<size_t>(kFields));
    for (const auto& f : layout) {
        // Field 29, for instance, has to begin at byte 116.
        EXPECT_EQ(f.offset, f.index * sizeof(int32_t)) << "field " << f.index;
    }
}

// Whole-record comparisons elsewhere rely on these offsets being gapless: the last float starts at
// 24 and the record ends at 28.
TEST(InputRecords, MouseFieldsInOrder) {
    EXPECT_EQ(offsetof(rynMouseState, leftButton), 0u);
    EXPECT_EQ(offsetof(rynMouseState, rightButton), 4u);
    EXPECT_EQ(offsetof(rynMouseState, middleButton), 8u);
    EXPECT_EQ(offsetof(rynMouseState, dx), 12u);
    EXPECT_EQ(offsetof(rynMouseState, dy), 16u);
    EXPECT_EQ(offsetof(rynMouseState, x), 20u);
    EXPECT_EQ(offsetof(rynMouseState, y), 24u);
    EXPECT_EQ(sizeof(rynMouseState), 28u);
}

TEST(InputWithoutWindow, InitFailsAndListeningTouchesNothing) {
    // Other tests in the same process create windows, so the state without one is set up
    // explicitly.
    rynTestingResetWindow();
    EXPECT_FALSE(rynInputInit());
    rynKeyboardState keyboard = untouchedKeyboard();
    rynInputListenKeyboard(&keyboard);
    EXPECT_TRUE(sameKeyboard(keyboard, untouchedKeyboard()));
    rynMouseState mouse = untouchedMouse();
    rynInputListenMouse(&mouse);
    EXPECT_TRUE(sameMouse(mouse, untouchedMouse()));
    // Shutting down must also be possible after an initialisation that failed.
    rynInputDeInit();
}

constexpr int kWidth = 160;
// The height matters for most expected values: the record counts y from the bottom, so row r from
// the top reads as 120 - r.
constexpr int kHeight = 120;

// Gives each test a focused window with input initialised. Helpers return new records prefilled
// with the marker, so a field that a read skipped stays recognisable.
class Input : public ::testing::Test {
  protected:
    void SetUp() override {
        rynTest::recordMessageBoxes();
        window = rynWindowCreate("Ryn", kWidth, kHeight, false, true);
        ASSERT_NE(window, nullptr);
        // Input must not be initialised before the focus has arrived, because the check below
        // expects both devices to be acquired at once, which needs the window in front.
        ASSERT_TRUE(rynTest::pumpUntilWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
        EXPECT_TRUE(rynInputInit()) << "both devices acquired with the window in front";
    }
    void TearDown() override {
        // The X server keeps its button state after a test ends, so a button left down would carry
        // over into the next one.
        rynTest::xdotool("mouseup 1 mouseup 2 mouseup 3");
        rynInputDeInit();
        // Drops the fake sources that some tests install; the next test may depend on real X
        // events.
        rynTestingUseRealInput();
        rynWindowDeInit();
        rynTestingResetWindow();
    }

    rynKeyboardState keyboard() {
        rynKeyboardState state = untouchedKeyboard();
        rynInputListenKeyboard(&state);
        return state;
    }

    // Listens until the record shows exactly these keys down; lastDown keeps
    // what the last read showed.
    bool waitForKeys(const std::set<int>& wanted) {
        // Polling is needed because a key sent by xdotool reaches the program some time later, as
        // an event.
        return rynTest::pollUntil([&] {
            rynKeyboardState state = keyboard();
            std::set<int>& down = lastDown;
            down.clear();
            for (int i = 0; i < kFields; ++i) {
                if (field(state, i) == 128) {
                    down.insert(i);
                } else if (field(state, i) != 0) {
                    // A value other than 0 and 128, such as the marker 77 after a read that only
                    // acquired the device, means there is no usable state yet, so the poll tries
                    // again.
                    return false;
                }
            }
            // The sets must be equal: an extra key down fails as surely as a missing one.
            return down == wanted;
        });
    }

    // A read has a side effect: dx and dy are the movement since the previous read, so an
    // additional call would swallow movement that a test wants to see.
    rynMouseState mouse() {
        rynMouseState state = untouchedMouse();
        rynInputListenMouse(&state);
        return state;
    }

    // Moves the pointer to (x, y) counted from the window's top-left pixel.
    void movePointer(int x, int y) {
        // xdotool counts y downwards from the window's top, the opposite of the record's y. A
        // failed assertion here returns from this helper only.
        ASSERT_EQ(rynTest::xdotool("mousemove --window", window,
                                   std::to_string(x) + " " + std::to_string(y)),
                  0);
    }

    rynWindowHandle window = nullptr;
    // Kept outside the poll so that a failure message can list the keys that were down at the last
    // read.
    std::set<int> lastDown;
};

// For failure messages: the set {28, 106} becomes "28 106 ".
std::string fieldList(const std::set<int>& fields) {
    std::string out;
    for (int f : fields) {
        out += std::to_string(f) + " ";
    }
    return out;
}

TEST_F(Input, HeldKeysRead128AndReleasedKeys0) {
    const struct {
        const char* key;
        std::set<int> fields;
    } cases[] = {
        {"a", {29}},
        {"Escape", {0}},
        {"Next", {126, 144, 145}}, // Page Down fills three fields
        {"KP_Enter", {105}},
        {"Control_R", {28, 106}}, // xdotool holds the Control modifier (left) with it
        {"Left", {122}},
        {"F12", {85}},
        {"Super_L", {129}},
        {"Menu", {131}},
        {"Print", {116}},
        {"KP_Divide", {115}},
        {"XF86AudioMute", {107}},
        {"Henkan_Mode", {91}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(rynTest::xdotool(std::string("keydown ") + c.key), 0);
        // Waits for an exact set, since one key can fill several fields, as Next does with 126,
        // 144 and 145.
        EXPECT_TRUE(waitForKeys(c.fields)) << c.key << " held; down: " << fieldList(lastDown);
        ASSERT_EQ(rynTest::xdotool(std::string("keyup ") + c.key), 0);
        // Waiting for the release as well means that the next key starts from an empty record.
        EXPECT_TRUE(waitForKeys({})) << c.key << " released";
    }
}

TEST_F(Input, CursorFromTheBottomLeftCornerAndItsMovement) {
    // (100, 50) from the bottom-left corner is row 120 - 50 from the top.
    movePointer(100, kHeight - 50);
    // The first read has no earlier position and measures from the bottom-left corner: going to
    // (100, 50) gives dx 100, and dy -50 because moving up counts as negative.
    rynMouseState state = mouse();
    EXPECT_EQ(state.x, 100.0f);
    EXPECT_EQ(state.y, 50.0f);
    EXPECT_EQ(state.dx, 100.0f);
    EXPECT_EQ(state.dy, -50.0f);

    // Row 75 after row 70: the pointer goes down by 5, so y falls from 50 to 45 while dy is +5.
    movePointer(110, kHeight - 45); // 10 right, 5 down
    state = mouse();
    EXPECT_EQ(state.x, 110.0f);
    EXPECT_EQ(state.y, 45.0f);
    EXPECT_EQ(state.dx, 10.0f);
    EXPECT_EQ(state.dy, 5.0f) << "dy is positive downward";

    // With no movement between two reads both differences must be 0, which shows that the previous
    // read used up the movement.
    state = mouse();
    EXPECT_EQ(state.dx, 0.0f);
    EXPECT_EQ(state.dy, 0.0f);
}

TEST_F(Input, CursorOutsideTheWindowIsNotClamped) {
    // 40 pixels past the right edge of the 160-wide window and 10 rows below its bottom: y is 120
    // - 130 = -10.
    movePointer(200, kHeight + 10);
    rynMouseState state = mouse();
    EXPECT_EQ(state.x, 200.0f);
    EXPECT_EQ(state.y, -10.0f);
    // Without --window the position counts from the screen's corner. The expected x of 700 takes
    // the window to be at the screen's origin; y is 120 - 500 = -380.
    ASSERT_EQ(rynTest::xdotool("mousemove 700 500"), 0);
    state = mouse();
    EXPECT_EQ(state.x, 700.0f);
    EXPECT_EQ(state.y, static_cast<float>(kHeight - 500));
}

TEST_F(Input, MouseButtons) {
    // The pointer has to be over the window for the button presses to be delivered to it.
    movePointer(20, 20);
    const struct {
        const char* action;
        int32_t left, right, middle;
    } steps[] = {
        {"mousedown 1", 128, 0, 0},       {"mousedown 3", 128, 128, 0},
        {"mousedown 2", 128, 128, 128},   {"mouseup 1", 0, 128, 128},
        {"mouseup 3 mouseup 2", 0, 0, 0},
    };
    // The steps build on each other: a row gives the state after all actions so far, so the third
    // expects all three buttons down. In X, button 1 is left, 2 is middle and 3 is right.
    for (const auto& s : steps) {
        ASSERT_EQ(rynTest::xdotool(s.action), 0);
        rynMouseState state = mouse();
        EXPECT_EQ(state.leftButton, s.left) << s.action;
        EXPECT_EQ(state.rightButton, s.right) << s.action;
        EXPECT_EQ(state.middleButton, s.middle) << s.action;
    }
}

TEST_F(Input, RecordsStayAsTheyWereWhileTheWindowIsNotInFront) {
    ASSERT_EQ(rynTest::xdotool("keydown a"), 0);
    ASSERT_TRUE(waitForKeys({29}));
    // The record with A held is the reference: while the window is in the background, reads must
    // leave a copy of it unchanged byte for byte.
    rynKeyboardState held = keyboard();
    movePointer(30, 40);
    rynMouseState before = mouse();

    rynTest::focusElsewhere();
    // The focus loss must have been processed before anything changes, or the next read could
    // still count as one in front.
    ASSERT_TRUE(rynTest::pumpUntilWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // Key and pointer change while the window is away, so a read that went through by mistake
    // would show up as a difference.
    ASSERT_EQ(rynTest::xdotool("keyup a"), 0);
    movePointer(60, 70);
    rynKeyboardState stale = held;
    rynInputListenKeyboard(&stale);
    EXPECT_TRUE(sameKeyboard(stale, held)) << "a key held when the focus went stays 128";
    rynMouseState mouseStale = before;
    rynInputListenMouse(&mouseStale);
    EXPECT_TRUE(sameMouse(mouseStale, before));

    ASSERT_EQ(rynTest::xdotool("windowfocus", window), 0);
    ASSERT_TRUE(rynTest::pumpUntilWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // The first read back in front only acquires the device again.
    rynInputListenKeyboard(&stale);
    // A still shows 128 although it was released long ago, as this read brings no fresh keys.
    EXPECT_EQ(field(stale, 29), 128);
    EXPECT_EQ(field(stale, kYen), 0);
    // The second read delivers the real state, in which A is up.
    rynInputListenKeyboard(&stale);
    EXPECT_TRUE(keysDown(stale).empty());
    rynInputListenMouse(&mouseStale);
    EXPECT_EQ(mouseStale.x, 60.0f);
    EXPECT_EQ(mouseStale.y, static_cast<float>(kHeight - 70));
    // From (30, 40) to (60, 70) is 30 each way. The read made in the background must not have
    // moved the reference point, or the difference would be 0.
    EXPECT_EQ(mouseStale.dx, 30.0f) << "movement since the last read in front";
    EXPECT_EQ(mouseStale.dy, 30.0f);
}

TEST_F(Input, ForegroundOnlyThroughTheTestingSources) {
    rynTestingSetInputFocus(false);
    // The key, button and pointer are already set while the focus is missing, so the unchanged
    // records come from the focus rule and not from a lack of input.
    rynTestingSetKey(SDL_SCANCODE_W, true);
    rynTestingSetMouse(10, 20, SDL_BUTTON_LMASK);
    EXPECT_TRUE(sameKeyboard(keyboard(), untouchedKeyboard()));
    EXPECT_TRUE(sameMouse(mouse(), untouchedMouse()));

    rynTestingSetInputFocus(true);
    // Acquired again: no fresh state in this read.
    rynKeyboardState state = keyboard();
    rynKeyboardState expected = untouchedKeyboard();
    // Apart from YEN, which becomes 0, the acquiring read must leave every field at the marker.
    expected.YEN = 0;
    EXPECT_TRUE(sameKeyboard(state, expected));
    rynMouseState m = mouse();
    EXPECT_EQ(m.leftButton, 0) << "no button down in a read without fresh state";
    // The position is already right in the first mouse read, while the buttons wait for the
    // second. Row 20 from the top gives y = 100.
    EXPECT_EQ(m.x, 10.0f);
    EXPECT_EQ(m.y, static_cast<float>(kHeight - 20));

    // Second read: W, field 16, is now the only key down, and keysDown() also makes sure that no
    // marker is left.
    EXPECT_EQ(keysDown(keyboard()), (std::set<int>{16}));
    m = mouse();
    EXPECT_EQ(m.leftButton, 128);
    // The previous read already counted the way to (10, 20), so nothing remains of it.
    EXPECT_EQ(m.dx, 0.0f);
}

TEST_F(Input, HeldYenKeyFreezesTheKeyboardRecord) {
    rynTestingSetInputFocus(true);
    // One record is passed to all the reads, because the freeze is visible only as old values
    // staying in place. Its contents are not checked until the second read has filled it.
    rynKeyboardState state;
    rynInputListenKeyboard(&state); // acquires
    rynTestingSetKey(SDL_SCANCODE_A, true);
    rynInputListenKeyboard(&state);
    ASSERT_EQ(keysDown(state), (std::set<int>{29}));

    // Three changes happen before one read: Yen goes down, A goes up and B goes down. The record
    // must still show A alone.
    rynTestingSetKey(SDL_SCANCODE_INTERNATIONAL3, true); // Yen
    rynTestingSetKey(SDL_SCANCODE_A, false);
    rynTestingSetKey(SDL_SCANCODE_B, true);
    rynInputListenKeyboard(&state);
    EXPECT_EQ(keysDown(state), (std::set<int>{29})) << "no change is seen while Yen is down";
    // The field reads 0 although the key is held, so a caller cannot detect Yen from the record.
    EXPECT_EQ(state.YEN, 0);

    rynTestingSetKey(SDL_SCANCODE_INTERNATIONAL3, false);
    // Once Yen is up, one read catches up with both hidden changes: A is gone and B, field 47, is
    // down.
    rynInputListenKeyboard(&state);
    EXPECT_EQ(keysDown(state), (std::set<int>{47}));
}

// Each field reads the platform key it is named after. Fields of keys the
// platform does not report (AT, COLON, UNDERLINE, KANJI, AX, UNLABELED,
// WAKE) are missing here and must stay 0.
TEST_F(Input, EveryKeyReadsIntoItsOwnFields) {
    struct Key {
        size_t field;
        SDL_Scancode scancode;
    };
// Turns a field name into its index, byte offset divided by 4, and pastes the second argument onto
// SDL_SCANCODE_, so KEY(K1, 1) pairs field 1 with SDL_SCANCODE_1.
#define KEY(field, scancode)                                                                       \
    { offsetof(rynKeyboardState, field) / sizeof(int32_t), SDL_SCANCODE_##scancode }
    // Some scancodes occur more than once: PAGEDOWN fills NEXT, NEXT2 and NEXT3, and KP_COMMA
    // fills ABNT_C2 and NUMPADCOMMA. The loop below collects such groups from this table.
    const Key keys[] = {KEY(ESCAPE, ESCAPE),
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
                        KEY(BACK, BACKSPACE),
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
                        KEY(LBRACKET, LEFTBRACKET),
                        KEY(RBRACKET, RIGHTBRACKET),
                        KEY(RETURN, RETURN),
                        KEY(LCONTROL, LCTRL),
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
                        KEY(MULTIPLY, KP_MULTIPLY),
                        KEY(LMENU, LALT),
                        KEY(SPACE, SPACE),
                        KEY(CAPITAL, CAPSLOCK),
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
                        KEY(NUMLOCK, NUMLOCKCLEAR),
                        KEY(SCROLL, SCROLLLOCK),
                        KEY(NUMPAD7, KP_7),
                        KEY(NUMPAD8, KP_8),
                        KEY(NUMPAD9, KP_9),
                        KEY(SUBTRACT, KP_MINUS),
                        KEY(NUMPAD4, KP_4),
                        KEY(NUMPAD5, KP_5),
                        KEY(NUMPAD6, KP_6),
                        KEY(ADD, KP_PLUS),
                        KEY(NUMPAD1, KP_1),
                        KEY(NUMPAD2, KP_2),
                        KEY(NUMPAD3, KP_3),
                        KEY(NUMPAD0, KP_0),
                        KEY(DECIMAL, KP_PERIOD),
                        KEY(OEM_102, NONUSBACKSLASH),
                        KEY(F11, F11),
                        KEY(F12, F12),
                        KEY(F13, F13),
                        KEY(F14, F14),
                        KEY(F15, F15),
                        KEY(KANA, INTERNATIONAL2),
                        KEY(ABNT_C1, INTERNATIONAL1),
                        KEY(CONVERT, INTERNATIONAL4),
                        KEY(NOCONVERT, INTERNATIONAL5),
                        KEY(YEN, INTERNATIONAL3),
                        KEY(ABNT_C2, KP_COMMA),
                        KEY(NUMPADEQUALS, KP_EQUALS),
                        KEY(PREVTRACK, AUDIOPREV),
                        KEY(STOP, STOP),
                        KEY(NEXTTRACK, AUDIONEXT),
                        KEY(NUMPADENTER, KP_ENTER),
                        KEY(RCONTROL, RCTRL),
                        KEY(MUTE, MUTE),
                        KEY(CALCULATOR, CALCULATOR),
                        KEY(PLAYPAUSE, AUDIOPLAY),
                        KEY(MEDIASTOP, AUDIOSTOP),
                        KEY(VOLUMEDOWN, VOLUMEDOWN),
                        KEY(VOLUMEUP, VOLUMEUP),
                        KEY(WEBHOME, AC_HOME),
                        KEY(NUMPADCOMMA, KP_COMMA),
                        KEY(DIVIDE, KP_DIVIDE),
                        KEY(SYSRQ, PRINTSCREEN),
                        KEY(RMENU, RALT),
                        KEY(PAUSE, PAUSE),
                        KEY(HOME, HOME),
                        KEY(UP, UP),
                        KEY(PRIOR, PAGEUP),
                        KEY(LEFT, LEFT),
                        KEY(RIGHT, RIGHT),
                        KEY(END, END),
                        KEY(DOWN, DOWN),
                        KEY(NEXT, PAGEDOWN),
                        KEY(INSERT, INSERT),
                        KEY(DELETE, DELETE),
                        KEY(LWIN, LGUI),
                        KEY(RWIN, RGUI),
                        KEY(APPS, APPLICATION),
                        KEY(POWER, POWER),
                        KEY(SLEEP, SLEEP),
                        KEY(WEBSEARCH, AC_SEARCH),
                        KEY(WEBFAVORITES, AC_BOOKMARKS),
                        KEY(WEBREFRESH, AC_REFRESH),
                        KEY(WEBSTOP, AC_STOP),
                        KEY(WEBFORWARD, AC_FORWARD),
                        KEY(WEBBACK, AC_BACK),
                        KEY(MYCOMPUTER, COMPUTER),
                        KEY(MAIL, MAIL),
                        KEY(MEDIASELECT, MEDIASELECT),
                        KEY(NEXT2, PAGEDOWN),
                        KEY(NEXT3, PAGEDOWN)};
#undef KEY
    rynTestingSetInputFocus(true);
    rynKeyboardState state;
    // Uses up the read that only acquires the device; without it, the first key's check would see
    // the marker in the fields.
    rynInputListenKeyboard(&state); // acquires
    for (const Key& key : keys) {
        if (key.scancode == SDL_SCANCODE_INTERNATIONAL3) {
            continue; // Yen freezes the record instead (below)
        }
        std::set<int> expected;
        // Gathers all fields fed by the pressed key: for PAGEDOWN the expected set is {126, 144,
        // 145}, whichever of the three rows is being tried.
        for (const Key& other : keys) {
            if (other.scancode == key.scancode) {
                expected.insert(static_cast<int>(other.field));
            }
        }
        rynTestingSetKey(key.scancode, true);
        // keyboard() starts from a record full of 77, so a field that the read fails to write
        // appears as an extra key. This is how the fields missing from the table are shown to be
        // 0.
        EXPECT_EQ(keysDown(keyboard()), expected) << SDL_GetScancodeName(key.scancode);
        // Released before the next key is tried, since the sets are compared exactly and a key
        // still down would spoil the next one.
        rynTestingSetKey(key.scancode, false);
    }
    // The last key's release has not been read inside the loop, so this read confirms that nothing
    // stays down.
    EXPECT_TRUE(keysDown(keyboard()).empty());
}

} // namespace
