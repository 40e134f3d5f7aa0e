// Primitives: the vertices each shape issues, and the pixels it covers.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ryncore.h"
#include "rynutil.h"
#include "rynrender_testsupport.h"

namespace {

using rynTest::Box;
using rynTest::litBox;
using rynTest::pixelIs;

// What one drawing call hands to GL: its primitives with their vertices in
// window coordinates, as GL's feedback mode reports them.
struct Primitive {
    GLenum kind; // GL_POINT_TOKEN, GL_LINE_TOKEN or GL_POLYGON_TOKEN
    // One vertex for a point and two for a segment, in the order they were issued; a polygon has
    // as many as GL reports for it.
    std::vector<rynPoint> vertices;
};

// The buffer is handed to GL before the switch to feedback mode, as GL requires. While draw runs,
// GL writes tokens and coordinates to the buffer and rasterises nothing, so the window's pixels
// stay as they were.
std::vector<Primitive> feedback(const std::function<void()>& draw) {
    std::vector<GLfloat> buffer(4096);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written, or -1 if the buffer overflowed;
    // the loop then does not run and the result is empty. In GL_2D a point takes 3 floats, a
    // segment 5 and a polygon of n vertices 2 + 2n.
    const GLint used = glRenderMode(GL_RENDER);
    std::vector<Primitive> out;
    for (GLint i = 0; i < used;) {
        const GLenum token = static_cast<GLenum>(buffer[i++]);
        int count = 0;
        GLenum kind = token;
        if (token == GL_POINT_TOKEN) {
            count = 1;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            // GL marks a segment where the stipple pattern restarts with the reset token, such as
            // the first of a loop. Both tokens are stored as one kind, so callers can compare
            // against GL_LINE_TOKEN alone.
            kind = GL_LINE_TOKEN;
            count = 2;
        } else if (token == GL_POLYGON_TOKEN) {
            // A polygon token is followed by its vertex count, and reading it moves i on to the
            // first coordinate.
            count = static_cast<int>(buffer[i++]);
        } else {
            // The length of an unknown token's data is not known here, so the next token cannot be
            // found. The test is marked as failed and the primitives read so far are returned.
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        Primitive p{kind, {}};
        for (int k = 0; k < count; ++k, i += 2) {
            p.vertices.push_back({buffer[i], buffer[i + 1]});
        }
        out.push_back(p);
    }
    return out;
}

// Orders by x, then by y where x is equal. Two sets of vertices sorted this way can be compared
// index by index with sameVertices.
std::vector<rynPoint> sorted(std::vector<rynPoint> v) {
    std::sort(v.begin(), v.end(), [](const rynPoint& a, const rynPoint& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    return v;
}

// The points of a run of point primitives.
std::vector<rynPoint> points(const std::vector<Primitive>& primitives) {
    std::vector<rynPoint> out;
    for (const Primitive& p : primitives) {
        // A primitive of another kind fails the test without ending it, and its vertices are still
        // added, so the caller's comparison reports too. The order of issue is kept.
        EXPECT_EQ(p.kind, static_cast<GLenum>(GL_POINT_TOKEN));
        out.insert(out.end(), p.vertices.begin(), p.vertices.end());
    }
    return out;
}

// Every distinct vertex of a fill, sorted: GL splits polygons into triangles
// in an order of its own.
std::vector<rynPoint> fillCorners(const std::vector<Primitive>& primitives) {
    std::vector<rynPoint> out;
    for (const Primitive& p : primitives) {
        EXPECT_EQ(p.kind, static_cast<GLenum>(GL_POLYGON_TOKEN));
        for (const rynPoint& v : p.vertices) {
            bool seen = false;
            for (const rynPoint& o : out) {
                // Triangles of one fill repeat the corners they share, so a vertex within 0.001 of
                // a stored one on both axes counts as the same. A rectangle split into two
                // triangles reports six vertices and leaves four.
                seen = seen || (std::fabs(o.x - v.x) < 1e-3f && std::fabs(o.y - v.y) < 1e-3f);
            }
            if (!seen) {
                out.push_back(v);
            }
        }
    }
    return sorted(out);
}

::testing::AssertionResult sameVertices(const std::vector<rynPoint>& actual,
                                        const std::vector<rynPoint>& expected,
                                        float tolerance = 1e-3f) {
    // The sizes are compared first because the loop indexes both vectors by the length of one.
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure()
               << actual.size() << " vertices, expected " << expected.size();
    }
    for (size_t i = 0; i < actual.size(); ++i) {
        // The tolerance applies to each axis on its own, not to the distance between the points.
        if (std::fabs(actual[i].x - expected[i].x) > tolerance ||
            std::fabs(actual[i].y - expected[i].y) > tolerance) {
            return ::testing::AssertionFailure()
                   << "vertex " << i << " at (" << actual[i].x << ", " << actual[i].y
                   << "), expected (" << expected[i].x << ", " << expected[i].y << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// 64 x 48 window, default camera: window coordinates are world coordinates.
class Primitives : public rynTest::RenderTest<64, 48> {};

TEST_F(Primitives, ShapesIssueTheirVerticesInOrderInEachStyle) {
    // feedback() does not flush, so it needs drawing calls that reach GL before draw returns. The
    // macro returns from the test body, so it has to stand here and not in a helper.
    RYN_SKIP_WHEN_BATCHING();
    const rynRect r = {10, 12, 20, 6};
    const rynPoint pos = {10, 12};
    const rynDimension dim = {20, 6};
    // Counter-clockwise from the bottom left: x runs from 10 to 10 + 20 = 30 and y from 12 to 12 +
    // 6 = 18.
    const std::vector<rynPoint> corners = {{10, 12}, {30, 12}, {30, 18}, {10, 18}};
    const struct {
        const char* name;
        std::function<void()> draw;
    } rects[] = {
        {"PointRect0", [] { rynGraphicsRenderPointRect0(10, 12, 20, 6, 1); }},
        {"PointRect1", [&] { rynGraphicsRenderPointRect1(&pos, &dim, 1); }},
        {"PointRect2", [&] { rynGraphicsRenderPointRect2(&r, 1); }},
        {"PointRect3", [&] { rynGraphicsRenderPointRect3(&r, 1, 0); }},
    };
    for (const auto& c : rects) {
        EXPECT_TRUE(sameVertices(points(feedback(c.draw)), corners)) << c.name;
    }
    // Filled rectangles: the same corners.
    for (const auto& draw : std::vector<std::function<void()>>{
             [] { rynGraphicsRenderSolidRect0(10, 12, 20, 6); },
             [&] { rynGraphicsRenderSolidRect1(&pos, &dim); },
             [&] { rynGraphicsRenderSolidRect2(&r); },
         }) {
        // GL chooses how it splits a fill, so the corners are compared as a sorted set and not in
        // their order of issue.
        EXPECT_TRUE(sameVertices(fillCorners(feedback(draw)), sorted(corners)));
    }
    // Outlines: a closed loop of four edges.
    const auto loop = feedback([&] { rynGraphicsRenderLineRect2(&r, 1); });
    // Ends the test on a wrong count, because the loop below indexes four edges. The modulo makes
    // edge 3 run from corner 3 back to corner 0.
    ASSERT_EQ(loop.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(loop[i].kind, static_cast<GLenum>(GL_LINE_TOKEN));
        EXPECT_TRUE(sameVertices(loop[i].vertices, {corners[i], corners[(i + 1) % 4]}))
            << "edge " << i;
    }

    // Segments.
    const rynPoint p1 = {5, 6};
    const rynPoint p2 = {25, 16};
    for (const auto& draw : std::vector<std::function<void()>>{
             [] { rynGraphicsRenderLine0(5, 6, 25, 16, 1); },
             [&] { rynGraphicsRenderLine1(&p1, &p2, 1); },
             [&] { rynGraphicsRenderLine2(&p1, &p2, 1, 0); },
         }) {
        const auto prims = feedback(draw);
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_TRUE(sameVertices(prims[0].vertices, {p1, p2}));
    }
    EXPECT_TRUE(sameVertices(points(feedback([] { rynGraphicsRenderPoint0(7, 8, 1); })), {{7, 8}}));
    EXPECT_TRUE(sameVertices(points(feedback([&] { rynGraphicsRenderPoint1(&p1, 1); })), {p1}));

    // Polygons from an array, a record and a list, in their order.
    const rynPoint tri[3] = {{4, 4}, {40, 8}, {20, 30}};
    // Room for the record and four points behind it, so points[0] to points[3] lie inside the
    // buffer whatever array length the record declares. alignas makes the bytes fit for a
    // rynPolygon.
    alignas(rynPolygon) unsigned char storage[sizeof(rynPolygon) + 4 * sizeof(rynPoint)];
    rynPolygon* shape = reinterpret_cast<rynPolygon*>(storage);
    // One less than the number of points stored below: a call that read past the count would issue
    // a fourth vertex at (60, 60) and fail the comparison.
    shape->count = 3;
    for (int i = 0; i < 4; ++i) {
        shape->points[i] = i < 3 ? tri[i] : rynPoint{60, 60}; // the fourth is not counted
    }
    const int list = rynLinkedListCreate();
    // The array stays in scope until the list is destroyed at the end of the test, so the
    // addresses passed to the list remain valid.
    rynPoint listed[3] = {tri[0], tri[1], tri[2]};
    for (rynPoint& p : listed) {
        rynLinkedListAdd(list, &p);
    }
    const std::vector<rynPoint> triangle(tri, tri + 3);
    EXPECT_TRUE(sameVertices(points(feedback([&] { rynGraphicsRenderPointPolygon0(3, tri, 1); })),
                             triangle));
    EXPECT_TRUE(sameVertices(points(feedback([&] { rynGraphicsRenderPointPolygon2(shape, 1); })),
                             triangle));
    EXPECT_TRUE(
        sameVertices(points(feedback([&] { rynGraphicsRenderPointPolygon1(list, 1); })), triangle));
    // Checked straight after the list was drawn, before another call moves the cursor. The list
    // calls below must still yield the whole triangle from wherever it now stands.
    EXPECT_EQ(rynLinkedListGetNext(list), nullptr) << "the list's cursor is left at the end";
    for (const auto& draw : std::vector<std::function<void()>>{
             [&] { rynGraphicsRenderSolidPolygon0(3, tri); },
             [&] { rynGraphicsRenderSolidPolygon1(list); },
             [&] { rynGraphicsRenderSolidPolygon2(shape); },
         }) {
        EXPECT_TRUE(sameVertices(fillCorners(feedback(draw)), sorted(triangle)));
    }
    for (const auto& draw : std::vector<std::function<void()>>{
             [&] { rynGraphicsRenderLinePolygon0(3, tri, 1); },
             [&] { rynGraphicsRenderLinePolygon1(list); },
             [&] { rynGraphicsRenderLinePolygon2(shape, 1); },
         }) {
        const auto prims = feedback(draw);
        ASSERT_EQ(prims.size(), 3u) << "closed: three edges";
        // The third segment is the closing one, from the last point back to the first.
        EXPECT_TRUE(sameVertices(prims[2].vertices, {tri[2], tri[0]}));
    }
    rynLinkedListDestroy(list);
}

// Vertex i at angle i * 6.29356 / n from the rightmost point, counter-clockwise.
std::vector<rynPoint> ellipseVertices(float cx, float cy, float w, float h, int n) {
    std::vector<rynPoint> out;
    for (int i = 0; i < n; ++i) {
        // 6.29356 is a little over a full turn (6.28319), so the steps are slightly wide and the
        // gap back to vertex 0 slightly narrow: for n = 4, steps of 1.57339 and a last gap of
        // 1.56302. A negative w or h mirrors the points about the centre; with n of 0 or less the
        // loop never runs, so nothing is divided by zero.
        const double t = i * 6.29356 / n;
        out.push_back({static_cast<float>(cx + std::cos(t) * w / 2),
                       static_cast<float>(cy + std::sin(t) * h / 2)});
    }
    return out;
}

TEST_F(Primitives, EllipsesSpanSlightlyLessThanAFullTurn) {
    RYN_SKIP_WHEN_BATCHING();
    // The helper supplies the expected values for the whole test, so two of its coordinates are
    // first checked against angles written out by hand.
    const std::vector<rynPoint> four = ellipseVertices(32, 24, 40, 20, 4);
    // Angles 0, 1.57339, 3.14678 and 4.72017 radians.
    EXPECT_NEAR(four[1].x, 32 + 20 * std::cos(1.57339), 1e-4);
    EXPECT_NEAR(four[3].y, 24 + 10 * std::sin(4.72017), 1e-4);
    EXPECT_TRUE(sameVertices(
        points(feedback([] { rynGraphicsRenderPointElips0(32, 24, 40, 20, 4, 1); })), four));

    const rynPoint centre = {32, 24};
    const rynDimension dim = {40, 20};
    const std::vector<rynPoint> nine = ellipseVertices(32, 24, 40, 20, 9);
    EXPECT_TRUE(sameVertices(
        points(feedback([&] { rynGraphicsRenderPointElips1(&centre, &dim, 9, 1); })), nine));
    EXPECT_TRUE(sameVertices(
        points(feedback([&] { rynGraphicsRenderPointElips2(&centre, &dim, 9, 1, 0); })), nine));
    EXPECT_TRUE(
        sameVertices(fillCorners(feedback([&] { rynGraphicsRenderSolidElips1(&centre, &dim, 9); })),
                     sorted(nine)));
    const auto outline = feedback([&] { rynGraphicsRenderLineElips1(&centre, &dim, 9, 1); });
    // Nine edges for nine vertices. The last one spans about 0.689 radians where the others span
    // 0.699.
    ASSERT_EQ(outline.size(), 9u);
    EXPECT_TRUE(sameVertices(outline[8].vertices, {nine[8], nine[0]})) << "the short closing edge";

    // No segments, no vertices, nothing drawn.
    for (int n : {0, -3}) {
        EXPECT_TRUE(feedback([n] { rynGraphicsRenderSolidElips0(32, 24, 40, 20, n); }).empty());
        EXPECT_TRUE(feedback([n] { rynGraphicsRenderLineElips0(32, 24, 40, 20, n, 1); }).empty());
        EXPECT_TRUE(feedback([n] { rynGraphicsRenderPointElips0(32, 24, 40, 20, n, 1); }).empty());
        // Drawn again outside feedback mode, which lights no pixels. The calls before this one all
        // ran in feedback mode, so the window is still black from SetUp and a lit pixel could only
        // come from here.
        rynGraphicsRenderSolidElips0(32, 24, 40, 20, n);
        EXPECT_TRUE(litBox(kWidth, kHeight).empty());
    }
}

// Quarter turn counter-clockwise, then a move to (x, y).
std::vector<rynPoint> turned90(const std::vector<rynPoint>& local, float x, float y) {
    std::vector<rynPoint> out;
    for (const rynPoint& p : local) {
        // A quarter turn takes (px, py) to (-py, px): the rightmost point (10, 0) of an ellipse
        // centred on (32, 24) lands on (32, 34).
        out.push_back({x - p.y, y + p.x});
    }
    return out;
}

TEST_F(Primitives, RotatedShapesTurnAboutTheirPivot) {
    RYN_SKIP_WHEN_BATCHING();
    // Its centre is (20, 12.5), the pivot when none is given. The corner (10, 10) lies (-10, -2.5)
    // from it, which a quarter turn makes (2.5, -10), so it lands on (22.5, 2.5).
    const rynRect r = {10, 10, 20, 5};
    const rynPoint corner = {0, 0};
    // Pivots are fractions of the shape's size, not window coordinates: (1, 1) of the rectangle is
    // (30, 15), and a half turn about it takes (10, 10) to (50, 20).
    const rynPoint topRight = {1, 1};
    const rynPoint centre = {32, 24};
    const rynDimension dim = {20, 10};
    const rynPoint p1 = {10, 20};
    const rynPoint p2 = {30, 20};
    const rynPoint p3 = {30, 30};
    const rynPoint rightBottom = {1, 0};
    const struct {
        const char* name;
        std::function<void()> draw;
        // Listed in the order of the unrotated vertices, since the results are compared without
        // sorting.
        std::vector<rynPoint> expected;
    } cases[] = {
        // About the bottom-left corner: (10, 10, 20, 5) covers x 5..10, y 10..30.
        {"rectangle about (0, 0)",
         [&] { rynGraphicsRenderPointRect4(&r, 1, 90, &corner); },
         {{10, 10}, {10, 30}, {5, 30}, {5, 10}}},
        {"rectangle about its centre",
         [&] { rynGraphicsRenderPointRect3(&r, 1, 90); },
         {{22.5f, 2.5f}, {22.5f, 22.5f}, {17.5f, 22.5f}, {17.5f, 2.5f}}},
        {"rectangle about (1, 1)",
         [&] { rynGraphicsRenderPointRect4(&r, 1, 180, &topRight); },
         {{50, 20}, {30, 20}, {30, 15}, {50, 15}}},
        {"segment about its midpoint",
         [&] { rynGraphicsRenderLine2(&p1, &p2, 1, 90); },
         {{20, 10}, {20, 30}}},
        {"segment about its start",
         [&] { rynGraphicsRenderLine3(&p1, &p2, 1, 90, &corner); },
         {{10, 20}, {10, 40}}},
        // Each coordinate of the pivot scales its own axis: (1, 0) of the
        // segment (10, 20)-(30, 30) is (30, 20).
        {"segment about a point off it",
         [&] { rynGraphicsRenderLine3(&p1, &p3, 1, 180, &rightBottom); },
         {{50, 20}, {30, 10}}},
        // An ellipse's pivot is measured from its centre: (0, 0) is the
        // bottom-left corner of its box, (22, 19); turned half-way about it the
        // centre lands on (12, 14).
        {"ellipse about its box's corner",
         [&] { rynGraphicsRenderPointElips3(&centre, &dim, 4, 1, 180, &corner); },
         ellipseVertices(12, 14, -20, -10, 4)},
        {"ellipse about its centre", [&] { rynGraphicsRenderPointElips2(&centre, &dim, 4, 1, 90); },
         turned90(ellipseVertices(0, 0, 20, 10, 4), 32, 24)},
    };
    for (const auto& c : cases) {
        float before[16];
        rynTest::modelView(before);
        std::vector<rynPoint> got;
        // The cases mix points and segments, so the vertices are gathered without the check of
        // their kind that points() makes.
        for (const Primitive& p : feedback(c.draw)) {
            got.insert(got.end(), p.vertices.begin(), p.vertices.end());
        }
        EXPECT_TRUE(sameVertices(got, c.expected)) << c.name;
        float after[16];
        rynTest::modelView(after);
        for (int i = 0; i < 16; ++i) {
            // Compared exactly, with no tolerance: a matrix turned back by the opposite angle
            // could keep rounding errors and fail. The first difference ends the test, so later
            // cases do not run on a changed matrix.
            ASSERT_EQ(after[i], before[i]) << c.name << ": the model-view matrix is restored";
        }
    }
}

TEST_F(Primitives, RotatedRectanglesCoverTheTurnedPixels) {
    const rynRect r = {10, 10, 20, 5};
    const rynPoint corner = {0, 0};
    // Rotation 0 covers exactly the pixels of the unrotated call.
    rynGraphicsRenderSolidRect2(&r);
    const std::vector<rynTest::Pixel> plain = rynTest::readWindow(kWidth, kHeight);
    // A new scene clears the first rectangle; without it the comparison would pass even if the
    // next call drew nothing.
    rynGraphicsBeginScene();
    rynGraphicsSetColor0(1, 1, 1, 1);
    rynGraphicsRenderSolidRect3(&r, 0);
    EXPECT_TRUE(rynTest::readWindow(kWidth, kHeight) == plain);

    rynGraphicsBeginScene();
    rynGraphicsSetColor0(1, 1, 1, 1);
    rynGraphicsRenderSolidRect4(&r, 90, &corner);
    const Box filled = litBox(kWidth, kHeight);
    // Box limits are inclusive and a pixel is filled when its centre is inside: x 5 to 10 lights
    // columns 5 to 9, and y 10 to 30 lights rows 10 to 29.
    EXPECT_EQ(filled.x0, 5);
    EXPECT_EQ(filled.x1, 9);
    EXPECT_EQ(filled.y0, 10);
    EXPECT_EQ(filled.y1, 29);

    rynGraphicsBeginScene();
    rynGraphicsSetColor0(1, 1, 1, 1);
    rynGraphicsRenderLineRect4(&r, 1, 90, &corner);
    const Box outline = litBox(kWidth, kHeight);
    // The edges lie on pixel boundaries, x 5 and 10 and y 10 and 30, so a line one pixel wide may
    // light the pixels on either side. The limits allow for both, and the least extents below rule
    // out a missing side.
    EXPECT_GE(outline.x0, 4);
    EXPECT_LE(outline.x1, 10);
    EXPECT_GE(outline.y0, 9);
    EXPECT_LE(outline.y1, 30);
    EXPECT_GE(outline.x1 - outline.x0, 4);
    EXPECT_GE(outline.y1 - outline.y0, 19);
    EXPECT_TRUE(pixelIs(7, 20, {0, 0, 0})) << "an outline, not a fill";
}

TEST_F(Primitives, SizesAndWidthsStayInForce) {
    // The raw GL calls and glGetFloatv below do not flush first, so sizes and widths must already
    // have reached GL.
    RYN_SKIP_WHEN_BATCHING();
    rynGraphicsRenderPoint0(10.5f, 10.5f, 4);
    Box box = litBox(kWidth, kHeight);
    EXPECT_EQ(box.x1 - box.x0 + 1, 4);
    EXPECT_EQ(box.y1 - box.y0 + 1, 4);
    glBegin(GL_POINTS); // drawn by someone else, with the size left behind
    glVertex2f(40.5f, 40.5f);
    glEnd();
    // A point of size 1 at (40.5, 40.5) would light pixel (40, 40) alone, so (39, 39) is lit only
    // if the size of 4 is still set.
    EXPECT_TRUE(pixelIs(39, 39, {255, 255, 255}));

    // The list outline takes the width the last segment left: 5 pixels.
    rynGraphicsBeginScene();
    rynGraphicsSetColor0(1, 1, 1, 1);
    // Drawn for its width alone: the new scene that follows clears its pixels but must leave the
    // width in GL.
    rynGraphicsRenderLine0(0, 0, 1, 0, 5);
    rynGraphicsBeginScene();
    rynGraphicsSetColor0(1, 1, 1, 1);
    rynPoint square[4] = {{10, 20}, {50, 20}, {50, 40}, {10, 40}};
    const int list = rynLinkedListCreate();
    for (rynPoint& p : square) {
        rynLinkedListAdd(list, &p);
    }
    rynGraphicsRenderLinePolygon1(list);
    int thickness = 0;
    // Counts lit pixels up column 30, away from the sides at x 10 and 50. Rows 10 to 29 take in
    // the bottom edge at y 20 and stop short of the top edge at y 40.
    for (int y = 10; y < 30; ++y) {
        thickness += rynTest::readPixel(30, y)[0] > 0 ? 1 : 0;
    }
    EXPECT_EQ(thickness, 5) << "bottom edge";
    rynLinkedListDestroy(list);

    GLfloat state = 0;
    rynGraphicsRenderPointElips0(32, 24, 10, 10, 3, 6);
    glGetFloatv(GL_POINT_SIZE, &state);
    EXPECT_EQ(state, 6.0f);
    rynGraphicsRenderLineRect0(1, 1, 5, 5, 3);
    glGetFloatv(GL_LINE_WIDTH, &state);
    EXPECT_EQ(state, 3.0f);
    const rynPoint centre = {32, 24};
    const rynDimension dim = {10, 10};
    rynGraphicsRenderLineElips2(&centre, &dim, 5, 2, 30);
    glGetFloatv(GL_LINE_WIDTH, &state);
    EXPECT_EQ(state, 2.0f) << "set inside the rotated call, still in force after it";
}

TEST_F(Primitives, SolidShapesFillInTheCurrentColour) {
    rynGraphicsSetColor0(0, 1, 0, 1);
    // The radii are 20 and 10, so the ellipse spans x 12 to 52 and y 14 to 34. Pixel (13, 30) is
    // inside that box, but its centre is 18.5 and 6.5 from the middle, and 0.86 + 0.42 is over 1,
    // so it stays black.
    rynGraphicsRenderSolidElips0(32, 24, 40, 20, 32);
    EXPECT_TRUE(pixelIs(32, 24, {0, 255, 0}));
    EXPECT_TRUE(pixelIs(50, 24, {0, 255, 0}));
    EXPECT_TRUE(pixelIs(54, 24, {0, 0, 0}));
    EXPECT_TRUE(pixelIs(32, 32, {0, 255, 0}));
    EXPECT_TRUE(pixelIs(32, 36, {0, 0, 0}));
    EXPECT_TRUE(pixelIs(13, 30, {0, 0, 0})) << "a corner of the box is outside";
    const Box box = litBox(kWidth, kHeight);
    // The shape is a polygon of 32 segments whose vertices need not fall exactly on the ellipse's
    // extremes, so each limit may be off by one pixel.
    EXPECT_NEAR(box.x0, 12, 1);
    EXPECT_NEAR(box.x1, 51, 1);
    EXPECT_NEAR(box.y0, 14, 1);
    EXPECT_NEAR(box.y1, 33, 1);
}

} // namespace
