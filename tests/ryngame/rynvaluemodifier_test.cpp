// Value modifiers: wrapping and bouncing variables, speed and acceleration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

#include "ryngame.h"
#include "testsupport.h"

namespace {

const char* kSource = "src/ryngame/rynvaluemodifier";

class ValueModifierTest : public ::testing::Test {
  protected:
    void SetUp() override { rynValueModifierInit(); }
    void TearDown() override { rynValueModifierDeInit(); }

    // Takes the variable by reference because the modifier writes to it through the pointer it was
    // created with; a copy would show the same value after each step.
    static std::vector<float> run(int id, const float& variable, float dt, int steps) {
        std::vector<float> values;
        for (int i = 0; i < steps; ++i) {
            rynValueModifierExecute(id, dt);
            values.push_back(variable);
        }
        return values;
    }
};

// afterCreate is separate from initial because creating a modifier can already write a start value
// into the variable.
struct StepCase {
    const char* name;
    int mode;
    float initial;
    float min, max, speed, acceleration;
    float afterCreate;
    float dt;
    std::vector<float> values; // after each execution
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueModifierSteps : public ValueModifierTest,
                           public ::testing::WithParamInterface<StepCase> {};

TEST_P(ValueModifierSteps, DrivesTheVariable) {
    const StepCase& c = GetParam();
    float variable = c.initial;
    int id = rynValueModifierCreate(c.mode, &variable, c.min, c.max, c.speed, c.acceleration);
    EXPECT_EQ(variable, c.afterCreate);
    std::vector<float> values = run(id, variable, c.dt, static_cast<int>(c.values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        // Steps such as 0.4 have no exact float form and their errors add up, hence the tolerance.
        EXPECT_NEAR(values[i], c.values[i], 1e-5) << "after execution " << i + 1;
    }
}

// WrapUp: 0.8 + 0.4 passes 1, so the value becomes 0 and not 0.2. Bounce: 1 is not yet beyond the
// bound, so it goes on to 1.25 and only then turns, without being clamped. Acceleration: the speed
// grows by 2 * 0.5 = 1 before the first move of 0.5, then to 2 for a move of 1, giving 1.5.
INSTANTIATE_TEST_SUITE_P(
    Modes, ValueModifierSteps,
    ::testing::Values(
        StepCase{"WrapUpDropsTheOvershoot", 0, 0, 0, 1, 1, 0, 0, 0.4f, {0.4f, 0.8f, 0, 0.4f}},
        StepCase{"WrapDownFromMax", 1, 1, 0, 1, 1, 0, 1, 0.4f, {0.6f, 0.2f, 1, 0.6f}},
        StepCase{"BounceTurnsBeyondTheBound",
                 2,
                 0,
                 0,
                 1,
                 1,
                 0,
                 0,
                 0.25f,
                 {0.25f, 0.5f, 0.75f, 1, 1.25f, 1, 0.75f, 0.5f, 0.25f, 0, -0.25f, 0, 0.25f}},
        StepCase{"BounceFromMaxGoesDown", 2, 1, 0, 1, 1, 0, 1, 0.25f, {0.75f, 0.5f}},
        StepCase{"DemoElevatorFirstStep", 2, 0, -10, 425, 50, 0, -10, 0.016f, {-9.2f, -8.4f}},
        StepCase{"AccelerationAppliesBeforeTheMove", 7, 0, 0, 10, 0, 2, 0, 0.5f, {0.5f, 1.5f}},
        StepCase{"OtherModesLeaveTheRange", 3, 0, 0, 1, 1, 0, 0, 0.5f, {0.5f, 1, 1.5f, 2}},
        StepCase{
            "OtherModesStartingAtMaxGoDownUnbounded", 5, 1, 0, 1, 1, 0, 1, 0.5f, {0.5f, 0, -0.5f}},
        // A variable between the bounds starts at min...
        StepCase{"BetweenBoundsStartsAtMin", 2, 0.3f, 0, 1, 1, 0, 0, 0.5f, {0.5f}},
        StepCase{"WrapUpBetweenBoundsStartsAtMin", 0, 0.3f, 0, 1, 1, 0, 0, 0.5f, {0.5f}},
        StepCase{"OtherModeBetweenBoundsStartsAtMin", 9, 5, 0, 10, 1, 0, 0, 1, {1}},
        // ...except in the wrap-down mode, whose sweep starts at max.
        StepCase{"WrapDownBetweenBoundsStartsAtMax", 1, 0.3f, 0, 1, 1, 0, 1, 0.4f, {0.6f, 0.2f, 1}},
        // The wrap modes keep to their own direction at either bound, so the
        // value never leaves the range for good.
        StepCase{"WrapUpFromMaxWrapsAtOnce", 0, 1, 0, 1, 1, 0, 1, 0.4f, {0, 0.4f, 0.8f, 0}},
        StepCase{"WrapDownFromMinWrapsAtOnce", 1, 0, 0, 1, 1, 0, 0, 0.4f, {1, 0.6f, 0.2f, 1}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

TEST_F(ValueModifierTest, AccelerationChangesTheSpeedForGood) {
    float variable = 0;
    // The speed starts at 0, so all movement comes from the speed the modifier keeps between
    // calls; were it reset, the second step would end at 1 instead of 1.5.
    int id = rynValueModifierCreate(9, &variable, 0, 100, 0, 2);
    rynValueModifierExecute(id, 0.5f);
    EXPECT_FLOAT_EQ(variable, 0.5f) << "speed 1 after the first step";
    rynValueModifierExecute(id, 0.5f);
    EXPECT_FLOAT_EQ(variable, 1.5f) << "speed 2 after the second";
}

// The demo's elevator: back and forth between -10 and 425 at 50 units per
// second in steps of 0.016 seconds, never more than one step beyond a bound.
TEST_F(ValueModifierTest, BounceGoesBackAndForthForLong) {
    float y = 470;
    // 470 lies above the range, yet the sweep begins at min and rises; the turn counting below
    // relies on that.
    int id = rynValueModifierCreate(RYN_VALUE_MODIFIER_BOUNCE, &y, -10, 425, 50, 0);
    EXPECT_EQ(y, -10.0f);
    const float step = 50 * 0.016f;
    int turnsAtTop = 0;
    int turnsAtBottom = 0;
    float previous = y;
    bool rising = true;
    for (int i = 0; i < 20000; ++i) {
        rynValueModifierExecute(id, 0.016f);
        // One step of overshoot, 0.8, is part of how bouncing works; the extra hundredth allows
        // for rounding.
        ASSERT_GE(y, -10 - step * 1.01f) << "execution " << i;
        ASSERT_LE(y, 425 + step * 1.01f) << "execution " << i;
        const bool nowRising = y > previous;
        // A change of direction shows one execution late, so previous is the farthest value
        // reached and must lie past the bound. Turning on the bound itself would fail here.
        if (rising && !nowRising) {
            EXPECT_GT(previous, 425.0f) << "turned down only after passing the top";
            turnsAtTop++;
        } else if (!rising && nowRising) {
            EXPECT_LT(previous, -10.0f) << "turned up only after passing the bottom";
            turnsAtBottom++;
        }
        rising = nowRising;
        previous = y;
    }
    // 20000 steps of 0.8 over a 435-unit range: about 18 sweeps each way.
    EXPECT_GE(turnsAtTop, 18);
    // The run starts upwards, so turns alternate beginning at the top, and when the loop stops the
    // bottom count may be one behind.
    EXPECT_GE(turnsAtBottom, 17);
}

TEST_F(ValueModifierTest, ModifiersDriveTheirOwnVariables) {
    float a = 0;
    float gone = 0;
    float b = 10;
    int ida = rynValueModifierCreate(RYN_VALUE_MODIFIER_WRAP_UP, &a, 0, 10, 1, 0);
    int idGone = rynValueModifierCreate(RYN_VALUE_MODIFIER_WRAP_UP, &gone, 0, 10, 1, 0);
    int idb = rynValueModifierCreate(RYN_VALUE_MODIFIER_WRAP_DOWN, &b, 0, 10, 2, 0);
    // The modifier between the other two goes away unexecuted, so its variable stays at 0. b
    // starts at max and takes two steps of 2, 10 - 4 = 6; a takes one step of 1.
    rynValueModifierDestroy(idGone);
    rynValueModifierExecute(idb, 1);
    rynValueModifierExecute(ida, 1);
    rynValueModifierExecute(idb, 1);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 6.0f);
    EXPECT_EQ(gone, 0.0f);
}

TEST_F(ValueModifierTest, ContractViolationsAreReported) {
    EXPECT_DEATH(rynValueModifierCreate(2, nullptr, 0, 1, 1, 0),
                 rynTest::assertReport("value!=NULL", kSource));
    float variable = 0;
    int id = rynValueModifierCreate(2, &variable, 0, 1, 1, 0);
    const std::string unknown = rynTest::assertReport("modifier!=NULL", kSource);
    // No modifier has the identifier after the newest one, and a destroyed identifier counts as
    // unknown too, for Destroy as well as Execute.
    EXPECT_DEATH(rynValueModifierExecute(id + 1, 0.1f), unknown);
    rynValueModifierDestroy(id);
    EXPECT_DEATH(rynValueModifierExecute(id, 0.1f), unknown);
    EXPECT_DEATH(rynValueModifierDestroy(id), unknown);
}

// Without the fixture no Init has run before the first check. After DeInit the once valid
// identifier fails at the list itself, not with the report for an unknown modifier.
TEST(ValueModifierLifecycle, UseOutsideInitAndDeInitFailsTheListCheck) {
    float variable = 0;
    const std::string listCheck = rynTest::assertReport("listID>0", "src/rynutil/rynlinkedlist");
    EXPECT_DEATH(rynValueModifierCreate(2, &variable, 0, 1, 1, 0), listCheck);
    rynValueModifierInit();
    int id = rynValueModifierCreate(2, &variable, 0, 1, 1, 0);
    rynValueModifierDeInit();
    EXPECT_DEATH(rynValueModifierExecute(id, 0.1f), listCheck);
}

} // namespace
