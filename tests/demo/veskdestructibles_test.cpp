// The damage model of the real game: the contact rules on their own, then
// barrels and cargo boxes in a small world of their own on a floor.
#include <vector>

#include "veskdemo_testsupport.h"

using namespace veskTest;

namespace {

// ---- Contact rules (no world needed: the rules only touch the owners) -------------

struct Owners {
    Barrel barrel{};
    Defender defender{};
    Turret turret{};
    BulletSlot playerBullet{};
    BulletSlot enemyBullet{};
    HealthArmor life{100, 100};
    // Each tag points at a member of the same Owners, so do not copy one: the copy's tags would
    // still lead to the first one's members. clawTag carries the HealthArmor alone.
    contactTag barrelTag{kTagBarrel, &barrel};
    contactTag defenderTag{kTagDefender, &defender};
    contactTag turretTag{kTagTurret, &turret};
    contactTag playerBulletTag{kTagPlayerBullet, &playerBullet};
    contactTag enemyBulletTag{kTagEnemyBullet, &enemyBullet};
    contactTag clawTag{kTagClaw, &life};

    // A kind without a case of its own gives the defender's tag, so a kind new to these tests
    // needs a case here or it is tested as a defender.
    contactTag* byKind(int32_t kind) {
        switch (kind) {
        case kTagClaw:
            return &clawTag;
        case kTagPlayerBullet:
            return &playerBulletTag;
        case kTagEnemyBullet:
            return &enemyBulletTag;
        case kTagBarrel:
            return &barrelTag;
        case kTagTurret:
            return &turretTag;
        default:
            return &defenderTag;
        }
    }
};

// What the rules may change, in one comparable record.
struct Effects {
    // The defaults are the state of a fresh Owners, so a default Effects means that nothing
    // happened. A field added here must also go into the comparison, the output and effectsOf, or
    // a change in it passes unseen.
    int barrelHits = 0, defenderHits = 0, turretHits = 0;
    bool playerSpent = false, enemySpent = false;
    int health = 100, armor = 100;
    bool operator==(const Effects& o) const {
        return barrelHits == o.barrelHits && defenderHits == o.defenderHits &&
               turretHits == o.turretHits && playerSpent == o.playerSpent &&
               enemySpent == o.enemySpent && health == o.health && armor == o.armor;
    }
};

std::ostream& operator<<(std::ostream& out, const Effects& e) {
    return out << "barrel " << e.barrelHits << " defender " << e.defenderHits << " turret "
               << e.turretHits << " playerSpent " << e.playerSpent << " enemySpent " << e.enemySpent
               << " health " << e.health << " armor " << e.armor;
}

Effects effectsOf(const Owners& o) {
    Effects e;
    e.barrelHits = o.barrel.hits;
    e.defenderHits = o.defender.hits;
    e.turretHits = o.turret.hits;
    e.playerSpent = o.playerBullet.spent;
    e.enemySpent = o.enemyBullet.spent;
    e.health = o.life.health;
    e.armor = o.life.armor;
    return e;
}

// Hands the rules one contact directly, without a world, so its effect can be checked when the
// call returns. The event is a begin unless the caller names another.
void dispatch(void* a, void* b, uint32_t event = RYN_PHYS_CONTACT_BEGIN) {
    const rynPhysContact contact = {a, b, event};
    contactDispatch(&contact);
}

TEST(VeskContactRules, EachRuleActsInBothOrders) {
    struct Case {
        int32_t kindA, kindB;
        Effects expected;
    };
    Effects barrelHit;
    barrelHit.barrelHits = 1; // the bullet bounces on, unspent
    Effects defenderHit;
    defenderHit.defenderHits = 1;
    defenderHit.playerSpent = true;
    Effects clawHit;
    clawHit.enemySpent = true;
    clawHit.armor = 99;
    Effects turretHit;
    turretHit.turretHits = 1;
    turretHit.playerSpent = true;
    const Effects nothing;
    const Case cases[] = {
        {kTagBarrel, kTagPlayerBullet, barrelHit},
        {kTagDefender, kTagPlayerBullet, defenderHit},
        {kTagEnemyBullet, kTagClaw, clawHit},
        {kTagTurret, kTagPlayerBullet, turretHit},
        // Pairs no rule names.
        {kTagEnemyBullet, kTagDefender, nothing},
        {kTagEnemyBullet, kTagTurret, nothing},
        {kTagEnemyBullet, kTagBarrel, nothing},
        {kTagPlayerBullet, kTagClaw, nothing},
        {kTagPlayerBullet, kTagEnemyBullet, nothing},
        {kTagPlayerBullet, kTagPlayerBullet, nothing},
        {kTagBarrel, kTagClaw, nothing},
    };
    for (const Case& c : cases) {
        for (bool swapped : {false, true}) {
            // A new set for each order, or the hits of the first would still be counted in the
            // second: 2 where 1 is expected. For the pair of two player bullets both lookups give
            // the same tag, so there the bullet meets itself.
            Owners o;
            contactTag* a = o.byKind(c.kindA);
            contactTag* b = o.byKind(c.kindB);
            if (swapped) {
                std::swap(a, b);
            }
            dispatch(a, b);
            EXPECT_EQ(effectsOf(o), c.expected)
                << "kinds " << a->kind << " and " << b->kind << (swapped ? " (swapped)" : "");
        }
    }
}

TEST(VeskContactRules, EndEventsAndUntaggedBodiesDoNothing) {
    Owners o;
    const Effects untouched = effectsOf(o);
    // The pairs dispatched below are ones a rule acts on when the contact begins, so only the
    // event word can hold the effect back.
    const uint32_t words[] = {RYN_PHYS_CONTACT_END, 2u, 0x80000000u};
    for (uint32_t word : words) {
        dispatch(&o.barrelTag, &o.playerBulletTag, word);
        dispatch(&o.enemyBulletTag, &o.clawTag, word);
        dispatch(&o.turretTag, &o.playerBulletTag, word);
        dispatch(&o.defenderTag, &o.playerBulletTag, word);
    }
    EXPECT_EQ(effectsOf(o), untouched);
    // Null stands for a body without a tag. These are begin events, so only the missing tag keeps
    // the rules from acting.
    dispatch(nullptr, &o.playerBulletTag);
    dispatch(&o.barrelTag, nullptr);
    dispatch(nullptr, &o.clawTag);
    dispatch(&o.enemyBulletTag, nullptr);
    dispatch(nullptr, nullptr);
    EXPECT_EQ(effectsOf(o), untouched);
}

TEST(VeskContactRules, EnemyBulletsDrainArmourThenHealthAndStopAtZero) {
    struct Case {
        int health, armor;
        int expectedHealth, expectedArmor;
    } cases[] = {
        {100, 100, 100, 99}, {100, 1, 100, 0}, {100, 0, 99, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}};
    // The hit comes off the armour first: {100, 1} ends at 100 and 0, and only {100, 0} takes
    // health to 99. With both at 0 neither goes negative, yet the bullet is still spent.
    for (const Case& c : cases) {
        Owners o;
        o.life = {c.health, c.armor};
        dispatch(&o.clawTag, &o.enemyBulletTag);
        EXPECT_EQ(o.life.health, c.expectedHealth) << c.health << "/" << c.armor;
        EXPECT_EQ(o.life.armor, c.expectedArmor) << c.health << "/" << c.armor;
        EXPECT_TRUE(o.enemyBullet.spent);
    }
}
// ---- Barrels and cargo boxes in the small world ---------------------------------------

class VeskDestructibles : public EffectsWorld {};

// A dynamic body carrying a tag, launched at a speed in m/s.
int32_t launch(contactTag* tag, float x, float y, float vx, float vy, int32_t group) {
    rynPhysBodyDefSetPos(x, y);
    rynPhysBodyDefSetRectShapeType(10.0f, 8.0f);
    rynPhysBodyDefSetDensity(1.0f);
    rynPhysBodyDefSetRestitution(0.2f);
    rynPhysBodyDefSetBullet(true);
    rynPhysBodyDefSetFilterGroupIndex(group);
    // Contacts of this body hand the tag's address on to the rules, so the tag must live as long
    // as the world is stepped with the body in it.
    rynPhysBodyDefSetUserData(tag);
    const int32_t body = rynPhysBodyCreate();
    rynPhysBodySetLinearVelocity1(body, vx, vy);
    return body;
}
TEST_F(VeskDestructibles, ContactsOfTheWorldReachTheRules) {
    Barrel* barrel = barrelCreate(4, 400.0f, kFloorTop, false);
    BulletSlot slot{};
    slot.tag = {kTagPlayerBullet, &slot};
    launch(&slot.tag, 300.0f, kFloorTop + 8.0f, 6.0f, 0.0f, -4);
    // Stops at the first frame that shows a hit, so a later bounce cannot raise the count checked
    // next. 40 frames are about 0.68 s.
    ASSERT_TRUE(runUntil([&] { return barrel->hits > 0; }, 40));
    EXPECT_EQ(barrel->hits, 1);
    EXPECT_FALSE(slot.spent);
    EXPECT_TRUE(barrel->alive);
}
TEST_F(VeskDestructibles, BarrelExplodesOnTheFifthHitAndScores) {
    Barrel* barrel = barrelCreate(4, 400.0f, kFloorTop, false);
    BulletSlot slot{};
    slot.tag = {kTagPlayerBullet, &slot};
    runFrames(2);
    for (int hit = 1; hit <= 5; ++hit) {
        // The dispatch delivers the hit, and a frame runs before alive is read so that the game
        // can act on the count. The barrel lives through hits 1 to 4 and is gone after 5.
        dispatch(&slot.tag, &barrel->tag);
        runFrames(1);
        EXPECT_EQ(barrel->alive, hit < 5) << "after hit " << hit;
    }
    EXPECT_EQ(barrel->body, -1);
    EXPECT_EQ(explosionsInUse(), 1);
    EXPECT_EQ(hud().score - scoreBefore, 1000);
    // Gone for good: further hits change nothing.
    dispatch(&slot.tag, &barrel->tag);
    runFrames(2);
    EXPECT_EQ(hud().score - scoreBefore, 1000);
    EXPECT_EQ(explosionsInUse(), 1);
}
TEST_F(VeskDestructibles, SlowMotionBarrelStartsSlowMotion) {
    Barrel* plain = barrelCreate(4, 300.0f, kFloorTop, false);
    Barrel* slow = barrelCreate(4, 500.0f, kFloorTop, true);
    runFrames(2);
    // The plain barrel goes first: it must leave the frame as it is, so the change seen after the
    // second comes from the slow one.
    barrelDetonate(plain);
    runFrames(1);
    EXPECT_FALSE(plain->alive);
    EXPECT_EQ(frame().postProcess, 0);
    EXPECT_TRUE(frame().shadowsEnabled);
    barrelDetonate(slow);
    runFrames(1);
    EXPECT_FALSE(slow->alive);
    EXPECT_EQ(frame().postProcess, demoResources().postProcess[1]);
    EXPECT_FALSE(frame().shadowsEnabled);
    // The frame now comes ten times a second.
    const int before = frames;
    // Half a second at ten frames a second is 5 frames. One either way is allowed, as it depends
    // on where in the 0.1 s period the count began.
    runSeconds(0.5, 0.01);
    EXPECT_NEAR(frames - before, 5, 1);
}
TEST_F(VeskDestructibles, LitBeamShattersCargoBoxIntoTwentyFivePieces) {
    CargoBox* box = cargoBoxCreate(4, 500.0f, kFloorTop + 300.0f); // falls from the air
    CargoBox* beside = cargoBoxCreate(4, 700.0f, kFloorTop);
    bool on = false;
    // Both beams are given the same flag, so it must outlive the frames run here, and setting it
    // lights them together. The second runs aslant: at height 332, where the box starts, it is at
    // x = 400 + 250 * 332 / 700, about 519, close to the first at 516.
    laserBeamAdd(516.0f, 0.0f, 516.0f, 700.0f, &on);
    // A second beam crossing the box must not shatter it twice.
    laserBeamAdd(400.0f, 0.0f, 650.0f, 700.0f, &on);
    runFrames(3);
    EXPECT_TRUE(box->alive);
    EXPECT_EQ(debrisInUse(), 0);
    on = true;
    runFrames(1);
    EXPECT_FALSE(box->alive);
    EXPECT_TRUE(beside->alive);
    EXPECT_EQ(debrisInUse(), 25);
    const float y = box->rect.y;
    runFrames(10);
    EXPECT_EQ(debrisInUse(), 25);
    // The body stays in the world, unseen: it goes on falling.
    EXPECT_LT(box->rect.y, y - 1.0f);
}
} // namespace
