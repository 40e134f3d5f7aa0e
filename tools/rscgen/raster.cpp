/*
 * Draws pictures in floating point by describing regions as signed distance functions and turning
 * distance into pixel coverage. Shape builders and combinators wrap closures in closures, so no
 * distance is computed until fill or glow asks for one at a pixel centre near the shape's box.
 * fill hands the point and its distance to a Paint, and Image::put blends the straight colour it
 * returns into the premultiplied buffer. The shaded paints share one fixed light through lambert
 * and shadeBy. Whole-picture operations then work on the buffer directly, and the noise functions
 * depend on nothing but their arguments.
 */
#include "raster.h"

#include <algorithm>

namespace rsc {

// Bits above the low 24 are ignored; 0x1e2430 gives red 30/255, about 0.118.
Col hex(uint32_t rgb, float a) {
    return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f,
            float(rgb & 255) / 255.0f, a};
}

Col mix(Col a, Col b, float t) {
    return {lerpf(a.r, b.r, t), lerpf(a.g, b.g, t), lerpf(a.b, b.b, t), lerpf(a.a, b.a, t)};
}

// Expects k in -1..1. A channel of 0.2 becomes 0.6 at k = 0.5 and 0.1 at k = -0.5; alpha is kept.
Col tone(Col c, float k) {
    if (k >= 0) {
        return {lerpf(c.r, 1, k), lerpf(c.g, 1, k), lerpf(c.b, 1, k), c.a};
    }
    return {c.r * (1 + k), c.g * (1 + k), c.b * (1 + k), c.a};
}

Col withAlpha(Col c, float a) {
    return {c.r, c.g, c.b, a};
}
// Does not clamp, so k above 1 can push channels past 1.
Col scaleRgb(Col c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Box boxUnion(Box a, Box b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Box boxGrow(Box a, float d) {
    return {a.x0 - d, a.y0 - d, a.x1 + d, a.y1 + d};
}

static Box around(V2 c, float rx, float ry) {
    return {c.x - rx, c.y - ry, c.x + rx, c.y + ry};
}

// The extra pixel in the box leaves room for the anti-aliased rim, which fill draws out to a
// distance of 0.5.
Shape circle(V2 c, float r) {
    return {[=](V2 p) { return len(p - c) - r; }, around(c, r + 1, r + 1)};
}

// Estimates the distance by dividing the scaled radius error by its gradient. It is exact on the
// axes: with rx = 7, a point 8 right of the centre gives (8/7)(1/7)/(8/49) = 1. Both radii must be
// above zero.
Shape ellipse(V2 c, float rx, float ry) {
    return {[=](V2 p) {
                V2 q = p - c;
                float k0 = len(V2(q.x / rx, q.y / ry));
                float k1 = len(V2(q.x / (rx * rx), q.y / (ry * ry)));
                // At the centre both lengths vanish and the quotient would be 0/0, so the depth to
                // the nearest side is returned instead.
                if (k1 < 1e-6f) {
                    return -std::min(rx, ry);
                }
                return k0 * (k0 - 1.0f) / k1;
            },
            around(c, rx + 1, ry + 1)};
}

Shape rect(float x, float y, float w, float h, float radius) {
    V2 c(x + w / 2, y + h / 2);
    V2 half(w / 2, h / 2);
    // A radius over half the shorter side would make the inner half extents negative; the cap
    // turns such a box into a pill.
    radius = std::min(radius, std::min(w, h) / 2);
    return {[=](V2 p) {
                // q is measured from the centre of the corner arc, with all four quadrants folded
                // into one. For a 10 x 10 box of radius 2, the sharp corner has q = (2, 2) and
                // distance 2.83 - 2 = 0.83, so it lies outside.
                V2 q(std::fabs(p.x - c.x) - (half.x - radius),
                     std::fabs(p.y - c.y) - (half.y - radius));
                V2 m(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
                // The first term is the distance outside the inner box, the second the negative
                // depth within it; at most one of them is non-zero.
                return len(m) + std::min(std::max(q.x, q.y), 0.0f) - radius;
            },
            {x - 1, y - 1, x + w + 1, y + h + 1}};
}

static float segDist(V2 p, V2 a, V2 b, float* tOut = nullptr) {
    V2 pa = p - a, ba = b - a;
    float bb = dot(ba, ba);
    // A segment of zero length would divide by zero; t = 0 measures to the point a instead, which
    // lets polyline draw a dot from one point.
    float t = bb > 0 ? clamp01(dot(pa, ba) / bb) : 0;
    if (tOut) {
        *tOut = t;
    }
    return len(pa - ba * t);
}

Shape capsule(V2 a, V2 b, float r) {
    Box bb{std::min(a.x, b.x) - r - 1, std::min(a.y, b.y) - r - 1, std::max(a.x, b.x) + r + 1,
           std::max(a.y, b.y) + r + 1};
    return {[=](V2 p) { return segDist(p, a, b) - r; }, bb};
}

Shape capsule2(V2 a, V2 b, float ra, float rb) {
    float r = std::max(ra, rb);
    Box bb{std::min(a.x, b.x) - r - 1, std::min(a.y, b.y) - r - 1, std::max(a.x, b.x) + r + 1,
           std::max(a.y, b.y) + r + 1};
    return {[=](V2 p) {
                float t;
                float d = segDist(p, a, b, &t);
                // The radius is taken at the nearest point of the axis, so the distance is an
                // approximation that gets rougher as ra and rb differ more.
                return d - lerpf(ra, rb, t);
            },
            bb};
}

// Needs at least one point, since the distance function reads v[0]. The closure keeps its own copy
// of the points, and the outline closes itself from last to first.
Shape polygon(std::vector<V2> v) {
    // The box starts inside out so that the first union replaces it entirely.
    Box bb{1e9f, 1e9f, -1e9f, -1e9f};
    for (V2 q : v) {
        bb = boxUnion(bb, {q.x, q.y, q.x, q.y});
    }
    return {[v](V2 p) {
                size_t n = v.size();
                // Squared distances are compared throughout, leaving a single square root for the
                // end.
                float d = dot(p - v[0], p - v[0]);
                float s = 1.0f;
                for (size_t i = 0, j = n - 1; i < n; j = i, i++) {
                    V2 e = v[j] - v[i];
                    V2 w = p - v[i];
                    V2 b = w - e * clamp01(dot(w, e) / dot(e, e));
                    d = std::min(d, dot(b, b));
                    // Tests whether the edge crosses the horizontal line through p on one
                    // particular side of p. Using >= at one end and < at the other counts a vertex
                    // shared by two edges once. An odd number of sign flips means inside, so
                    // either winding order works.
                    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
                        s = -s;
                    }
                }
                return s * std::sqrt(d);
            },
            boxGrow(bb, 1)};
}

Shape ring(V2 c, float r, float t) {
    // t is the full thickness: r = 10 and t = 4 fill radii 8 to 12.
    return {[=](V2 p) { return std::fabs(len(p - c) - r) - t / 2; },
            around(c, r + t / 2 + 1, r + t / 2 + 1)};
}

// Needs a1 >= a0. With y down, growing angles run clockwise on the picture.
Shape arcBand(V2 c, float r, float t, float a0, float a1) {
    float span = a1 - a0;
    V2 e0 = c + polar(a0, r), e1 = c + polar(a1, r);
    return {[=](V2 p) {
                V2 q = p - c;
                float ang = std::atan2(q.y, q.x) * 180.0f / kPi;
                // Measures the angle forward from a0; adding 720 keeps the fmod argument positive
                // for ordinary a0. With a0 = -45 and a1 = 45, a point at -30 gives 735, hence 15,
                // which is within the span of 90.
                float rel = std::fmod(ang - a0 + 720.0f, 360.0f);
                if (rel <= span) {
                    return std::fabs(len(q) - r) - t / 2;
                }
                // Outside the span the distance is to the nearer end point, which gives the band
                // round caps.
                return std::min(len(p - e0), len(p - e1)) - t / 2;
            },
            around(c, r + t / 2 + 1, r + t / 2 + 1)};
}

// Needs at least one point. Neighbouring capsules share an end point, so joints come out round.
// Each segment adds a nested closure, and sampling the result evaluates all of them.
Shape polyline(const std::vector<V2>& pts, float r) {
    Shape s = capsule(pts[0], pts.size() > 1 ? pts[1] : pts[0], r);
    for (size_t i = 2; i < pts.size(); i++) {
        s = unite(s, capsule(pts[i - 1], pts[i], r));
    }
    return s;
}

Shape unite(const Shape& a, const Shape& b) {
    auto da = a.d, db = b.d;
    // Copies of both distance functions are captured, so the inputs may go away afterwards. The
    // minimum can understate the depth where the shapes overlap, which matters to paints that use
    // depth.
    return {[da, db](V2 p) { return std::min(da(p), db(p)); }, boxUnion(a.bb, b.bb)};
}

Shape intersect(const Shape& a, const Shape& b) {
    auto da = a.d, db = b.d;
    // Boxes that do not meet give x0 > x1 or y0 > y1, which cuts forBox's loops short or skips
    // them.
    Box bb{std::max(a.bb.x0, b.bb.x0), std::max(a.bb.y0, b.bb.y0), std::min(a.bb.x1, b.bb.x1),
           std::min(a.bb.y1, b.bb.y1)};
    return {[da, db](V2 p) { return std::max(da(p), db(p)); }, bb};
}

Shape subtract(const Shape& a, const Shape& b) {
    auto da = a.d, db = b.d;
    // Negating b's distance swaps its inside and outside. Cutting cannot reach beyond a, so a's
    // box still serves.
    return {[da, db](V2 p) { return std::max(da(p), -db(p)); }, a.bb};
}

Shape grow(const Shape& a, float d) {
    auto da = a.d;
    // A negative d shrinks the shape but leaves the box as it was, merely larger than needed.
    return {[da, d](V2 p) { return da(p) - d; }, boxGrow(a.bb, std::max(d, 0.0f))};
}

Shape outlineOf(const Shape& a, float t) {
    auto da = a.d;
    // Folding the distance at the edge puts half of t on either side of it.
    return {[da, t](V2 p) { return std::fabs(da(p)) - t / 2; }, boxGrow(a.bb, t)};
}

Shape turned(const Shape& a, V2 pivot, float deg, V2 offset) {
    auto da = a.d;
    V2 corners[4] = {
        {a.bb.x0, a.bb.y0}, {a.bb.x1, a.bb.y0}, {a.bb.x0, a.bb.y1}, {a.bb.x1, a.bb.y1}};
    Box bb{1e9f, 1e9f, -1e9f, -1e9f};
    for (V2 c : corners) {
        // All four corners are turned because any of them may become an extreme; the resulting box
        // can be looser than the shape.
        V2 q = rot(c - pivot, deg) + pivot + offset;
        bb = boxUnion(bb, {q.x, q.y, q.x, q.y});
    }
    // The sample point is taken back through the inverse steps in reverse order: offset off first,
    // then turned by -deg about the pivot.
    return {[=](V2 p) { return da(rot(p - offset - pivot, -deg) + pivot); }, bb};
}

Shape moved(const Shape& a, V2 o) {
    auto da = a.d;
    return {[=](V2 p) { return da(p - o); },
            {a.bb.x0 + o.x, a.bb.y0 + o.y, a.bb.x1 + o.x, a.bb.y1 + o.y}};
}

Shape mirroredX(const Shape& a, float ax) {
    auto da = a.d;
    return {[=](V2 p) { return da(V2(2 * ax - p.x, p.y)); },
            {2 * ax - a.bb.x1, a.bb.y0, 2 * ax - a.bb.x0, a.bb.y1}};
}

Paint solid(Col c) {
    return [c](V2, float) { return c; };
}

// y0 and y1 must differ. Beyond either end the nearer colour continues.
Paint vgrad(float y0, Col c0, float y1, Col c1) {
    return [=](V2 p, float) { return mix(c0, c1, clamp01((p.y - y0) / (y1 - y0))); };
}

Paint hgrad(float x0, Col c0, float x1, Col c1) {
    return [=](V2 p, float) { return mix(c0, c1, clamp01((p.x - x0) / (x1 - x0))); };
}

namespace {
// Towards the light: up and left on the picture, and in front of it.
const float kLx = -0.48f, kLy = -0.62f, kLz = 0.62f;
// The light vector's squares sum to 0.9992, so the users of it divide by this length to get a true
// unit direction.
const float kLlen = std::sqrt(kLx * kLx + kLy * kLy + kLz * kLz);

// f = 1 returns base unchanged. Below that it darkens to 32% of base at f = 0; above it lightens,
// reaching 55% of the way to white at f = 2. f = 1.5 moves it 27.5%.
Col shadeBy(Col base, float f, float spec) {
    Col c;
    if (f >= 1) {
        c = mix(base, tone(base, 0.55f), clamp01(f - 1));
    } else {
        c = mix(scaleRgb(base, 0.32f), base, clamp01(f));
    }
    if (spec > 0) {
        c = mix(c, Col(1, 1, 1, c.a), clamp01(spec));
    }
    c.a = base.a;
    return c;
}

float specular(float nx, float ny, float nz, float power) {
    // Half vector between the light and the viewer (0, 0, 1).
    float hx = kLx / kLlen, hy = kLy / kLlen, hz = kLz / kLlen + 1;
    float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    float nh = (nx * hx + ny * hy + nz * hz) / hl;
    // Expects a unit normal. Faces turned away from the half vector get no glint, which also keeps
    // pow from seeing a negative base.
    return nh > 0 ? std::pow(nh, power) : 0;
}
} // namespace

V2 lightDir2() {
    return norm(V2(kLx, kLy));
}

// The normal may have any length. The result is 0 for faces turned from the light and at most
// about 1.61 for one aimed straight at it, so shadeBy can both darken and lighten.
float lambert(float nx, float ny, float nz) {
    float l = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (l <= 0) {
        return 1;
    }
    float d = (nx * kLx + ny * kLy + nz * kLz) / (l * kLlen);
    float flat = kLz / kLlen;
    return std::max(d, 0.0f) / flat;
}

// Meant to be filled with the same shape s, because the depth comes from the distance fill passes
// in while the tilt direction comes from s.
Paint bevel(const Shape& s, Col base, float bw, float strength) {
    auto sd = s.d;
    return [=](V2 p, float d) {
        const float h = 0.5f;
        // Central differences give the outward direction of the edge, at the cost of four more
        // distance samples per pixel.
        float gx = (sd(V2(p.x + h, p.y)) - sd(V2(p.x - h, p.y))) / (2 * h);
        float gy = (sd(V2(p.x, p.y + h)) - sd(V2(p.x, p.y - h))) / (2 * h);
        float depth = -d;
        // The tilt is steepest at the edge and reaches zero bw pixels in; the anti-aliased rim
        // outside counts as the edge. At strength 0.55 the edge slope is 1.21, giving f of about
        // 1.23 on a left edge and 0.04 on a right one.
        float slope = depth < bw ? (1.0f - std::max(depth, 0.0f) / bw) * 2.2f * strength : 0.0f;
        float f = lambert(gx * slope, gy * slope, 1);
        return shadeBy(base, 1 + (f - 1) * 1.0f, 0);
    };
}

Paint cylinderX(float cx, float r, Col base, float strength) {
    return [=](V2 p, float) {
        // The clamp keeps the square root below real and nz at about 0.2 or more, so pixels past
        // the side are shaded like the side.
        float nx = clampf((p.x - cx) / r, -0.98f, 0.98f);
        float nz = std::sqrt(1 - nx * nx);
        float f = lambert(nx, 0, nz);
        // Strength scales the departure from neutral 1, so 0 gives a flat base colour.
        f = 1 + (f - 1) * strength;
        return shadeBy(base, f, specular(nx, 0, nz, 30) * 0.45f * strength);
    };
}

Paint cylinderY(float cy, float r, Col base, float strength) {
    return [=](V2 p, float) {
        float ny = clampf((p.y - cy) / r, -0.98f, 0.98f);
        float nz = std::sqrt(1 - ny * ny);
        float f = lambert(0, ny, nz);
        f = 1 + (f - 1) * strength;
        return shadeBy(base, f, specular(0, ny, nz, 30) * 0.45f * strength);
    };
}

Paint sphere(V2 c, float r, Col base, float strength) {
    return [=](V2 p, float) {
        V2 q = (p - c) / r;
        // Capping the squared radius at 0.97 keeps nz real for points on or beyond the rim.
        float l2 = std::min(dot(q, q), 0.97f);
        float nz = std::sqrt(1 - l2);
        float f = lambert(q.x, q.y, nz);
        return shadeBy(base, 1 + (f - 1) * strength, 0);
    };
}

Paint glossSphere(V2 c, float r, Col base) {
    return [=](V2 p, float) {
        V2 q = (p - c) / r;
        float l2 = std::min(dot(q, q), 0.97f);
        float nz = std::sqrt(1 - l2);
        float f = lambert(q.x, q.y, nz);
        return shadeBy(base, f, specular(q.x, q.y, nz, 40) * 0.9f);
    };
}

// Overwrites instead of blending, and multiplies by alpha because the buffer is premultiplied.
void Image::clear(Col c) {
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r * c.a;
        px[i + 1] = c.g * c.a;
        px[i + 2] = c.b * c.a;
        px[i + 3] = c.a;
    }
}

Col Image::get(int x, int y) const {
    const float* p = at(x, y);
    // A fully transparent pixel has no recoverable colour, and dividing by its alpha would fail.
    // Unlike put, this does no bounds check.
    if (p[3] <= 0) {
        return {0, 0, 0, 0};
    }
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Image::put(int x, int y, Col c, float cover, Blend mode) {
    // Clipping here lets blit place pictures partly outside the destination.
    if (x < 0 || y < 0 || x >= w || y >= h) {
        return;
    }
    float* d = at(x, y);
    float a = clamp01(c.a) * clamp01(cover);
    if (a <= 0) {
        return;
    }
    float sr = c.r * a, sg = c.g * a, sb = c.b * a;
    switch (mode) {
    case Blend::Over:
        d[0] = sr + d[0] * (1 - a);
        d[1] = sg + d[1] * (1 - a);
        d[2] = sb + d[2] * (1 - a);
        d[3] = a + d[3] * (1 - a);
        break;
    // Alpha is raised to at least the brightest channel, and channels are then capped by it: 0.8
    // plus 0.5 of light ends as channel 1 and alpha 1.
    case Blend::Add:
        d[0] += sr;
        d[1] += sg;
        d[2] += sb;
        d[3] = std::min(1.0f, d[3] + a);
        // Keep it a valid premultiplied colour.
        d[3] = std::max(d[3], std::max(d[0], std::max(d[1], d[2])));
        if (d[3] > 1) {
            d[3] = 1;
        }
        d[0] = std::min(d[0], d[3]);
        d[1] = std::min(d[1], d[3]);
        d[2] = std::min(d[2], d[3]);
        break;
    // The source colour is ignored; scaling all four channels alike leaves the straight colour of
    // what remains unchanged.
    case Blend::Erase:
        for (int i = 0; i < 4; i++) {
            d[i] *= (1 - a);
        }
        break;
    case Blend::Behind: {
        // Paint goes in just where the destination is not yet covered, so an opaque pixel stays as
        // it is.
        float k = 1 - d[3];
        d[0] += sr * k;
        d[1] += sg * k;
        d[2] += sb * k;
        d[3] += a * k;
        break;
    }
    }
}

// Widens the box by a pixel, then clips it to the picture; a box wholly outside leaves an empty
// range.
static void forBox(const Image& img, Box bb, const std::function<void(int, int)>& f) {
    int x0 = std::max(0, int(std::floor(bb.x0)) - 1);
    int y0 = std::max(0, int(std::floor(bb.y0)) - 1);
    int x1 = std::min(img.w - 1, int(std::ceil(bb.x1)) + 1);
    int y1 = std::min(img.h - 1, int(std::ceil(bb.y1)) + 1);
    for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++) {
            f(x, y);
        }
    }
}

void fill(Image& img, const Shape& s, const Paint& paint, Blend mode) {
    forBox(img, s.bb, [&](int x, int y) {
        V2 p(x + 0.5f, y + 0.5f);
        float d = s.d(p);
        // Distance becomes coverage over one pixel: -0.5 or less is full, 0 is half, 0.5 or more
        // is none.
        float cover = clamp01(0.5f - d);
        if (cover > 0) {
            img.put(x, y, paint(p, d), cover, mode);
        }
    });
}

void fill(Image& img, const Shape& s, Col c, Blend mode) {
    fill(img, s, solid(c), mode);
}

static const Col kInk = hex(0x0c0f16);

void fillOutlined(Image& img, const Shape& s, const Paint& paint, float width) {
    // The ink must go down first. The shape then covers its middle, leaving a rim, and its soft
    // edge blends into ink; a translucent paint lets the ink show through.
    fill(img, grow(s, width), kInk);
    fill(img, s, paint);
}

void fillOutlined(Image& img, const Shape& s, Col c, float width) {
    fillOutlined(img, s, solid(c), width);
}

void glow(Image& img, const Shape& s, Col c, float radius, float intensity, Blend mode) {
    // At three radii the falloff is exp(-9), about 0.0001, under the cutoff below for ordinary
    // intensities, so the box leaves no visible edge.
    forBox(img, boxGrow(s.bb, radius * 3), [&](int x, int y) {
        V2 p(x + 0.5f, y + 0.5f);
        // Points inside count as distance 0 and get the full intensity. radius must be above zero.
        float d = std::max(s.d(p), 0.0f) / radius;
        float f = std::exp(-d * d) * intensity;
        if (f > 0.002f) {
            img.put(x, y, c, f, mode);
        }
    });
}

void eachPixel(Image& img, const std::function<Col(int, int, Col)>& f) {
    for (int y = 0; y < img.h; y++) {
        for (int x = 0; x < img.w; x++) {
            // The returned colour replaces the pixel without blending, and is clamped before being
            // premultiplied again.
            Col c = f(x, y, img.get(x, y));
            float* p = img.at(x, y);
            float a = clamp01(c.a);
            p[0] = clamp01(c.r) * a;
            p[1] = clamp01(c.g) * a;
            p[2] = clamp01(c.b) * a;
            p[3] = a;
        }
    }
}

// Averages premultiplied values, so transparent pixels do not bleed their colour into edges.
// Enlarging on either axis switches both to bilinear sampling.
Image resized(const Image& src, int w, int h) {
    Image out(w, h);
    float sx = float(src.w) / w, sy = float(src.h) / h;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            float acc[4] = {0, 0, 0, 0};
            float total = 0;
            if (sx >= 1 && sy >= 1) {
                // Area average over the footprint.
                float fx0 = x * sx, fx1 = (x + 1) * sx, fy0 = y * sy, fy1 = (y + 1) * sy;
                for (int yy = int(fy0); yy < int(std::ceil(fy1)) && yy < src.h; yy++) {
                    // Weights are the overlap with each source pixel. Going from 3 wide to 2,
                    // output pixel 1 spans 1.5 to 3 and takes source pixel 1 at weight 0.5 and
                    // pixel 2 at 1.
                    float wy = std::min(fy1, float(yy + 1)) - std::max(fy0, float(yy));
                    for (int xx = int(fx0); xx < int(std::ceil(fx1)) && xx < src.w; xx++) {
                        float wx = std::min(fx1, float(xx + 1)) - std::max(fx0, float(xx));
                        float wgt = wx * wy;
                        const float* p = src.at(xx, yy);
                        for (int i = 0; i < 4; i++) {
                            acc[i] += p[i] * wgt;
                        }
                        total += wgt;
                    }
                }
            } else {
                // The half-pixel shifts line up pixel centres. Going from 2 wide to 4, output 0
                // maps to -0.25, and the clamp below makes both neighbours source pixel 0.
                float fx = (x + 0.5f) * sx - 0.5f, fy = (y + 0.5f) * sy - 0.5f;
                int ix = int(std::floor(fx)), iy = int(std::floor(fy));
                float tx = fx - ix, ty = fy - iy;
                for (int k = 0; k < 4; k++) {
                    // Bit 0 of k picks the right-hand neighbour and bit 1 the lower one.
                    int xx = std::clamp(ix + (k & 1), 0, src.w - 1);
                    int yy = std::clamp(iy + (k >> 1), 0, src.h - 1);
                    float wgt = ((k & 1) ? tx : 1 - tx) * ((k >> 1) ? ty : 1 - ty);
                    const float* p = src.at(xx, yy);
                    for (int i = 0; i < 4; i++) {
                        acc[i] += p[i] * wgt;
                    }
                    total += wgt;
                }
            }
            float* o = out.at(x, y);
            for (int i = 0; i < 4; i++) {
                o[i] = total > 0 ? acc[i] / total : 0;
            }
        }
    }
    return out;
}

void blit(Image& dst, const Image& src0, float x, float y, float scale, Blend mode) {
    const Image* src = &src0;
    Image tmp;
    if (scale != 1.0f) {
        // Sizes are held to at least one pixel so that a tiny scale still draws something.
        tmp = resized(src0, std::max(1, int(std::lround(src0.w * scale))),
                      std::max(1, int(std::lround(src0.h * scale))));
        src = &tmp;
    }
    int ox = int(std::lround(x)), oy = int(std::lround(y));
    for (int j = 0; j < src->h; j++) {
        for (int i = 0; i < src->w; i++) {
            const float* p = src->at(i, j);
            if (p[3] <= 0 && mode != Blend::Add) {
                continue;
            }
            Col c = p[3] > 0 ? Col(p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]) : Col(0, 0, 0, 0);
            if (mode == Blend::Add) {
                // Premultiplied light adds whatever its alpha.
                c = Col(p[0], p[1], p[2], 1);
                dst.put(ox + i, oy + j, c, 1, Blend::Add);
            } else {
                dst.put(ox + i, oy + j, c, 1, mode);
            }
        }
    }
}

Image mirroredH(const Image& src) {
    Image out(src.w, src.h);
    for (int y = 0; y < src.h; y++) {
        for (int x = 0; x < src.w; x++) {
            const float* p = src.at(src.w - 1 - x, y);
            float* o = out.at(x, y);
            for (int i = 0; i < 4; i++) {
                o[i] = p[i];
            }
        }
    }
    return out;
}

void fade(Image& img, float k) {
    // Colour must shrink with alpha to stay premultiplied. k belongs in 0..1, as nothing is
    // clamped.
    for (float& v : img.px) {
        v *= k;
    }
}

void fadeBorder(Image& img, float width) {
    for (int y = 0; y < img.h; y++) {
        for (int x = 0; x < img.w; x++) {
            // Distance in pixels to the nearest border, 0 on the outermost ring, which therefore
            // goes blank. With width 3 the factors inwards are 0, 0.26, 0.74 and 1.
            float d = float(std::min(std::min(x, img.w - 1 - x), std::min(y, img.h - 1 - y)));
            float k = smooth(0, width, d);
            float* p = img.at(x, y);
            for (int i = 0; i < 4; i++) {
                p[i] *= k;
            }
        }
    }
}

float hash2(int x, int y, uint32_t seed) {
    // Negative coordinates wrap to unsigned, so they hash as predictably as positive ones.
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // 24 bits fit a float exactly; the result runs from 0 to 1 with both ends included.
    return float(h & 0xffffff) / float(0xffffff);
}

float valueNoise(float x, float y, uint32_t seed) {
    // floor, not truncation, keeps the cells even across zero.
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - ix, fy = y - iy;
    // This curve is level at both ends of a cell, which hides creases along the lattice lines.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = hash2(ix, iy, seed), b = hash2(ix + 1, iy, seed);
    float c = hash2(ix, iy + 1, seed), d = hash2(ix + 1, iy + 1, seed);
    return lerpf(lerpf(a, b, fx), lerpf(c, d, fx), fy);
}

float fbm(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; i++) {
        // A different seed per octave keeps the layers from repeating one pattern.
        sum += valueNoise(x, y, seed + uint32_t(i) * 101u) * amp;
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    // Dividing by the summed weights, 0.9375 for four octaves, brings the result back to 0..1.
    // octaves must be at least 1.
    return sum / norm;
}

} // namespace rsc
