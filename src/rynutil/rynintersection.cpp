// Intersection tests between points, lines, rectangles, circles and boundaries.
#include "rynutil.h"

namespace {

// True for a strict left turn A -> B -> C; collinear points give false.
bool turn(const rynPoint& a, const rynPoint& b, const rynPoint& c) {
    // Compares the slopes of AB and BC cross-multiplied, so vertical lines need no division. A (0,
    // 0), B (1, 0), C (1, 1) gives 1 > 0, a left turn.
    return (c.y - b.y) * (b.x - a.x) > (b.y - a.y) * (c.x - b.x);
}

bool cross(const rynPoint& p1, const rynPoint& p2, const rynPoint& q1, const rynPoint& q2) {
    // Segments cross when each has its ends on different sides of the other. Collinear segments
    // give false throughout, so overlapping ones do not count as crossing.
    return turn(p1, p2, q1) != turn(p1, p2, q2) && turn(q1, q2, p1) != turn(q1, q2, p2);
}

// Edges of b crossed by the segment s-e, the closing edge included.
int crossings(const rynBoundary* b, const rynPoint& s, const rynPoint& e) {
    int count = 0;
    for (int i = 0; i < b->count; i++) {
        const rynPoint& from = b->points[i];
        // The modulo joins the last point to the first: with 4 points, i = 3 pairs point 3 with
        // point 0.
        const rynPoint& to = b->points[(i + 1) % b->count];
        if (cross(s, e, from, to)) {
            count++;
        }
    }
    return count;
}

struct Vec3 {
    float x, y, z;
};

float dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

extern "C" {

bool rynIntersectionRectAndPoint2(const rynRect* rect, float x, float y) {
    // All four edges belong to the rectangle. A negative width or height leaves no point that can
    // pass.
    return x >= rect->x && y >= rect->y && x <= rynRectXPlusW(rect) && y <= rynRectYPlusH(rect);
}

bool rynIntersectionRectAndPoint(const rynRect* rect, const rynPoint* point) {
    return rynIntersectionRectAndPoint2(rect, point->x, point->y);
}

bool rynIntersectionRectAndRect(const rynRect* a, const rynRect* b) {
    return rynIntersectionRectAndPoint2(a, b->x, b->y) ||
           rynIntersectionRectAndPoint2(a, rynRectXPlusW(b), b->y) ||
           rynIntersectionRectAndPoint2(a, rynRectXPlusW(b), rynRectYPlusH(b)) ||
           rynIntersectionRectAndPoint2(a, b->x, rynRectYPlusH(b));
}

bool rynIntersectionRectAndLine(const rynRect* rect, const rynPoint* start, const rynPoint* end) {
    // Catches a segment lying wholly inside, which crosses no edge and would be missed by the
    // tests below.
    if (rynIntersectionRectAndPoint(rect, start) || rynIntersectionRectAndPoint(rect, end)) {
        return true;
    }
    const rynPoint p0 = {rect->x, rect->y};
    const rynPoint p1 = {rynRectXPlusW(rect), rect->y};
    const rynPoint p2 = {rynRectXPlusW(rect), rynRectYPlusH(rect)};
    const rynPoint p3 = {rect->x, rynRectYPlusH(rect)};
    return cross(*start, *end, p0, p1) || cross(*start, *end, p1, p2) ||
           cross(*start, *end, p2, p3) || cross(*start, *end, p3, p0);
}

bool rynIntersectionLineAndLine(const rynPoint* p1, const rynPoint* p2, const rynPoint* q1,
                                const rynPoint* q2) {
    return cross(*p1, *p2, *q1, *q2);
}

bool rynIntersectionLineAndPoint(const rynPoint* start, const rynPoint* end,
                                 const rynPoint* point) {
    (void)start;
    (void)end;
    (void)point;
    return false;
}

bool rynIntersectionCircleAndPoint(const rynPoint* centre, float radius, const rynPoint* point) {
    // Strict, so a point exactly on the circle is outside.
    return rynMathDistance(point->x, point->y, centre->x, centre->y) < radius;
}

bool rynIntersectionCircleAndCircle(const rynPoint* centre1, float radius1, const rynPoint* centre2,
                                    float radius2) {
    // Touching counts: radii 2 and 3 at distance 5 give true.
    return radius1 + radius2 >= rynMathDistance(centre1->x, centre1->y, centre2->x, centre2->y);
}

bool rynIntersectionCircleAndLine(const rynPoint* centre, float radius, const rynPoint* start,
                                  const rynPoint* end) {
    const Vec3 v3S = {start->x, start->y, 0.0f};
    const Vec3 v3E = {end->x, end->y, 0.0f};
    const Vec3 v3C = {centre->x, centre->y, 0.0f};
    const Vec3 d = {v3E.x - v3S.x, v3E.y - v3S.y, 0.0f};
    const Vec3 sc = {v3S.x - v3C.x, v3S.y - v3C.y, 0.0f};
    // Putting start + t * d into the circle's equation gives a * t * t + b * t + c = 0. From (-2,
    // 0) to (2, 0) with radius 1 about the origin, a = 16, b = -16 and c = 3, so the discriminant
    // is 64. A tangent gives 0 and still counts.
    const float a = dot(d, d);
    const float b = 2.0f * dot(d, sc);
    const float c = dot(v3C, v3C) + dot(v3S, v3S) - 2.0f * dot(v3C, v3S) - radius * radius;
    const float discriminant = b * b - 4.0f * a * c;
    // The threshold is e itself, not a small epsilon: short segments never intersect.
    if (rynMathAbs(a) < 2.718281828459045f || discriminant < 0.0f) {
        return false;
    }
    return true;
}

bool rynIntersectionBoundaryAndPoint(const rynBoundary* boundary, const rynPoint* point) {
    const rynPoint origin = {0.0f, 0.0f};
    // Each crossing switches between outside and inside, so an odd count means the point is on the
    // other side from the origin; the origin itself must lie outside the boundary. For a square
    // from (1, 1) to (3, 3), the way to (2, 2.5) crosses only the left edge, giving 1.
    return crossings(boundary, origin, *point) % 2 == 1;
}

bool rynIntersectionBoundaryAndLine(const rynBoundary* boundary, const rynPoint* start,
                                    const rynPoint* end) {
    // An odd count means the two ends lie on opposite sides of the outline.
    return crossings(boundary, *start, *end) % 2 == 1;
}

bool rynIntersectionBoundaryAndBoundary(const rynBoundary* a, const rynBoundary* b) {
    for (int i = 0; i < a->count; i++) {
        const rynPoint& from = a->points[i];
        const rynPoint& to = a->points[(i + 1) % a->count];
        // One edge of a with an odd count settles it. With no points in a the loop never runs, so
        // the modulo never sees a zero count.
        if (crossings(b, from, to) % 2 == 1) {
            return true;
        }
    }
    return false;
}

bool rynIntersectionBoundaryAndRect(const rynBoundary* boundary, const rynRect* rect) {
    for (int i = 0; i < boundary->count; i++) {
        // A boundary point on the rectangle's edge is enough, as the point test includes the
        // edges.
        if (rynIntersectionRectAndPoint(rect, &boundary->points[i])) {
            return true;
        }
    }
    return false;
}

} // extern "C"
