// A small software rasteriser for the demo's procedural art: shapes are signed
// distance functions (negative inside, in pixels), filled with one pixel of
// anti-aliasing and painted by functions of the position.
//
// Picture coordinates run x right and y DOWN (row 0 is the top), as in any
// paint program; the TGA writer turns rows around for the engine.
#ifndef RSCGEN_RASTER_H
#define RSCGEN_RASTER_H

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace rsc {

constexpr float kPi = 3.14159265358979f;

struct V2 {
    float x = 0, y = 0;
    V2() = default;
    V2(float x_, float y_) : x(x_), y(y_) {}
    V2 operator+(V2 o) const { return {x + o.x, y + o.y}; }
    V2 operator-(V2 o) const { return {x - o.x, y - o.y}; }
    V2 operator*(float k) const { return {x * k, y * k}; }
    V2 operator/(float k) const { return {x / k, y / k}; }
    V2 operator-() const { return {-x, -y}; }
};
inline float dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float cross(V2 a, V2 b) {
    return a.x * b.y - a.y * b.x;
}
inline float len(V2 a) {
    return std::sqrt(dot(a, a));
}
inline V2 norm(V2 a) {
    float l = len(a);
    return l > 0 ? a / l : V2(0, 0);
}
inline V2 rot(V2 p, float deg) {
    float r = deg * kPi / 180.0f, c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}
inline V2 polar(float deg, float r) {
    float a = deg * kPi / 180.0f;
    return {std::cos(a) * r, std::sin(a) * r};
}
inline V2 lerp(V2 a, V2 b, float t) {
    return a + (b - a) * t;
}
inline float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float clampf(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float lerpf(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float smooth(float e0, float e1, float v) {
    float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Straight (not premultiplied) colour, components 0..1.
struct Col {
    float r = 0, g = 0, b = 0, a = 1;
    Col() = default;
    Col(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
};
Col hex(uint32_t rgb, float a = 1);
Col mix(Col a, Col b, float t);
// k > 0 moves towards white, k < 0 towards black.
Col tone(Col c, float k);
Col withAlpha(Col c, float a);
Col scaleRgb(Col c, float k);

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Box boxUnion(Box a, Box b);
Box boxGrow(Box a, float d);

// A filled region: its distance function and a box that holds every point
// with distance below one pixel.
struct Shape {
    std::function<float(V2)> d;
    Box bb;
    float operator()(V2 p) const { return d(p); }
};

Shape circle(V2 c, float r);
Shape ellipse(V2 c, float rx, float ry);
Shape rect(float x, float y, float w, float h, float radius = 0);
Shape capsule(V2 a, V2 b, float r);
Shape capsule2(V2 a, V2 b, float ra, float rb); // tapered
Shape polygon(std::vector<V2> pts);
Shape ring(V2 c, float r, float thickness);
// Band of the circle of radius r between two angles (degrees, y down).
Shape arcBand(V2 c, float r, float thickness, float a0, float a1);
Shape polyline(const std::vector<V2>& pts, float r);

Shape unite(const Shape& a, const Shape& b);
Shape intersect(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);
Shape grow(const Shape& a, float d); // d > 0 makes it bigger
Shape outlineOf(const Shape& a, float thickness);
// The shape turned by deg about pivot, then moved by offset.
Shape turned(const Shape& a, V2 pivot, float deg, V2 offset = V2());
Shape moved(const Shape& a, V2 offset);
Shape mirroredX(const Shape& a, float axisX);

// Paint: colour at a point; d is the shape's distance there.
using Paint = std::function<Col(V2 p, float d)>;
Paint solid(Col c);
Paint vgrad(float y0, Col c0, float y1, Col c1);
Paint hgrad(float x0, Col c0, float x1, Col c1);

// One light for the whole game: from the upper left, slightly in front.
V2 lightDir2();                              // towards the light, in the picture plane
float lambert(float nx, float ny, float nz); // 1 on a face that looks at the viewer

// Bevelled slab: edges within bevel pixels tilt outwards and catch the light.
Paint bevel(const Shape& s, Col base, float bevelWidth, float strength = 0.55f);
// Upright cylinder across x from cx - r to cx + r.
Paint cylinderX(float cx, float r, Col base, float strength = 0.8f);
// Lying cylinder across y.
Paint cylinderY(float cy, float r, Col base, float strength = 0.8f);
Paint sphere(V2 c, float r, Col base, float strength = 0.8f);
// Adds a specular glint to a paint, following the same light.
Paint glossSphere(V2 c, float r, Col base);

enum class Blend { Over, Add, Erase, Behind };

struct Image {
    int w = 0, h = 0;
    std::vector<float> px; // premultiplied RGBA
    Image() = default;
    Image(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_ * 4, 0.0f) {}
    float* at(int x, int y) { return &px[(size_t(y) * w + x) * 4]; }
    const float* at(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
    void clear(Col c);
    Col get(int x, int y) const; // straight colour
    void put(int x, int y, Col c, float cover, Blend mode = Blend::Over);
};

void fill(Image& img, const Shape& s, const Paint& paint, Blend mode = Blend::Over);
void fill(Image& img, const Shape& s, Col c, Blend mode = Blend::Over);
// The shape with an ink rim of the given width around it.
void fillOutlined(Image& img, const Shape& s, const Paint& paint, float width = 1.2f);
void fillOutlined(Image& img, const Shape& s, Col c, float width = 1.2f);
// Soft glow: colour falling off with distance outside (and inside) the shape.
void glow(Image& img, const Shape& s, Col c, float radius, float intensity = 1.0f,
          Blend mode = Blend::Add);
// Every pixel through a function (x, y, current straight colour).
void eachPixel(Image& img, const std::function<Col(int x, int y, Col c)>& f);

// Draw src onto dst with its top-left corner at (x, y), scaled by s.
void blit(Image& dst, const Image& src, float x, float y, float scale = 1.0f,
          Blend mode = Blend::Over);
Image resized(const Image& src, int w, int h);
Image mirroredH(const Image& src);
// A multiplier on alpha everywhere.
void fade(Image& img, float k);
// Fades everything to nothing within `width` pixels of the picture's edge, so
// that light added to a scene ends before the picture does.
void fadeBorder(Image& img, float width);

// Deterministic noise.
float hash2(int x, int y, uint32_t seed);
float valueNoise(float x, float y, uint32_t seed);
float fbm(float x, float y, uint32_t seed, int octaves = 4);

struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return uint32_t(s >> 32);
    }
    float uni() { return float(next() >> 8) / float(1 << 24); }
    float range(float a, float b) { return a + (b - a) * uni(); }
};

} // namespace rsc

#endif
