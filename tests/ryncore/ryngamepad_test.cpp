// Gamepad tests: sticks, dead zone, triggers and buttons read from SDL's
// virtual pads, slots as pads come and go, the foreground rule, rumble, and
// the contract violations.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "ryncore.h"
#include "ryncore/ryntesting.h"
#include "ryndisplay_testsupport.h"
#include "rynvirtualpad_testsupport.h"
#include "testsupport.h"

namespace {

using rynTest::VirtualPad;

// Goes to assertReport beside the condition text, so a death test names where the report comes
// from as well as what it says.
const char* const source = "src/ryncore/ryngamepad";

// A record filled with a value no read produces, to see what a call touched.
rynGamepadState untouchedPad() {
    // Every byte is set, padding included, because samePad compares raw memory.
    rynGamepadState state;
    std::memset(&state, 77, sizeof state);
    return state;
}

// The comparison is bytewise and so stricter than field by field: bytes behind the end of a name
// count, and a stick at -0.0f differs from one at 0.0f.
bool samePad(const rynGamepadState& a, const rynGamepadState& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// True only for a record that is not connected, has its whole name array cleared and has every
// control at zero.
bool allZero(const rynGamepadState& s) {
    return samePad(s, rynGamepadState{});
}

TEST(GamepadsWithoutInput, NothingIsReadBeforeInputStartsOrAfterItEnds) {
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged());
    EXPECT_EQ(rynInputGetGamepadCount(), 0);
    rynGamepadState state = untouchedPad();
    rynInputListenGamepad(0, &state);
    // The 77s must survive unchanged; a call that merely cleared the record would fail here too.
    EXPECT_TRUE(samePad(state, untouchedPad()));
    EXPECT_FALSE(rynInputRumbleGamepad(0, 1.0f, 1.0f, 100));

    ASSERT_NE(rynWindowCreate("Ryn", 160, 120, false, true), nullptr);
    rynInputInit();
    rynTestingSetInputFocus(true);
    // The pad was plugged in before input started, so start-up has to pick up pads that are
    // already there.
    EXPECT_EQ(rynInputGetGamepadCount(), 1);
    rynInputDeInit();
    EXPECT_EQ(rynInputGetGamepadCount(), 0);
    // state still holds the 77 pattern from the first check, so it can serve again without being
    // refilled.
    rynInputListenGamepad(0, &state);
    EXPECT_TRUE(samePad(state, untouchedPad()));
    rynTestingUseRealInput();
    rynWindowDeInit();
    rynTestingResetWindow();
}

TEST(GamepadContract, NullRecordAndDeadZoneOutOfRange) {
    EXPECT_DEATH(rynInputListenGamepad(0, nullptr),
                 rynTest::assertReport("gamepad != NULL", source));
    const char* const range = "deadZone >= 0.0f && deadZone < 1.0f";
    // NaN fails both comparisons and is refused like the rest. 1.0 itself is out because the tilt
    // past the zone is divided by 1 - deadZone, which would be 0.
    for (float bad : {-0.01f, 1.0f, 2.0f, std::nanf("")}) {
        SCOPED_TRACE(bad);
        EXPECT_DEATH(rynInputSetGamepadDeadZone(bad), rynTest::assertReport(range, source));
    }
}

// Gives each test a window, running input and forced focus, in that order, and takes them down in
// reverse. Focus has to be forced because a read without it leaves the record alone.
class Gamepads : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(rynWindowCreate("Ryn", 160, 120, false, true), nullptr);
        rynInputInit();
        rynTestingSetInputFocus(true);
    }
    void TearDown() override {
        rynInputDeInit();
        rynTestingUseRealInput();
        rynWindowDeInit();
        rynTestingResetWindow();
    }

    // Starts from the 77 pattern so that two outcomes stay apart: allZero on the result proves the
    // call wrote a cleared record, while samePad with untouchedPad proves it wrote nothing.
    static rynGamepadState read(int index) {
        rynGamepadState state = untouchedPad();
        rynInputListenGamepad(index, &state);
        return state;
    }
};

TEST_F(Gamepads, WithoutPadsNoSlotAndEveryIndexReadsNotConnected) {
    EXPECT_EQ(rynInputGetGamepadCount(), 0);
    // Indexes past the end and below zero are legal: they clear the record instead of asserting or
    // leaving it as it was.
    for (int index : {0, 1, -1}) {
        EXPECT_TRUE(allZero(read(index))) << index;
    }
    EXPECT_FALSE(rynInputRumbleGamepad(0, 0.5f, 0.5f, 100));
}

TEST_F(Gamepads, ConnectedPadGivesItsName) {
    VirtualPad pad("Ryn Test Pad");
    ASSERT_EQ(rynInputGetGamepadCount(), 1);
    const rynGamepadState state = read(0);
    EXPECT_TRUE(state.connected);
    EXPECT_STREQ(state.name, "Ryn Test Pad");
    // Blanks the two fields a resting pad does set, in a copy, so one comparison covers all the
    // others, including fields added later.
    EXPECT_TRUE(allZero([&] {
        rynGamepadState rest = state;
        rest.connected = false;
        std::memset(rest.name, 0, sizeof rest.name);
        return rest;
    }()))
        << "a pad at rest reads 0 everywhere";
}

TEST_F(Gamepads, LongNamesAreCutToFitWithoutSplittingACharacter) {
    // 62 letters, then a two-byte character that would end one byte short.
    const std::string name = std::string(62, 'n') + "\xC3\xA9" + "tail";
    VirtualPad pad(name);
    const rynGamepadState state = read(0);
    // In a 64-byte field the letters take bytes 0 to 61 and the character would need 62 and 63,
    // but 63 belongs to the terminator. Keeping only its first byte would leave broken UTF-8, so
    // both go.
    EXPECT_EQ(std::string(state.name), std::string(62, 'n'));
}

TEST_F(Gamepads, SticksReadWithTheRadialDeadZone) {
    VirtualPad pad;
    struct Case {
        Sint16 rawX, rawY; // as SDL has them, y growing downward
        float x, y;
    };
    // Each component of a unit vector at 45 degrees, about 0.707.
    const float diagonal = std::sqrt(0.5f);
    // The zone applies to the length of the tilt, which is then rescaled to (length - 0.2) / 0.8.
    // For 5000, -3000 the length is about 5831 / 32767 = 0.18, which reads 0. For 19660 it is 0.6,
    // giving 0.4 / 0.8 = 0.5, and for -13107 it is 0.4, giving -0.25.
    const Case cases[] = {
        {0, 0, 0.0f, 0.0f},
        {32767, 0, 1.0f, 0.0f},
        {-32768, 0, -1.0f, 0.0f},
        {0, -32768, 0.0f, 1.0f}, // pushed up reads positive
        {0, 32767, 0.0f, -1.0f},
        {5000, -3000, 0.0f, 0.0f},                // inside the 0.2 dead zone
        {19660, 0, 0.5f, 0.0f},                   // 0.6 of the way: halfway past the dead zone
        {32767, 32767, diagonal, -diagonal},      // corners are held to full tilt
        {-13107, 0, -(0.4f - 0.2f) / 0.8f, 0.0f}, // just past the edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rawX) + ", " + std::to_string(c.rawY));
        pad.stick(SDL_CONTROLLER_AXIS_LEFTX, c.rawX, c.rawY);
        pad.stick(SDL_CONTROLLER_AXIS_RIGHTX, c.rawY, c.rawX); // the other stick crossed
        const rynGamepadState s = read(0);
        // The tolerance absorbs the whole-number raw values: 19660 is not exactly 0.6 of 32767.
        EXPECT_NEAR(s.leftX, c.x, 1e-3f);
        EXPECT_NEAR(s.leftY, c.y, 1e-3f);
        // The right stick got the raw pair swapped, and only y is flipped on reading. Raw 0,
        // -32768 gives the left stick y = 1, while the right stick has -32768 on x and reads -1,
        // which is -c.y.
        EXPECT_NEAR(s.rightX, -c.y, 1e-3f);
        EXPECT_NEAR(s.rightY, -c.x, 1e-3f);
        EXPECT_EQ(s.leftTrigger, 0.0f);
        EXPECT_EQ(s.rightTrigger, 0.0f);
    }
}

TEST_F(Gamepads, DeadZoneIsTheGamesToSetUntilInputEnds) {
    VirtualPad pad;
    struct Case {
        float deadZone;
        float tilt;
        float reads;
    };
    // Expected values follow (tilt - deadZone) / (1 - deadZone): 0.75 with a zone of 0.5 gives
    // 0.25 / 0.5 = 0.5, and 0.95 with 0.9 gives 0.05 / 0.1 = 0.5. A zone of 0 passes the tilt
    // through, and full tilt stays full whatever the zone.
    const Case cases[] = {
        {0.0f, 0.05f, 0.05f}, {0.0f, 1.0f, 1.0f},  {0.5f, 0.45f, 0.0f},
        {0.5f, 0.75f, 0.5f},  {0.9f, 0.95f, 0.5f}, {0.5f, -1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.deadZone) + " " + std::to_string(c.tilt));
        rynInputSetGamepadDeadZone(c.deadZone);
        // Unlike stick, tilt takes y growing upward, so the reading keeps its sign. One stick
        // moves on y and the other on x, so the setting is seen to reach both.
        pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 0.0f, c.tilt);
        pad.tilt(SDL_CONTROLLER_AXIS_RIGHTX, c.tilt, 0.0f);
        const rynGamepadState s = read(0);
        EXPECT_NEAR(s.leftY, c.reads, 1e-3f);
        EXPECT_NEAR(s.rightX, c.reads, 1e-3f);
    }
    // A new start has the default again: 0.15 is inside it, 0.6 halfway out.
    rynInputDeInit();
    rynInputInit();
    // y must return to 0 as well: the last case left it at -1, and that length would carry the
    // stick out of the radial zone.
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 0.15f, 0.0f);
    EXPECT_EQ(read(0).leftX, 0.0f);
    // This is the telling check. Had the 0.5 of the last case survived the restart, 0.6 would read
    // 0.1 / 0.5 = 0.2.
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 0.6f, 0.0f);
    EXPECT_NEAR(read(0).leftX, 0.5f, 1e-3f);
}

TEST_F(Gamepads, TriggersFromRestToFullyPulled) {
    VirtualPad pad;
    for (float pulled : {0.0f, 0.25f, 0.5f, 1.0f}) {
        SCOPED_TRACE(pulled);
        pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, pulled);
        // Pulled the opposite way, so that swapped triggers show up.
        pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f - pulled);
        const rynGamepadState s = read(0);
        // Triggers have no dead zone: 0.25 reads 0.25, where the sticks' rescaling would make it
        // about 0.06.
        EXPECT_NEAR(s.leftTrigger, pulled, 1e-3f);
        EXPECT_NEAR(s.rightTrigger, 1.0f - pulled, 1e-3f);
        EXPECT_EQ(s.leftX, 0.0f);
        EXPECT_EQ(s.rightY, 0.0f);
    }
}

TEST_F(Gamepads, EachButtonReads128InItsOwnField) {
    VirtualPad pad;
    struct Case {
        SDL_GameControllerButton button;
        // A pointer to member lets one loop check and clear a different field for each button.
        uint8_t rynGamepadState::*field;
        const char* name;
    };
// Builds a row from the SDL suffix and the field, and reuses the field's name as the trace text.
#define BUTTON(sdl, field)                                                                         \
    { SDL_CONTROLLER_BUTTON_##sdl, &rynGamepadState::field, #field }
    const Case cases[] = {
        BUTTON(A, buttonA),
        BUTTON(B, buttonB),
        BUTTON(X, buttonX),
        BUTTON(Y, buttonY),
        BUTTON(LEFTSHOULDER, leftShoulder),
        BUTTON(RIGHTSHOULDER, rightShoulder),
        BUTTON(BACK, back),
        BUTTON(START, start),
        BUTTON(GUIDE, guide),
        BUTTON(LEFTSTICK, leftStick),
        BUTTON(RIGHTSTICK, rightStick),
        BUTTON(DPAD_UP, dpadUp),
        BUTTON(DPAD_DOWN, dpadDown),
        BUTTON(DPAD_LEFT, dpadLeft),
        BUTTON(DPAD_RIGHT, dpadRight),
    };
#undef BUTTON
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pad.button(c.button, true);
        rynGamepadState s = read(0);
        EXPECT_EQ(s.*(c.field), 128);
        // With its own field, the connection and the name cleared, anything left over means the
        // button also landed in another field.
        s.*(c.field) = 0;
        s.connected = false;
        std::memset(s.name, 0, sizeof s.name);
        EXPECT_TRUE(allZero(s)) << "no other field moves";
        // Released before the next case, or this button would still be down and break that case's
        // check of the other fields.
        pad.button(c.button, false);
        EXPECT_EQ(read(0).*(c.field), 0);
    }
}

TEST_F(Gamepads, PadsKeepTheirSlotsWhileOthersComeAndGo) {
    auto first = std::make_unique<VirtualPad>("first");
    auto second = std::make_unique<VirtualPad>("second");
    ASSERT_EQ(rynInputGetGamepadCount(), 2);
    EXPECT_STREQ(read(0).name, "first");
    EXPECT_STREQ(read(1).name, "second");

    // The first pulled out: its slot empties, the second stays where it was.
    first->unplug();
    // The count is the highest slot in use plus one, not the number of pads: one pad in slot 1
    // still gives 2, so a loop up to the count reaches it.
    EXPECT_EQ(rynInputGetGamepadCount(), 2);
    EXPECT_TRUE(allZero(read(0)));
    EXPECT_STREQ(read(1).name, "second");

    // A newcomer takes the lowest free slot; a further one goes after the others.
    auto third = std::make_unique<VirtualPad>("third");
    auto fourth = std::make_unique<VirtualPad>("fourth");
    EXPECT_EQ(rynInputGetGamepadCount(), 3);
    EXPECT_STREQ(read(0).name, "third");
    EXPECT_STREQ(read(1).name, "second");
    EXPECT_STREQ(read(2).name, "fourth");

    // Empty slots at the end are not counted.
    fourth->unplug();
    EXPECT_EQ(rynInputGetGamepadCount(), 2);
    second->unplug();
    third->unplug();
    // The last two pads leave from the higher slot down, and with no slot in use the count falls
    // to 0.
    EXPECT_EQ(rynInputGetGamepadCount(), 0);
    EXPECT_TRUE(allZero(read(0)));
}

TEST_F(Gamepads, APulledPadReadsAllZeroWhateverWasHeld) {
    VirtualPad pad;
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 1.0f, 0.0f);
    pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    const rynGamepadState held = read(0);
    // Makes sure the pad really was read as held, otherwise the zeros after unplugging would prove
    // nothing.
    ASSERT_TRUE(held.connected);
    ASSERT_EQ(held.buttonA, 128);
    pad.unplug();
    EXPECT_TRUE(allZero(read(0)));
    EXPECT_FALSE(rynInputRumbleGamepad(0, 1.0f, 1.0f, 100));
}

TEST_F(Gamepads, OutOfFrontTheRecordIsLeftAsItWasButSlotsFollowThePads) {
    VirtualPad first("first");
    first.button(SDL_CONTROLLER_BUTTON_B, true);
    ASSERT_EQ(read(0).buttonB, 128);

    rynTestingSetInputFocus(false);
    // The release happens while reads are blocked, so a stale button would show as 128 once focus
    // returns.
    first.button(SDL_CONTROLLER_BUTTON_B, false);
    VirtualPad second("second");
    EXPECT_TRUE(samePad(read(0), untouchedPad()));
    EXPECT_TRUE(samePad(read(1), untouchedPad()));
    EXPECT_EQ(rynInputGetGamepadCount(), 2) << "a pad plugged in behind still gets its slot";
    first.unplug();

    // Back in front: the current state, never what was held before.
    rynTestingSetInputFocus(true);
    // Slot 0 was emptied in the background, so the read now clears the record instead of skipping
    // it.
    EXPECT_TRUE(allZero(read(0)));
    EXPECT_STREQ(read(1).name, "second");
}

TEST_F(Gamepads, RumbleStrengthsAreClampedAndZeroTimeStops) {
    VirtualPad pad;
    VirtualPad still("still", false);
    using R = VirtualPad::Rumble;
    // Strengths scale to 0..65535 and round: 0.5 becomes 32767.5 and then 32768, 0.25 becomes
    // 16384. Values above 1 are held to 65535, and negative ones and NaN become 0.
    EXPECT_TRUE(rynInputRumbleGamepad(0, 0.5f, 1.0f, 200));
    EXPECT_TRUE(rynInputRumbleGamepad(0, 2.0f, -1.0f, 200));
    // A time of zero or less sends strengths of 0, whatever was asked for, and still reports
    // success.
    EXPECT_TRUE(rynInputRumbleGamepad(0, 1.0f, 1.0f, 0));
    EXPECT_TRUE(rynInputRumbleGamepad(0, std::nanf(""), 0.25f, 50));
    EXPECT_TRUE(rynInputRumbleGamepad(0, 0.25f, 0.25f, -5));
    EXPECT_EQ(pad.rumbles(),
              (std::vector<R>{{32768, 65535}, {65535, 0}, {0, 0}, {0, 16384}, {0, 0}}));
    EXPECT_FALSE(rynInputRumbleGamepad(1, 1.0f, 1.0f, 100)) << "a pad without motors";
    EXPECT_FALSE(rynInputRumbleGamepad(2, 1.0f, 1.0f, 100));
    EXPECT_FALSE(rynInputRumbleGamepad(-1, 1.0f, 1.0f, 100));
}

TEST_F(Gamepads, PadsPutNoMessagesInTheWindowQueue) {
    // Discards what opening the window queued, so that only messages from the pad's life are
    // examined.
    rynTest::drainQueue();
    VirtualPad pad;
    rynInputGetGamepadCount();
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 1.0f, 1.0f);
    read(0);
    pad.unplug();
    read(0);
    rynWindowMsg msg;
    // The range holds SDL's joystick and game controller events. Other messages may turn up and
    // are ignored.
    while (rynWindowPeekMsg(&msg)) {
        EXPECT_FALSE(msg.type >= SDL_JOYAXISMOTION && msg.type < SDL_FINGERDOWN)
            << "event type 0x" << std::hex << msg.type;
    }
}

} // namespace
