// Rectangle, colour and vector helpers.
#include <gtest/gtest.h>

#include "ryntypes.h"

// Checks the plain value helpers for rectangles, colours and vectors: setters, derived edges and
// centres, and equality. The tests share no state, and exact comparison works because the expected
// values need no rounding tolerance.
TEST(RynTypes, SettersFillEveryField) {
    rynRect r;
    rynRectSet(&r, 1, 2, 3, 4);
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.y, 2);
    EXPECT_EQ(r.width, 3);
    EXPECT_EQ(r.height, 4);
    rynColor c;
    rynColorSet(&c, 0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(c.red, 0.1f);
    EXPECT_EQ(c.green, 0.2f);
    EXPECT_EQ(c.blue, 0.3f);
    EXPECT_EQ(c.alpha, 0.4f);
    rynVec2 v;
    rynVec2Set(&v, -5, 7);
    EXPECT_EQ(v.x, -5);
    EXPECT_EQ(v.y, 7);
}

TEST(RynTypes, CentresAndFarEdges) {
    rynRect r = {200, 32, 128, 128};
    EXPECT_EQ(rynRectMidX(&r), 264);
    EXPECT_EQ(rynRectMidY(&r), 96);
    EXPECT_EQ(rynRectXPlusW(&r), 328);
    EXPECT_EQ(rynRectYPlusH(&r), 160);
    // A negative width is kept as given: the far edge is 10 - 4 = 6, to the left of x.
    rynRect mirrored = {10, 0, -4, 1};
    EXPECT_LT(rynRectXPlusW(&mirrored), mirrored.x);
}

TEST(RynTypes, EqualsIsExact) {
    const rynRect whole = {0, 0, 1, 1};
    const rynRect mirrored = {1, 0, -1, 1};
    // As a float this width is one representable step away from -1, so equality has no tolerance
    // at all.
    const rynRect nearly = {1, 0, -1.0000001f, 1};
    EXPECT_TRUE(rynRectEquals(&mirrored, &mirrored));
    EXPECT_FALSE(rynRectEquals(&mirrored, &whole));
    EXPECT_FALSE(rynRectEquals(&mirrored, &nearly));
    const rynRect copy = whole;
    EXPECT_TRUE(rynRectEquals(&whole, &copy));
}
