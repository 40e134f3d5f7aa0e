// Defenders, the turret and enemy bullets of the real game, in a small world
// of their own on a floor.
#include <set>
#include <vector>

#include "veskdemo_testsupport.h"

using namespace veskTest;

namespace {

constexpr float kFloorTop = 32.0f;

int bulletsInUse() {
    int n = 0;
    for (const BulletSlot& s : enemies().bullets) {
        n += s.inUse ? 1 : 0;
    }
    return n;
}

class VeskEnemies : public ::testing::Test {
  protected:
    void SetUp() override {
        startEffectsFixture(kFloorTop);
        defenderSetTarget(&target);
        scoreBefore = hud().score;
    }

    // Puts the target's centre at (x, y).
    void targetAt(float x, float y) {
        target.x = x - target.width / 2.0f;
        target.y = y - target.height / 2.0f;
    }

    // New bullets: each one has a body never seen before.
    int countNewBullets() {
        int n = 0;
        for (const BulletSlot& s : enemies().bullets) {
            if (s.inUse && seenBodies.insert(s.body).second) {
                ++n;
            }
        }
        return n;
    }

    rynRect target = {0.0f, 0.0f, 128.0f, 128.0f};
    int32_t scoreBefore = 0;
    std::set<int32_t> seenBodies;
};

// ---- Defenders --------------------------------------------------------------------

TEST_F(VeskEnemies, DefenderLevelWithItsTargetStopsAndFiresEveryFifthOfASecond) {
    Defender* d = defenderCreate();
    defenderPlace(d, 600.0f, 300.0f); // centre (650, 325), facing left
    targetAt(300.0f, 350.0f);         // 350 to the left, 25 higher
    runFrames(2);
    const float x = d->rect.x;
    const float y = d->rect.y;
    std::vector<double> shots;
    for (int f = 0; f < 40; ++f) {
        runFrames(1);
        for (int n = countNewBullets(); n > 0; --n) {
            shots.push_back(now);
        }
    }
    EXPECT_EQ(d->currentSprite, demoResources().defenderFire);
    EXPECT_EQ(d->facing, &kTexNormal);
    ASSERT_GE(shots.size(), 3u);
    for (size_t i = 1; i < shots.size(); ++i) {
        const double gap = shots[i] - shots[i - 1];
        EXPECT_GT(gap, 0.2) << "shot " << i;
        EXPECT_LE(gap, 0.2 + 0.017 + 1e-6) << "shot " << i;
    }
    // It stands still, hovering, and its bullets fly to the left.
    EXPECT_NEAR(d->rect.x, x, 0.5f);
    EXPECT_NEAR(d->rect.y, y, 0.5f);
    for (const BulletSlot& s : enemies().bullets) {
        if (s.inUse) {
            EXPECT_LT(s.rect.x, 650.0f);
            EXPECT_LE(s.rect.y, 325.0f); // falling a little on the way
            EXPECT_GT(s.rect.y, 275.0f);
        }
    }
}

TEST_F(VeskEnemies, DefenderDecidesByWhereItsTargetIs) {
    // Defenders share one target and pass through each other, so each case
    // stands in its own place around the same target.
    targetAt(2000.0f, 400.0f);
    struct Case {
        float dx, dy; // target centre minus the Defender's centre
        int sprite;
        float moveX, moveY; // sign of the move expected, 0 for none
        bool fires;
        const rynRect* facing;
    } cases[] = {
        // Too far on either side: idles.
        {-1100.0f, 0.0f, demoResources().defenderAvoid, 0, 0, false, &kTexNormal},
        {1001.0f, 0.0f, demoResources().defenderAvoid, 0, 0, false, &kTexNormal},
        // Level, near and faced: fires.
        {-300.0f, 0.0f, demoResources().defenderFire, 0, 0, true, &kTexNormal},
        {-300.0f, 39.0f, demoResources().defenderFire, 0, 0, true, &kTexNormal},
        // Behind it: turns (about 0.35 s), then fires the other way.
        {300.0f, 0.0f, demoResources().defenderFire, 0, 0, true, &kTexMirrored},
        // Far, above, below: closes in.
        {-800.0f, 0.0f, demoResources().defenderAvoid, -1, 0, false, &kTexNormal},
        {-300.0f, 200.0f, demoResources().defenderAvoid, 0, 1, false, &kTexNormal},
        {-300.0f, -150.0f, demoResources().defenderAvoid, 0, -1, false, &kTexNormal},
    };
    std::vector<Defender*> defenders;
    for (const Case& c : cases) {
        Defender* d = defenderCreate();
        defenderPlace(d, 2000.0f - c.dx - 50.0f, 400.0f - c.dy - 25.0f);
        defenders.push_back(d);
    }
    runFrames(1);
    std::vector<rynRect> start;
    for (Defender* d : defenders) {
        start.push_back(d->rect);
    }
    // Half a second: a closing move covers about 12 pixels, while a hovering
    // Defender keeps the small sinking speed of the one step it took before
    // its first hover force (under 2 pixels).
    runSeconds(0.5);
    for (size_t i = 0; i < defenders.size(); ++i) {
        const Case& c = cases[i];
        const Defender* d = defenders[i];
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        EXPECT_EQ(d->currentSprite, c.sprite);
        const float mx = d->rect.x - start[i].x;
        const float my = d->rect.y - start[i].y;
        if (c.moveX == 0) {
            EXPECT_NEAR(mx, 0.0f, 2.5f);
        } else {
            EXPECT_GT(mx * c.moveX, 5.0f);
        }
        if (c.moveY == 0) {
            EXPECT_NEAR(my, 0.0f, 2.5f);
        } else {
            EXPECT_GT(my * c.moveY, 5.0f);
        }
        EXPECT_EQ(d->lastShot > 0.0f, c.fires);
        EXPECT_EQ(d->facing, c.facing);
    }
}

TEST_F(VeskEnemies, DefenderTurnsTowardsAFarTargetThenClosesIn) {
    Defender* d = defenderCreate();
    defenderPlace(d, 300.0f, 300.0f);
    targetAt(350.0f + 800.0f, 325.0f); // 800 to its right
    runFrames(2);
    EXPECT_EQ(d->currentSprite, demoResources().defenderRotate);
    EXPECT_EQ(d->facing, &kTexNormal);
    // The turn lasts the rotate animation, then the facing flips.
    int turnFrames = 0;
    while (d->facing == &kTexNormal && turnFrames < 60) {
        runFrames(1);
        ++turnFrames;
    }
    EXPECT_EQ(d->facing, &kTexMirrored);
    EXPECT_GE(turnFrames, 10);
    runFrames(1);
    EXPECT_EQ(d->currentSprite, demoResources().defenderAvoid);
    const float x = d->rect.x;
    runFrames(30);
    EXPECT_GT(d->rect.x, x + 5.0f);
    EXPECT_EQ(bulletsInUse(), 0);
}

TEST_F(VeskEnemies, MirroredDefenderFiresToTheRight) {
    Defender* d = defenderCreate();
    defenderPlace(d, 300.0f, 300.0f);
    targetAt(350.0f + 300.0f, 325.0f);
    for (int i = 0; i < 60 && bulletsInUse() == 0; ++i) {
        runFrames(1);
    }
    ASSERT_EQ(d->facing, &kTexMirrored);
    ASSERT_EQ(bulletsInUse(), 1);
    runFrames(3);
    for (const BulletSlot& s : enemies().bullets) {
        if (s.inUse) {
            EXPECT_GT(s.rect.x, 350.0f);
        }
    }
}

TEST_F(VeskEnemies, DefenderExplodesOnTheTwentiethHit) {
    Defender* d = defenderCreate();
    defenderPlace(d, 600.0f, 300.0f);
    targetAt(3000.0f, 325.0f);
    BulletSlot bullet{};
    bullet.tag = {kTagPlayerBullet, &bullet};
    runFrames(2);
    for (int hit = 1; hit <= 20; ++hit) {
        const rynPhysContact contact = {&bullet.tag, &d->tag, RYN_PHYS_CONTACT_BEGIN};
        contactDispatch(&contact);
    }
    EXPECT_TRUE(bullet.spent);
    d->hits = 19;
    runFrames(1);
    EXPECT_TRUE(d->alive);
    d->hits = 20;
    runFrames(1);
    EXPECT_FALSE(d->alive);
    EXPECT_EQ(d->body, -1);
    EXPECT_EQ(explosionsInUse(), 1);
    EXPECT_EQ(hud().score - scoreBefore, 5000);
    // Its laser target is gone with it, and moving it does nothing.
    bool on = true;
    laserBeamAdd(650.0f, 0.0f, 650.0f, 700.0f, &on);
    defenderPlace(d, 100.0f, 100.0f);
    runFrames(2);
    EXPECT_EQ(debrisInUse(), 0);
    EXPECT_EQ(hud().score - scoreBefore, 5000);
}

TEST_F(VeskEnemies, LaserShattersADefenderAndLeavesItsBody) {
    Defender* d = defenderCreate();
    defenderPlace(d, 600.0f, 400.0f);
    targetAt(3000.0f, 425.0f);
    bool on = false;
    laserBeamAdd(650.0f, 0.0f, 650.0f, 700.0f, &on);
    runFrames(3);
    EXPECT_TRUE(d->alive);
    on = true;
    runFrames(1);
    EXPECT_FALSE(d->alive);
    EXPECT_EQ(debrisInUse(), 100);
    EXPECT_GE(d->body, 0);
    EXPECT_EQ(explosionsInUse(), 0);
    // No longer hovering, the body it left falls.
    const float y = d->rect.y;
    runFrames(15);
    EXPECT_LT(d->rect.y, y - 1.0f);
    EXPECT_EQ(hud().score - scoreBefore, 0);
}

// ---- Turret ---------------------------------------------------------------------------

TEST_F(VeskEnemies, TurretFiresOncePerChangeOfItsAnimationFrame) {
    Turret* t = turretCreate(7, 400.0f, 500.0f);
    std::vector<int> framesFired;
    int shots = 0;
    int lastFrame = t->lastFrame;
    for (int f = 0; f < 70; ++f) { // about 1.2 s
        runFrames(1);
        shots += countNewBullets();
        if (t->lastFrame != lastFrame) {
            lastFrame = t->lastFrame;
            framesFired.push_back(lastFrame);
        }
    }
    EXPECT_EQ(static_cast<int>(framesFired.size()), shots);
    EXPECT_EQ(framesFired, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(VeskEnemies, TurretShotsLeaveFromTheMuzzleOfTheirFrame) {
    Turret* t = turretCreate(7, 400.0f, 500.0f); // centre (424, 535)
    runFrames(1);
    ASSERT_EQ(t->lastFrame, 0);
    auto newest = [&]() -> const BulletSlot* {
        for (const BulletSlot& s : enemies().bullets) {
            if (s.inUse && seenBodies.insert(s.body).second) {
                return &s;
            }
        }
        return nullptr;
    };
    // The shot of frame 0 is still where it was created: the step that
    // fired it came after the physics step.
    const BulletSlot* first = newest();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->rect.x, 424.0f + 20.0f);
    EXPECT_FLOAT_EQ(first->rect.y, 535.0f - 30.0f);
    // A frame past the table's rows uses its last row (the frame stays until
    // the animator's next step, a quarter of a second later).
    rynAnimatorSetIndex(t->animator, 14);
    runFrames(1);
    EXPECT_EQ(t->lastFrame, 14);
    const BulletSlot* late = newest();
    ASSERT_NE(late, nullptr);
    EXPECT_FLOAT_EQ(late->rect.x, 424.0f + 3.0f);
    EXPECT_FLOAT_EQ(late->rect.y, 535.0f - 2.0f);
}

TEST_F(VeskEnemies, TurretDiesAfterTenHits) {
    Turret* t = turretCreate(7, 400.0f, 500.0f);
    BulletSlot bullet{};
    bullet.tag = {kTagPlayerBullet, &bullet};
    runFrames(1);
    for (int hit = 1; hit <= 10; ++hit) {
        const rynPhysContact contact = {&t->tag, &bullet.tag, RYN_PHYS_CONTACT_BEGIN};
        contactDispatch(&contact);
        runFrames(1);
        EXPECT_EQ(t->active, hit < 10) << "after hit " << hit;
    }
    EXPECT_EQ(t->hits, 10);
    EXPECT_EQ(t->body, -1);
    EXPECT_EQ(explosionsInUse(), 1);
    EXPECT_EQ(hud().score - scoreBefore, 4000);
    // A dead turret fires no more.
    countNewBullets();
    runSeconds(0.6);
    EXPECT_EQ(countNewBullets(), 0);
}

// ---- Enemy bullets --------------------------------------------------------------------

TEST_F(VeskEnemies, FullBulletPoolDropsFurtherShots) {
    for (int i = 0; i < kEnemyBulletSlots; ++i) {
        const float y = 100.0f + 5.0f * static_cast<float>(i);
        enemyBulletFire(300.0f, y, 310.0f, y);
    }
    EXPECT_EQ(bulletsInUse(), kEnemyBulletSlots);
    countNewBullets();
    enemyBulletFire(500.0f, 300.0f, 600.0f, 300.0f);
    EXPECT_EQ(bulletsInUse(), kEnemyBulletSlots);
    EXPECT_EQ(countNewBullets(), 0);
    runFrames(1);
    EXPECT_EQ(bulletsInUse(), kEnemyBulletSlots);
}

TEST_F(VeskEnemies, ShotWithoutDirectionIsNotFired) {
    enemyBulletFire(300.0f, 300.0f, 300.0f, 300.0f);
    EXPECT_EQ(bulletsInUse(), 0);
}

TEST_F(VeskEnemies, BulletsLeaveTheScreenOrStopAndAreFreed) {
    // Flying right along y 300 at 1000 pixels a second: gone past x 1024.
    enemyBulletFire(900.0f, 300.0f, 1000.0f, 300.0f);
    runFrames(1);
    EXPECT_EQ(bulletsInUse(), 1);
    const BulletSlot* slot = &enemies().bullets[0];
    EXPECT_GT(slot->rect.x, 900.0f);
    for (int i = 0; i < 20 && slot->inUse; ++i) {
        runFrames(1);
    }
    EXPECT_FALSE(slot->inUse);
    EXPECT_GT(slot->rect.x, 1000.0f);
    // A bullet that cannot move (its centre is outside the world's box, which
    // freezes it) is freed for standing still, here on screen.
    rynGraphicsSetCamPos(demoMainCamera(), 0.0f, -400.0f);
    enemyBulletFire(500.0f, -100.0f, 600.0f, -100.0f);
    ASSERT_EQ(bulletsInUse(), 1);
    runFrames(1);
    EXPECT_EQ(bulletsInUse(), 1); // the first step never finds it stopped
    for (int i = 0; i < 5 && bulletsInUse() > 0; ++i) {
        runFrames(1);
    }
    EXPECT_EQ(bulletsInUse(), 0);
    EXPECT_LT(enemies().bullets[0].rect.x, 520.0f);
}

TEST_F(VeskEnemies, EnemyBulletsPassThroughDefendersAndHitTheVehicle) {
    Defender* d = defenderCreate();
    defenderPlace(d, 450.0f, 275.0f); // across the shot's path
    targetAt(5000.0f, 300.0f);        // far: it only hovers
    HealthArmor life{100, 100};
    contactTag vehicleTag{kTagClaw, &life};
    rynPhysBodyDefSetPos(700.0f, 250.0f);
    rynPhysBodyDefSetRectShapeType(100.0f, 100.0f);
    rynPhysBodyDefSetDensity(0.0f);
    rynPhysBodyDefSetUserData(&vehicleTag);
    rynPhysBodyCreate();
    runFrames(1);
    enemyBulletFire(300.0f, 300.0f, 400.0f, 300.0f);
    const BulletSlot* slot = &enemies().bullets[0];
    for (int i = 0; i < 40 && slot->inUse; ++i) {
        runFrames(1);
    }
    EXPECT_FALSE(slot->inUse); // spent on the vehicle, then freed
    EXPECT_EQ(life.armor, 99);
    EXPECT_EQ(life.health, 100);
    EXPECT_EQ(d->hits, 0);
    EXPECT_TRUE(d->alive);
}

} // namespace
