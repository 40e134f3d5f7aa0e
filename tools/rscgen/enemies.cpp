// Defender robots (hover, turn, fire), the ceiling turret and enemy bullets.
#include <cmath>

#include "art.h"
#include "palette.h"

namespace rsc {

namespace {

using namespace pal;

struct DefenderPose {
    float turn = 0; // 0 faces left, 1 faces right (through facing the viewer)
    float bob = 0;  // pixels, down positive
    float thrust = 0.5f;
    float flash = 0; // muzzle flash size 0..1
    float recoil = 0;
    bool lamp = true;
};

// Picture 128 x 64, drawn 100 x 50; the robot faces left (it fires to -x).
Image defender(const DefenderPose& p) {
    Image img(128, 64);
    V2 c(64, 28 + p.bob);
    float th = p.turn * kPi;    // angle of the face around the vertical axis
    float fx = -std::cos(th);   // face direction across the picture: -1 left
    float depth = std::sin(th); // 1 when the face looks at the viewer

    // Anti-gravity thruster under the body.
    V2 nz = c + V2(0, 15);
    glow(img, capsule2(nz, nz + V2(0, 12 + 6 * p.thrust), 6, 1),
         withAlpha(teal2, 0.45f + 0.25f * p.thrust), 4, 0.8f, Blend::Over);
    fill(img, capsule2(nz, nz + V2(0, 9 + 5 * p.thrust), 5, 1),
         vgrad(nz.y, withAlpha(teal3, 0.95f), nz.y + 14, withAlpha(teal2, 0.0f)));
    Shape cone = polygon({nz + V2(-10, -6), nz + V2(10, -6), nz + V2(6, 3), nz + V2(-6, 3)});
    fillOutlined(img, cone, cylinderX(nz.x, 10, steel2), 1.2f);

    // Back fin (on the side away from the face) and top antenna.
    float back = -fx;
    Shape fin = polygon({c + V2(back * 26, -10), c + V2(back * 48, -22), c + V2(back * 50, -17),
                         c + V2(back * 38, 2)});
    if (std::fabs(fx) > 0.15f) {
        fillOutlined(img, fin, bevel(fin, red1, 2.5f), 1.2f);
    }
    fill(img, capsule(c + V2(-4 * fx, -16), c + V2(-10 * fx, -28), 1.0f), steel4);
    fillOutlined(img, circle(c + V2(-10 * fx, -29), 2.2f),
                 glossSphere(c + V2(-10 * fx, -29), 2.2f, p.lamp ? red2 : red0), 0.8f);
    if (p.lamp) {
        glow(img, circle(c + V2(-10 * fx, -29), 1.5f), withAlpha(red3, 0.6f), 3, 0.6f, Blend::Over);
    }

    // Hull.
    Shape hull = ellipse(c, 40, 17);
    fillOutlined(img, hull, bevel(hull, steel3, 7), 1.5f);
    // Red armour band, wrapping round the hull.
    Shape band = intersect(hull, rect(0, c.y + 3, 128, 6));
    fill(img, band, cylinderY(c.y + 6, 3.5f, red2, 0.6f));
    fill(img, intersect(hull, rect(0, c.y + 9, 128, 1)), withAlpha(ink, 0.7f));
    // Panel seam across the side, moving with the turn.
    float seamX = c.x + 22 * std::cos(th + kPi / 2);
    fill(img, intersect(hull, rect(seamX - 0.6f, 0, 1.2f, 64)), withAlpha(steel0, 0.6f));
    // Top highlight.
    fill(img, intersect(hull, ellipse(c + V2(-8, -9), 24, 4)), withAlpha(steel4, 0.45f));

    // Gun pod below the face, foreshortened as the robot turns.
    float gunLen = 26 * std::fabs(fx) + 3;
    V2 g0 = c + V2(fx * 18, 6);
    V2 g1 = g0 + V2(fx * (gunLen - p.recoil), 0);
    if (depth > 0.85f) {
        // Pointing at the viewer: only the muzzle shows.
        fillOutlined(img, circle(g0 + V2(0, 1), 5), glossSphere(g0 + V2(0, 1), 5, steel3), 1.1f);
        fill(img, circle(g0 + V2(0, 1), 2.2f), ink);
    } else {
        Shape barrel = capsule(g0, g1, 3.8f);
        fillOutlined(img, barrel, cylinderY(g0.y, 3.8f, steel4), 1.1f);
        Shape brake = rect(std::min(g1.x, g1.x - fx * 6), g1.y - 4.2f, 6, 8.4f, 1.5f);
        fillOutlined(img, brake, bevel(brake, steel2, 2), 1.0f);
        Shape mount = ellipse(g0, 7, 6);
        fillOutlined(img, mount, glossSphere(g0, 7, steel3), 1.1f);
    }

    // The eye: a visor slot on the face.
    V2 eyeC = c + V2(fx * 27, -4);
    float ew = 4 + 9 * depth, eh = 5.5f;
    Shape visor = ellipse(eyeC, ew + 3, eh + 2.5f);
    fill(img, visor, steel0);
    Shape eye = ellipse(eyeC, ew, eh - 1);
    glow(img, eye, withAlpha(red2, 0.7f), 3, 0.7f, Blend::Over);
    fill(img, eye, [=](V2 q, float) {
        float t = clamp01(len(V2((q.x - eyeC.x) / ew, (q.y - eyeC.y) / eh)));
        return mix(hex(0xfff0e0), red2, smooth(0.1f, 0.9f, t));
    });

    // Muzzle flash at the gun's end.
    if (p.flash > 0 && depth < 0.85f) {
        V2 m = g1 + V2(fx * 3, 0);
        float s = p.flash;
        glow(img, circle(m + V2(fx * 4 * s, 0), 3 * s), withAlpha(red3, 0.9f), 6 * s, 1.0f,
             Blend::Over);
        for (int k = -1; k <= 1; k++) {
            V2 tip = m + V2(fx * (k == 0 ? 16 : 9) * s, k * 5.0f * s);
            fill(img, capsule2(m, tip, 3.2f * s, 0.6f), withAlpha(hex(0xffd0c0), 0.95f));
        }
        fill(img, circle(m + V2(fx * 2, 0), 3.0f * s), white);
    }
    return img;
}

// Picture 48 x 70, hanging from the ceiling.
Image turret(int frame) {
    Image img(48, 70);
    float ax = geo::turretAim[frame][0], ay = geo::turretAim[frame][1];
    float aim = -std::atan2(ay, ax) * 180 / kPi; // y down
    V2 pivot(24, 46);
    bool hold = frame >= 5;
    float recoil = (frame >= 7 && frame % 2 == 1) ? 2.0f : 0.0f;

    // Ceiling plate and neck.
    Shape plate = rect(1, 0, 46, 8, 2);
    fillOutlined(img, plate, bevel(plate, steel2, 2.5f), 1.2f);
    for (float x : {6.0f, 42.0f}) {
        fill(img, circle(V2(x, 4), 1.5f), sphere(V2(x, 4), 1.5f, steel4));
    }
    Shape neck = rect(17, 7, 14, 12, 2);
    fillOutlined(img, neck, cylinderX(24, 7, steel3), 1.1f);
    for (int i = 0; i < 3; i++) {
        fill(img, rect(17, 9.5f + i * 3.2f, 14, 1, 0.5f), withAlpha(steel0, 0.8f));
    }

    // Housing: a dome with hazard paint, swinging slightly with the barrel.
    Shape housing = unite(ellipse(V2(24, 34), 19, 15), rect(8, 18, 32, 14, 5));
    fillOutlined(img, housing, bevel(housing, steel3, 5), 1.4f);
    Shape stripe = intersect(housing, rect(0, 22, 48, 5));
    fill(img, stripe, yellow2);
    for (int i = 0; i < 8; i++) {
        float x0 = 2.0f + i * 6;
        fill(img, intersect(stripe, polygon({{x0, 27}, {x0 + 3, 27}, {x0 + 8, 22}, {x0 + 5, 22}})),
             steel0);
    }
    // Sensor eye, looking where the barrel points.
    V2 eye = V2(24, 36) + V2(std::cos(aim * kPi / 180) * 7, 0);
    fill(img, ellipse(eye, 5.5f, 3.8f), steel0);
    glow(img, ellipse(eye, 3, 2), withAlpha(red2, 0.8f), 2.5f, 0.8f, Blend::Over);
    fill(img, ellipse(eye, 3.2f, 2.2f),
         [=](V2 q, float) { return mix(hex(0xfff0e0), red2, smooth(0, 3, len(q - eye))); });
    // Barrel, on its ball joint below the housing.
    V2 b0 = pivot + polar(aim, 4);
    V2 b1 = pivot + polar(aim, 22 - recoil);
    fillOutlined(
        img, capsule(b0, b1, 3.3f),
        [=](V2 q, float) {
            V2 n = polar(aim + 90, 1);
            float s = dot(q - pivot, n) / 3.3f;
            float f = lambert(0, s * 0.9f, std::sqrt(std::max(0.05f, 1 - s * s)));
            return mix(scaleRgb(steel3, 0.4f), tone(steel3, 0.3f), clamp01(f * 0.6f));
        },
        1.1f);
    Shape brake = turned(rect(-3, -4.3f, 6, 8.6f, 1.5f), V2(0, 0), aim, b1);
    fillOutlined(img, brake, bevel(brake, steel2, 2), 1.0f);
    if (hold && frame % 2 == 0) {
        glow(img, circle(b1, 1.5f), withAlpha(red3, 0.7f), 2.5f, 0.8f, Blend::Over);
    }

    // Ball joint.
    fillOutlined(img, circle(pivot, 7), glossSphere(pivot, 7, steel3), 1.2f);
    fill(img, circle(pivot, 2.2f), steel1);
    return img;
}

Image enemyBullet() {
    Image img(32, 16);
    img.clear(Col(0, 0, 0, 0));
    V2 head(23, 8);
    glow(img, capsule2(V2(4, 8), head, 1.0f, 3.5f), hex(0x9c1c28), 3.0f, 0.9f);
    fill(img, capsule2(V2(6, 8), head, 0.5f, 4.2f), hgrad(6, hex(0x3a0508), 24, red2), Blend::Add);
    fill(img, capsule2(V2(12, 8), head, 0.4f, 2.8f), hgrad(12, hex(0x401010), 24, hex(0xff9a8a)),
         Blend::Add);
    fill(img, ellipse(head, 3.2f, 2.0f), hex(0xfff0ea), Blend::Add);
    fadeBorder(img, 2);
    return img;
}

} // namespace

void makeEnemies(Output& out) {
    std::vector<Image> frames;
    for (int i = 0; i < 10; i++) {
        DefenderPose p;
        float ph = 2 * kPi * i / 10.0f;
        p.bob = 2.0f * std::sin(ph);
        p.thrust = 0.5f + 0.5f * std::sin(ph + 1.0f);
        p.lamp = i < 5;
        frames.push_back(defender(p));
    }
    out.sprite("Defender/Avoid/", frames, Kind::Alpha);

    frames.clear();
    for (int i = 0; i < 12; i++) {
        DefenderPose p;
        p.turn = i / 11.0f;
        p.bob = 1.5f * std::sin(kPi * i / 11.0f);
        frames.push_back(defender(p));
    }
    out.sprite("Defender/Rotate/", frames, Kind::Alpha);

    frames.clear();
    const float flash[6] = {1.0f, 0.6f, 0.25f, 0.0f, 0.8f, 0.4f};
    const float recoil[6] = {3, 2, 1, 0, 3, 1.5f};
    for (int i = 0; i < 6; i++) {
        DefenderPose p;
        p.flash = flash[i];
        p.recoil = recoil[i];
        p.thrust = 0.8f;
        p.lamp = i % 2 == 0;
        frames.push_back(defender(p));
    }
    out.sprite("Defender/Fire/", frames, Kind::Alpha);

    frames.clear();
    for (int i = 0; i < 11; i++) {
        frames.push_back(turret(i));
    }
    out.sprite("Turret/", frames, Kind::Alpha);

    out.image("Weapon/EWpnBullet.TGA", enemyBullet(), Kind::Additive);
}

} // namespace rsc
