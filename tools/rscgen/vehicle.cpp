// The Claw: hover body with lift-off frames, the jointed arm (one frame per
// hand point of the game's table), the gripper hand with its firing cycle, the
// aiming target and the player's bullet.
#include <cmath>

#include "art.h"
#include "palette.h"

namespace rsc {

namespace {

using namespace pal;

// Paint that splits a hull into painted top and steel belly along y.
Paint twoTone(const Shape& s, float split, Col top, Col bottom, float bw) {
    Paint a = bevel(s, top, bw), b = bevel(s, bottom, bw);
    return [=](V2 p, float d) { return p.y < split ? a(p, d) : b(p, d); };
}

void rivet(Image& img, V2 c, float r = 1.3f) {
    fill(img, circle(c + V2(0.4f, 0.5f), r), withAlpha(ink, 0.6f));
    fill(img, circle(c, r), sphere(c, r, steel4));
}

// Exhaust flame pointing down from `top`, length len, half width w.
void flame(Image& img, V2 top, float len, float w, float flicker) {
    V2 tip = top + V2(flicker * 0.6f, len);
    glow(img, capsule2(top, tip, w * 0.8f, 0.5f), withAlpha(orange2, 0.55f), 3.0f, 0.6f,
         Blend::Over);
    fill(img, capsule2(top, tip, w, 0.8f),
         vgrad(top.y, withAlpha(orange3, 0.95f), tip.y, withAlpha(orange1, 0.0f)));
    V2 tip2 = top + V2(flicker * 0.3f, len * 0.62f);
    fill(img, capsule2(top, tip2, w * 0.62f, 0.5f),
         vgrad(top.y, withAlpha(orange4, 1.0f), tip2.y, withAlpha(yellow2, 0.2f)));
    V2 tip3 = top + V2(0, len * 0.3f);
    fill(img, capsule2(top, tip3, w * 0.35f, 0.4f), withAlpha(white, 0.9f));
}

Image body(int frame, int frames) {
    float t = float(frame) / float(frames - 1);
    Image img(128, 128);

    // Landing legs behind the hull: fold up and inwards as it lifts.
    for (int side = 0; side < 2; side++) {
        float sx = side == 0 ? -1.0f : 1.0f;
        V2 hip(64 + sx * 34, 84);
        float ang = 90 - sx * (28 + 40 * t); // y down: 90 points straight down
        V2 knee = hip + polar(ang, 22 - 4 * t);
        V2 foot = knee + polar(90 - sx * (10 - 55 * t), 18 - 4 * t);
        Col legCol = tone(steel2, -0.1f);
        fillOutlined(img, capsule(hip, knee, 4.2f), bevel(capsule(hip, knee, 4.2f), legCol, 3));
        fillOutlined(img, capsule(knee, foot, 3.2f),
                     bevel(capsule(knee, foot, 3.2f), steel3, 2.5f));
        fillOutlined(img, circle(knee, 4.2f), sphere(knee, 4.2f, steel4));
        Shape pad = rect(foot.x - 8, foot.y - 1.5f, 16, 4.5f, 2);
        fillOutlined(img, pad, bevel(pad, steel3, 2));
    }

    // Thruster flames under the two nozzles.
    float lenBase = 5 + 26 * t;
    for (int side = 0; side < 2; side++) {
        float nx = side == 0 ? 40.0f : 88.0f;
        float flick = (hash2(frame, side, 7) - 0.5f) * 4.0f;
        float len = lenBase * (0.85f + 0.3f * hash2(frame, side, 11));
        flame(img, V2(nx, 100), len, 5.0f + 2.0f * t, flick);
    }

    // Nozzles.
    for (int side = 0; side < 2; side++) {
        float nx = side == 0 ? 40.0f : 88.0f;
        Shape noz = polygon({{nx - 9, 86}, {nx + 9, 86}, {nx + 7, 101}, {nx - 7, 101}});
        fillOutlined(img, noz, cylinderX(nx, 9, steel3));
        fill(img, rect(nx - 6, 98, 12, 3, 1), mix(orange2, steel0, 0.55f - 0.45f * t));
    }

    // Rear fin and engine block (left: the Claw faces right).
    Shape fin = polygon({{22, 52}, {6, 36}, {3, 40}, {12, 66}, {24, 70}});
    fillOutlined(img, fin, bevel(fin, orange1, 3));
    Shape engine = rect(6, 58, 22, 22, 5);
    fillOutlined(img, engine, bevel(engine, steel2, 3));
    for (int i = 0; i < 3; i++) {
        fill(img, rect(9, 62.0f + i * 5.5f, 14, 2.2f, 1), steel0);
    }

    // Hull: painted top, steel belly.
    Shape hull = unite(ellipse(V2(66, 62), 50, 27), rect(18, 60, 96, 28, 9));
    fillOutlined(img, hull, twoTone(hull, 71, orange2, steel3, 6), 1.5f);
    // Seam between paint and belly, and panel lines.
    fill(img, intersect(hull, rect(0, 70.2f, 128, 1.6f)), withAlpha(ink, 0.8f));
    fill(img, intersect(hull, rect(52, 40, 1.2f, 30)), withAlpha(orange0, 0.55f));
    fill(img, intersect(hull, rect(0, 78, 128, 0.9f)), withAlpha(steel1, 0.6f));
    // Hazard stripes on the belly.
    Shape stripeBand = intersect(hull, rect(62, 80, 40, 6));
    fill(img, stripeBand, yellow2);
    for (int i = 0; i < 6; i++) {
        float x0 = 60.0f + i * 8;
        fill(img,
             intersect(stripeBand, polygon({{x0, 86}, {x0 + 4, 86}, {x0 + 10, 80}, {x0 + 6, 80}})),
             steel0);
    }
    for (float x : {26.0f, 40.0f, 110.0f}) {
        rivet(img, V2(x, 75));
    }
    // Side vents.
    for (int i = 0; i < 3; i++) {
        fill(img, rect(30.0f + i * 6, 50, 3, 12, 1.5f), withAlpha(orange0, 0.8f));
    }

    // Canopy at the front.
    Shape glass = intersect(ellipse(V2(92, 52), 21, 14), rect(66, 36, 60, 22));
    fillOutlined(img, glass, [=](V2 p, float d) {
        Col c = mix(teal3, teal1, clamp01((p.y - 38) / 20));
        c = mix(c, teal0, clamp01((p.x - 80) / 40) * 0.6f);
        (void)d;
        return c;
    });
    fill(img, capsule(V2(80, 44), V2(92, 40), 1.6f), withAlpha(white, 0.85f));
    fill(img, intersect(glass, rect(66, 55, 60, 3)), withAlpha(teal0, 0.7f));
    // Headlight.
    fillOutlined(img, circle(V2(114, 66), 3.2f), glossSphere(V2(114, 66), 3.2f, yellow3));
    glow(img, circle(V2(114, 66), 2), withAlpha(yellow3, 0.5f), 3, 0.5f, Blend::Over);

    // Antenna.
    fill(img, capsule(V2(72, 38), V2(78, 20), 1.0f), steel4);
    fillOutlined(img, circle(V2(78, 19), 2.2f), glossSphere(V2(78, 19), 2.2f, red2));

    // Shoulder dome where the arm is mounted (it hides the arm's root).
    V2 sh(128 * geo::bodyShoulder[0], 128 * (1 - geo::bodyShoulder[1]));
    Shape base = rect(sh.x - 16, sh.y + 4, 32, 12, 4);
    fillOutlined(img, base, bevel(base, steel2, 3));
    fillOutlined(img, circle(sh, 13), glossSphere(sh, 13, steel3), 1.5f);
    fill(img, ring(sh, 8, 1.2f), withAlpha(steel1, 0.8f));
    fillOutlined(img, circle(sh, 4), glossSphere(sh, 4, orange2));
    return img;
}

// --- arm --------------------------------------------------------------------

V2 armPoint(const float* f) {
    return V2(256 * f[0], 256 * (1 - f[1]));
}

Image arm(int frame) {
    Image img(256, 256);
    V2 s = armPoint(geo::armShoulder);
    V2 w = armPoint(geo::armHand[frame]);
    const float l1 = 56, l2 = 48;
    float d = len(w - s);
    float a = std::atan2(w.y - s.y, w.x - s.x) * 180 / kPi;
    float cb = clampf((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1, 1);
    float beta = std::acos(cb) * 180 / kPi;
    // The elbow bends backwards, so a raised arm curls over the back like a tail
    // and the hand, which turns towards the target, stays clear of it.
    V2 e = s + polar(a - beta, l1);

    // Hydraulic hose from the shoulder, past the elbow, to the wrist.
    V2 mid1 = lerp(s, e, 0.5f) + norm(V2(-(e - s).y, (e - s).x)) * 9.0f;
    V2 mid2 = lerp(e, w, 0.5f) + norm(V2(-(w - e).y, (w - e).x)) * 7.0f;
    std::vector<V2> hose;
    for (int i = 0; i <= 16; i++) {
        float u = i / 16.0f;
        V2 p = u < 0.5f ? lerp(lerp(s, mid1, u * 2), lerp(mid1, e, u * 2), u * 2)
                        : lerp(lerp(e, mid2, u * 2 - 1), lerp(mid2, w, u * 2 - 1), u * 2 - 1);
        hose.push_back(p);
    }
    fillOutlined(img, polyline(hose, 2.0f), steel1, 1.0f);

    // Upper arm: steel strut with a painted armour plate and a piston.
    Shape upper = capsule2(s, e, 10, 7.5f);
    fillOutlined(img, upper, bevel(upper, steel3, 4), 1.5f);
    V2 dir1 = norm(e - s), n1(-dir1.y, dir1.x);
    Shape plate1 = capsule2(s + dir1 * 12, e - dir1 * 10, 6.5f, 5);
    fillOutlined(img, plate1, bevel(plate1, orange2, 3), 1.0f);
    fill(img, capsule(s + dir1 * 14 + n1 * 2, e - dir1 * 12 + n1 * 1.5f, 0.8f),
         withAlpha(orange4, 0.6f));
    V2 pa = s + dir1 * 6 - n1 * 8, pb = e - dir1 * 8 - n1 * 6;
    fillOutlined(img, capsule(pa, lerp(pa, pb, 0.55f), 2.6f), steel2, 1.0f);
    fillOutlined(img, capsule(lerp(pa, pb, 0.5f), pb, 1.6f), steel5, 1.0f);

    // Elbow joint.
    fillOutlined(img, circle(e, 9), glossSphere(e, 9, steel3), 1.4f);
    fill(img, ring(e, 5.5f, 1.2f), withAlpha(steel1, 0.9f));
    fillOutlined(img, circle(e, 2.5f), glossSphere(e, 2.5f, orange2), 0.8f);

    // Forearm.
    Shape fore = capsule2(e, w, 7, 5.5f);
    fillOutlined(img, fore, bevel(fore, steel3, 3.5f), 1.4f);
    V2 dir2 = norm(w - e);
    Shape plate2 = capsule2(e + dir2 * 10, w - dir2 * 9, 5, 4);
    fillOutlined(img, plate2, bevel(plate2, orange2, 3), 1.0f);
    for (int i = 1; i < 4; i++) {
        V2 c = lerp(e + dir2 * 10, w - dir2 * 9, i / 4.0f);
        V2 n2(-dir2.y, dir2.x);
        fill(img, capsule(c - n2 * 4, c + n2 * 4, 0.6f), withAlpha(orange0, 0.7f));
    }

    // Wrist hub: the hand turns about it.
    fillOutlined(img, circle(w, 6.5f), glossSphere(w, 6.5f, steel4), 1.3f);
    fill(img, circle(w, 2.2f), steel1);

    // Shoulder (mostly under the body's dome).
    fillOutlined(img, circle(s, 10), glossSphere(s, 10, steel3), 1.4f);
    return img;
}

// --- hand -------------------------------------------------------------------

// Hand parts are laid out along u (from the wrist towards the far corner) and
// v (across); the picture's diagonal is the pointing direction.
struct HandFrame {
    Image img{64, 64};
    V2 wrist{64 * geo::handWrist[0], 64 * (1 - geo::handWrist[1])};
    Shape put(const Shape& local) const { return turned(local, V2(0, 0), 45, wrist); }
    V2 at(float u, float v) const { return wrist + rot(V2(u, v), 45); }
};

Image hand(int frame) {
    HandFrame h;
    Image& img = h.img;
    // Opening 0..1 over frames 0..25; 25..29 fire.
    float open = smooth(0, 1, std::min(frame, 25) / 25.0f);
    int fire = frame >= 25 ? frame - 25 : -1; // 0 rest, 1 flash, 2, 3 smoke, 4 hot
    float recoil = fire == 1 ? 3.0f : (fire == 2 ? 2.0f : (fire == 3 ? 1.0f : 0.0f));

    // Gun barrel in the middle; it slides out as the fingers open.
    float barrelEnd = 34 + 14 * open - recoil;
    Shape barrel = h.put(rect(14 - recoil, -3.2f, barrelEnd - 14, 6.4f, 2.5f));
    fillOutlined(img, barrel, bevel(barrel, steel2, 2.5f), 1.1f);
    Shape brake = h.put(rect(barrelEnd - 6, -4.2f, 6, 8.4f, 1.5f));
    fillOutlined(img, brake, bevel(brake, steel3, 2), 1.0f);
    fill(img, circle(h.at(barrelEnd - 0.5f, 0), 1.6f), steel0);
    if (fire == 4) {
        glow(img, h.put(rect(barrelEnd - 14, -3, 12, 6, 2)), withAlpha(orange2, 0.5f), 2, 0.7f,
             Blend::Over);
    }

    // Two claw fingers: they close over the barrel when the hand is idle.
    for (int side = -1; side <= 1; side += 2) {
        float spread = (8 + 38 * open) * side;
        V2 base = h.at(20, 6.0f * side);
        V2 mid = base + rot(polar(spread * 0.6f, 17), 45);
        V2 tip = mid + rot(polar(spread * 0.15f - 32.0f * side, 14), 45);
        Shape f1 = capsule2(base, mid, 4.6f, 3.4f);
        Shape f2 = capsule2(mid, tip, 3.4f, 1.2f);
        fillOutlined(img, f1, bevel(f1, orange2, 2.5f), 1.1f);
        fillOutlined(img, f2, bevel(f2, steel4, 2), 1.1f);
        fillOutlined(img, circle(mid, 3.2f), glossSphere(mid, 3.2f, steel3), 0.9f);
    }

    // Palm housing and the wrist socket.
    Shape palm = h.put(rect(2, -9, 22, 18, 6));
    fillOutlined(img, palm, bevel(palm, steel3, 4), 1.3f);
    Shape cap = h.put(rect(8, -7, 13, 14, 4));
    fill(img, cap, bevel(cap, orange2, 3));
    fill(img, h.put(rect(10, -1, 9, 2, 1)), withAlpha(orange0, 0.8f));
    fillOutlined(img, circle(h.wrist, 6.5f), glossSphere(h.wrist, 6.5f, steel4), 1.2f);
    fill(img, circle(h.wrist, 2.2f), steel1);

    // Muzzle flash and smoke.
    V2 muzzle = h.at(barrelEnd + 1, 0);
    if (fire == 1 || fire == 2) {
        float size = fire == 1 ? 1.0f : 0.6f;
        glow(img, circle(muzzle + rot(V2(5 * size, 0), 45), 3 * size), withAlpha(orange2, 0.9f),
             5 * size, 1.0f, Blend::Over);
        for (int k = 0; k < 5; k++) {
            float ang = 45 + (k - 2) * 28.0f;
            V2 tipk = muzzle + polar(ang, (k == 2 ? 14 : 8) * size);
            fill(img, capsule2(muzzle, tipk, 3 * size, 0.5f), withAlpha(yellow3, 0.95f));
        }
        fill(img, circle(muzzle + rot(V2(2, 0), 45), 2.8f * size), white);
    }
    if (fire == 3) {
        for (int k = 0; k < 3; k++) {
            V2 c = muzzle + rot(V2(3.0f + k * 3, (k - 1) * 2.0f), 45);
            fill(img, circle(c, 2.5f + k * 0.6f), withAlpha(steel4, 0.35f));
        }
    }
    return img;
}

Image target() {
    Image img(32, 32);
    V2 c(16, 16);
    fill(img, ring(c, 11, 4.2f), withAlpha(ink, 0.7f));
    fill(img, ring(c, 11, 2.2f), teal2);
    for (int k = 0; k < 3; k++) {
        float a = -90 + k * 120.0f;
        Shape tick = capsule(c + polar(a, 6), c + polar(a, 14.5f), 1.4f);
        fillOutlined(img, tick, orange2, 1.0f);
    }
    // A notch makes its turning visible.
    fill(img, arcBand(c, 11, 3.5f, 20, 50), withAlpha(teal3, 1.0f));
    fillOutlined(img, circle(c, 1.6f), orange3, 0.9f);
    return img;
}

Image playerBullet() {
    Image img(16, 16);
    V2 c(8, 8);
    glow(img, ellipse(c, 4.5f, 2.5f), withAlpha(orange2, 0.8f), 2.2f, 1.0f, Blend::Over);
    fill(img, ellipse(c, 5.5f, 3.0f), orange3);
    fill(img, ellipse(c + V2(1, -0.3f), 3.5f, 1.7f), orange4);
    fill(img, ellipse(c + V2(1.8f, -0.5f), 1.8f, 0.9f), white);
    return img;
}

} // namespace

void makeVehicle(Output& out) {
    std::vector<Image> frames;
    const int bodyFrames = 16;
    for (int i = 0; i < bodyFrames; i++) {
        frames.push_back(body(i, bodyFrames));
    }
    out.sprite("Claw/ClawBodyAnim/", frames, Kind::Alpha);

    frames.clear();
    for (int i = 0; i < 21; i++) {
        frames.push_back(arm(i));
    }
    out.sprite("Claw/ClawArmAnim/", frames, Kind::Alpha);

    frames.clear();
    for (int i = 0; i < 30; i++) {
        frames.push_back(hand(i));
    }
    out.sprite("Claw/ClawHandAnim/", frames, Kind::Alpha);

    out.image("Claw/ClawTarget.tga", target(), Kind::Alpha);
    out.image("Weapon/WpnBullet.TGA", playerBullet(), Kind::Alpha);
}

} // namespace rsc
