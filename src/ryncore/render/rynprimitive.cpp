// Untextured shapes: points, segments, rectangles, ellipses and polygons, in
// the current colour under the active camera, placed on the CPU and written
// into the renderer's one vertex sink.
#include "ryncore.h"
#include "rynutil.h"

#include <cmath>
#include <vector>

#include "ryncore/render/rynbatch_internal.h"
#include "ryncore/render/ryncamera_internal.h"

namespace {

using ryn::graphics::kDefaultPivot;
using ryn::graphics::Kind;
using ryn::graphics::Placement;

// Not 2 pi: the last ellipse vertex stops slightly short of a full turn.
constexpr float kEllipseSpan = 6.29356f;

// Picks both the primitive that emit writes and the size that setSize and sizeOf work with; Solid
// has no size, so fills pass 0.
enum class Style { Point, Line, Solid };

// One buffer serves all shapes built through emit, so a shape has to be emitted before the next
// one is filled in. Refilling starts with assign or clear, so nothing of the previous shape
// carries over.
struct State {
    // The local vertices of the shape being drawn, reused from call to call.
    std::vector<rynPoint> shape;
} state;

// Point size or line width, left in force for whatever draws next.
void setSize(Style style, float size) {
    // Solid matches neither branch, so a fill leaves the point size and line width of earlier
    // calls untouched.
    if (style == Style::Point) {
        ryn::graphics::setPointSizeLeft(size);
    } else if (style == Style::Line) {
        ryn::graphics::setLineWidthLeft(size);
    }
}

// The size the shape is drawn with: what setSize (or an earlier call) left.
float sizeOf(Style style) {
    // The size is read back rather than passed in, which lets rynGraphicsRenderLinePolygon1, which
    // takes no width, share emit with the sized calls. Callers that do have a size must therefore
    // run setSize before emit.
    if (style == Style::Line) {
        return ryn::graphics::lineWidthLeft();
    }
    return style == Style::Point ? ryn::graphics::pointSizeLeft() : 0.0f;
}

// The shape's vertices in the style's primitive: points as they are, an
// outline as its closing loop of segments, a fill as quads (rectangles) or
// as the fan GL splits a polygon into.
void emit(Style style, bool quad, const Placement& at) {
    // Reads the outline from state.shape, so the caller fills that first. Each branch tells begin
    // exactly how many vertices it goes on to write; changing a loop means changing that count
    // with it. Shapes with too few vertices return before begin is reached.
    const float size = sizeOf(style);
    const std::vector<rynPoint>& p = state.shape;
    const int n = static_cast<int>(p.size());
    if (style == Style::Point) {
        if (n == 0) {
            return;
        }
        ryn::graphics::Shape v = ryn::graphics::begin(Kind::Points, {}, size, n);
        for (const rynPoint& q : p) {
            v.vertex(at, q.x, q.y);
        }
    } else if (style == Style::Line) {
        // A loop of one vertex draws nothing; of two, there and back.
        if (n < 2) {
            return;
        }
        // Each vertex ends one segment and starts another, hence 2 * n: a rectangle's 4 corners
        // become 8 vertices.
        ryn::graphics::Shape v = ryn::graphics::begin(Kind::Lines, {}, size, 2 * n);
        for (int i = 0; i < n; ++i) {
            const rynPoint& a = p[static_cast<size_t>(i)];
            // The modulo closes the loop. With n = 4, i = 3 pairs p[3] with p[0].
            const rynPoint& b = p[static_cast<size_t>((i + 1) % n)];
            v.vertex(at, a.x, a.y);
            v.vertex(at, b.x, b.y);
        }
    } else if (quad) {
        // Reads four vertices without looking at n. Only rectAt passes quad as true, right after
        // storing exactly four corners; another caller would have to guarantee the same.
        ryn::graphics::Shape v = ryn::graphics::begin(Kind::Quads, {}, 0.0f, 4);
        for (int i = 0; i < 4; ++i) {
            v.vertex(at, p[static_cast<size_t>(i)].x, p[static_cast<size_t>(i)].y);
        }
    } else {
        // Below three vertices there is no triangle, and 3 * (n - 2) would be zero or negative.
        if (n < 3) {
            return;
        }
        // A polygon of n vertices splits into n - 2 triangles. For n = 5 that is 9 vertices: (0,
        // 1, 2), (0, 2, 3) and (0, 3, 4).
        ryn::graphics::Shape v = ryn::graphics::begin(Kind::Triangles, {}, 0.0f, 3 * (n - 2));
        // All triangles share p[0], so the fan matches the outline exactly when the polygon is
        // convex; a concave one can be filled beyond its edges.
        for (int i = 1; i + 1 < n; ++i) {
            v.vertex(at, p[0].x, p[0].y);
            v.vertex(at, p[static_cast<size_t>(i)].x, p[static_cast<size_t>(i)].y);
            v.vertex(at, p[static_cast<size_t>(i + 1)].x, p[static_cast<size_t>(i + 1)].y);
        }
    }
}

// Shared end of the plain and rotated rectangles in all three styles. x and y are in whatever
// space the placement expects: absolute with the default one, relative to the pivot with a rotated
// one.
void rectAt(Style style, float x, float y, float w, float h, float size, const Placement& at) {
    // Opened before the size is set and alive until emit returns, so the size change and the
    // vertices belong to the same call.
    const ryn::graphics::Call call;
    setSize(style, size);
    // The corners run round the perimeter, which the outline and the quad both depend on; swapping
    // two would cross the edges.
    state.shape.assign({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
    emit(style, true, at);
}

void rect(Style style, float x, float y, float w, float h, float size) {
    rectAt(style, x, y, w, h, size, Placement{});
}

// The pivot is a fraction of the rectangle, measured from its (x, y) corner. For a rectangle at
// (10, 20) sized 40 x 20 and pivot (0.5, 0.5), the turning point is (30, 30) and the local corners
// run from (-20, -10) to (20, 10). The placement then turns them and moves them back to (30, 30).
void rotatedRect(Style style, const rynRect* r, float size, float rotation, const rynPoint* pivot) {
    const float px = r->x + r->width * pivot->x;
    const float py = r->y + r->height * pivot->y;
    rectAt(style, r->x - px, r->y - py, r->width, r->height, size,
           ryn::graphics::placement(px, py, rotation));
}

// The centre sits at (cx + ox, cy + oy).
void ellipseAt(Style style, float cx, float cy, float w, float h, int segments, float size,
               float ox, float oy, const Placement& at) {
    const ryn::graphics::Call call;
    setSize(style, size);
    state.shape.clear();
    // With segments at 0 or below the loop never runs, so nothing is divided by zero and emit
    // draws nothing; the size set above still stays in force.
    for (int i = 0; i < segments; ++i) {
        // Dividing by segments, not segments - 1, keeps the last vertex apart from the first; emit
        // joins them. With 4 segments the angles are about 0, 1.573, 3.147 and 4.720 radians.
        const float t = static_cast<float>(i) * kEllipseSpan / static_cast<float>(segments);
        // w and h are full extents, halved here into radii: with centre (100, 50), size 40 x 20
        // and no offset, the first vertex is (120, 50).
        state.shape.push_back({cx + std::cos(t) * w / 2.0f + ox, cy + std::sin(t) * h / 2.0f + oy});
    }
    emit(style, false, at);
}

void ellipse(Style style, float cx, float cy, float w, float h, int segments, float size) {
    ellipseAt(style, cx, cy, w, h, segments, size, 0.0f, 0.0f, Placement{});
}

// The pivot is measured from the centre: (0.5, 0.5) turns about the centre,
// (0, 0) about the bounding box's bottom-left corner.
void rotatedEllipse(Style style, const rynPoint* centre, const rynDimension* dim, int segments,
                    float size, float rotation, const rynPoint* pivot) {
    // With centre (100, 50), size 40 x 20 and pivot (1, 0.5), the turning point is (120, 50), the
    // ellipse's right end.
    const float px = centre->x + (pivot->x - 0.5f) * dim->width;
    const float py = centre->y + (pivot->y - 0.5f) * dim->height;
    // The negated pivot goes in as the offset, making the vertices relative to the turning point;
    // in the example above the centre lands at (-20, 0) before the placement is applied.
    ellipseAt(style, centre->x, centre->y, dim->width, dim->height, segments, size, -px, -py,
              ryn::graphics::placement(px, py, rotation));
}

// Sets no size itself: the point and line entry points do that first, and a fill needs none.
void polygon(Style style, int count, const rynPoint* points) {
    const ryn::graphics::Call call;
    // A negative count is treated as zero, giving an empty range instead of one that ends before
    // it starts.
    state.shape.assign(points, points + (count > 0 ? count : 0));
    emit(style, false, Placement{});
}

// First to last through the list's own cursor, which is left at the end.
void polygonOfList(Style style, int listID) {
    const ryn::graphics::Call call;
    state.shape.clear();
    // The elements are read as rynPoint without any check, so the list must hold nothing else.
    // They are copied and stay the list's; none is freed or removed.
    for (void* p = rynLinkedListGetFirst(listID); p != nullptr; p = rynLinkedListGetNext(listID)) {
        state.shape.push_back(*static_cast<const rynPoint*>(p));
    }
    emit(style, false, Placement{});
}

// One segment, turned about (px, py).
void segment(const rynPoint& a, const rynPoint& b, float width, const Placement& at) {
    // Bypasses state.shape and emit on purpose: emit would treat two vertices as a closed loop and
    // write the segment twice, there and back.
    const ryn::graphics::Call call;
    setSize(Style::Line, width);
    ryn::graphics::Shape v = ryn::graphics::begin(Kind::Lines, {}, width, 2);
    v.vertex(at, a.x, a.y);
    v.vertex(at, b.x, b.y);
}

} // namespace

extern "C" {

// ---- Points and segments --------------------------------------------------------

void rynGraphicsRenderPoint0(float x, float y, float size) {
    const ryn::graphics::Call call;
    setSize(Style::Point, size);
    state.shape.assign({{x, y}});
    emit(Style::Point, false, Placement{});
}

void rynGraphicsRenderPoint1(const rynPoint* point, float size) {
    rynGraphicsRenderPoint0(point->x, point->y, size);
}

void rynGraphicsRenderLine0(float x1, float y1, float x2, float y2, float width) {
    segment({x1, y1}, {x2, y2}, width, Placement{});
}

void rynGraphicsRenderLine1(const rynPoint* p1, const rynPoint* p2, float width) {
    rynGraphicsRenderLine0(p1->x, p1->y, p2->x, p2->y, width);
}

void rynGraphicsRenderLine2(const rynPoint* p1, const rynPoint* p2, float width, float rotation) {
    rynGraphicsRenderLine3(p1, p2, width, rotation, &kDefaultPivot);
}

void rynGraphicsRenderLine3(const rynPoint* p1, const rynPoint* p2, float width, float rotation,
                            const rynPoint* pivot) {
    // The pivot runs from p1 towards p2, separately on each axis. For p1 (10, 10) and p2 (30, 50),
    // pivot (0.5, 0.5) gives (20, 30), while (0, 1) gives (10, 50), which is off the segment.
    // Swapping the end points therefore moves any pivot other than the midpoint.
    const float px = p1->x + (p2->x - p1->x) * pivot->x;
    const float py = p1->y + (p2->y - p1->y) * pivot->y;
    segment({p1->x - px, p1->y - py}, {p2->x - px, p2->y - py}, width,
            ryn::graphics::placement(px, py, rotation));
}

// ---- Rectangles ---------------------------------------------------------------

void rynGraphicsRenderPointRect0(float x, float y, float w, float h, float size) {
    rect(Style::Point, x, y, w, h, size);
}

void rynGraphicsRenderPointRect1(const rynPoint* pos, const rynDimension* dim, float size) {
    rynGraphicsRenderPointRect0(pos->x, pos->y, dim->width, dim->height, size);
}

void rynGraphicsRenderPointRect2(const rynRect* r, float size) {
    rynGraphicsRenderPointRect0(r->x, r->y, r->width, r->height, size);
}

void rynGraphicsRenderPointRect3(const rynRect* r, float size, float rotation) {
    rynGraphicsRenderPointRect4(r, size, rotation, &kDefaultPivot);
}

void rynGraphicsRenderPointRect4(const rynRect* r, float size, float rotation,
                                 const rynPoint* pivot) {
    rotatedRect(Style::Point, r, size, rotation, pivot);
}

void rynGraphicsRenderLineRect0(float x, float y, float w, float h, float width) {
    rect(Style::Line, x, y, w, h, width);
}

void rynGraphicsRenderLineRect1(const rynPoint* pos, const rynDimension* dim, float width) {
    rynGraphicsRenderLineRect0(pos->x, pos->y, dim->width, dim->height, width);
}

void rynGraphicsRenderLineRect2(const rynRect* r, float width) {
    rynGraphicsRenderLineRect0(r->x, r->y, r->width, r->height, width);
}

void rynGraphicsRenderLineRect3(const rynRect* r, float width, float rotation) {
    rynGraphicsRenderLineRect4(r, width, rotation, &kDefaultPivot);
}

void rynGraphicsRenderLineRect4(const rynRect* r, float width, float rotation,
                                const rynPoint* pivot) {
    rotatedRect(Style::Line, r, width, rotation, pivot);
}

void rynGraphicsRenderSolidRect0(float x, float y, float w, float h) {
    // The 0 is a filler that setSize ignores for Solid.
    rect(Style::Solid, x, y, w, h, 0.0f);
}

void rynGraphicsRenderSolidRect1(const rynPoint* pos, const rynDimension* dim) {
    rynGraphicsRenderSolidRect0(pos->x, pos->y, dim->width, dim->height);
}

void rynGraphicsRenderSolidRect2(const rynRect* r) {
    rynGraphicsRenderSolidRect0(r->x, r->y, r->width, r->height);
}

void rynGraphicsRenderSolidRect3(const rynRect* r, float rotation) {
    rynGraphicsRenderSolidRect4(r, rotation, &kDefaultPivot);
}

void rynGraphicsRenderSolidRect4(const rynRect* r, float rotation, const rynPoint* pivot) {
    rotatedRect(Style::Solid, r, 0.0f, rotation, pivot);
}

// ---- Ellipses -----------------------------------------------------------------

void rynGraphicsRenderPointElips0(float cx, float cy, float w, float h, int segments, float size) {
    ellipse(Style::Point, cx, cy, w, h, segments, size);
}

void rynGraphicsRenderPointElips1(const rynPoint* centre, const rynDimension* dim, int segments,
                                  float size) {
    rynGraphicsRenderPointElips0(centre->x, centre->y, dim->width, dim->height, segments, size);
}

void rynGraphicsRenderPointElips2(const rynPoint* centre, const rynDimension* dim, int segments,
                                  float size, float rotation) {
    rynGraphicsRenderPointElips3(centre, dim, segments, size, rotation, &kDefaultPivot);
}

void rynGraphicsRenderPointElips3(const rynPoint* centre, const rynDimension* dim, int segments,
                                  float size, float rotation, const rynPoint* pivot) {
    rotatedEllipse(Style::Point, centre, dim, segments, size, rotation, pivot);
}

void rynGraphicsRenderLineElips0(float cx, float cy, float w, float h, int segments, float width) {
    // One segment gives a single vertex and draws nothing, though the width is still set.
    ellipse(Style::Line, cx, cy, w, h, segments, width);
}

void rynGraphicsRenderLineElips1(const rynPoint* centre, const rynDimension* dim, int segments,
                                 float width) {
    rynGraphicsRenderLineElips0(centre->x, centre->y, dim->width, dim->height, segments, width);
}

void rynGraphicsRenderLineElips2(const rynPoint* centre, const rynDimension* dim, int segments,
                                 float width, float rotation) {
    rynGraphicsRenderLineElips3(centre, dim, segments, width, rotation, &kDefaultPivot);
}

void rynGraphicsRenderLineElips3(const rynPoint* centre, const rynDimension* dim, int segments,
                                 float width, float rotation, const rynPoint* pivot) {
    rotatedEllipse(Style::Line, centre, dim, segments, width, rotation, pivot);
}

void rynGraphicsRenderSolidElips0(float cx, float cy, float w, float h, int segments) {
    // Needs at least 3 segments to cover any area; with fewer, emit returns without drawing.
    ellipse(Style::Solid, cx, cy, w, h, segments, 0.0f);
}

void rynGraphicsRenderSolidElips1(const rynPoint* centre, const rynDimension* dim, int segments) {
    rynGraphicsRenderSolidElips0(centre->x, centre->y, dim->width, dim->height, segments);
}

void rynGraphicsRenderSolidElips2(const rynPoint* centre, const rynDimension* dim, int segments,
                                  float rotation) {
    rynGraphicsRenderSolidElips3(centre, dim, segments, rotation, &kDefaultPivot);
}

void rynGraphicsRenderSolidElips3(const rynPoint* centre, const rynDimension* dim, int segments,
                                  float rotation, const rynPoint* pivot) {
    rotatedEllipse(Style::Solid, centre, dim, segments, 0.0f, rotation, pivot);
}

// ---- Polygons -----------------------------------------------------------------

void rynGraphicsRenderPointPolygon0(int count, const rynPoint* points, float size) {
    // This outer Call takes in the size change as well; polygon opens a second one nested inside
    // it.
    const ryn::graphics::Call call;
    setSize(Style::Point, size);
    polygon(Style::Point, count, points);
}

void rynGraphicsRenderPointPolygon1(int listID, float size) {
    const ryn::graphics::Call call;
    setSize(Style::Point, size);
    polygonOfList(Style::Point, listID);
}

void rynGraphicsRenderPointPolygon2(const rynPolygon* shape, float size) {
    rynGraphicsRenderPointPolygon0(shape->count, shape->points, size);
}

void rynGraphicsRenderLinePolygon0(int count, const rynPoint* points, float width) {
    const ryn::graphics::Call call;
    // The width outlives this call, even when count is too small to draw, and is what
    // rynGraphicsRenderLinePolygon1 may draw with next.
    setSize(Style::Line, width);
    polygon(Style::Line, count, points);
}

// Takes no width: draws with the one the last line drawing left.
void rynGraphicsRenderLinePolygon1(int listID) {
    polygonOfList(Style::Line, listID);
}

void rynGraphicsRenderLinePolygon2(const rynPolygon* shape, float width) {
    rynGraphicsRenderLinePolygon0(shape->count, shape->points, width);
}

void rynGraphicsRenderSolidPolygon0(int count, const rynPoint* points) {
    // Filled as a fan from points[0], so the points must follow the outline in order, in either
    // direction.
    polygon(Style::Solid, count, points);
}

void rynGraphicsRenderSolidPolygon1(int listID) {
    polygonOfList(Style::Solid, listID);
}

void rynGraphicsRenderSolidPolygon2(const rynPolygon* shape) {
    rynGraphicsRenderSolidPolygon0(shape->count, shape->points);
}

} // extern "C"
