// Props of the level: background decorations, the start bay, the hut and its
// fence, air vents, barrels, cargo boxes and platforms.
#include <cmath>

#include "art.h"
#include "palette.h"
#include "text.h"

namespace rsc {

namespace {

using namespace pal;

// The dark disc goes down first, shifted by (0.4, 0.5), so that it shows past the lower right of
// the rivet as its shadow.
void rivet(Image& img, V2 c, float r = 1.3f, Col col = steel4) {
    fill(img, circle(c + V2(0.4f, 0.5f), r), withAlpha(ink, 0.55f));
    fill(img, circle(c, r), sphere(c, r, col));
}

// y0 and h must match the rows that band covers, because the stripes reach only from y0 to y0 + h
// and the rest of band keeps colour a. period has to be above zero or the loop never ends.
void hazardBand(Image& img, const Shape& band, float y0, float h, float period, Col a, Col b) {
    fill(img, band, a);
    // Each stripe shifts right by h over a height of h, a slope of 45 degrees, so one that starts
    // left of the band can still enter it at the top. For a box starting at x = -1 with h = 7 and
    // period = 8, the first stripes start at -16 and -8; the second has its top edge from -1 to 3
    // and fills the corner.
    for (float x0 = band.bb.x0 - h - period; x0 < band.bb.x1 + period; x0 += period) {
        fill(img,
             intersect(band, polygon({{x0, y0 + h},
                                      {x0 + period / 2, y0 + h},
                                      {x0 + period / 2 + h, y0},
                                      {x0 + h, y0}})),
             b);
    }
}

// seed varies the trace; clawOthers passes 3 and 4 so that its two screens differ.
void screenGlow(Image& img, float x, float y, float w, float h, uint32_t seed) {
    Shape s = rect(x, y, w, h, 1.5f);
    fill(img, grow(s, 1.5f), ink);
    fill(img, s, vgrad(y, hex(0x0b2a30), y + h, hex(0x06161a)));
    // A trace of some reading across the screen.
    std::vector<V2> pts;
    for (int i = 0; i <= 10; i++) {
        float px = x + 2 + (w - 4) * i / 10.0f;
        float py = y + h * 0.55f + (hash2(i, 0, seed) - 0.5f) * h * 0.55f;
        pts.push_back(V2(px, py));
    }
    // Clipping to s keeps the line inside the rounded screen and off the ink rim.
    fill(img, intersect(polyline(pts, 0.6f), s), teal2);
    // Counting from 1 keeps the top edge free: with h = 24 the lines lie 6, 12 and 18 below it.
    for (int i = 1; i < 4; i++) {
        fill(img, intersect(rect(x, y + h * i / 4.0f, w, 0.6f), s), withAlpha(teal1, 0.5f));
    }
}

// Background machinery, 212 x 128, standing on the floor.
Image clawOthers() {
    // Parts are painted from back to front, and a later fill hides what it overlaps: the riser
    // covers the pipes, the wheel covers the riser, the tank and monitor cover the lower pipes.
    // Moving a block changes what stands in front.
    Image img(212, 128);
    // Pipes at the back.
    for (int i = 0; i < 3; i++) {
        // Tops at 20, 29 and 38 leave two pixels between pipes that are 7 high. The shading's
        // centre offset and radius, both 3.5, are half that height and must change with it.
        float y = 20.0f + i * 9;
        Shape p = rect(40, y, 168, 7, 3.5f);
        fillOutlined(img, p, cylinderY(y + 3.5f, 3.5f, i == 1 ? orange1 : steel2), 1.0f);
    }
    Shape riser = rect(192, 20, 9, 108, 4.5f);
    fillOutlined(img, riser, cylinderX(196.5f, 4.5f, steel2), 1.0f);
    for (float y : {40.0f, 80.0f, 112.0f}) {
        Shape clamp = rect(189, y, 15, 5, 1.5f);
        fillOutlined(img, clamp, bevel(clamp, steel3, 2), 0.9f);
    }
    // Valve wheel.
    V2 vc(196.5f, 60);
    fillOutlined(img, ring(vc, 8, 2.6f), red2, 1.0f);
    // Each capsule passes through the centre from rim to rim, so three of them give six spokes.
    for (int k = 0; k < 3; k++) {
        fill(img, capsule(vc - polar(k * 60.0f, 8), vc + polar(k * 60.0f, 8), 1.1f), red1);
    }
    fillOutlined(img, circle(vc, 2.4f), glossSphere(vc, 2.4f, steel4), 0.8f);

    // Tank.
    Shape tank = rect(6, 34, 54, 94, 12);
    fillOutlined(img, tank, cylinderX(33, 27, steel3), 1.4f);
    fillOutlined(img, rect(4, 120, 58, 8, 1.5f), bevel(rect(4, 120, 58, 8, 1.5f), steel2, 2), 1.1f);
    Shape band = rect(7, 62, 52, 10);
    hazardBand(img, intersect(tank, band), 62, 10, 12, yellow2, steel0);
    fill(img, intersect(tank, rect(0, 61, 70, 1)), withAlpha(ink, 0.7f));
    fill(img, intersect(tank, rect(0, 72, 70, 1)), withAlpha(ink, 0.7f));
    // Gauge.
    V2 g(33, 94);
    fillOutlined(img, circle(g, 9), glossSphere(g, 9, steel4), 1.2f);
    fill(img, circle(g, 7), hex(0xe8e2d0));
    for (int k = 0; k < 7; k++) {
        // Seven ticks run from 150 to 390 degrees in steps of 40, leaving a gap of 120. The needle
        // at -30, the same as 330, falls halfway between the ticks at 310 and 350.
        float a = 150 + k * 40.0f;
        fill(img, capsule(g + polar(a, 5), g + polar(a, 6.5f), 0.4f), ink);
    }
    fill(img, capsule(g, g + polar(-30, 5.5f), 0.7f), red2);
    fill(img, circle(g, 1.2f), ink);
    // Tank top valve.
    fillOutlined(img, rect(27, 26, 12, 10, 2), cylinderX(33, 6, steel2), 1.0f);

    // Console.
    Shape desk = polygon({{66, 70}, {150, 70}, {156, 128}, {62, 128}});
    fillOutlined(img, desk, bevel(desk, steel2, 4), 1.3f);
    Shape monitor = rect(74, 40, 66, 34, 3);
    fillOutlined(img, monitor, bevel(monitor, steel3, 3), 1.3f);
    screenGlow(img, 79, 45, 27, 24, 3);
    screenGlow(img, 109, 45, 26, 24, 4);
    Shape panel = polygon({{70, 82}, {146, 82}, {150, 96}, {66, 96}});
    fill(img, panel, steel1);
    Col keys[] = {red2, yellow2, green2, teal2, orange2, steel4};
    for (int i = 0; i < 10; i++) {
        V2 c(76.0f + i * 7, 89);
        // Ten keys share six colours, so the index wraps and the last four repeat red, yellow,
        // green and teal.
        Col k = keys[i % 6];
        fill(img, rect(c.x - 2.5f, c.y - 2.5f, 5, 5, 1), k);
        fill(img, rect(c.x - 2.5f, c.y - 2.5f, 5, 1.5f, 0.7f), tone(k, 0.5f));
    }
    for (int i = 0; i < 3; i++) {
        Shape drawer = rect(74, 102.0f + i * 8, 70, 6, 1);
        fill(img, drawer, bevel(drawer, steel3, 1.5f));
        fill(img, rect(104, 104.0f + i * 8, 10, 1.5f, 0.7f), steel1);
    }
    // Cables from the console to the pipes.
    fill(img, polyline({{140, 48}, {152, 44}, {160, 38}, {164, 30}}, 1.2f), steel0);
    // Both cables end on the middle pipe, which covers y 29 to 36: this one at 32, the one before
    // at 30.
    fill(img, polyline({{144, 56}, {158, 54}, {170, 44}, {176, 32}}, 1.2f), red1);
    return img;
}

// The vehicle's start bay, 128 x 64; its lower 12 rows hide behind the floor.
Image clawPit() {
    Image img(128, 64);
    // Recessed back wall with chevrons.
    Shape back = rect(12, 16, 104, 48);
    // The wall spans x 12 to 116, so the pylons drawn later, at 4 to 22 and 106 to 124, cover its
    // side edges.
    fill(img, back, vgrad(16, steel1, 64, steel0));
    for (int i = 0; i < 7; i++) {
        float x = 22 + i * 14.0f;
        fill(img, polygon({{x, 30}, {x + 6, 38}, {x, 46}, {x + 5, 46}, {x + 11, 38}, {x + 5, 30}}),
             withAlpha(yellow1, 0.55f));
    }
    // Landing pad lights along the floor edge.
    for (int i = 0; i < 6; i++) {
        // The lights reach down to y = 51.5, just above the hidden rows, which begin at 52. Moving
        // them lower would put them behind the floor.
        V2 c(22 + i * 17.0f, 50);
        fill(img, rect(c.x - 4, c.y - 1.5f, 8, 3, 1.5f), orange2);
        glow(img, rect(c.x - 3, c.y - 1, 6, 2), withAlpha(orange3, 0.5f), 2.5f, 0.6f, Blend::Over);
    }
    // Pylons with the lamp housings at the top.
    for (float x : {4.0f, 106.0f}) {
        Shape py = rect(x, 10, 18, 54, 2);
        fillOutlined(img, py, bevel(py, steel3, 3), 1.2f);
        Shape stripe = intersect(py, rect(x, 30, 18, 8));
        hazardBand(img, stripe, 30, 8, 8, yellow2, steel0);
        V2 lamp(x + 11, 12);
        Shape housing = circle(lamp, 7);
        fillOutlined(img, housing, glossSphere(lamp, 7, steel2), 1.1f);
        fill(img, circle(lamp, 4.5f), glossSphere(lamp, 4.5f, red1));
        rivet(img, V2(x + 5, 56));
        rivet(img, V2(x + 13, 56));
    }
    // Top beam.
    Shape beam = rect(14, 8, 100, 7, 1.5f);
    fillOutlined(img, beam, bevel(beam, steel3, 2), 1.1f);
    drawTextCentred(img, Face::SansBold, "BAY 01", 64, 14, 6.5f, steel0);
    return img;
}

// Cabin on the platforms, 160 x 80.
Image hut() {
    Image img(160, 80);
    Shape wall = rect(4, 14, 152, 66, 2);
    fillOutlined(
        img, wall,
        [&](V2 p, float d) {
            // Corrugated sheet.
            float rib = 0.5f + 0.5f * std::cos(p.x * 2 * kPi / 8);
            // The cosine repeats every 8 pixels, so the 152 pixel wall holds exactly 19 ribs. At x
            // = 4 and x = 156 rib is 0 and the sheet is darkest; at x = 8 it is 1 and gives plain
            // olive2.
            Col c = mix(tone(olive1, -0.2f), olive2, rib);
            // bevel returns a shading function for one base colour. It is built anew for each
            // pixel and called at once, so the edge shading lies on top of the ribs.
            return bevel(wall, c, 3)(p, d);
        },
        1.4f);
    // Roof.
    Shape roof = polygon({{0, 16}, {160, 16}, {154, 6}, {6, 6}});
    fillOutlined(img, roof, bevel(roof, steel3, 3), 1.3f);
    // Window with light inside.
    Shape win = rect(16, 28, 56, 28, 2);
    fillOutlined(img, win, vgrad(28, hex(0x5fd0dc), 56, hex(0x1c6f7c)), 2.0f);
    fill(img, capsule(V2(22, 50), V2(34, 32), 1.2f), withAlpha(white, 0.35f));
    fill(img, capsule(V2(30, 52), V2(40, 36), 0.8f), withAlpha(white, 0.25f));
    // The bar is centred on x = 44, the middle of the window, and drawn after the reflections so
    // that it crosses them.
    fill(img, rect(43, 28, 2, 28), steel1);
    // Door.
    Shape door = rect(96, 26, 32, 54, 2);
    fillOutlined(img, door, bevel(door, steel3, 3), 1.3f);
    fill(img, rect(102, 32, 20, 12, 1.5f), hex(0x1c6f7c));
    fillOutlined(img, circle(V2(123, 56), 2), glossSphere(V2(123, 56), 2, yellow2), 0.8f);
    hazardBand(img, intersect(door, rect(96, 70, 32, 6)), 70, 6, 8, yellow2, steel0);
    // Sign and lamp.
    Shape sign = rect(134, 22, 18, 10, 1.5f);
    fillOutlined(img, sign, red1, 1.0f);
    drawTextCentred(img, Face::SansBold, "EXIT", 143, 30, 6.0f, hex(0xffe0d0));
    fillOutlined(img, circle(V2(86, 22), 3), glossSphere(V2(86, 22), 3, yellow3), 1.0f);
    glow(img, circle(V2(86, 22), 2), withAlpha(yellow3, 0.5f), 4, 0.5f, Blend::Over);
    // Antenna.
    fill(img, capsule(V2(30, 6), V2(30, -10), 1), steel4);
    return img;
}

// Railing, 32 x 32, repeated side by side in front of the hut.
Image fence() {
    // Rails and kick board run from -1 to 33, past both sides of the picture. Their ends fall
    // outside it, so neighbouring copies join without a visible seam.
    Image img(32, 32);
    Shape kick = rect(-1, 25, 34, 7);
    fill(img, rect(-1, 24, 34, 9), ink);
    // The period of 8 divides the width of 32, so the stripes continue unbroken into the next
    // copy. Another period must divide 32 too.
    hazardBand(img, kick, 25, 7, 8, yellow2, steel0);
    for (float y : {3.0f, 14.0f}) {
        Shape r = rect(-1, y, 34, 4);
        fill(img, rect(-1, y - 1, 34, 6), ink);
        fill(img, r, cylinderY(y + 2, 2, steel4));
    }
    // One post per picture gives a post every 32 pixels once the fence is repeated.
    Shape post = rect(2, 1, 5, 26, 1.5f);
    fillOutlined(img, post, cylinderX(4.5f, 2.5f, steel3), 1.0f);
    return img;
}

// The plate is inset by half a pixel on each side, and the text is centred on x = 21, half the
// width.
Image label() {
    Image img(42, 16);
    Shape plate = rect(0.5f, 0.5f, 41, 15, 2);
    fillOutlined(img, plate, bevel(plate, yellow2, 2), 1.0f);
    drawTextCentred(img, Face::SansBold, "ZONE 1", 21, 11.5f, 8.5f, steel0);
    return img;
}

// Blast door, 54 x 46, standing on the floor.
Image door() {
    Image img(54, 46);
    Shape frame = polygon({{5, 1}, {49, 1}, {53, 5}, {53, 46}, {1, 46}, {1, 5}});
    fillOutlined(img, frame, bevel(frame, steel3, 3), 1.2f);
    Shape opening = rect(6, 9, 42, 37);
    fill(img, opening, steel0);
    for (int side = 0; side < 2; side++) {
        // The leaves span 7 to 26.5 and 27.5 to 47, leaving the one pixel gap that the ink strip
        // fills below.
        Shape leaf = rect(side == 0 ? 7.0f : 27.5f, 10, 19.5f, 36);
        fill(img, leaf, bevel(leaf, steel2, 2.5f));
        // The rectangle is as wide as the picture; intersecting it with the leaf cuts it to size,
        // so one rectangle serves both sides.
        hazardBand(img, intersect(leaf, rect(0, 36, 54, 8)), 36, 8, 8, yellow2, steel0);
    }
    fill(img, rect(26.5f, 10, 1, 36), ink);
    fillOutlined(img, circle(V2(27, 4.5f), 2.6f), glossSphere(V2(27, 4.5f), 2.6f, red2), 0.9f);
    glow(img, circle(V2(27, 4.5f), 1.8f), withAlpha(red3, 0.5f), 3, 0.5f, Blend::Over);
    for (float x : {4.0f, 50.0f}) {
        rivet(img, V2(x, 5));
    }
    return img;
}

// Air vent, 64 x 70, with a fan turning one eighth of a quarter turn per frame.
Image airVent(int frame) {
    Image img(64, 70);
    Shape housing = rect(1, 1, 62, 68, 4);
    fillOutlined(img, housing, bevel(housing, steel3, 4), 1.2f);
    V2 c(32, 36);
    fill(img, circle(c, 26), steel0);
    // The well brightens from the centre outwards; clamp01 holds the mix at full steel1 beyond
    // radius 24.
    fill(img, circle(c, 24),
         [&](V2 p, float) { return mix(hex(0x05070a), steel1, clamp01(len(p - c) / 24)); });
    // Each frame adds 11.25 degrees. Frame 7 stands at 78.75, and one more step would be 90, which
    // looks like frame 0 because the four blades are 90 degrees apart. This makes the loop
    // seamless.
    float spin = frame * 90.0f / 8;
    for (int k = 0; k < 4; k++) {
        float a = spin + k * 90;
        // The blade is laid out along the x axis from 1 to 23, turned about the origin and then
        // moved to c. It stays within the well's radius of 24, and the hub of radius 5 covers its
        // inner end.
        Shape blade = turned(ellipse(V2(12, 0), 11, 5), V2(0, 0), a, c);
        fillOutlined(img, blade, bevel(blade, steel3, 2.5f), 0.9f);
    }
    fillOutlined(img, circle(c, 5), glossSphere(c, 5, steel4), 1.0f);
    // Grille bars in front.
    for (int i = 0; i < 5; i++) {
        float y = 16 + i * 10.0f;
        // The bars are cut to the round opening and drawn after the fan so that it turns behind
        // them. The ring that follows covers their cut ends.
        Shape bar = intersect(rect(6, y - 1.2f, 52, 2.4f), circle(c, 26));
        fill(img, bar, withAlpha(steel2, 0.9f));
    }
    fill(img, ring(c, 25.5f, 2.5f), steel2);
    for (V2 r : {V2(6, 6), V2(58, 6), V2(6, 64), V2(58, 64)}) {
        rivet(img, r);
    }
    return img;
}

// Barrel, 32 x 32 (drawn 25 x 25 and rolling): an oil drum.
Image barrel(bool slow) {
    Image img(32, 32);
    // slow changes only the paint and the marking. The drum's shape is shared, so both barrels
    // keep the same outline.
    Col paint = slow ? teal1 : red1;
    Shape drum = rect(5, 2, 22, 28, 3);
    fillOutlined(img, drum, cylinderX(16, 11, paint), 1.3f);
    for (float y : {8.5f, 22.5f}) {
        // The ribs stick out half a pixel on each side of the drum, hence the shading radius of
        // 11.5 instead of 11.
        Shape rib = rect(4.5f, y - 1.2f, 23, 2.4f, 1.2f);
        fillOutlined(img, rib, cylinderX(16, 11.5f, tone(paint, 0.25f)), 0.8f);
    }
    Shape lid = rect(5, 2, 22, 3, 1.5f);
    fill(img, lid, cylinderX(16, 11, tone(paint, -0.3f)));
    if (slow) {
        // Hourglass: the slow-motion marking.
        Shape glass = polygon({{11, 11}, {21, 11}, {17, 16}, {21, 21}, {11, 21}, {15, 16}});
        fillOutlined(img, glass, white, 0.8f);
        // The sand lies wholly within the lower bulb, from y = 17 to 19.5, so the white glass
        // still shows around it.
        fill(img, polygon({{13.5f, 19.5f}, {18.5f, 19.5f}, {16, 17}}), teal2);
    } else {
        Shape tri = polygon({{16, 10}, {22, 20.5f}, {10, 20.5f}});
        fillOutlined(img, tri, yellow2, 0.8f);
        fill(img, rect(15.3f, 13, 1.4f, 4.2f, 0.7f), ink);
        fill(img, circle(V2(16, 18.8f), 0.8f), ink);
    }
    return img;
}

// Cargo box, 32 x 32 (shattered into 5 x 5 pieces by laser beams).
Image cargoBox() {
    Image img(32, 32);
    Shape box = rect(0.5f, 0.5f, 31, 31, 1.5f);
    // The full box is inked first; the inner panel starts 1.5 pixels further in, which leaves a
    // dark border.
    fill(img, box, ink);
    Shape inner = rect(2, 2, 28, 28, 1);
    fill(img, inner, bevel(inner, olive1, 3));
    // Cross braces.
    for (auto seg : {std::pair<V2, V2>{V2(6, 6), V2(26, 26)}, {V2(26, 6), V2(6, 26)}}) {
        Shape b = capsule(seg.first, seg.second, 2.2f);
        fillOutlined(img, b, bevel(b, olive2, 1.5f), 0.8f);
    }
    // The middle is cut out so that the braces stay visible, while the remaining 4 pixel border
    // covers their rounded ends. It therefore has to come after them.
    Shape frame = subtract(rect(2, 2, 28, 28, 1), rect(6, 6, 20, 20));
    fill(img, frame, bevel(frame, olive2, 2.5f));
    for (V2 c : {V2(4, 4), V2(28, 4), V2(4, 28), V2(28, 28)}) {
        // The plates are centred on the frame's corners and go on last, hiding the joints.
        Shape corner = rect(c.x - 3, c.y - 3, 6, 6, 1);
        fill(img, corner, bevel(corner, steel3, 1.5f));
        fill(img, circle(c, 0.9f), steel5);
    }
    drawTextCentred(img, Face::SansBold, "07", 16, 19.5f, 7.0f, withAlpha(olive3, 0.9f));
    return img;
}

// Platform, 128 x 24: a deck on a truss.
Image platform() {
    Image img(128, 24);
    // Truss.
    Shape chord = rect(4, 18, 120, 4, 1);
    fillOutlined(img, chord, bevel(chord, steel2, 1.5f), 1.0f);
    for (int i = 0; i < 8; i++) {
        float x0 = 8 + i * 14.0f;
        V2 a(x0, 7), b(x0 + 14, 19);
        // Every second strut has its heights swapped, which makes a zigzag: the first goes from
        // (8, 7) to (22, 19), the next from (22, 19) to (36, 7), so each starts where the last one
        // ended.
        if (i % 2 == 1) {
            std::swap(a.y, b.y);
        }
        fillOutlined(img, capsule(a, b, 1.3f), steel3, 0.8f);
    }
    for (float x : {6.0f, 122.0f}) {
        fillOutlined(img, rect(x - 2, 6, 4, 16, 1), bevel(rect(x - 2, 6, 4, 16, 1), steel3, 1.5f),
                     0.9f);
    }
    // Deck.
    Shape deck = rect(0, 1, 128, 7, 1.5f);
    // The deck is drawn after the truss and covers y 1 to 8, hiding the upper strut ends at y = 7
    // and the tops of the end posts.
    fillOutlined(img, deck, bevel(deck, steel4, 2.5f), 1.0f);
    for (float x0 : {1.0f, 111.0f}) {
        // The two bands cover x 1 to 17 and 111 to 127, so they sit one pixel in from either end.
        hazardBand(img, intersect(deck, rect(x0, 2, 16, 5)), 2, 5, 6, yellow2, steel0);
    }
    for (int i = 0; i < 6; i++) {
        fill(img, rect(24 + i * 14.0f, 3.5f, 8, 1, 0.5f), withAlpha(steel2, 0.8f));
    }
    return img;
}

} // namespace

// Everything here is stored as Kind::Alpha, since the area around each shape has to stay
// transparent. The order of the calls is the order of the entries in out.
void makeProps(Output& out) {
    out.image("BgTiles/ClawOthers.tga", clawOthers(), Kind::Alpha);
    out.image("BgTiles/ClawPit.tga", clawPit(), Kind::Alpha);
    out.image("BgTiles/Hut01.tga", hut(), Kind::Alpha);
    out.image("BgTiles/Fence01.tga", fence(), Kind::Alpha);
    out.image("BgTiles/Label01.tga", label(), Kind::Alpha);
    out.image("BgTiles/DoorGeneral01.tga", door(), Kind::Alpha);
    out.image("CargoBox.tga", cargoBox(), Kind::Alpha);
    std::vector<Image> frames;
    // The count of 8 must agree with the divisor in airVent, or the fan jumps when the animation
    // repeats.
    for (int i = 0; i < 8; i++) {
        frames.push_back(airVent(i));
    }
    // The position in frames becomes the file number, so these are written as
    // AirVent/AirVent00.tga to AirVent/AirVent07.tga under a single entry.
    out.sprite("AirVent/", frames, Kind::Alpha);
    out.image("Barrel.tga", barrel(false), Kind::Alpha);
    out.image("BarrelSlowMotion.tga", barrel(true), Kind::Alpha);
    out.image("Platform.tga", platform(), Kind::Alpha);
}

} // namespace rsc
