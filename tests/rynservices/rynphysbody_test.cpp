// Bodies: the definition, groups, bullets, mass, velocities, forces, moves and
// destruction.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "rynservices/rynphys_testsupport.h"
#include "testsupport.h"

namespace {

using rynPhysTest::Tracked;
using PhysBody = rynPhysTest::World;

// Runs bodies in a live world: a test fills the pending definition through the setters, creates
// the body, steps the world, and reads the corner position and angle that the listeners write into
// a Tracked. Positions and sizes are pixels at 100 to the metre, while velocities, forces and
// masses are metric. One step is 16 ms, so 125 steps make 2 s. The death tests share a table of
// float arguments with the test for extreme finite values. The contact list is file-level because
// the listener lambda cannot capture.
std::vector<rynPhysContact> gContacts;

TEST_F(PhysBody, DefinitionStartsFromTheDefaultsAfterEveryCreate) {
    // The list outlives a single test, so a repeated run in the same process would otherwise start
    // with old contacts.
    gContacts.clear();
    rynPhysContactSetListener([](const rynPhysContact* c) { gContacts.push_back(*c); });
    staticBox(0.0f, 0.0f, 1000.0f, 32.0f);
    int tag = 0;
    Tracked first;
    // Sets density, group, user data and listeners all at once, so that any of them leaking into
    // the next definition shows up below.
    const int32_t a = dynamicBox(first, 100.0f, 300.0f, 20.0f, 20.0f, -3, &tag);
    EXPECT_GT(rynPhysBodyGetMass(a), 0.0f);

    // Only a position and a rectangle: a static body in group 0, without user
    // data or listeners.
    rynPhysBodyDefSetPos(95.0f, 200.0f);
    // The shelf spans x 95..125 with its top at y 210, right under the box at x 100..120.
    rynPhysBodyDefSetRectShapeType(30.0f, 10.0f);
    const int32_t shelf = rynPhysBodyCreate();
    // Zero mass shows that the density of 1 from the previous body was dropped.
    EXPECT_EQ(rynPhysBodyGetMass(shelf), 0.0f);

    steps(200);
    // The first body still owns its listeners and lands on the shelf (which
    // did not inherit group -3).
    EXPECT_NEAR(first.x, 100.0f, 0.5f);
    EXPECT_NEAR(first.y, 210.0f, 1.0f);
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(gContacts.size(), 1u);
    const rynPhysContact& c = gContacts[0];
    EXPECT_TRUE((c.userDataA == &tag && c.userDataB == nullptr) ||
                (c.userDataA == nullptr && c.userDataB == &tag));
}

TEST_F(PhysBody, SharedNegativeGroupNeverCollides) {
    staticBox(0.0f, 0.0f, 1000.0f, 32.0f);
    // Covers y 200..224, above the floor whose top is at 32.
    staticBox(0.0f, 200.0f, 1000.0f, 24.0f, -4); // a platform in group -4
    Tracked a, b, other, plain;
    dynamicBox(a, 100.0f, 400.0f, 20.0f, 20.0f, -4);
    dynamicBox(b, 100.0f, 500.0f, 20.0f, 20.0f, -4); // falls onto a
    dynamicBox(other, 300.0f, 400.0f, 20.0f, 20.0f, -5);
    dynamicBox(plain, 500.0f, 400.0f, 20.0f, 20.0f, 0);
    // 6.4 s. The longest fall, 468 px at 200 px/s², takes about 2.2 s, which leaves time to
    // settle.
    steps(400);
    // a and b fall through the platform and through each other to the floor.
    EXPECT_NEAR(a.y, 32.0f, 0.75f);
    // The same height as a in the same column: the two overlap completely, which only works if
    // they do not collide.
    EXPECT_NEAR(b.y, 32.0f, 0.75f);
    // Other groups stand on the platform.
    EXPECT_NEAR(other.y, 224.0f, 0.75f);
    EXPECT_NEAR(plain.y, 224.0f, 0.75f);
}

TEST_F(PhysBody, BulletDoesNotTunnelThroughAThinMovingWall) {
    struct Case {
        bool bullet;
        bool passes;
    };
    // The plain body is the control: at 60 m/s it jumps 96 px a step, over
    // the 2 px wall.
    for (const Case& k : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(k.bullet ? "bullet" : "plain");
        create(0.0f);
        // The wall covers x 500..502 and y 0..200; the shot flies at y 100..108, well inside its
        // height.
        rynPhysBodyDefSetPos(500.0f, 0.0f);
        rynPhysBodyDefSetRectShapeType(2.0f, 200.0f);
        // A density above zero makes the wall a movable body. At 0.02 m x 2 m it weighs 40 kg
        // against the shot's 0.008 kg, so a hit hardly shifts it.
        rynPhysBodyDefSetDensity(1000.0f);
        rynPhysBodyCreate();
        Tracked shot;
        // Has to come before dynamicBox, which adds to the same pending definition and then
        // creates the body from it.
        rynPhysBodyDefSetBullet(k.bullet);
        const int32_t body = dynamicBox(shot, 100.0f, 100.0f, 10.0f, 8.0f);
        // The left edge goes 100, 196, 292, 388, 484, 580: the 10 px shot ends one step at 494,
        // short of the wall, and starts the next beyond it, so it never overlaps the wall at the
        // end of a step.
        rynPhysBodySetLinearVelocity1(body, 60.0f, 0.0f);
        steps(30);
        if (k.passes) {
            // Unhindered, 30 steps of 96 px bring it to about x 2980.
            EXPECT_GT(shot.x, 1000.0f);
        } else {
            EXPECT_LT(shot.x, 500.0f);
        }
        // Ends this case's world before the next create; TearDown calls it once more after the
        // last case.
        rynPhysWorldDeInit();
    }
}

TEST_F(PhysBody, MassIsDensityTimesAreaInSquareMetres) {
    struct Case {
        float w, h, density, kg;
    };
    // For the first case, 1.28 m x 1.68 m x 1 = 2.1504 kg. Density 0 gives a static body of mass
    // 0.
    for (const Case& k : {Case{128.0f, 168.0f, 1.0f, 2.1504f}, Case{10.0f, 8.0f, 1.0f, 0.008f},
                          Case{25.0f, 25.0f, 2.0f, 0.125f}, Case{3.0f, 2.0f, 1.0f, 0.0006f},
                          Case{50.0f, 50.0f, 0.0f, 0.0f}}) {
        rynPhysBodyDefSetRectShapeType(k.w, k.h);
        rynPhysBodyDefSetDensity(k.density);
        // The tolerance scales with the mass because the cases range from 0.0006 to 2.15 kg; for
        // the static body it is 0, so the match must be exact.
        EXPECT_NEAR(rynPhysBodyGetMass(rynPhysBodyCreate()), k.kg, k.kg * 1e-5f)
            << k.w << " x " << k.h;
    }
}

TEST_F(PhysBody, ForceOfTwiceTheMassAtTheCentreCancelsGravity) {
    Tracked t;
    const int32_t body = dynamicBox(t, 200.0f, 300.0f, 128.0f, 168.0f);
    const float mass = rynPhysBodyGetMass(body);
    for (int i = 0; i < 100; i++) {
        // Gravity is -2 m/s², so an upward force of 2 x mass balances the weight. It is applied
        // anew before each step because a force acts for one step only. The point is the corner
        // plus half of 128 x 168, so t must hold the body's position even before the first step.
        rynPhysBodyApplyForce(body, rynVec2{0.0f, 2.0f * mass}, rynVec2{t.x + 64.0f, t.y + 84.0f});
        rynPhysWorldUpdate();
    }
    EXPECT_NEAR(t.y, 300.0f, 0.01f);
    EXPECT_NEAR(t.angle, 0.0f, 0.01f);

    // Off the centre the same force turns the body.
    rynPhysBodyApplyForce(body, rynVec2{0.0f, 2.0f * mass}, rynVec2{t.x, t.y + 84.0f});
    steps(10);
    EXPECT_LT(t.angle, -0.01f);
}

TEST_F(PhysBody, VelocitiesAreMetresPerSecond) {
    // Without gravity, y changes only through the velocities set here.
    create(0.0f);
    Tracked t;
    const int32_t body = dynamicBox(t, 0.0f, 0.0f, 20.0f, 20.0f);
    rynPhysBodySetLinearVelocity(body, 3.5f, 0.0f);
    steps(125); // 2 s
    // 3.5 m/s x 2 s x 100 px/m = 700 px.
    EXPECT_NEAR(t.x, 700.0f, 0.5f);
    EXPECT_NEAR(t.y, 0.0f, 0.01f);

    rynPhysBodySetLinearVelocityY(body, 1.0f); // x keeps 3.5
    steps(125);
    EXPECT_NEAR(t.x, 1400.0f, 0.5f);
    // The x and y distances add up separately: another 700 px in x, and 1 m/s x 2 s = 200 px in y.
    EXPECT_NEAR(t.y, 200.0f, 0.5f);

    rynPhysBodySetLinearVelocityX(body, 0.0f); // y keeps 1
    steps(125);
    EXPECT_NEAR(t.x, 1400.0f, 0.5f);
    EXPECT_NEAR(t.y, 400.0f, 0.5f);
}

TEST_F(PhysBody, LaunchingStopsSpinSteeringKeepsIt) {
    struct Case {
        bool launch;
    };
    for (const Case& k : {Case{false}, Case{true}}) {
        SCOPED_TRACE(k.launch ? "launch" : "steer");
        create(0.0f);
        Tracked t;
        const int32_t body = dynamicBox(t, 100.0f, 100.0f, 20.0f, 20.0f);
        // Pushes up at the lower-left corner, 10 px left of the centre at (110, 110), so the body
        // gains spin as well as speed.
        rynPhysBodyApplyForce(body, rynVec2{0.0f, 1.0f}, rynVec2{100.0f, 100.0f});
        steps(1);
        if (k.launch) {
            // This variant also clears the spin; the one in the other branch changes only the
            // linear velocity.
            rynPhysBodySetLinearVelocity1(body, 1.0f, 0.0f);
        } else {
            rynPhysBodySetLinearVelocity(body, 1.0f, 0.0f);
        }
        steps(1);
        // Sampled one step after the velocity call, so the spin from the push is already in the
        // angle and only later turning counts.
        const float angle = t.angle;
        steps(10);
        if (k.launch) {
            // Exact equality is intended: without spin, ten more steps must leave the angle
            // untouched.
            EXPECT_EQ(t.angle, angle);
        } else {
            EXPECT_NE(t.angle, angle);
        }
        rynPhysWorldDeInit();
    }
}

TEST_F(PhysBody, SetXFormMovesTheCornerAndTellsTheListenersAtOnce) {
    staticBox(0.0f, 0.0f, 1000.0f, 32.0f);
    Tracked t;
    // Placed with its lower edge on the floor's top at 32, so it can come to rest at once.
    const int32_t body = dynamicBox(t, 100.0f, 32.0f, 20.0f, 20.0f);
    steps(100); // asleep on the floor
    rynPhysBodySetXForm1(body, 300.0f, 400.0f, 45.0f);
    // No step has run since the call, so these values can only have been written by SetXForm1
    // itself. The angle is in degrees.
    EXPECT_NEAR(t.x, 300.0f, 1e-3f);
    EXPECT_NEAR(t.y, 400.0f, 1e-3f);
    EXPECT_NEAR(t.angle, 45.0f, 1e-3f);
    // Awake again: it falls from there.
    steps(20);
    // 20 steps are 0.32 s, a fall of about 10 px; a body still asleep would stay at 400.
    EXPECT_LT(t.y, 399.0f);
}

TEST_F(PhysBody, DestroyedBodyLeavesItsListenersAlone) {
    Tracked t;
    const int32_t body = dynamicBox(t, 100.0f, 300.0f, 20.0f, 20.0f);
    // Woken first, so that sleep cannot be the reason why the listeners stay quiet.
    rynPhysBodyWakeUp(body);
    rynPhysBodyDestroy(body);
    // A marker value that any late write through the listener would replace.
    t.y = 12345.0f;
    steps(3);
    EXPECT_EQ(t.y, 12345.0f);
}

using PhysBodyDeathTest = PhysBody;

TEST_F(PhysBodyDeathTest, DestroyedBodyIsUnknown) {
    Tracked t;
    const int32_t body = dynamicBox(t, 100.0f, 300.0f, 20.0f, 20.0f);
    // The first destroy runs in the test process and must succeed; only the second, inside
    // EXPECT_DEATH, runs in a child process and aborts there.
    rynPhysBodyDestroy(body);
    EXPECT_DEATH(rynPhysBodyDestroy(body),
                 rynTest::assertReport("unknown body", "src/rynservices/rynphysbody"));
}

TEST_F(PhysBodyDeathTest, DefinitionContracts) {
    EXPECT_DEATH(
        rynPhysBodyDefSetRectShapeType(0.0f, 10.0f),
        rynTest::assertReport("width > 0.0f && height > 0.0f", "src/rynservices/rynphysbody"));
    // 40000 is above INT16_MAX, 32767. Narrowed to 16 bits it would wrap to -25536, a negative
    // group whose members never collide with each other.
    EXPECT_DEATH(rynPhysBodyDefSetFilterGroupIndex(40000),
                 rynTest::assertReport("group >= INT16_MIN && group <= INT16_MAX",
                                       "src/rynservices/rynphysbody"));
}

// Every float argument of the body functions, as the report names it.
struct FloatArgument {
    // Both the text expected in the assert report and the label in failure traces.
    const char* report;
    // One signature for all the functions; entries that only touch the pending definition ignore
    // the body. The lambdas must stay captureless to convert to this pointer.
    void (*call)(int32_t body, float value);
};

// Each entry puts the value into a single argument and gives the others finite, accepted ones,
// such as a side of 10, so no other check can fire first. Both tests below walk the table, so a
// new float argument needs a row here to be covered.
const FloatArgument kBodyArguments[] = {
    {"rynPhysBodyDefSetPos: x is finite", [](int32_t, float v) { rynPhysBodyDefSetPos(v, 0.0f); }},
    {"rynPhysBodyDefSetPos: y is finite", [](int32_t, float v) { rynPhysBodyDefSetPos(0.0f, v); }},
    {"rynPhysBodyDefSetAngle: angle is finite",
     [](int32_t, float v) { rynPhysBodyDefSetAngle(v); }},
    {"rynPhysBodyDefSetRectShapeType: width is finite",
     [](int32_t, float v) { rynPhysBodyDefSetRectShapeType(v, 10.0f); }},
    {"rynPhysBodyDefSetRectShapeType: height is finite",
     [](int32_t, float v) { rynPhysBodyDefSetRectShapeType(10.0f, v); }},
    {"rynPhysBodyDefSetDensity: density is finite",
     [](int32_t, float v) { rynPhysBodyDefSetDensity(v); }},
    {"rynPhysBodyDefSetFriction: friction is finite",
     [](int32_t, float v) { rynPhysBodyDefSetFriction(v); }},
    {"rynPhysBodyDefSetRestitution: restitution is finite",
     [](int32_t, float v) { rynPhysBodyDefSetRestitution(v); }},
    {"rynPhysBodyApplyForce: force.x is finite",
     [](int32_t b, float v) {
         rynPhysBodyApplyForce(b, {v, 0.0f}, {0.0f, 0.0f});
     }},
    {"rynPhysBodyApplyForce: force.y is finite",
     [](int32_t b, float v) {
         rynPhysBodyApplyForce(b, {0.0f, v}, {0.0f, 0.0f});
     }},
    {"rynPhysBodyApplyForce: point.x is finite",
     [](int32_t b, float v) {
         rynPhysBodyApplyForce(b, {0.0f, 0.0f}, {v, 0.0f});
     }},
    {"rynPhysBodyApplyForce: point.y is finite",
     [](int32_t b, float v) {
         rynPhysBodyApplyForce(b, {0.0f, 0.0f}, {0.0f, v});
     }},
    {"rynPhysBodySetLinearVelocity: vx is finite",
     [](int32_t b, float v) { rynPhysBodySetLinearVelocity(b, v, 0.0f); }},
    {"rynPhysBodySetLinearVelocity: vy is finite",
     [](int32_t b, float v) { rynPhysBodySetLinearVelocity(b, 0.0f, v); }},
    {"rynPhysBodySetLinearVelocity1: vx is finite",
     [](int32_t b, float v) { rynPhysBodySetLinearVelocity1(b, v, 0.0f); }},
    {"rynPhysBodySetLinearVelocity1: vy is finite",
     [](int32_t b, float v) { rynPhysBodySetLinearVelocity1(b, 0.0f, v); }},
    {"rynPhysBodySetLinearVelocityX: vx is finite",
     [](int32_t b, float v) { rynPhysBodySetLinearVelocityX(b, v); }},
    {"rynPhysBodySetLinearVelocityY: vy is finite",
     [](int32_t b, float v) { rynPhysBodySetLinearVelocityY(b, v); }},
    {"rynPhysBodySetXForm1: x is finite",
     [](int32_t b, float v) { rynPhysBodySetXForm1(b, v, 0.0f, 0.0f); }},
    {"rynPhysBodySetXForm1: y is finite",
     [](int32_t b, float v) { rynPhysBodySetXForm1(b, 0.0f, v, 0.0f); }},
    {"rynPhysBodySetXForm1: angle is finite",
     [](int32_t b, float v) { rynPhysBodySetXForm1(b, 0.0f, 0.0f, v); }},
};

// NaN fails some of the range checks too (density >= 0.0f, for instance);
// the finiteness check comes first, so every function reports it the same way.
const float kNonFinite[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};

TEST_F(PhysBodyDeathTest, NonFiniteArgumentsAreReportedByFunctionAndArgument) {
    Tracked t;
    // One body serves the whole loop, because each failing call happens in a child process and
    // leaves this one unchanged.
    const int32_t body = dynamicBox(t, 100.0f, 300.0f, 20.0f, 20.0f);
    for (const FloatArgument& argument : kBodyArguments) {
        for (const float value : kNonFinite) {
            // Names the row and the value, since the failing line is the same for every
            // combination.
            SCOPED_TRACE(::testing::Message() << argument.report << " with " << value);
            EXPECT_DEATH(argument.call(body, value),
                         rynTest::assertReport(argument.report, "src/rynservices/rynphysbody"));
        }
    }
}

TEST_F(PhysBody, ExtremeFiniteArgumentsPassTheCheck) {
    // Only what is not a number or infinite is refused: the largest and the
    // smallest positive floats are taken (every range check accepts them).
    Tracked t;
    // A real body, because the calls that take an id must get past the lookup and do their work.
    const int32_t body = dynamicBox(t, 100.0f, 300.0f, 20.0f, 20.0f);
    for (const FloatArgument& argument : kBodyArguments) {
        for (const float value :
             {std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()}) {
            SCOPED_TRACE(::testing::Message() << argument.report << " with " << value);
            // Runs in the test process, so a refused value would abort the test program instead of
            // failing an expectation. The world is never stepped afterwards, so these extremes are
            // not simulated.
            argument.call(body, value);
        }
    }
}

} // namespace
