// The title logo and the running figure of the credits.
#include <cmath>

#include "art.h"
#include "palette.h"
#include "text.h"

namespace rsc {

namespace {

using namespace pal;

// Drawn with additive blending: light on black. 87 x 130.
Image logo() {
    Image img(87, 130);
    img.clear(Col(0, 0, 0, 1));
    // The centre sits at half the 87 pixel width, and frame, talons and core are all built around
    // it.
    V2 c(43.5f, 42);
    // Hexagon frame.
    std::vector<V2> hexPts;
    // Seven points for six sides: k = 6 gives 270 degrees, the same direction as -90, so the
    // polyline ends where it began and the frame closes.
    for (int k = 0; k <= 6; k++) {
        hexPts.push_back(c + polar(-90 + 60.0f * k, 34));
    }
    Shape frame = polyline(hexPts, 1.6f);
    glow(img, frame, scaleRgb(teal1, 0.8f), 3.5f, 1.0f);
    fill(img, frame, teal2, Blend::Add);
    fill(img, polyline(hexPts, 0.5f), teal3, Blend::Add);
    // Three talons closing on the middle: the Claw.
    for (int k = 0; k < 3; k++) {
        // The talons start at -90, 30 and 150 degrees, a third of a turn apart.
        float a = -90 + 120.0f * k;
        std::vector<V2> talon;
        for (int i = 0; i <= 10; i++) {
            float t = i / 10.0f;
            float r = lerpf(27, 7, t);
            // The turn grows with the square of t while the radius shrinks evenly from 27 to 7.
            // Halfway along, the talon has turned by 9.5 degrees, at the tip by 38, so it leaves
            // the rim almost straight and hooks near the middle.
            float bend = a + 38 * t * t;
            talon.push_back(c + polar(bend, r));
        }
        // Two tapering capsules meet at talon[5] with the same radius, 3.6, so the outline has no
        // step at the joint.
        Shape s = unite(capsule2(talon[0], talon[5], 5.0f, 3.6f),
                        capsule2(talon[5], talon[10], 3.6f, 0.6f));
        glow(img, s, scaleRgb(orange1, 0.7f), 3.0f, 1.0f);
        fill(
            img, s,
            [=](V2 p, float) {
                // Colour follows the distance from the centre: the tip at radius 7 gets t = 0.25,
                // the root at 27 gets about 0.96.
                float t = clamp01(len(p - c) / 28);
                return mix(orange4, orange2, t);
            },
            Blend::Add);
    }
    fill(img, circle(c, 3.2f), white, Blend::Add);
    glow(img, circle(c, 2), scaleRgb(orange3, 0.8f), 4, 1.0f);
    // The name.
    Image name = textMask(Face::SansBold, "RYN", 28, 40, 30, 4);
    // The mask supplies the letter shapes through its alpha; the colour is chosen here row by row.
    // Rows up to 8 take orange4, rows from 30 on take orange2, and row 19 lies halfway.
    Image lit(name.w, name.h);
    for (int y = 0; y < name.h; y++) {
        for (int x = 0; x < name.w; x++) {
            float a = name.at(x, y)[3];
            if (a > 0) {
                Col g = mix(orange4, orange2, clamp01((y - 8) / 22.0f));
                lit.put(x, y, g, a);
            }
        }
    }
    float nx = 43.5f - name.w / 2.0f, ny = 80;
    // Glow under the letters.
    Image halo = resized(resized(name, name.w / 4, name.h / 4), name.w, name.h);
    for (int y = 0; y < halo.h; y++) {
        for (int x = 0; x < halo.w; x++) {
            float a = halo.at(x, y)[3];
            img.put(int(nx) + x, int(ny) + y, scaleRgb(orange1, 0.9f), a * 0.9f, Blend::Add);
        }
    }
    // The letters go on after their halo and add to it, so they stay the brighter of the two.
    blit(img, lit, nx, ny, 1.0f, Blend::Add);
    fill(img, rect(14, 114, 59, 1.2f), teal1, Blend::Add);
    drawTextCentred(img, Face::SansCondensedBold, "ENGINE", 43.5f, 125, 8, teal3, Blend::Add);
    // Kept last so that the fade reaches everything drawn above, the glows included.
    fadeBorder(img, 2);
    return img;
}

// The pilot running, 124 x 150, one stride in 16 frames.
Image runner(int frame, int frames) {
    Image img(124, 150);
    // The phase runs from 0 to 15/16 of a turn for 16 frames. The full turn is left out because it
    // would repeat frame 0 and make the loop stutter. frames must not be 0.
    float ph = 2 * kPi * frame / frames;
    // The absolute value gives two rises per stride, one for each leg. The hip is highest (y 76.5)
    // when the thighs pass each other and lowest (y 80) when they are furthest apart.
    float bob = -3.5f * std::fabs(std::cos(ph));
    V2 hip(60, 80 + bob);
    const float thighLen = 33, shinLen = 33, upperLen = 25, foreLen = 23;
    const float lean = 14;

    struct Limb {
        V2 a, b, c, d;
    };
    auto leg = [&](float p) {
        float thigh = 38 * std::sin(p);
        // The knee keeps at least 18 degrees of bend, so the leg is not drawn dead straight. The
        // large term peaks near p = -0.67, just before the thigh swings through the vertical: 18 +
        // 70 = 88 degrees. With the thigh fully forward the bend is 18 + 8 = 26.
        float knee = 18 + 70 * clamp01(-std::sin(p - 0.9f)) + 8 * clamp01(std::sin(p));
        // 90 degrees points straight down, so subtracting the thigh angle swings the leg forward,
        // to the right, and adding the knee folds the shin back.
        float aT = 90 - thigh;
        float aS = aT + knee;
        Limb l;
        l.a = hip;
        l.b = hip + polar(aT, thighLen);
        l.c = l.b + polar(aS, shinLen);
        l.d = l.c + polar(aS - 95, 12);
        return l;
    };
    V2 shoulder = hip + polar(-90 + lean, 42);
    auto arm = [&](float p) {
        // The minus sign sets the arm against the leg of the same phase: at a quarter stride the
        // thigh is 38 degrees forward while the upper arm is behind the body.
        float swing = -40 * std::sin(p);
        float aU = 90 - swing + lean * 0.3f;
        float aF = aU - 85;
        Limb l;
        l.a = shoulder;
        l.b = shoulder + polar(aU, upperLen);
        l.c = l.b + polar(aF, foreLen);
        // An arm has three joints; the fourth point repeats the hand so that the whole Limb is
        // set.
        l.d = l.c;
        return l;
    };
    auto drawLeg = [&](const Limb& l, float shade) {
        Col suit = scaleRgb(teal1, shade), boot = scaleRgb(steel3, shade);
        Shape th = capsule2(l.a, l.b, 9, 7);
        fillOutlined(img, th, bevel(th, suit, 4), 1.4f);
        Shape sh = capsule2(l.b, l.c, 7, 5.5f);
        fillOutlined(img, sh, bevel(sh, suit, 3), 1.4f);
        // The knee goes over the thigh and shin to cover their seam, and the boot comes after the
        // shin because its cuff reaches a quarter of the way up it.
        Shape knee = circle(l.b, 6);
        fillOutlined(img, knee, glossSphere(l.b, 6, scaleRgb(orange2, shade)), 1.2f);
        Shape bootS =
            unite(capsule2(l.c + (l.b - l.c) * 0.25f, l.c, 6.5f, 6), capsule(l.c, l.d, 4.5f));
        fillOutlined(img, bootS, bevel(bootS, boot, 3), 1.4f);
    };
    auto drawArm = [&](const Limb& l, float shade) {
        Col suit = scaleRgb(teal1, shade);
        Shape up = capsule2(l.a, l.b, 6.5f, 5.5f);
        fillOutlined(img, up, bevel(up, suit, 3), 1.3f);
        Shape fo = capsule2(l.b, l.c, 5.5f, 4.5f);
        fillOutlined(img, fo, bevel(fo, suit, 3), 1.3f);
        Shape glove = circle(l.c, 5.5f);
        fillOutlined(img, glove, glossSphere(l.c, 5.5f, scaleRgb(steel3, shade)), 1.2f);
    };

    // Far side first, darker.
    drawArm(arm(ph + kPi), 0.6f);
    drawLeg(leg(ph + kPi), 0.6f);

    // Torso with chest armour and a backpack.
    V2 chest = lerp(hip, shoulder, 0.55f);
    // Pack, plate, belt and buckle are described upright around the origin, with negative x behind
    // the back, then turned by the lean and moved to the chest, so they tilt together with the
    // torso.
    Shape pack = turned(rect(-24, -17, 12, 30, 4), V2(0, 0), lean, chest);
    fillOutlined(img, pack, bevel(pack, steel2, 3), 1.3f);
    Shape torso = capsule2(hip, shoulder, 12, 14);
    fillOutlined(img, torso, bevel(torso, teal1, 5), 1.5f);
    Shape plate = turned(rect(-2, -16, 14, 22, 5), V2(0, 0), lean, chest);
    fillOutlined(img, plate, bevel(plate, orange2, 3), 1.1f);
    Shape belt = turned(rect(-13, 10, 26, 6, 2), V2(0, 0), lean, chest);
    fillOutlined(img, belt, bevel(belt, steel2, 2), 1.1f);
    fill(img, turned(rect(-3, 11.5f, 6, 3, 1), V2(0, 0), lean, chest), yellow2);

    drawLeg(leg(ph), 1.0f);

    // Helmet with visor, looking ahead.
    V2 head = shoulder + polar(-90 + lean, 17);
    fillOutlined(img, capsule(shoulder, head, 5.5f), steel2, 1.2f);
    Shape helmet = circle(head, 12.5f);
    fillOutlined(img, helmet, glossSphere(head + V2(-2, -3), 14, orange2), 1.4f);
    // The ellipse reaches 14.5 to the right of the head's centre but the helmet's radius is 12.5;
    // the intersection trims the visor to the helmet's outline.
    Shape visor = intersect(ellipse(head + V2(6, 1), 8.5f, 6.5f), circle(head, 12.5f));
    fill(img, visor, [=](V2 p, float) {
        return mix(hex(0x0b2a33), hex(0x02070a), clamp01((p.y - head.y + 4) / 12));
    });
    fill(img, intersect(visor, capsule(head + V2(4, -2), head + V2(10, -4), 1.3f)),
         withAlpha(teal3, 0.8f));
    fill(img, intersect(helmet, rect(head.x - 16, head.y - 2.5f, 8, 2, 1)),
         withAlpha(orange0, 0.7f));

    drawArm(arm(ph), 1.0f);
    return img;
}

} // namespace

void makeScreens(Output& out) {
    out.image("rynLogo.TGA", logo(), Kind::Additive);
    std::vector<Image> frames;
    const int n = 16;
    for (int i = 0; i < n; i++) {
        // runner shares no state between frames, so each picture depends on its index and the
        // total alone.
        frames.push_back(runner(i, n));
    }
    out.sprite("VeskRun/", frames, Kind::Alpha);
}

} // namespace rsc
