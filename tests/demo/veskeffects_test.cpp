// Explosions (with the chain reaction of barrels) and debris of the real
// game, in a small world of their own on a floor.
#include <vector>

#include "veskdemo_testsupport.h"

using namespace veskTest;

namespace {

class VeskEffects : public EffectsWorld {};

// ---- Explosions -----------------------------------------------------------------------

TEST_F(VeskEffects, ExplosionSetsOffBarrelsCloserThan32PixelsAfterATenthOfASecond) {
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
TEST_F(VeskEffects, StackOfBarrelsGoesOffAsAChain) {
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
TEST_F(VeskEffects, FullExplosionPoolDropsTheExplosionWithItsChain) {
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

// ---- Debris ---------------------------------------------------------------------------

TEST_F(VeskEffects, DebrisPiecesFlyFromTheMiddleOfTheGrid) {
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

TEST_F(VeskEffects, DebrisIsFreedOnlyOnceShrunkBelowZero) {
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

TEST_F(VeskEffects, FullDebrisPoolEndsAShatterEarly) {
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
