// Math helpers, the random generator's exact sequence, and texture sources.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rynutil.h"

namespace {

// Checks the math helpers against fixed values, exactly where the result is exact and with a
// tolerance where trigonometry rounds. The random generator has one state, set by rynMathSetSeed
// and advanced by both int and float draws, so a test seeds it before relying on values and the
// order of draws matters. The last tests cover texture sources: one computes a tile's rectangle as
// fractions of the texture, the other maps a point through a source rectangle into a target and
// turns it.
TEST(Math, AngleConversionsUseFloatFactors) {
    EXPECT_FLOAT_EQ(rynMathDegreeToRadian(180), 3.14159265f);
    EXPECT_FLOAT_EQ(rynMathRadianToDegree(3.14159265f), 180);
    EXPECT_NEAR(rynMathSin(30), 0.5f, 1e-6);
    EXPECT_NEAR(rynMathCos(60), 0.5f, 1e-6);
    EXPECT_NEAR(rynMathCos(90), 0.0f, 1e-6);
}

// Angles grow counter-clockwise from the positive x axis and lie in [0, 360), so straight down is
// 270 and not -90. Two identical points give 0.
TEST(Math, DegreeCoversEveryDirection) {
    struct Case {
        float x2, y2, expected;
    } cases[] = {
        {1, 1, 45},   {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}, {0, 1, 90},
        {0, -1, 270}, {-1, 0, 180}, {1, 0, 0},     {0, 0, 0},    {2, 1, 26.565051f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << k.x2 << ", " << k.y2 << ")");
        const float deg = rynMathDegree(0, 0, k.x2, k.y2);
        EXPECT_NEAR(deg, k.expected, 1e-4);
        EXPECT_GE(deg, 0);
        EXPECT_LT(deg, 360);
        // Identical points have no direction, and len would be 0 in the divisions below.
        if (k.x2 != 0 || k.y2 != 0) {
            // cos and sin of the result point from the first point to the second.
            const float len = std::sqrt(k.x2 * k.x2 + k.y2 * k.y2);
            EXPECT_NEAR(rynMathCos(deg), k.x2 / len, 1e-5);
            EXPECT_NEAR(rynMathSin(deg), k.y2 / len, 1e-5);
        }
    }
    EXPECT_NEAR(rynMathDegree(10, 10, 11, 11), 45, 1e-4) << "relative to the first point";
}

TEST(Math, ScalarFunctions) {
    EXPECT_EQ(rynMathDistance(1, 1, 4, 5), 5);
    EXPECT_EQ(rynMathSqrt(16), 4);
    EXPECT_EQ(rynMathAbs(-2), 2);
    EXPECT_EQ(rynMathAbs(3), 3);
    // Zero counts as positive, so the sign is never 0 in these cases.
    EXPECT_EQ(rynMathSign(0), 1);
    EXPECT_EQ(rynMathSign(-0.5f), -1);
    EXPECT_EQ(rynMathSign(7), 1);
    EXPECT_EQ(rynMathMin(2, 3), 2);
    EXPECT_EQ(rynMathMax(2, 3), 3);
}

TEST(Math, ClampAndRange) {
    EXPECT_EQ(rynMathClampInt(12, 0, 10), 10);
    EXPECT_EQ(rynMathClampInt(-3, 0, 10), 0);
    EXPECT_EQ(rynMathClampInt(5, 0, 10), 5);
    // With the limits reversed, 5 is below min 8 and gives 8. Comparing max first would give 2.
    EXPECT_EQ(rynMathClampInt(5, 8, 2), 8) << "min is compared first";
    EXPECT_EQ(rynMathClampFloat(1.5f, 0, 1), 1);
    EXPECT_EQ(rynMathClampFloat(-0.5f, 0, 1), 0);
    // Both ends are excluded, unlike the limits of the clamp functions.
    EXPECT_FALSE(rynMathIsInRangeInt(5, 5, 10));
    EXPECT_TRUE(rynMathIsInRangeInt(6, 5, 10));
    EXPECT_FALSE(rynMathIsInRangeInt(10, 5, 10));
    EXPECT_FALSE(rynMathIsInRangeFloat(10, 5, 10));
    EXPECT_TRUE(rynMathIsInRangeFloat(9.99f, 5, 10));
}

TEST(Math, PowersOfTwo) {
    for (float v : {1.0f, 2.0f, 64.0f, 1024.0f, 16384.0f}) {
        EXPECT_TRUE(rynMathIsPowerTwo(v)) << v;
    }
    // 0.5 is a power of two mathematically but is refused, as are zero and negatives. 32768 is
    // refused too, while 16384 above is accepted.
    for (float v : {0.0f, 3.0f, 0.5f, 1000.0f, 32768.0f, -2.0f}) {
        EXPECT_FALSE(rynMathIsPowerTwo(v)) << v;
    }
}

TEST(Math, GeneratorIsTheExactCongruentialSequence) {
    rynMathSetSeed(0);
    // From seed 0 the state becomes 2531011. Shifted right by 15 it is 77, and 77 xor 2531011 is
    // 2530958, whose remainder by 100 is 58.
    EXPECT_EQ(rynMathRandomInt(0, 99), 58);
    // Independent model of the generator over a mix of both draws.
    uint32_t state = 0;
    // Unsigned arithmetic makes the wrap at 32 bits well defined and lets a negative min work: -50
    // to 50 gives a span of 101.
    auto intDraw = [&](int min, int max) {
        state = state * 214013u + 2531011u;
        uint32_t r = (state >> 15) ^ state;
        return static_cast<int>(static_cast<uint32_t>(min) +
                                r % (static_cast<uint32_t>(max - min) + 1u));
    };
    // The factor is about 1/65535, so the upper 16 bits map onto min through max with both ends
    // reachable.
    auto floatDraw = [&](float min, float max) {
        state = state * 214013u + 2531011u;
        return ((static_cast<float>(state >> 16) * 0.000015259022f) * (max - min)) + min;
    };
    rynMathSetSeed(0);
    for (int i = 0; i < 200; i++) {
        // Mixing the draws shows that a float draw advances the same state as an int draw.
        if (i % 3 == 0) {
            EXPECT_EQ(rynMathRandomFloat(-1, 1), floatDraw(-1, 1));
        } else {
            EXPECT_EQ(rynMathRandomInt(-50, 50), intDraw(-50, 50));
        }
    }
    rynMathSetSeed(0);
    EXPECT_EQ(rynMathRandomInt(0, 99), 58) << "the same seed repeats the sequence";
}

TEST(Math, RandomBounds) {
    rynMathSetSeed(12345);
    for (int i = 0; i < 1000; i++) {
        // The span is 1, so any remainder is 0 and the single value comes back.
        EXPECT_EQ(rynMathRandomInt(7, 7), 7);
        const int v = rynMathRandomInt(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
        const float f = rynMathRandomFloat(2, 4);
        EXPECT_GE(f, 2);
        EXPECT_LE(f, 4);
    }
    // The whole int range is a span of 2^32, which wraps to 0 in 32 bits: no division by zero.
    rynMathRandomInt(-2147483647 - 1, 2147483647);
}

TEST(Math, SourceCalculate) {
    rynRect r;
    // Column 3 of 4 starts at 3/4 and row 1 of 2 at 1/2. A tile is 1/4 wide and 1/2 high.
    rynMathSourceCalculate(&r, 4, 2, 3, 1);
    EXPECT_FLOAT_EQ(r.x, 0.75f);
    EXPECT_FLOAT_EQ(r.y, 0.5f);
    EXPECT_FLOAT_EQ(r.width, 0.25f);
    EXPECT_FLOAT_EQ(r.height, 0.5f);
}

TEST(Math, Source2Target) {
    const rynRect target = {100, 50, 40, 20};
    const rynRect source = {0, 0, 1, 1};
    const rynPoint p = {0.25f, 0.5f};
    rynPoint out;
    // Unrotated, the origin does not matter.
    for (rynPoint origin : {rynPoint{0, 0}, rynPoint{0.5f, 0.5f}, rynPoint{-0.3f, 0.2f}}) {
        // The point lands at 100 + 0.25 * 40 = 110 and 50 + 0.5 * 20 = 60.
        rynMathSource2Target(&p, &out, &target, &source, 0, &origin);
        EXPECT_FLOAT_EQ(out.x, 110);
        EXPECT_FLOAT_EQ(out.y, 60);
    }
    // Origin (0, 0) turns about the target's centre (120, 60): 90 degrees counter-clockwise
    // takes the point 10 left of the centre to 10 below it.
    const rynPoint centre = {0, 0};
    rynMathSource2Target(&p, &out, &target, &source, 90, &centre);
    EXPECT_NEAR(out.x, 120, 1e-4);
    EXPECT_NEAR(out.y, 50, 1e-4);
    // Origin (0.5, 0.5) moves the pivot to the bottom-left corner (100, 50).
    const rynPoint corner = {0.5f, 0.5f};
    // The point lies (10, 10) from this pivot. A quarter turn makes that (-10, 10), which gives
    // (90, 60).
    rynMathSource2Target(&p, &out, &target, &source, 90, &corner);
    EXPECT_NEAR(out.x, 90, 1e-4);
    EXPECT_NEAR(out.y, 60, 1e-4);
    // A sub-rectangle of the source selects within it.
    const rynRect half = {0.5f, 0, 0.5f, 1};
    // The source x is 0.5 + 0.25 * 0.5 = 0.625, a fraction of the target's width.
    rynMathSource2Target(&p, &out, &target, &half, 0, &centre);
    EXPECT_FLOAT_EQ(out.x, 100 + 0.625f * 40);
}

} // namespace
