// Intersection tests: rectangles, segments, circles and boundaries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "rynutil.h"

namespace {

// Builds a rynBoundary (count followed by its points) in owned storage.
class Boundary {
  public:
    // Copies the points into a block owned by storage_ and writes the count in front of them,
    // because rynBoundary expects both in one contiguous piece of memory.
    Boundary(std::initializer_list<rynPoint> pts)
        : storage_(sizeof(int32_t) + pts.size() * sizeof(rynPoint) + sizeof(float)) {
        b_ = reinterpret_cast<rynBoundary*>(storage_.data());
        b_->count = static_cast<int32_t>(pts.size());
        int i = 0;
        for (const rynPoint& p : pts) {
            b_->points[i++] = p;
        }
    }
    // The pointer is borrowed from storage_ and is valid only while this Boundary lives.
    const rynBoundary* get() const { return b_; }

  private:
    // b_ points into this buffer, so it must not be resized or replaced after construction.
    std::vector<float> storage_;
    rynBoundary* b_;
};

TEST(Intersection, RectangleContainsItsEdges) {
    const rynRect r = {0, 0, 10, 10};
    struct Case {
        float x, y;
        bool inside;
    } cases[] = {{0, 0, true},        {10, 10, true},      {10, 0, true},    {5, 5, true},
                 {10.001f, 5, false}, {-0.001f, 5, false}, {5, 10.5f, false}};
    // Both forms of the test, loose coordinates and a point, must agree on each case, including
    // points exactly on an edge or corner.
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.x << "," << k.y);
        EXPECT_EQ(rynIntersectionRectAndPoint2(&r, k.x, k.y), k.inside);
        const rynPoint p = {k.x, k.y};
        EXPECT_EQ(rynIntersectionRectAndPoint(&r, &p), k.inside);
    }
}

// Argument order matters. The corners of a all lie outside small, so (small, a) is false, while
// small's corners lie inside a, so (a, small) is true. The crossing pair fails because tall's
// corners have y -5 or 15, outside wide's 4 to 6.
TEST(Intersection, RectangleOverlapTestsTheCornersOfTheSecond) {
    const rynRect a = {0, 0, 10, 10};
    const rynRect b = {5, 5, 10, 10};
    const rynRect small = {2, 2, 1, 1};
    const rynRect wide = {-5, 4, 20, 2}; // crosses like a plus sign
    const rynRect tall = {4, -5, 2, 20};
    EXPECT_TRUE(rynIntersectionRectAndRect(&a, &b));
    EXPECT_FALSE(rynIntersectionRectAndRect(&small, &a));
    EXPECT_TRUE(rynIntersectionRectAndRect(&a, &small));
    EXPECT_FALSE(rynIntersectionRectAndRect(&wide, &tall));
}

// Only a true crossing counts. In the last case the extended lines would meet at (2.5, 2.5), but
// the first segment already ends at (1, 1).
TEST(Intersection, Segments) {
    struct Case {
        rynPoint p1, p2, q1, q2;
        bool cross;
    } cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false}, // parallel
        {{0, 0}, {10, 0}, {5, 0}, {15, 0}, false}, // collinear overlap
        {{0, 0}, {1, 1}, {5, 0}, {0, 5}, false},   // short of each other
    };
    for (const Case& k : cases) {
        EXPECT_EQ(rynIntersectionLineAndLine(&k.p1, &k.p2, &k.q1, &k.q2), k.cross);
    }
}

// One end inside is enough, whichever end it is. The second case stays at x below 0 all the way.
// The last follows x + y = 15 and enters through (5, 10) and leaves through (10, 5), with both
// ends outside.
TEST(Intersection, RectangleAndSegment) {
    const rynRect r = {0, 0, 10, 10};
    struct Case {
        rynPoint s, e;
        bool hit;
    } cases[] = {
        {{-5, 5}, {15, 5}, true},                              // through two sides
        {{-5, -5}, {-1, 20}, false}, {{5, 5}, {50, 50}, true}, // starts inside
        {{50, 50}, {5, 5}, true},                              // ends inside
        {{-5, 20}, {20, -5}, true},                            // cuts a corner
    };
    for (const Case& k : cases) {
        EXPECT_EQ(rynIntersectionRectAndLine(&r, &k.s, &k.e), k.hit);
    }
}

// The two tests treat equality differently. The point (3, 4) is exactly 5 from the centre and is
// outside a radius of 5, while circles whose radii sum to the centre distance, 4 + 6 = 10, do
// intersect.
TEST(Intersection, Circles) {
    const rynPoint c = {0, 0};
    const rynPoint onRim = {3, 4};
    const rynPoint inside = {3, 3.9f};
    EXPECT_FALSE(rynIntersectionCircleAndPoint(&c, 5, &onRim)) << "the rim is outside";
    EXPECT_TRUE(rynIntersectionCircleAndPoint(&c, 5, &inside));
    const rynPoint far = {6, 8};
    EXPECT_TRUE(rynIntersectionCircleAndCircle(&c, 4, &far, 6)) << "touching circles intersect";
    EXPECT_FALSE(rynIntersectionCircleAndCircle(&c, 4, &far, 5.99f));
}

// The segment from (5, 0) to (10, 0) never comes near the unit circle, yet it hits because its
// line is extended in both directions. The third line also runs through the centre, but its two
// points are too close together to count. A tangent, at a distance equal to the radius, is a hit.
TEST(Intersection, CircleAndLineTestsTheInfiniteLine) {
    const rynPoint c = {0, 0};
    struct Case {
        rynPoint s, e;
        bool hit;
        const char* why;
    } cases[] = {
        {{5, 5}, {5, 10}, false, "the line x = 5 misses"},
        {{5, 0}, {10, 0}, true, "the line passes through the centre"},
        {{0.5f, 0}, {1.5f, 0}, false, "squared length 1 is below e"},
        {{1, -3}, {1, 3}, true, "tangent"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(rynIntersectionCircleAndLine(&c, 1, &k.s, &k.e), k.hit) << k.why;
    }
}

TEST(Intersection, LineAndPointIsAlwaysFalse) {
    // The point p lies in the middle of the segment, and the answer is still false. The call with
    // three null pointers can return only while the function reads none of its arguments.
    const rynPoint a = {0, 0}, b = {10, 0}, p = {5, 0};
    EXPECT_FALSE(rynIntersectionLineAndPoint(&a, &b, &p));
    EXPECT_FALSE(rynIntersectionLineAndPoint(nullptr, nullptr, nullptr));
}

TEST(Intersection, Boundaries) {
    Boundary square({{1, 1}, {4, 1}, {4, 4}, {1, 4}});
    const rynPoint in = {2, 3}, out = {5, 5};
    EXPECT_TRUE(rynIntersectionBoundaryAndPoint(square.get(), &in));
    EXPECT_FALSE(rynIntersectionBoundaryAndPoint(square.get(), &out));

    const rynPoint far1 = {0, 2.5f}, far2 = {6, 2.5f};
    // The answer is true when exactly one end is inside. The line at y 2.5 crosses the sides x = 1
    // and x = 4 but has both ends outside, so it gives false, as does a line with both ends
    // inside.
    EXPECT_TRUE(rynIntersectionBoundaryAndLine(square.get(), &in, &out)) << "one end inside";
    EXPECT_FALSE(rynIntersectionBoundaryAndLine(square.get(), &far1, &far2)) << "two crossings";
    const rynPoint in2 = {3, 2};
    EXPECT_FALSE(rynIntersectionBoundaryAndLine(square.get(), &in, &in2)) << "wholly inside";

    Boundary inner({{2, 2}, {3, 2}, {3, 3}, {2, 3}});
    Boundary overlapping({{3, 3}, {6, 3}, {6, 6}, {3, 6}});
    // A shape wholly inside the square does not intersect it. The overlapping one has its corner
    // (3, 3) inside and (6, 6) outside.
    EXPECT_FALSE(rynIntersectionBoundaryAndBoundary(square.get(), inner.get()));
    EXPECT_TRUE(rynIntersectionBoundaryAndBoundary(square.get(), overlapping.get()));

    // This rectangle shares only the point (4, 4) with the square, and that is enough. The smaller
    // one below lies inside the square and contains none of the square's four points.
    const rynRect touching = {4, 4, 2, 2};
    const rynRect within = {2, 2, 1, 1};
    EXPECT_TRUE(rynIntersectionBoundaryAndRect(square.get(), &touching));
    EXPECT_FALSE(rynIntersectionBoundaryAndRect(square.get(), &within)) << "only points count";
}

} // namespace
