// The cockpit panel along the bottom of the screen and everything drawn on it,
// plus the weapon icons. The panel's sockets sit where the game draws each
// part (screen rectangles of the heads-up display, measured from the panel's
// corner at (112, 0)).
#include <algorithm>
#include <cmath>

#include "art.h"
#include "palette.h"
#include "text.h"

namespace rsc {

namespace {

using namespace pal;

// The outline, seams and hazard band in panel() use the literal numbers 800 and 98, so changing
// these constants alone resizes the canvas and leaves the drawing as it was.
const int kPanelW = 800, kPanelH = 98;

// Painted in three layers: a shadow shifted down and right, the head over it, then the slot. The
// slot reaches 0.7 r either side of the centre, 1.26 pixels at the default radius, so it stays
// within the head.
void screw(Image& img, V2 c, float r = 1.8f) {
    fill(img, circle(c + V2(0.4f, 0.5f), r), withAlpha(ink, 0.6f));
    fill(img, circle(c, r), sphere(c, r, steel4));
    fill(img, capsule(c + polar(35, r * 0.7f), c - polar(35, r * 0.7f), 0.35f), steel1);
}

// A recess in the panel: dark, lit from inside the other way round.
void socket(Image& img, const Shape& s, Col floor = steel0) {
    // The dark shape is 1.2 larger and goes down first; the floor then covers all but a thin rim.
    // The negative bevel strength on the floor is what turns the light round.
    fill(img, grow(s, 1.2f), withAlpha(ink, 0.9f));
    fill(img, s, bevel(s, floor, 3, -0.6f));
}

// --- weapon icons -----------------------------------------------------------

Image weaponIcon(int kind) {
    // Kinds 0 to 6 have their own case. Kind 7, the last one makeHud asks for, and any unknown
    // number fall through to the default, so a new icon needs a case of its own before it is
    // listed there.
    Image img(32, 32);
    V2 c(16, 16);
    switch (kind) {
    case 0: { // bullet: a cartridge
        // The parts are laid out upright around (0, 0) and then given the same turn and offset, so
        // they stay joined. The tip starts at y -9, exactly the casing's top edge; moving one part
        // means changing the other.
        Shape casing = turned(rect(-4, -9, 8, 14, 1), V2(0, 0), 45, c + V2(-2, 2));
        Shape tip =
            turned(capsule2(V2(0, -9), V2(0, -15), 3.9f, 1.5f), V2(0, 0), 45, c + V2(-2, 2));
        fillOutlined(img, tip, glossSphere(c + V2(3, -3), 6, orange1), 1.1f);
        fillOutlined(img, casing, cylinderX(c.x - 2, 6, yellow1), 1.1f);
        fill(img, turned(rect(-4.5f, 3.5f, 9, 2, 0.5f), V2(0, 0), 45, c + V2(-2, 2)), orange0);
        break;
    }
    case 1: { // acid: a dripping flask
        Shape flask = unite(circle(c + V2(0, 4), 9), rect(12.5f, 3, 7, 10, 1));
        fillOutlined(img, flask, withAlpha(steel5, 0.9f), 1.1f);
        // The acid is a circle 1.5 smaller than the flask's, which leaves a glass wall showing,
        // and the rectangle cuts it at y 17 to give a level surface.
        fill(img, intersect(circle(c + V2(0, 4), 7.5f), rect(0, 17, 32, 15)),
             glossSphere(c + V2(0, 4), 8, green2));
        fill(img, circle(c + V2(-2.5f, 6), 1.4f), green3);
        fill(img, circle(c + V2(2.5f, 9), 1.0f), green3);
        fillOutlined(img, rect(11.5f, 1, 9, 3, 1), steel3, 0.9f);
        fill(img, capsule(c + V2(-4, -4), c + V2(-4, 1), 1.0f), withAlpha(white, 0.5f));
        break;
    }
    case 2: { // law: a launcher tube with its rocket
        // The tube ends at x 11 (-13 + 24), where the rocket begins. The rocket is filled first so
        // that the tube hides its rounded base.
        Shape tube = turned(rect(-13, -4.5f, 24, 9, 2), V2(0, 0), -30, c + V2(-1, 2));
        Shape rocket =
            turned(capsule2(V2(11, 0), V2(17, 0), 3.6f, 1.2f), V2(0, 0), -30, c + V2(-1, 2));
        fillOutlined(img, rocket, glossSphere(c + V2(11, -5), 5, red2), 1.0f);
        fillOutlined(img, tube, bevel(tube, olive2, 2.5f), 1.1f);
        Shape grip = turned(rect(-3, 4, 4, 7, 1), V2(0, 0), -30, c + V2(-1, 2));
        fillOutlined(img, grip, steel2, 0.9f);
        break;
    }
    case 3: { // laser: an emitter and its beam
        // The beam starts at x 14, inside the body that ends at x 16, and is drawn before it, so
        // the join is hidden. The white core comes after the glow, which would otherwise tint it.
        fill(img, capsule(V2(14, 16), V2(30, 16), 2.2f), teal2);
        glow(img, capsule(V2(14, 16), V2(30, 16), 1), withAlpha(teal3, 0.7f), 2.5f, 0.8f,
             Blend::Over);
        fill(img, capsule(V2(14, 16), V2(30, 16), 0.8f), white);
        Shape body = rect(2, 10, 14, 12, 2);
        fillOutlined(img, body, bevel(body, steel3, 2.5f), 1.1f);
        fillOutlined(img, rect(14, 12.5f, 4, 7, 1), teal1, 0.8f);
        break;
    }
    case 4: { // gravity: a well of rings
        // The radii come out as 4, 8.2 and 12.4, and the colour goes from teal3 through an even
        // mix to teal1 at the outer ring.
        for (int k = 0; k < 3; k++) {
            fillOutlined(img, ring(c, 4.0f + k * 4.2f, 1.8f), mix(teal3, teal1, k / 2.0f), 0.8f);
        }
        fillOutlined(img, circle(c, 2.5f), glossSphere(c, 2.5f, steel0), 0.8f);
        break;
    }
    case 5: { // guided: a missile inside a reticle
        fill(img, ring(c, 12, 1.6f), red2);
        // Four ticks a quarter turn apart, from radius 9 to 14.5, so that each crosses the ring at
        // 12.
        for (int k = 0; k < 4; k++) {
            fill(img, capsule(c + polar(k * 90.0f, 9), c + polar(k * 90.0f, 14.5f), 0.9f), red2);
        }
        Shape m = turned(capsule(V2(-8, 0), V2(8, 0), 2.6f), V2(0, 0), -45, c);
        fillOutlined(img, m, cylinderY(c.y, 3, steel4), 0.9f);
        Shape fins = turned(polygon({{-9, -5}, {-5, 0}, {-9, 5}}), V2(0, 0), -45, c);
        fillOutlined(img, fins, orange2, 0.8f);
        break;
    }
    case 6: { // misket: a cluster of glass marbles
        V2 ps[3] = {c + V2(-5, 4), c + V2(5, 4), c + V2(0, -5)};
        Col cs[3] = {teal2, orange2, magenta};
        // The centres are closer together than two radii (10 against 12 for the lower pair), so
        // the marbles overlap and the order matters: the upper one is drawn last and lies in
        // front.
        for (int k = 0; k < 3; k++) {
            fillOutlined(img, circle(ps[k], 6), glossSphere(ps[k], 6, cs[k]), 1.0f);
            fill(img, ellipse(ps[k] + V2(1, 1), 2.5f, 1.2f), withAlpha(white, 0.35f));
        }
        break;
    }
    default: { // crystal
        Shape shard = polygon({{16, 2}, {24, 12}, {20, 29}, {12, 29}, {8, 12}});
        // The colour depends on x alone: x 8 gives teal3, x 16 an even mix and x 24 teal1, the
        // full width of the shard.
        fillOutlined(
            img, shard, [](V2 p, float) { return mix(teal3, teal1, clamp01((p.x - 8) / 16)); },
            1.1f);
        fill(img, polygon({{16, 2}, {16, 29}, {12, 29}, {8, 12}}), withAlpha(white, 0.25f));
        fill(img, capsule(V2(13, 10), V2(12, 20), 0.9f), withAlpha(white, 0.7f));
        break;
    }
    }
    return img;
}

// Indexed by slot, like kSlotIcon below, whose values are kinds for weaponIcon(). A further slot
// needs an entry in both arrays and a higher limit in the three slot loops of makeHud.
const char* kCaptions[3] = {"GUN", "ACID", "LAW"};
const int kSlotIcon[3] = {0, 1, 2};

Image weaponCaption(int slot) {
    Image img(32, 8);
    drawTextCentred(img, Face::SansCondensedBold, kCaptions[slot], 16, 7, 8.0f, teal3);
    return img;
}

// Slots count from 0 and the key label from 1, so slot 0 shows "1". bombStrip() carries the
// numbering on from 4.
Image weaponButton(int slot) {
    Image img(32, 16);
    Shape cap = rect(1, 1, 30, 14, 3);
    fillOutlined(img, cap, bevel(cap, steel3, 3), 1.0f);
    fill(img, rect(4, 3, 24, 10, 2), vgrad(3, steel4, 13, steel2));
    drawTextCentred(img, Face::SansBold, std::to_string(slot + 1), 16, 12, 10.5f, orange3);
    fill(img, circle(V2(26, 5), 1.3f), green2);
    return img;
}

// --- panel ------------------------------------------------------------------

Image panel() {
    // Later fills cover earlier ones, so the order is part of the design: the body, then seams and
    // trim, then the sockets that cut through them, then screws and the hazard band.
    Image img(kPanelW, kPanelH);
    Shape body =
        polygon({{0, 98},   {0, 38},   {14, 22},  {36, 22},  {48, 8},   {202, 8}, {214, 18},
                 {226, 18}, {232, 6},  {304, 6},  {310, 18}, {500, 18}, {506, 6}, {572, 6},
                 {578, 18}, {700, 18}, {708, 10}, {786, 10}, {800, 24}, {800, 98}});
    fill(img, grow(body, 1.5f), ink);
    // bevel() returns a colour function, called here for the same point and distance and then
    // scaled by noise. A noise value of 0 gives a brightness of 0.9, 0.5 leaves it alone and 1
    // gives 1.1, so the metal looks slightly uneven.
    fill(img, body, [&](V2 p, float d) {
        Col c = bevel(body, steel2, 5)(p, d);
        float n = fbm(p.x * 0.08f, p.y * 0.08f, 71, 3);
        return scaleRgb(c, 0.9f + 0.2f * n);
    });
    // Panel seams.
    for (float x : {220.0f, 305.0f, 500.0f, 578.0f, 705.0f}) {
        fill(img, intersect(body, rect(x, 0, 1.2f, 98)), withAlpha(ink, 0.6f));
        fill(img, intersect(body, rect(x + 1.2f, 0, 0.8f, 98)), withAlpha(steel4, 0.35f));
    }
    // Orange trim along the top edge.
    fill(img, intersect(body, rect(0, 0, 800, 98)), [&](V2, float d) {
        // The distance d is negative inside a shape, so t is the depth below the edge. Only depths
        // between 1.5 and 3 get colour; elsewhere the alpha is 0 and the panel shows unchanged.
        float t = -d;
        return withAlpha(orange1, t < 3 && t > 1.5f ? 0.9f : 0.0f);
    });

    // Lamp sockets.
    socket(img, circle(V2(16, 60), 12.5f));
    // The lamp sockets have a radius of 12.5 against the 10.5 of the housing drawn by led(), so a
    // lamp shown at its own size keeps a dark gap around it.
    socket(img, circle(V2(47, 40), 12.5f));
    // The gauge: a round socket holding the weapon icon, health left, armour right.
    V2 g(122, 54);
    socket(img, circle(g, 41), hex(0x0d1117));
    // Radius 29.5 is midway between 25 and 34, the inner and outer radius used in gaugeArc(), so
    // the ring marks the track where an arc has been cropped away. The ring at 18 frames the
    // weapon icon.
    fill(img, ring(g, 29.5f, 1.0f), withAlpha(steel3, 0.6f));
    fill(img, ring(g, 18, 1.2f), withAlpha(teal1, 0.7f));
    for (int k = 0; k < 24; k++) {
        float a = k * 15.0f;
        fill(img, capsule(g + polar(a, 37), g + polar(a, 39.5f), 0.5f), withAlpha(steel4, 0.6f));
    }
    // Caption window under the icon, button socket.
    socket(img, rect(104, 70, 34, 12, 2), hex(0x081416));
    // The socket is 38 x 22, which leaves 3 pixels on each side of the 32 x 16 picture from
    // weaponButton().
    socket(img, rect(187, 49, 38, 22, 3));
    drawText(img, Face::SansCondensedBold, "HP", 58, 86, 7, teal2);
    drawText(img, Face::SansCondensedBold, "AR", 178, 86, 7, teal2);
    // Bar slots.
    socket(img, rect(234, 12, 66, 71, 3));
    // The bar slots are 6 larger each way than the sizes rw and rh in barFrame(): 66 x 71 for the
    // ammunition's 60 x 65 and 63 x 71 for the bombs' 57 x 65. Change them together.
    socket(img, rect(504, 12, 63, 71, 3));
    drawText(img, Face::SansCondensedBold, "AMMO", 238, 92, 7, teal2);
    drawText(img, Face::SansCondensedBold, "BOMB", 546, 92, 7, teal2);
    // Score window.
    Shape score = rect(354, 28, 100, 28, 3);
    socket(img, score, hex(0x07181b));
    // Eight dim cells at a pitch of 9.375 (75 / 8), each 7 wide. The last ends at about x 434.6,
    // inside the window's right edge at 454.
    for (int i = 0; i < 8; i++) {
        fill(img, rect(362 + i * 9.375f, 33, 7, 17, 1), withAlpha(teal0, 0.45f));
    }
    drawTextCentred(img, Face::SansCondensedBold, "SCORE", 404, 25, 7, teal2);
    // Bomb tray.
    socket(img, rect(306, 60, 194, 40, 4));
    // Message screen.
    socket(img, rect(580, 21, 126, 68, 4), hex(0x081416));
    // The lines lie 4 apart from y 24 to y 88, and the last one ends at 89, where the screen's
    // socket ends too.
    for (int i = 0; i < 17; i++) {
        fill(img, rect(582, 24.0f + i * 4, 122, 1), withAlpha(teal0, 0.35f));
    }
    // Cockpit window.
    socket(img, rect(709, 17, 74, 74, 8));
    // Screws.
    for (V2 s : {V2(8, 90), V2(214, 28), V2(226, 90), V2(316, 28), V2(488, 28), V2(572, 28),
                 V2(572, 90), V2(792, 36), V2(792, 90), V2(694, 28)}) {
        screw(img, s);
    }
    // Hazard stripes at the bottom.
    Shape band = rect(0, 93, 800, 5);
    // Laid down last so that it covers the foot of the bomb tray, whose socket runs from y 60 to
    // 100 and so past the panel's 98 rows.
    fill(img, band, withAlpha(yellow1, 0.9f));
    // Each dark stripe is 6 wide at a pitch of 12 and leans 5 across the band's height of 5, which
    // makes 45 degrees. The first starts at x -6 and the last at 822, so both ends of the band are
    // covered and the intersection trims what sticks out.
    for (int i = 0; i < 70; i++) {
        float x0 = i * 12.0f - 6;
        fill(img, intersect(band, polygon({{x0, 98}, {x0 + 6, 98}, {x0 + 11, 93}, {x0 + 5, 93}})),
             steel0);
    }
    return img;
}

// A piece of a ring between two angles, with straight ends.
Shape sector(V2 c, float r0, float r1, float a0, float a1) {
    // The points go along the outer edge and come back along the inner one, which gives a single
    // closed outline; running both the same way would make it cross itself. Eight chords are
    // enough: for a gauge segment of 13.2 degrees at radius 136 they stray from the true arc by
    // about 0.014 pixels.
    std::vector<V2> pts;
    const int n = 8;
    for (int i = 0; i <= n; i++) {
        pts.push_back(c + polar(lerpf(a0, a1, i / float(n)), r1));
    }
    for (int i = n; i >= 0; i--) {
        pts.push_back(c + polar(lerpf(a0, a1, i / float(n)), r0));
    }
    return polygon(pts);
}

// Health (left) and armour (right) arcs around the gauge. The game crops them
// from the top as the values fall, so they are drawn in the bar's screen
// rectangle and stored at 64 x 64 for the texture rectangle to work.
Image gaugeArc(bool armour) {
    // All measures below are screen pixels times k. The canvas is 264 x 276 and is reduced to 64 x
    // 64, so the stored picture is slightly squashed and only looks round again when stretched to
    // 66 x 69.
    const float k = 4; // drawn large, then reduced
    float rw = 66, rh = 69;
    Image big(int(rw * k), int(rh * k));
    // The centre of the rings lies outside the picture, to the right for health and to the left
    // for armour. For both to share the panel's gauge centre (122, 54), the rectangles must start
    // at (47, 18) and (124, 18) in panel coordinates.
    V2 c = armour ? V2(-2, 36) : V2(75, 36);
    c = c * k;
    const int segs = 10;
    float span = 156.0f / segs;
    for (int i = 0; i < segs; i++) {
        // Segment i counted from the bottom up (y down: 90 degrees is down).
        float from = armour ? 78 - (i + 1) * span : 102 + i * span;
        // With a span of 15.6, health segment 0 covers 102 to 117.6 degrees and armour segment 0
        // covers 62.4 to 78, both at the bottom. Segment 9 ends at 258 and at -78, at the top.
        // Taking 1.2 off each end leaves a gap of 2.4 between neighbours.
        float to = from + span;
        from += 1.2f;
        to -= 1.2f;
        Shape seg = sector(c, 25 * k, 34 * k, from, to);
        // Runs from 0 at the bottom to 1 at the top, so cropping from the top removes the
        // brightest colours first. The divisor needs at least two segments.
        float t = i / float(segs - 1);
        Col col = armour ? mix(teal1, teal3, t) : mix(red2, yellow2, t);
        fill(big, grow(seg, 1.2f * k), withAlpha(ink, 0.9f));
        fill(big, seg, [=](V2, float d) {
            // Distances are in enlarged pixels, hence 3 * k: the colour rises from a darker tone
            // at the edge to its full value 3 screen pixels in.
            float depth = clamp01(-d / (3 * k));
            return mix(tone(col, 0.45f), col, depth);
        });
    }
    return resized(big, 64, 64);
}

Image led(bool danger) {
    Image img(32, 32);
    V2 c(16, 16);
    Col on = danger ? red2 : green2;
    Col hot = danger ? red3 : green3;
    fillOutlined(img, circle(c, 10.5f), bevel(circle(c, 10.5f), steel3, 3), 1.1f);
    // The glow goes between housing and lens, so that it spills onto the metal without washing out
    // the lens.
    glow(img, circle(c, 5), withAlpha(on, 0.7f), 4, 0.8f, Blend::Over);
    fill(img, circle(c, 7), [=](V2 p, float) {
        // The distance is measured from a point 1.5 up and left of the centre. The lens is palest
        // there and reaches the plain lamp colour 7 pixels away.
        return mix(mix(white, hot, 0.4f), on, clamp01(len(p - c + V2(1.5f, 1.5f)) / 7));
    });
    fill(img, ellipse(c + V2(-2.5f, -3), 2.5f, 1.5f), withAlpha(white, 0.8f));
    return img;
}

// Ammunition and bomb bars: a shutter slides down to uncover the counter
// window (the game writes the count there) and a row of rounds or bombs.
Image barFrame(bool bombs, int frame, int frames) {
    // Coordinates are screen pixels times k, as in gaugeArc(), and the result is likewise squeezed
    // into 64 x 64 whatever the bar's real proportions.
    const float k = 4;
    float rw = bombs ? 57.0f : 60.0f, rh = 65;
    Image big(int(rw * k), int(rh * k));
    // Frame 0 gives 0 (shut) and the last frame gives 1 (open), eased between the two. There must
    // be at least two frames, or the division is by zero.
    float open = smooth(0, 1, frame / float(frames - 1));
    // Counter window around the text: ammunition text at x 23..50, bombs at
    // 9..36; rows 15..27 from the top in both.
    float wx = bombs ? 6.0f : 20.0f;
    Shape frameShape = rect(1 * k, 1 * k, (rw - 2) * k, (rh - 2) * k, 4 * k);
    fill(big, grow(frameShape, 1.2f * k), ink);
    fill(big, frameShape, bevel(frameShape, steel3, 3 * k));
    Shape inside = rect(4 * k, 4 * k, (rw - 8) * k, (rh - 8) * k, 2 * k);
    fill(big, inside, steel0);
    // The window is 34 x 18 from y 12 to 30, which leaves 3 pixels before and above the text:
    // ammunition starts at x 23 in a window from 20, bombs at 9 in a window from 6.
    Shape window = rect(wx * k, 12 * k, 34 * k, 18 * k, 2 * k);
    fill(big, grow(window, 1 * k), withAlpha(ink, 0.9f));
    fill(big, window, vgrad(12 * k, hex(0x0b2c31), 30 * k, hex(0x061719)));
    for (int i = 0; i < 4; i++) {
        fill(big, intersect(window, rect(0, (14 + i * 4.5f) * k, rw * k, 0.5f * k)),
             withAlpha(teal1, 0.35f));
    }
    // Rounds or bombs below.
    for (int i = 0; i < 4; i++) {
        // The spacing spreads four items over the bar's width. For ammunition the centres are 13,
        // 24.3, 35.7 and 47, for bombs 12, 22.3, 32.7 and 43.
        float cx = (bombs ? 12.0f : 13.0f) + i * (rw - 26) / 3.0f;
        if (bombs) {
            V2 c(cx * k, 46 * k);
            fillOutlined(big, circle(c, 5 * k), glossSphere(c, 5 * k, steel2), 1 * k);
            fill(big, rect(c.x - 1.5f * k, c.y - 8 * k, 3 * k, 3.5f * k, 0.5f * k), orange2);
        } else {
            Shape casing = rect((cx - 3) * k, 42 * k, 6 * k, 13 * k, 1 * k);
            Shape tip = capsule2(V2(cx * k, 42 * k), V2(cx * k, 36 * k), 3 * k, 1 * k);
            // The tip comes before the casing, which then hides its wide end at y 42.
            fillOutlined(big, tip, cylinderX(cx * k, 3 * k, orange1), 1 * k);
            fillOutlined(big, casing, cylinderX(cx * k, 3 * k, yellow1), 1 * k);
        }
    }
    // The shutter, sliding down into the bottom of the slot.
    float top = lerpf(4, rh - 6, open);
    // The top edge moves from y 4 to y 59. The rectangle keeps its full height and is cut by the
    // inside of the frame, which ends at y 61, so even when open a strip 2 pixels high stays in
    // view.
    Shape shutter = intersect(rect(4 * k, top * k, (rw - 8) * k, (rh - 8) * k), inside);
    fill(big, shutter, [&](V2 p, float d) {
        // Dividing by k returns to screen pixels, and subtracting top ties the ribs to the
        // shutter, so they travel with it. One pixel in every six is dark.
        float rib = std::fmod(p.y / k - top, 6.0f);
        Col c = rib < 1.0f ? steel1 : steel3;
        return bevel(shutter, c, 1.5f * k)(p, d);
    });
    Shape stripe = intersect(rect(4 * k, top * k, (rw - 8) * k, 5 * k), inside);
    fill(big, stripe, yellow2);
    // Slanted marks 4 wide at a pitch of 8, placed relative to top so that they move with the
    // stripe, and cut to it at the sides and at the bottom of the slot.
    for (float x0 = 0; x0 < rw; x0 += 8) {
        fill(big,
             intersect(stripe, polygon({{x0 * k, (top + 5) * k},
                                        {(x0 + 4) * k, (top + 5) * k},
                                        {(x0 + 9) * k, top * k},
                                        {(x0 + 5) * k, top * k}})),
             steel0);
    }
    return resized(big, 64, 64);
}

// The bomb tray strip, 306 x 40: three slots; frame n lights slot n.
const float kBombSlotX[3] = {96, 153, 210};

// Slot s lights when lit is s + 1, so 0 matches none and gives the dark strip that makeHud stores
// as frame 0. The slot centres are shared with bombShadow(), which keeps the glass over the slots.
Image bombStrip(int lit) {
    Image img(306, 40);
    for (int s = 0; s < 3; s++) {
        float cx = kBombSlotX[s];
        Shape slot = rect(cx - 25, 3, 50, 31, 4);
        bool on = lit == s + 1;
        fillOutlined(img, slot, bevel(slot, on ? steel3 : steel1, 3), 1.2f);
        if (on) {
            // Drawn before the bomb so that the light stays behind it.
            glow(img, rect(cx - 20, 7, 40, 23, 3), withAlpha(orange2, 0.5f), 4, 0.6f, Blend::Over);
        }
        V2 c(cx, 19);
        Col body = on ? steel3 : steel1;
        fillOutlined(img, circle(c, 8), glossSphere(c, 8, body), 1.1f);
        fillOutlined(img, rect(c.x - 2.5f, c.y - 12, 5, 4, 1), on ? orange2 : orange0, 0.9f);
        fill(img, capsule(c + V2(2, -11), c + V2(6, -15), 0.8f), on ? yellow3 : steel2);
        if (on) {
            glow(img, circle(c + V2(6, -15), 1), withAlpha(yellow3, 0.8f), 2, 0.8f, Blend::Over);
        }
        // The labels are 4, 5 and 6, following 1 to 3 on the weapon buttons.
        drawText(img, Face::SansBold, std::to_string(s + 4), cx + 12, 31, 8, on ? orange3 : steel3);
    }
    return img;
}

// Drawn over the bomb tray: the glass's shading and a glint.
Image bombShadow() {
    Image img(306, 40);
    for (int s = 0; s < 3; s++) {
        float cx = kBombSlotX[s];
        Shape glass = rect(cx - 23, 5, 46, 27, 3);
        fill(img, glass, [=](V2 p, float) {
            // t is 0 at the top of the glass (y 5) and 1 at its foot (y 32). The alpha grows with
            // its square: 0.05 at the top, about 0.16 halfway and 0.5 at the bottom.
            float t = (p.y - 5) / 27;
            return Col(0.02f, 0.03f, 0.05f, 0.05f + 0.45f * t * t);
        });
        fill(img,
             intersect(glass, polygon({{cx - 23, 5}, {cx - 8, 5}, {cx - 20, 32}, {cx - 23, 32}})),
             withAlpha(white, 0.12f));
    }
    return img;
}

// --- cockpit view -------------------------------------------------------

struct CockpitState {
    // The largest offset along each axis. It moves only the pilot; console, cracks and alarm lamp
    // keep their places.
    float shake = 0;      // pixels
    float visorSweep = 0; // 0..1, position of the visor's reflection
    int blink = 0;
    float alarm = 0; // red alert light
    bool cracked = false;
    float fire = 0; // 0..1 fire over the view
    float smoke = 0;
    float noise = 0; // picture breaking up
    // Picks the direction of the shake and the patterns of fire, smoke and noise. Equal states
    // give equal pictures, so neighbouring frames need different seeds to appear to move.
    int seed = 0;
};

// Paints from back to front: cabin, pilot, console, lamp, cracks, then fire, smoke and noise over
// the whole picture. The corners must be erased last, since any later fill could make them visible
// again.
Image cockpit(const CockpitState& s) {
    Image img(64, 64);
    V2 o(s.shake * std::sin(s.seed * 2.1f), s.shake * std::cos(s.seed * 1.7f));
    // Cabin interior.
    img.clear(hex(0x141922));
    fill(img, rect(0, 0, 64, 64), vgrad(0, hex(0x1c2431), 64, hex(0x0c1017)));
    if (s.alarm > 0) {
        fill(img, rect(0, 0, 64, 64), withAlpha(red1, 0.35f * s.alarm));
    }
    // Pilot: shoulders, helmet, visor.
    V2 h = V2(32, 28) + o;
    Shape shoulders = ellipse(h + V2(0, 30), 26, 14);
    fillOutlined(img, shoulders, bevel(shoulders, teal0, 4), 1.0f);
    fill(img, rect(h.x - 5, h.y + 14, 10, 6, 2), steel2);
    Shape helmet = ellipse(h, 15, 16);
    fillOutlined(img, helmet, glossSphere(h + V2(-3, -4), 18, orange2), 1.2f);
    fill(img, intersect(helmet, rect(h.x - 1.2f, h.y - 16, 2.4f, 10)), withAlpha(orange0, 0.7f));
    // The ellipse would reach 5.5 above the helmet's centre; the rectangle cuts it at 4 and gives
    // the visor a straight upper edge.
    Shape visor = intersect(ellipse(h + V2(0, 3), 12, 8.5f), rect(0, h.y - 4, 64, 20));
    fillOutlined(
        img, visor,
        [=](V2 p, float) {
            return mix(hex(0x0b2a33), hex(0x03080b), clamp01((p.y - h.y + 4) / 14));
        },
        1.0f);
    // The reflection on the visor travels across it.
    float rx = h.x - 12 + 24 * s.visorSweep;
    // rx runs from 12 left of the helmet's centre to 12 right of it, the visor's half width. The
    // intersection makes the glint slide in and out at the ends and not spill onto the helmet.
    fill(img, intersect(visor, capsule(V2(rx - 2, h.y + 8), V2(rx + 4, h.y - 2), 1.5f)),
         withAlpha(teal3, 0.75f));
    fill(img, intersect(visor, capsule(V2(rx + 4, h.y + 9), V2(rx + 7, h.y + 3), 0.8f)),
         withAlpha(teal3, 0.5f));
    // Console along the bottom with blinking lights.
    Shape console = polygon({{0, 50}, {64, 50}, {64, 64}, {0, 64}});
    fill(img, console, bevel(console, steel2, 2));
    Col lights[] = {green2, yellow2, teal2, red2, green2, orange2};
    for (int i = 0; i < 6; i++) {
        // Every third light is dark, and the pattern moves one place left as blink goes up by one:
        // 0 darkens lights 0 and 3, 1 darkens 2 and 5.
        bool on = ((i + s.blink) % 3) != 0;
        V2 c(7 + i * 10.0f, 57);
        fill(img, rect(c.x - 3, c.y - 2, 6, 4, 1), on ? lights[i] : scaleRgb(lights[i], 0.3f));
        if (on) {
            glow(img, rect(c.x - 2, c.y - 1, 4, 2), withAlpha(lights[i], 0.5f), 2, 0.5f,
                 Blend::Over);
        }
    }
    if (s.alarm > 0) {
        glow(img, circle(V2(58, 6), 3), withAlpha(red2, s.alarm), 5, 1.0f, Blend::Over);
        fill(img, circle(V2(58, 6), 3), mix(red1, red3, s.alarm));
    }
    if (s.cracked) {
        std::vector<V2> c1 = {{40, 8}, {34, 20}, {38, 30}, {30, 44}};
        // Starts at (34, 20), a corner of the first crack, so that the two read as one branching
        // break.
        std::vector<V2> c2 = {{34, 20}, {22, 24}, {14, 18}};
        fill(img, polyline(c1, 0.6f), withAlpha(white, 0.7f));
        fill(img, polyline(c2, 0.5f), withAlpha(white, 0.6f));
    }
    if (s.fire > 0 || s.smoke > 0) {
        // Flames licking up from the console, then smoke.
        eachPixel(img, [&](int x, int y, Col c) {
            float n = fbm(x * 0.09f, y * 0.07f + s.seed * 0.9f, 900 + uint32_t(s.seed), 4);
            float low = y / 64.0f;
            // Nothing burns until noise and height together exceed 0.55. With full fire and noise
            // at 0.5, the bottom row gets about 0.44 and is solid flame, while the top row gets
            // 0.1 and is blended at 30 percent. With fire at 0 the result is always negative.
            float heat = s.fire * (n * 1.3f + low * 0.35f) - 0.55f;
            // The opposite slope to the fire: smoke is thicker towards the top. With full smoke
            // and noise at 0.5 the top row comes to 0.9 and the bottom row to about 0.56.
            float smoke = s.smoke * clamp01(n * 1.6f - 0.25f + (1 - low) * 0.35f);
            Col out = mix(c, hex(0x2b2725), smoke * 0.9f);
            if (heat > 0) {
                out = mix(out, fireColour(0.35f + heat * 0.6f), clamp01(heat * 3));
            }
            // Mixing is meant for the colour only, so the pixel gets its own alpha back.
            out.a = c.a;
            return out;
        });
    }
    if (s.noise > 0) {
        eachPixel(img, [&](int x, int y, Col c) {
            // The integer division gives two rows the same value, so the grains are two pixels
            // high. The seed changes the pattern from frame to frame.
            float n = hash2(x, y / 2, uint32_t(s.seed * 31 + 5));
            Col g(n, n, n, 1);
            return mix(c, g, s.noise);
        });
    }
    // Rounded like the panel's window it sits in.
    Shape corners = subtract(rect(-2, -2, 68, 68), rect(0, 0, 64, 64, 7));
    // The shape covers only what lies outside the rounded window, and erasing with a full alpha
    // makes it transparent. The outer rectangle goes 2 pixels past the picture so that its own
    // edge never shows.
    fill(img, corners, Col(0, 0, 0, 1), Blend::Erase);
    return img;
}

Image cockpitGlow() {
    Image img(64, 64);
    // Dark rounded rim, a bright glint across the glass.
    Shape win = rect(0, 0, 64, 64, 8);
    fill(img, win, [&](V2, float d) {
        float depth = -d;
        // The alpha is 0.55 at the rim and fades to 0 at a depth of 7, which keeps the middle
        // clear for the cockpit picture underneath.
        float a = 0.55f * (1 - smooth(0, 7, depth));
        return Col(0.02f, 0.03f, 0.05f, a);
    });
    fill(img, polygon({{8, 0}, {22, 0}, {0, 26}, {0, 12}}), withAlpha(white, 0.16f));
    fill(img, polygon({{28, 0}, {33, 0}, {0, 38}, {0, 32}}), withAlpha(white, 0.10f));
    fill(img, polygon({{64, 44}, {64, 52}, {52, 64}, {44, 64}}), withAlpha(teal3, 0.08f));
    return img;
}

} // namespace

void makeHud(Output& out) {
    // The position in this list is the kind handed to weaponIcon(), so the order must follow the
    // cases there.
    const char* icons[8] = {"Weapon/BulletIcon.TGA",  "Weapon/AcidIcon.TGA",
                            "Weapon/LawIcon.TGA",     "Weapon/LaserIcon.TGA",
                            "Weapon/GravityIcon.TGA", "Weapon/GuidedIcon.TGA",
                            "Weapon/MisketIcon.TGA",  "Weapon/CristalIcon.TGA"};
    for (int i = 0; i < 8; i++) {
        out.image(icons[i], weaponIcon(i), Kind::Alpha);
    }

    out.image("HUD/InVehicleGUILayout.tga", panel(), Kind::Alpha);
    out.image("HUD/InVehicleHealth.tga", gaugeArc(false), Kind::Alpha);
    out.image("HUD/InVehicleArmor.tga", gaugeArc(true), Kind::Alpha);
    out.image("HUD/DangerLed.tga", led(true), Kind::Alpha);
    out.image("HUD/EngineLed.tga", led(false), Kind::Alpha);

    // One vector serves all the sprite folders. It has to be cleared before each new set, or the
    // earlier pictures would be written into the next folder as well.
    std::vector<Image> frames;
    for (int s = 0; s < 3; s++) {
        frames.push_back(weaponIcon(kSlotIcon[s]));
    }
    out.sprite("HUD/Weapon/", frames, Kind::Alpha);
    frames.clear();
    for (int s = 0; s < 3; s++) {
        frames.push_back(weaponCaption(s));
    }
    out.sprite("HUD/WeaponTxt/", frames, Kind::Alpha);
    frames.clear();
    for (int s = 0; s < 3; s++) {
        frames.push_back(weaponButton(s));
    }
    out.sprite("HUD/WeaponBtn/", frames, Kind::Alpha);

    const int barFrames = 8;
    frames.clear();
    for (int i = 0; i < barFrames; i++) {
        frames.push_back(barFrame(true, i, barFrames));
    }
    out.sprite("HUD/BombBar/", frames, Kind::Alpha);
    frames.clear();
    for (int i = 0; i < barFrames; i++) {
        frames.push_back(barFrame(false, i, barFrames));
    }
    out.sprite("HUD/AmmoBar/", frames, Kind::Alpha);

    out.image("HUD/BombPanelShadow.tga", bombShadow(), Kind::Alpha);
    frames.clear();
    for (int i = 0; i < 4; i++) {
        frames.push_back(bombStrip(i));
    }
    out.sprite("HUD/Bomb/", frames, Kind::Alpha);

    out.image("HUD/CockpitGlow.tga", cockpitGlow(), Kind::Alpha);
    frames.clear();
    for (int i = 0; i < 8; i++) {
        CockpitState s;
        // Dividing by 7 makes the last of the eight frames reach exactly 1, the far side of the
        // visor.
        s.visorSweep = i / 7.0f;
        s.blink = i;
        s.seed = i;
        frames.push_back(cockpit(s));
    }
    out.sprite("HUD/CockpitStill/", frames, Kind::Alpha);
    frames.clear();
    for (int i = 0; i < 8; i++) {
        CockpitState s;
        s.shake = 2.5f;
        // The alarm flips between full and faint on alternate frames, and the cracks appear from
        // the fourth frame on.
        s.alarm = (i % 2 == 0) ? 1.0f : 0.3f;
        s.cracked = i >= 3;
        s.blink = i * 2;
        s.seed = i + 20;
        frames.push_back(cockpit(s));
    }
    out.sprite("HUD/CockpitCrash/", frames, Kind::Alpha);
    frames.clear();
    for (int i = 0; i < 12; i++) {
        CockpitState s;
        float t = i / 11.0f;
        s.shake = 3 * (1 - t);
        s.alarm = 1 - t;
        s.cracked = true;
        // Fire rises until t 0.25, holds, and dies away from 0.6 to 1; both branches give 1 at
        // 0.6, so there is no jump. Smoke builds from 0.4 to 0.8 and noise from 0.7. Frame 3 (t
        // 0.27) is thus in full flame, and frame 11 has no fire, full smoke and noise at 0.8.
        s.fire = t < 0.6f ? smooth(0, 0.25f, t) : 1 - smooth(0.6f, 1.0f, t);
        s.smoke = smooth(0.4f, 0.8f, t);
        s.noise = smooth(0.7f, 1.0f, t) * 0.8f;
        s.seed = i + 40;
        frames.push_back(cockpit(s));
    }
    out.sprite("HUD/CockpitExplode/", frames, Kind::Alpha);
}

} // namespace rsc
