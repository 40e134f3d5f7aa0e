// Contact rules, laser beams, gates, barrels, cargo boxes, explosions and
// debris of the real game, in a small world of their own on a floor.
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
    contactTag barrelTag{kTagBarrel, &barrel};
    contactTag defenderTag{kTagDefender, &defender};
    contactTag turretTag{kTagTurret, &turret};
    contactTag playerBulletTag{kTagPlayerBullet, &playerBullet};
    contactTag enemyBulletTag{kTagEnemyBullet, &enemyBullet};
    contactTag clawTag{kTagClaw, &life};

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
    const uint32_t words[] = {RYN_PHYS_CONTACT_END, 2u, 0x80000000u};
    for (uint32_t word : words) {
        dispatch(&o.barrelTag, &o.playerBulletTag, word);
        dispatch(&o.enemyBulletTag, &o.clawTag, word);
        dispatch(&o.turretTag, &o.playerBulletTag, word);
        dispatch(&o.defenderTag, &o.playerBulletTag, word);
    }
    EXPECT_EQ(effectsOf(o), untouched);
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
    for (const Case& c : cases) {
        Owners o;
        o.life = {c.health, c.armor};
        dispatch(&o.clawTag, &o.enemyBulletTag);
        EXPECT_EQ(o.life.health, c.expectedHealth) << c.health << "/" << c.armor;
        EXPECT_EQ(o.life.armor, c.expectedArmor) << c.health << "/" << c.armor;
        EXPECT_TRUE(o.enemyBullet.spent);
    }
}

// ---- The small world ----------------------------------------------------------------

constexpr float kFloorTop = 32.0f;
const rynColor kWhite = {1.0f, 1.0f, 1.0f, 1.0f};

class VeskDestructibles : public ::testing::Test {
  protected:
    void SetUp() override {
        startEffectsFixture(kFloorTop);
        scoreBefore = hud().score;
    }

    // Runs frames until the condition holds; false when it never did.
    template <typename F> bool runUntil(F condition, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) {
                return true;
            }
            runFrames(1);
        }
        return condition();
    }

    int32_t scoreBefore = 0;
};

// A dynamic body carrying a tag, launched at a speed in m/s.
int32_t launch(contactTag* tag, float x, float y, float vx, float vy, int32_t group) {
    rynPhysBodyDefSetPos(x, y);
    rynPhysBodyDefSetRectShapeType(10.0f, 8.0f);
    rynPhysBodyDefSetDensity(1.0f);
    rynPhysBodyDefSetRestitution(0.2f);
    rynPhysBodyDefSetBullet(true);
    rynPhysBodyDefSetFilterGroupIndex(group);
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

TEST_F(VeskDestructibles, ExplosionSetsOffBarrelsCloserThan32PixelsAfterATenthOfASecond) {
    // One blast per case, far apart, each with a barrel on the floor at a gap
    // from the blast point; untagged and foreign bodies in reach must not
    // disturb the chain.
    struct Case {
        float gap;
        bool goesOff;
    } cases[] = {{0.0f, true}, {20.0f, true}, {31.0f, true}, {40.0f, false}, {100.0f, false}};
    std::vector<Barrel*> barrels;
    std::vector<float> blastX;
    for (const Case& c : cases) {
        blastX.push_back(300.0f + 400.0f * static_cast<float>(barrels.size()));
        barrels.push_back(barrelCreate(4, blastX.back() + c.gap, kFloorTop, false));
    }
    cargoBoxCreate(4, blastX[0] - 20.0f, kFloorTop + 40.0f); // no user data
    Defender* defender = defenderCreate();
    defenderPlace(defender, blastX[1] - 120.0f, kFloorTop + 30.0f);
    runFrames(3);
    for (float x : blastX) {
        const rynRect blast = {x - 12.5f, kFloorTop, 25.0f, 25.0f};
        explosionSpawn(demoResources().explosion, &blast, 0.0f, &kWhite);
    }
    EXPECT_EQ(explosionsInUse(), 5);
    runSeconds(0.085);
    for (Barrel* b : barrels) {
        EXPECT_TRUE(b->alive) << "too early";
    }
    runSeconds(0.05);
    for (size_t i = 0; i < barrels.size(); ++i) {
        EXPECT_EQ(!barrels[i]->alive, cases[i].goesOff) << "gap " << cases[i].gap;
    }
}

TEST_F(VeskDestructibles, StackOfBarrelsGoesOffAsAChain) {
    std::vector<Barrel*> stack;
    for (int i = 0; i < 3; ++i) {
        stack.push_back(barrelCreate(4, 700.0f, kFloorTop + 25.0f * static_cast<float>(i), false));
    }
    runFrames(5);
    barrelDetonate(stack[0]);
    std::vector<double> goneAt(stack.size(), -1.0);
    for (int f = 0; f < 40; ++f) {
        runFrames(1);
        for (size_t i = 0; i < stack.size(); ++i) {
            if (!stack[i]->alive && goneAt[i] < 0.0) {
                goneAt[i] = now;
            }
        }
    }
    for (size_t i = 0; i < stack.size(); ++i) {
        ASSERT_GE(goneAt[i], 0.0) << "barrel " << i << " never went off";
    }
    for (size_t i = 1; i < stack.size(); ++i) {
        const double link = goneAt[i] - goneAt[i - 1];
        EXPECT_GE(link, 0.1) << "link " << i;
        EXPECT_LE(link, 0.1 + 2 * 0.017 + 1e-6) << "link " << i;
    }
    EXPECT_EQ(hud().score - scoreBefore, 3000);
}

TEST_F(VeskDestructibles, SlowMotionBarrelStartsSlowMotion) {
    Barrel* plain = barrelCreate(4, 300.0f, kFloorTop, false);
    Barrel* slow = barrelCreate(4, 500.0f, kFloorTop, true);
    runFrames(2);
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
    runSeconds(0.5, 0.01);
    EXPECT_NEAR(frames - before, 5, 1);
}

TEST_F(VeskDestructibles, FullExplosionPoolDropsTheExplosionWithItsChain) {
    for (int i = 0; i < kExplosionSlots; ++i) {
        const rynRect r = {100.0f + 200.0f * static_cast<float>(i), 500.0f, 25.0f, 25.0f};
        explosionSpawn(demoResources().explosion, &r, 0.0f, &kWhite);
    }
    EXPECT_EQ(explosionsInUse(), kExplosionSlots);
    Barrel* barrel = barrelCreate(4, 2000.0f, kFloorTop, false);
    runFrames(2);
    const rynRect nearBarrel = {2000.0f, kFloorTop, 25.0f, 25.0f};
    explosionSpawn(demoResources().explosion, &nearBarrel, 0.0f, &kWhite);
    EXPECT_EQ(explosionsInUse(), kExplosionSlots);
    runSeconds(0.2);
    EXPECT_TRUE(barrel->alive);
    // An exploding barrel is still removed and scored when no slot is free.
    barrelDetonate(barrel);
    runFrames(1);
    EXPECT_FALSE(barrel->alive);
    EXPECT_EQ(hud().score - scoreBefore, 1000);
    // Slots come free when their animation has played.
    ASSERT_TRUE(runUntil([] { return explosionsInUse() == 0; }, 120));
    const rynRect again = {300.0f, 300.0f, 25.0f, 25.0f};
    explosionSpawn(demoResources().explosion, &again, 0.0f, &kWhite);
    EXPECT_EQ(explosionsInUse(), 1);
}

// ---- Laser beams, targets and cargo boxes -------------------------------------------

struct HitCounter {
    int hits = 0;
};

void countHit(void* counter) {
    static_cast<HitCounter*>(counter)->hits += 1;
}

TEST_F(VeskDestructibles, TargetsCrossedByLitBeamsAreHitOncePerFramePerBeam) {
    bool lit = true;
    bool dark = false;
    laserBeamAdd(100.0f, 100.0f, 100.0f, 700.0f, &lit);  // vertical at x 100
    laserBeamAdd(50.0f, 400.0f, 900.0f, 400.0f, &lit);   // horizontal at y 400
    laserBeamAdd(300.0f, 100.0f, 300.0f, 700.0f, &dark); // vertical at x 300, off
    struct Case {
        rynRect rect;
        bool active;
        int hitsPerFrame;
    } cases[] = {
        {{90.0f, 200.0f, 20.0f, 20.0f}, true, 1},  // first beam only
        {{90.0f, 390.0f, 20.0f, 20.0f}, true, 2},  // where the two lit beams cross
        {{290.0f, 200.0f, 20.0f, 20.0f}, true, 0}, // only the dark beam
        {{290.0f, 390.0f, 20.0f, 20.0f}, true, 1}, // dark and second beam
        {{500.0f, 200.0f, 20.0f, 20.0f}, true, 0}, // nowhere near
        {{90.0f, 200.0f, 20.0f, 20.0f}, false, 0}, // inactive target
        {{95.0f, 690.0f, 10.0f, 20.0f}, true, 1},  // over the beam's end point
        {{95.0f, 701.0f, 10.0f, 20.0f}, true, 0},  // just past the end
    };
    const int n = sizeof cases / sizeof cases[0];
    HitCounter counters[n];
    bool active[n];
    for (int i = 0; i < n; ++i) {
        active[i] = cases[i].active;
        laserTargetAdd(&active[i], &cases[i].rect, countHit, &counters[i]);
    }
    runFrames(3);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(counters[i].hits, 3 * cases[i].hitsPerFrame) << "case " << i;
    }
    // Switching a beam on is seen on the next frame.
    dark = true;
    runFrames(1);
    EXPECT_EQ(counters[2].hits, 1);
}

TEST_F(VeskDestructibles, LitBeamShattersCargoBoxIntoTwentyFivePieces) {
    CargoBox* box = cargoBoxCreate(4, 500.0f, kFloorTop + 300.0f); // falls from the air
    CargoBox* beside = cargoBoxCreate(4, 700.0f, kFloorTop);
    bool on = false;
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

// ---- Gates ----------------------------------------------------------------------------

void expectNear(const rynRect& actual, const rynRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-2) << "x of a rectangle at " << expected.x;
    EXPECT_NEAR(actual.y, expected.y, 1e-2) << "y of a rectangle at " << expected.x;
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

TEST_F(VeskDestructibles, GateLayoutsPlaceHosesAndBeams) {
    struct Case {
        void (*setUp)(Gate*, float);
        float x;
        rynRect hose1, hose2;
        float hose1Angle, hose2Angle;
        float beamStartX, beamEndX; // the beam runs from y 90 to y 660
    } cases[] = {
        {gateSetUpA, 1000.0f, {1050, 82, 50, 50}, {1003, 653, 50, 50}, 180, 0, 1027.5f, 1027.5f},
        {gateSetUpB, 2000.0f, {2045, 80, 50, 50}, {1820, 655, 50, 50}, 202, 22, 2015.5f, 1844.5f},
        {gateSetUpC, 3000.0f, {3055, 70, 50, 50}, {3215, 665, 50, 50}, 161, 338, 3037.5f, 3237.0f},
    };
    for (const Case& c : cases) {
        Gate* gate = gateCreate();
        c.setUp(gate, c.x);
        EXPECT_TRUE(gate->beamOn);
        EXPECT_EQ(gate->beamCount, 57);
        // Written back by the hose bodies, through metres.
        expectNear(gate->hose1, c.hose1);
        expectNear(gate->hose2, c.hose2);
        EXPECT_NEAR(gate->hose1Angle, c.hose1Angle, 1e-3) << c.x;
        EXPECT_NEAR(gate->hose2Angle, c.hose2Angle, 1e-3) << c.x;
    }
    // Small targets on each beam's ends are crossed; one where a straight
    // beam would end is crossed only for layout A.
    struct Probe {
        float x, y;
        int expected;
    } probes[] = {
        {1027.5f, 90.0f, 1},  {1027.5f, 660.0f, 1}, {2015.5f, 90.0f, 1},  {1844.5f, 660.0f, 1},
        {2015.5f, 660.0f, 0}, {3037.5f, 90.0f, 1},  {3237.0f, 660.0f, 1}, {3037.5f, 660.0f, 0},
    };
    const int n = sizeof probes / sizeof probes[0];
    std::vector<rynRect> rects(n);
    std::vector<HitCounter> counters(n);
    static const bool kActive = true;
    for (int i = 0; i < n; ++i) {
        rects[i] = {probes[i].x - 1.0f, probes[i].y - 1.0f, 2.0f, 2.0f};
        laserTargetAdd(&kActive, &rects[i], countHit, &counters[i]);
    }
    runFrames(1);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(counters[i].hits, probes[i].expected) << probes[i].x << ", " << probes[i].y;
    }
}

TEST_F(VeskDestructibles, GateGroupDarkensOneGateAtATimeInOrderAdded) {
    GateGroup* group = gateGroupCreate(0.8f);
    Gate* gates[5];
    for (int i = 0; i < 5; ++i) {
        gates[i] = gateCreate();
        gateSetUpA(gates[i], 1000.0f + 300.0f * static_cast<float>(i));
        gateGroupAdd(group, gates[i]);
    }
    auto darkGates = [&] {
        std::vector<int> dark;
        for (int i = 0; i < 5; ++i) {
            if (!gates[i]->beamOn) {
                dark.push_back(i + 1);
            }
        }
        return dark;
    };
    // All lit until more than 0.8 s have passed.
    runSeconds(0.75, 0.05);
    EXPECT_TRUE(darkGates().empty());
    for (int i = 0; i < 10 && darkGates().empty(); ++i) {
        tick(0.05);
    }
    std::vector<int> order = darkGates();
    ASSERT_EQ(order.size(), 1u);
    double lastChange = now;
    std::vector<double> periods;
    while (order.size() < 7 && now < 8.0) {
        tick(0.05);
        const std::vector<int> dark = darkGates();
        ASSERT_EQ(dark.size(), 1u) << "at " << now;
        if (order.back() != dark[0]) {
            order.push_back(dark[0]);
            periods.push_back(now - lastChange);
            lastChange = now;
        }
    }
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 5, 1, 2, 3}));
    for (double p : periods) {
        EXPECT_NEAR(p, 0.85, 0.051); // more than 0.8 s, on 0.05 s ticks
    }
}

TEST_F(VeskDestructibles, EmptyGateGroupWaitsForItsFirstGate) {
    GateGroup* group = gateGroupCreate(0.1f);
    runSeconds(0.5, 0.05); // switches with nothing to switch
    Gate* gate = gateCreate();
    gateSetUpB(gate, 1000.0f);
    gateGroupAdd(group, gate);
    runSeconds(0.2, 0.05);
    EXPECT_FALSE(gate->beamOn); // a group of one keeps its only gate dark
}

// ---- Debris ---------------------------------------------------------------------------

TEST_F(VeskDestructibles, DebrisPiecesFlyFromTheMiddleOfTheGrid) {
    const rynRect rect = {100.0f, 200.0f, 50.0f, 40.0f};
    debrisShatter(&rect, 5, 4, demoResources().cargoBox, -1, 30.0f, 2.0f, 0.5f, 10.0f);
    ASSERT_EQ(debrisInUse(), 20);
    const DebrisPiece* pool = debrisPool();
    // Pieces are taken row by row from the bottom, first free slot first.
    const float fx[5] = {-2.0f, -1.0f, 0.9f, 1.0f, 2.0f}; // 5 / 2 = 2 is the middle
    const float fy[4] = {-2.0f, -1.0f, 0.9f, 1.0f};       // 4 / 2 = 2 is the middle
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 5; ++j) {
            const DebrisPiece& p = pool[i * 5 + j];
            SCOPED_TRACE(testing::Message() << "row " << i << " column " << j);
            EXPECT_TRUE(p.inUse);
            EXPECT_FLOAT_EQ(p.dirX, 1.0f / fx[j]);
            EXPECT_FLOAT_EQ(p.dirY, 1.0f / fy[i]);
            EXPECT_FLOAT_EQ(p.rect.x, 100.0f + 10.0f * static_cast<float>(j));
            EXPECT_FLOAT_EQ(p.rect.y, 200.0f + 10.0f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(p.rect.width, 10.0f);
            EXPECT_FLOAT_EQ(p.rect.height, 10.0f);
            EXPECT_FLOAT_EQ(p.tex.x, 0.2f * static_cast<float>(j));
            EXPECT_FLOAT_EQ(p.tex.y, 0.25f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(p.tex.width, 0.2f);
            EXPECT_FLOAT_EQ(p.tex.height, 0.25f);
            EXPECT_EQ(p.frame, -1);
            EXPECT_FLOAT_EQ(p.angle, 30.0f);
        }
    }
    // One step: moved by direction x speed, shrunk, spun.
    const DebrisPiece middle = pool[2 * 5 + 2];
    debrisStep(nullptr);
    EXPECT_FLOAT_EQ(pool[12].rect.x, middle.rect.x + 2.0f / 0.9f);
    EXPECT_FLOAT_EQ(pool[12].rect.y, middle.rect.y + 2.0f / 0.9f);
    EXPECT_FLOAT_EQ(pool[12].rect.width, 9.5f);
    EXPECT_FLOAT_EQ(pool[12].angle, 40.0f);
    EXPECT_FLOAT_EQ(pool[0].rect.x, 100.0f - 1.0f);
    EXPECT_FLOAT_EQ(pool[0].rect.y, 200.0f - 1.0f);
}

TEST_F(VeskDestructibles, DebrisIsFreedOnlyOnceShrunkBelowZero) {
    const rynRect rect = {100.0f, 200.0f, 10.0f, 20.0f};
    // Pieces 5 x 10 shrinking by 1: width 0 after five steps still flies.
    debrisShatter(&rect, 2, 2, demoResources().cargoBox, 0, 0.0f, 0.0f, 1.0f, 0.0f);
    for (int s = 1; s <= 5; ++s) {
        debrisStep(nullptr);
        EXPECT_EQ(debrisInUse(), 4) << "step " << s;
    }
    debrisStep(nullptr);
    EXPECT_EQ(debrisInUse(), 0);
    // The freed pieces are taken again.
    debrisShatter(&rect, 3, 3, demoResources().cargoBox, -1, 0.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(debrisInUse(), 9);
    // A grid without cells takes nothing.
    debrisShatter(&rect, 0, 3, demoResources().cargoBox, -1, 0.0f, 0.0f, 1.0f, 0.0f);
    debrisShatter(&rect, 3, -1, demoResources().cargoBox, -1, 0.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(debrisInUse(), 9);
}

TEST_F(VeskDestructibles, FullDebrisPoolEndsAShatterEarly) {
    const rynRect big = {0.0f, 0.0f, 990.0f, 100.0f};
    debrisShatter(&big, 99, 10, demoResources().cargoBox, -1, 0.0f, 0.0f, 0.001f, 0.0f);
    ASSERT_EQ(debrisInUse(), 990);
    const rynRect box = {500.0f, 500.0f, 50.0f, 50.0f};
    debrisShatter(&box, 5, 5, demoResources().cargoBox, -1, 0.0f, 1.0f, 0.001f, 0.0f);
    EXPECT_EQ(debrisInUse(), kDebrisPieces);
    // The ten taken are the first two rows of the box.
    const DebrisPiece* pool = debrisPool();
    for (int k = 0; k < 10; ++k) {
        EXPECT_FLOAT_EQ(pool[990 + k].rect.x, 500.0f + 10.0f * static_cast<float>(k % 5));
        EXPECT_FLOAT_EQ(pool[990 + k].rect.y, 500.0f + 10.0f * static_cast<float>(k / 5));
    }
    runFrames(2); // the full pool draws and steps
    EXPECT_EQ(debrisInUse(), kDebrisPieces);
}

} // namespace
