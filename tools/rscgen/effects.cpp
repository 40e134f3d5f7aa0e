// The glow particle (lamps, laser beams, muzzle and hit flashes; also a point
// sprite) and the mushroom explosion.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "palette.h"

namespace rsc {

namespace {

using namespace pal;

// White, so that the game's colour tints it; power-of-two sides for point
// sprites; black (and alpha 0) at the border.
Image particle() {
    Image img(64, 64);
    eachPixel(img, [](int x, int y, Col) {
        float r = len(V2(x + 0.5f - 32, y + 0.5f - 32)) / 31.0f;
        float core = std::exp(-r * r * 9.0f);
        float halo = std::exp(-r * r * 3.2f) * 0.55f;
        float edge = 1 - smooth(0.75f, 1.0f, r);
        float v = clamp01((core + halo) * edge);
        return Col(1, 1, 1, v);
    });
    return img;
}

} // namespace

// Fire cools from white through yellow and orange to a dark red, then smoke.
Col fireColour(float heat) {
    struct Stop {
        float at;
        Col c;
    };
    static const Stop stops[] = {{0.0f, hex(0x4a4440)},  {0.18f, hex(0x5a2c1c)},
                                 {0.35f, hex(0xa8321a)}, {0.55f, hex(0xee6a1c)},
                                 {0.75f, hex(0xffb648)}, {0.9f, hex(0xfff0b0)},
                                 {1.01f, hex(0xffffff)}};
    heat = clamp01(heat);
    for (size_t i = 1; i < sizeof stops / sizeof stops[0]; i++) {
        if (heat <= stops[i].at) {
            float t = (heat - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
            return mix(stops[i - 1].c, stops[i].c, t);
        }
    }
    return stops[0].c;
}

namespace {

struct Puff {
    V2 c;
    float r;
    float heat;
    float alpha;
    uint32_t seed;
};

void drawPuff(Image& img, const Puff& p) {
    if (p.r < 0.5f || p.alpha <= 0.01f) {
        return;
    }
    V2 c = p.c;
    float r = p.r;
    uint32_t seed = p.seed;
    Shape s{[=](V2 q) {
                float n = fbm(q.x * 0.11f + seed * 0.37f, q.y * 0.11f, seed, 3) - 0.5f;
                return len(q - c) - r * (1 + n * 0.55f);
            },
            {c.x - r * 1.4f - 1, c.y - r * 1.4f - 1, c.x + r * 1.4f + 1, c.y + r * 1.4f + 1}};
    Col base = fireColour(p.heat);
    float emissive = smooth(0.3f, 0.8f, p.heat);
    fill(img, s, [=](V2 q, float) {
        V2 n = (q - c) / (r * 1.25f);
        float l2 = std::min(dot(n, n), 0.96f);
        float f = lambert(n.x, n.y, std::sqrt(1 - l2));
        float shade = lerpf(0.45f + 0.75f * f, 1.0f + 0.15f * f, emissive);
        Col col = scaleRgb(base, shade);
        // Hot cores glow brighter in the middle.
        float centre = 1 - clamp01(len(q - c) / r);
        col = mix(col, fireColour(std::min(1.0f, p.heat + 0.25f)), centre * emissive * 0.7f);
        col.a = p.alpha;
        return col;
    });
}

float easeOut(float t, float k) {
    return 1 - std::pow(1 - clamp01(t), k);
}

Image explosion(int frame, int frames) {
    Image img(150, 150);
    float t = float(frame) / float(frames - 1);
    // The stem stands left of the middle: the game puts the picture's
    // bottom-left corner on the exploding object's corner.
    const float cx = 56, ground = 146;
    // The last frame keeps a wisp of smoke: the game frees the slot on it.
    float fadeAll = 1 - smooth(0.62f, 1.08f, t);
    std::vector<Puff> back, front;

    float capH = 16 + 80 * easeOut(t, 2.2f);
    float R = 6 + 24 * easeOut(t, 1.8f);
    V2 capC(cx, ground - capH);

    // Ground ring of dust rolling outwards.
    for (int k = 0; k < 10; k++) {
        Rng rng(100 + k);
        float side = (k % 2 == 0) ? -1.0f : 1.0f;
        float spread = (6 + 44 * easeOut(t * 1.3f, 2.0f)) * (0.35f + 0.65f * (k / 2) / 4.0f);
        Puff p;
        p.c = V2(cx + side * spread + rng.range(-3, 3), ground - 5 - rng.range(0, 4));
        p.r = (5 + 9 * easeOut(t, 1.5f)) * rng.range(0.8f, 1.2f);
        p.heat = clamp01(0.9f - t * 2.4f - (k / 2) * 0.05f);
        p.alpha = fadeAll * (1 - smooth(0.45f, 0.9f, t)) * 0.9f;
        p.seed = 100 + k;
        back.push_back(p);
    }
    // Stem.
    int stemN = 14;
    for (int i = 0; i < stemN; i++) {
        Rng rng(200 + i);
        float hi = (i + 0.5f) / stemN;
        Puff p;
        float top = ground - capH + 6;
        p.c = V2(cx + rng.range(-2.5f, 2.5f) + std::sin(hi * 5 + t * 3) * 1.5f,
                 lerpf(ground - 6, top, hi));
        p.r =
            (8.5f + 2.5f * rng.uni() + 8 * (1 - hi) * (1 - hi)) * (0.6f + 0.4f * easeOut(t * 3, 1));
        p.heat = clamp01(1.05f - t * 1.9f - hi * 0.15f);
        p.alpha = fadeAll * (t < 0.06f ? 0 : 1);
        p.seed = 200 + i;
        back.push_back(p);
    }
    // Cap: a rolling ring of puffs with a dome on top.
    int capN = 14;
    for (int k = 0; k < capN; k++) {
        Rng rng(300 + k);
        float phi = 2 * kPi * k / capN + rng.range(-0.2f, 0.2f) + t * 1.5f;
        Puff p;
        p.c = capC + V2(std::cos(phi) * R, std::sin(phi) * R * 0.32f + 4);
        p.r = (7 + 0.42f * R) * rng.range(0.8f, 1.15f);
        p.heat = clamp01(1.1f - t * 1.7f + (std::sin(phi) > 0 ? 0.05f : -0.05f));
        p.alpha = fadeAll;
        p.seed = 300 + k;
        (std::sin(phi) < 0 ? back : front).push_back(p);
    }
    for (int k = 0; k < 5; k++) {
        Rng rng(400 + k);
        Puff p;
        p.c = capC + V2((k - 2) * R * 0.28f + rng.range(-2, 2), -R * 0.32f - rng.range(0, 3));
        p.r = (6 + 0.42f * R) * rng.range(0.85f, 1.1f);
        p.heat = clamp01(1.0f - t * 1.6f + 0.1f);
        p.alpha = fadeAll;
        p.seed = 400 + k;
        front.push_back(p);
    }
    for (const Puff& p : back) {
        drawPuff(img, p);
    }
    for (const Puff& p : front) {
        drawPuff(img, p);
    }
    // The first flash: a white-hot ball at the base.
    if (t < 0.3f) {
        float k = t / 0.3f;
        V2 c(cx, ground - 10 - 20 * k);
        float r = 10 + 24 * easeOut(k, 2);
        glow(img, circle(c, r * 0.6f), withAlpha(orange3, 0.6f * (1 - k)), r * 0.6f, 1.0f,
             Blend::Over);
        Puff p{c, r, 1.0f - 0.4f * k, (1 - k) * 0.95f, 500};
        drawPuff(img, p);
    }
    // Sparks.
    if (t < 0.5f) {
        for (int i = 0; i < 14; i++) {
            Rng rng(600 + i);
            float ang = rng.range(-170, -10);
            float speed = rng.range(60, 150);
            float tt = t * 0.9f;
            V2 v = polar(ang, speed);
            V2 p0(cx, ground - 8);
            V2 p = p0 + v * tt + V2(0, 140 * tt * tt);
            V2 tail = p - (v + V2(0, 280 * tt)) * 0.05f;
            float a = 1 - t / 0.5f;
            fill(img, capsule2(tail, p, 0.4f, 1.3f), withAlpha(yellow3, a));
            glow(img, circle(p, 0.8f), withAlpha(orange2, a * 0.8f), 2, 0.7f, Blend::Over);
        }
    }
    return img;
}

} // namespace

void makeEffects(Output& out) {
    out.image("ParticleLit.tga", particle(), Kind::Glow);
    std::vector<Image> frames;
    const int n = 32;
    for (int i = 0; i < n; i++) {
        frames.push_back(explosion(i, n));
    }
    out.sprite("MushroomExplosion/", frames, Kind::Alpha);
}

} // namespace rsc
