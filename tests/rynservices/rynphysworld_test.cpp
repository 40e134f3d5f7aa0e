// The world: gravity and time step, listeners, contacts, explosions, world box
// and lifecycle.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "rynservices/rynphys_testsupport.h"
#include "testsupport.h"

namespace {

using rynPhysTest::Tracked;
using PhysWorld = rynPhysTest::World;

TEST_F(PhysWorld, BodyFallsAtTheWorldsGravityAndRestsOnTheFloor) {
    staticBox(0.0f, 0.0f, 1000.0f, 32.0f);
    Tracked low, high;
    dynamicBox(low, 100.0f, 300.0f, 50.0f, 40.0f);
    dynamicBox(high, 105.0f, 400.0f, 40.0f, 40.0f);

    // Semi-implicit Euler at 0.016 s a step under 2 m/s^2 and 100 px/m:
    // after n steps the fall is 2 * 0.016^2 * n(n + 1) / 2 metres.
    steps(50);
    EXPECT_NEAR(low.y, 300.0f - 65.28f, 0.5f);
    EXPECT_NEAR(high.y, 400.0f - 65.28f, 0.5f);

    steps(400);
    // The rectangles themselves touch: the floor top is 32, the lower box's top 72.
    EXPECT_NEAR(low.y, 32.0f, 0.75f);
    EXPECT_NEAR(high.y, 72.0f, 1.5f);
    EXPECT_NEAR(low.x, 100.0f, 0.1f);
    EXPECT_NEAR(low.angle, 0.0f, 0.1f);
}

TEST_F(PhysWorld, ListenersReportTheCornerAndTheRotationAboutIt) {
    Tracked turned;
    rynPhysBodyDefSetPos(100.0f, 50.0f);
    rynPhysBodyDefSetAngle(30.0f);
    rynPhysBodyDefSetRectShapeType(40.0f, 20.0f);
    rynPhysBodyDefSetPosListener(&turned.x, &turned.y);
    rynPhysBodyDefSetAngleListener(&turned.angle);
    rynPhysBodyCreate();
    // Written at once, so a body can be drawn before the first step.
    EXPECT_NEAR(turned.x, 100.0f, 1e-3f);
    EXPECT_NEAR(turned.y, 50.0f, 1e-3f);
    EXPECT_NEAR(turned.angle, 30.0f, 1e-3f);
    steps(1);
    EXPECT_NEAR(turned.x, 100.0f, 1e-3f);
    EXPECT_NEAR(turned.y, 50.0f, 1e-3f);
    EXPECT_NEAR(turned.angle, 30.0f, 1e-3f);

    // A 20 x 40 rectangle turned 90 degrees about its corner at x = 600 lies
    // over x 560..600 and 20 high: it falls on its side and stays there, and a
    // box dropped at x 570 lands on top of it.
    staticBox(500.0f, 0.0f, 200.0f, 32.0f);
    Tracked lying, onTop;
    rynPhysBodyDefSetPos(600.0f, 100.0f);
    rynPhysBodyDefSetAngle(90.0f);
    rynPhysBodyDefSetRectShapeType(20.0f, 40.0f);
    rynPhysBodyDefSetDensity(1.0f);
    rynPhysBodyDefSetPosListener(&lying.x, &lying.y);
    rynPhysBodyDefSetAngleListener(&lying.angle);
    rynPhysBodyCreate();
    dynamicBox(onTop, 570.0f, 200.0f, 20.0f, 20.0f);
    steps(300);
    EXPECT_NEAR(lying.x, 600.0f, 0.5f);
    EXPECT_NEAR(lying.y, 32.0f, 0.75f);
    EXPECT_NEAR(lying.angle, 90.0f, 0.5f);
    EXPECT_NEAR(onTop.y, 52.0f, 1.5f);
}

// ---- Contacts -----------------------------------------------------------------

struct Tag {
    int kind;
    int32_t body;
};

std::vector<rynPhysContact> gContacts;

void record(const rynPhysContact* c) {
    gContacts.push_back(*c);
}

class PhysContacts : public PhysWorld {
  protected:
    void SetUp() override {
        PhysWorld::SetUp();
        gContacts.clear();
        rynPhysContactSetListener(record);
        rynPhysBodyDefSetUserData(&floorTag);
        floorTag.body = staticBox(0.0f, 0.0f, 1000.0f, 32.0f);
    }
    Tag floorTag{7, -1};
};

bool joins(const rynPhysContact& c, const void* a, const void* b) {
    return (c.userDataA == a && c.userDataB == b) || (c.userDataA == b && c.userDataB == a);
}

TEST_F(PhysContacts, ListenerGetsBothUserDataOnceTheStepIsOver) {
    Tag boxTag{1, -1};
    Tracked t;
    boxTag.body = dynamicBox(t, 100.0f, 60.0f, 20.0f, 20.0f, 0, &boxTag);
    // The listener creates a body: impossible while the engine steps.
    static int created;
    created = 0;
    rynPhysContactSetListener([](const rynPhysContact* c) {
        record(c);
        rynPhysBodyDefSetPos(900.0f, 500.0f);
        rynPhysBodyDefSetRectShapeType(5.0f, 5.0f);
        rynPhysBodyCreate();
        created++;
    });
    steps(120);
    ASSERT_EQ(gContacts.size(), 1u);
    EXPECT_TRUE(joins(gContacts[0], &boxTag, &floorTag));
    EXPECT_EQ(gContacts[0].event, RYN_PHYS_CONTACT_BEGIN);
    EXPECT_EQ(created, 1);

    // Leaving the floor ends the contact.
    rynPhysContactSetListener(record);
    rynPhysBodySetLinearVelocityY(boxTag.body, 3.0f);
    steps(5);
    ASSERT_EQ(gContacts.size(), 2u);
    EXPECT_TRUE(joins(gContacts[1], &boxTag, &floorTag));
    EXPECT_EQ(gContacts[1].event, RYN_PHYS_CONTACT_END);
}

std::vector<Tag*> gDestroyTargets;
int gDestroyCalls;

// A contact rule that removes every listed body at the first contact.
void destroyAll(const rynPhysContact* c) {
    gDestroyCalls++;
    record(c);
    for (Tag* t : gDestroyTargets) {
        if (t->body >= 0) {
            rynPhysBodyDestroy(t->body);
            t->body = -1;
        }
    }
}

TEST_F(PhysContacts, ListenerMayDestroyBodiesNamedByLaterContactsOfTheStep) {
    // Two boxes land in the same step; the first contact destroys both.
    Tag a{1, -1}, b{2, -1};
    Tracked ta, tb;
    a.body = dynamicBox(ta, 100.0f, 60.0f, 20.0f, 20.0f, 0, &a);
    b.body = dynamicBox(tb, 300.0f, 60.0f, 20.0f, 20.0f, 0, &b);
    gDestroyTargets = {&a, &b};
    gDestroyCalls = 0;
    rynPhysContactSetListener(destroyAll);
    steps(120);
    EXPECT_EQ(gDestroyCalls, 1);
    EXPECT_EQ(a.body, -1);
    EXPECT_EQ(b.body, -1);
    // Destroying a touching body reports no end of contact.
    EXPECT_EQ(gContacts.size(), 1u);
    EXPECT_EQ(gContacts[0].event, RYN_PHYS_CONTACT_BEGIN);
}

// ---- Explosions ---------------------------------------------------------------

std::vector<rynPhysExplosionHit> gHits;

class PhysExplosion : public PhysWorld {
  protected:
    void SetUp() override {
        create(0.0f);
        gHits.clear();
    }
    // A 20 x 20 box whose centre is at (cx, cy).
    int32_t boxAt(Tracked& t, float cx, float cy, Tag* tag) {
        return dynamicBox(t, cx - 10.0f, cy - 10.0f, 20.0f, 20.0f, 0, tag);
    }
};

TEST_F(PhysExplosion, PushesBodiesInRangeOutwardWeakerWithDistance) {
    Tag nearTag{1, -1}, farTag{2, -1}, outTag{3, -1}, wallTag{4, -1};
    Tracked near, far, out;
    nearTag.body = boxAt(near, 450.0f, 500.0f, &nearTag); // right edge 40 left
    farTag.body = boxAt(far, 500.0f, 600.0f, &farTag);    // lower edge 90 up
    outTag.body = boxAt(out, 800.0f, 500.0f, &outTag);    // 290 right
    rynPhysBodyDefSetUserData(&wallTag);
    staticBox(530.0f, 490.0f, 20.0f, 20.0f); // static, 30 right
    const Tracked outBefore = out;

    rynPhysModelExplosion(500.0f, 500.0f, 150.0f, 0.4f,
                          [](const rynPhysExplosionHit* h) { gHits.push_back(*h); });
    ASSERT_EQ(gHits.size(), 2u);
    EXPECT_NEAR(gHits[0].distance, 40.0f, 0.01f);
    EXPECT_EQ(gHits[0].userData, &nearTag);
    EXPECT_NEAR(gHits[1].distance, 90.0f, 0.01f);
    EXPECT_EQ(gHits[1].userData, &farTag);

    steps(10);
    const float nearMoved = 440.0f - near.x;
    const float farMoved = far.y - 590.0f;
    EXPECT_GT(nearMoved, 0.0f);
    EXPECT_NEAR(near.y, 490.0f, 0.01f);
    EXPECT_GT(farMoved, 0.0f);
    EXPECT_NEAR(far.x, 490.0f, 0.01f);
    // Equal masses and a push falling linearly: (1 - 40/150) / (1 - 90/150).
    EXPECT_NEAR(nearMoved / farMoved, 0.7333f / 0.4f, 0.05f);
    // 0.4 * 0.7333 N s on 0.04 kg is 7.33 m/s: 10 steps of 0.016 s cover 117.3 px.
    EXPECT_NEAR(nearMoved, 117.3f, 1.0f);
    EXPECT_EQ(out.x, outBefore.x);
    EXPECT_EQ(out.y, outBefore.y);
}

TEST_F(PhysExplosion, RangeReachesTheNearestPointOfTheRectangle) {
    // Barrels 25 wide on both sides of an exploding one, and a long plank whose
    // centre is out of range but whose end is not, turned 90 degrees.
    Tag left{1, -1}, right{2, -1}, plank{3, -1};
    Tracked tl, tr, tp;
    left.body = dynamicBox(tl, 460.0f, 500.0f, 25.0f, 25.0f, 0, &left);   // 15 left
    right.body = dynamicBox(tr, 520.0f, 500.0f, 25.0f, 25.0f, 0, &right); // 20 right
    rynPhysBodyDefSetAngle(90.0f);
    plank.body = dynamicBox(tp, 510.0f, 600.0f, 20.0f, 400.0f, 0, &plank); // 100 up
    rynPhysModelExplosion(500.0f, 500.0f, 150.0f, 0.4f,
                          [](const rynPhysExplosionHit* h) { gHits.push_back(*h); });
    ASSERT_EQ(gHits.size(), 3u);
    EXPECT_EQ(gHits[0].userData, &left);
    EXPECT_NEAR(gHits[0].distance, 15.0f, 0.01f);
    EXPECT_EQ(gHits[1].userData, &right);
    EXPECT_NEAR(gHits[1].distance, 20.0f, 0.01f);
    EXPECT_EQ(gHits[2].userData, &plank);
    EXPECT_NEAR(gHits[2].distance, 100.0f, 0.01f);
}

TEST_F(PhysExplosion, CallbackMayDestroyBodiesStillToBeReported) {
    static Tag first{1, -1}, second{2, -1};
    Tracked t1, t2;
    first.body = boxAt(t1, 520.0f, 500.0f, &first);
    second.body = boxAt(t2, 560.0f, 500.0f, &second);
    rynPhysModelExplosion(500.0f, 500.0f, 150.0f, 0.4f, [](const rynPhysExplosionHit* h) {
        gHits.push_back(*h);
        rynPhysBodyDestroy(second.body);
    });
    ASSERT_EQ(gHits.size(), 1u);
    EXPECT_EQ(gHits[0].userData, &first);
    steps(2);
}

// ---- World box and lifecycle --------------------------------------------------

TEST_F(PhysWorld, BodyLeavingTheWorldBoxStopsUntilMovedBackIn) {
    rynPhysWorldDeInit();
    create(-2.0f, 0.0f); // the demo's box starts at y 0
    Tracked t;
    const int32_t body = dynamicBox(t, 100.0f, 50.0f, 20.0f, 20.0f);
    steps(200);
    const float frozenY = t.y;
    EXPECT_LT(frozenY, -10.0f);
    EXPECT_GT(frozenY, -40.0f);
    steps(50);
    EXPECT_EQ(t.y, frozenY);

    rynPhysBodySetXForm1(body, 100.0f, 300.0f, 0.0f);
    EXPECT_EQ(t.y, 300.0f);
    steps(10);
    EXPECT_LT(t.y, 300.0f);
}

TEST_F(PhysWorld, NewWorldReplacesTheOldOneWithItsBodies) {
    Tracked old;
    const int32_t oldBody = dynamicBox(old, 100.0f, 100.0f, 20.0f, 20.0f);
    // Left half set when the world goes: it must not leak into the next world.
    rynPhysBodyDefSetDensity(1.0f);
    rynPhysWorldDeInit();
    create(-2.0f);
    const int32_t fresh = staticBox(0.0f, 0.0f, 10.0f, 10.0f);
    EXPECT_GT(fresh, oldBody); // identifiers are never reused
    EXPECT_EQ(rynPhysBodyGetMass(fresh), 0.0f);
    old.y = 12345.0f;
    steps(5);
    EXPECT_EQ(old.y, 12345.0f); // the old body is gone, its listener untouched

    // Creating over an existing world needs no destroy first.
    Tracked again;
    dynamicBox(again, 100.0f, 100.0f, 20.0f, 20.0f);
    create(-2.0f);
    again.y = 12345.0f;
    steps(5);
    EXPECT_EQ(again.y, 12345.0f);
}

using PhysWorldDeathTest = PhysWorld;

TEST_F(PhysWorldDeathTest, BodiesOfADestroyedWorldAreUnknown) {
    const int32_t body = staticBox(0.0f, 0.0f, 10.0f, 10.0f);
    rynPhysWorldDestroy();
    create(-2.0f);
    EXPECT_DEATH(rynPhysBodyGetMass(body),
                 rynTest::assertReport("unknown body", "src/rynservices/rynphysbody"));
}

TEST_F(PhysWorldDeathTest, StepWithoutAWorld) {
    rynPhysWorldDestroy();
    EXPECT_DEATH(rynPhysWorldUpdate(),
                 rynTest::assertReport("w.world != NULL", "src/rynservices/rynphysworld"));
    EXPECT_DEATH(rynPhysWorldSetGravity({0.0f, -1.0f}),
                 rynTest::assertReport("w.world != NULL", "src/rynservices/rynphysworld"));
}

TEST_F(PhysWorld, ForEachBodyVisitsTheLivingBodiesInTheOrderMadeAsTheirListenersSeeThem) {
    struct Seen {
        int32_t body;
        float x, y, angle;
    };
    std::vector<Seen> seen;
    const auto visit = [](int32_t body, float x, float y, float angle, void* user) {
        static_cast<std::vector<Seen>*>(user)->push_back({body, x, y, angle});
    };
    const int32_t floor = staticBox(0.0f, 0.0f, 1000.0f, 32.0f);
    Tracked a, b, c;
    const int32_t first = dynamicBox(a, 100.0f, 300.0f, 20.0f, 20.0f);
    const int32_t gone = dynamicBox(b, 200.0f, 300.0f, 20.0f, 20.0f);
    const int32_t last = dynamicBox(c, 300.0f, 300.0f, 20.0f, 40.0f);
    rynPhysBodyDestroy(gone);
    steps(30);

    rynPhysWorldForEachBody(visit, &seen);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].body, floor);
    EXPECT_EQ(seen[1].body, first);
    EXPECT_EQ(seen[2].body, last);
    EXPECT_EQ(seen[0].x, 0.0f);
    EXPECT_EQ(seen[0].y, 0.0f);
    EXPECT_EQ(seen[1].x, a.x);
    EXPECT_EQ(seen[1].y, a.y);
    EXPECT_EQ(seen[1].angle, a.angle);
    EXPECT_EQ(seen[2].y, c.y);
    EXPECT_LT(c.y, 300.0f); // it fell: the visit sees the current place

    seen.clear();
    rynPhysWorldDestroy();
    rynPhysWorldForEachBody(visit, &seen);
    EXPECT_TRUE(seen.empty());
}

TEST_F(PhysWorld, NewGravityReachesBodiesThatFellAsleep) {
    staticBox(0.0f, 0.0f, 1000.0f, 32.0f);
    Tracked box;
    dynamicBox(box, 100.0f, 40.0f, 40.0f, 40.0f);
    steps(400); // settled on the floor and asleep
    ASSERT_NEAR(box.y, 32.0f, 0.75f);

    rynPhysWorldSetGravity({0.0f, 2.0f});
    const rynVec2 g = rynPhysWorldGetGravity();
    EXPECT_EQ(g.x, 0.0f);
    EXPECT_EQ(g.y, 2.0f);
    steps(50);
    // Upward now, from rest: the same 65.28 px the fall takes in 50 steps.
    EXPECT_NEAR(box.y, 32.0f + 65.28f, 0.75f);
}

// Every float argument of the world functions that reaches the simulation,
// as the report names it.
struct FloatArgument {
    const char* report;
    void (*call)(float value);
};

const FloatArgument kWorldArguments[] = {
    {"rynPhysWorldSetMeterOfPixelRatio: pixelsPerMeter is finite",
     [](float v) { rynPhysWorldSetMeterOfPixelRatio(v); }},
    {"rynPhysWorldCreate: gravity.x is finite",
     [](float v) {
         rynPhysWorldCreate({{0.0f, 0.0f}, {10.0f, 10.0f}}, {v, 0.0f}, true);
     }},
    {"rynPhysWorldCreate: gravity.y is finite",
     [](float v) {
         rynPhysWorldCreate({{0.0f, 0.0f}, {10.0f, 10.0f}}, {0.0f, v}, true);
     }},
    {"rynPhysWorldSetGravity: gravity.x is finite",
     [](float v) {
         rynPhysWorldSetGravity({v, 0.0f});
     }},
    {"rynPhysWorldSetGravity: gravity.y is finite",
     [](float v) {
         rynPhysWorldSetGravity({0.0f, v});
     }},
    {"rynPhysModelExplosion: x is finite",
     [](float v) { rynPhysModelExplosion(v, 0.0f, 10.0f, 1.0f, nullptr); }},
    {"rynPhysModelExplosion: y is finite",
     [](float v) { rynPhysModelExplosion(0.0f, v, 10.0f, 1.0f, nullptr); }},
    {"rynPhysModelExplosion: radius is finite",
     [](float v) { rynPhysModelExplosion(0.0f, 0.0f, v, 1.0f, nullptr); }},
    {"rynPhysModelExplosion: strength is finite",
     [](float v) { rynPhysModelExplosion(0.0f, 0.0f, 10.0f, v, nullptr); }},
};

const float kNonFinite[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};

TEST_F(PhysWorldDeathTest, NonFiniteArgumentsAreReportedByFunctionAndArgument) {
    Tracked t;
    dynamicBox(t, 100.0f, 300.0f, 20.0f, 20.0f);
    for (const FloatArgument& argument : kWorldArguments) {
        for (const float value : kNonFinite) {
            SCOPED_TRACE(::testing::Message() << argument.report << " with " << value);
            EXPECT_DEATH(argument.call(value),
                         rynTest::assertReport(argument.report, "src/rynservices/rynphysworld"));
        }
    }
}

TEST_F(PhysWorld, InfiniteWorldBoxNeverStopsABody) {
    // The box only decides when a body leaves the world; infinite bounds are
    // a world without edges, not a bad value.
    rynPhysWorldDeInit();
    rynPhysWorldInit();
    const float inf = std::numeric_limits<float>::infinity();
    rynPhysWorldCreate({{-inf, -inf}, {inf, inf}}, {0.0f, -2.0f}, true);
    Tracked t;
    dynamicBox(t, 100.0f, 0.0f, 20.0f, 20.0f);
    steps(200);
    const float fallen = t.y;
    EXPECT_LT(fallen, -100.0f);
    steps(10);
    EXPECT_LT(t.y, fallen) << "still falling";
}

} // namespace
