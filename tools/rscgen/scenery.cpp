// The corridor: wall tiles, wall edges, truss columns, the elevator, the
// electric gate's hose, neon signs and the background decorations.
#include <cmath>

#include "art.h"
#include "palette.h"
#include "text.h"

namespace rsc {

namespace {

using namespace pal;

void rivet(Image& img, V2 c, float r = 1.4f, Col col = steel4) {
    fill(img, circle(c + V2(0.5f, 0.6f), r), withAlpha(ink, 0.55f));
    fill(img, circle(c, r), sphere(c, r, col));
}

// Grime: darkens a picture in blotches, the same way everywhere.
void grime(Image& img, uint32_t seed, float amount, float scale = 0.07f) {
    eachPixel(img, [&](int x, int y, Col c) {
        float n = fbm(x * scale, y * scale, seed, 4);
        float k = 1 - amount * smooth(0.45f, 0.8f, n);
        return Col(c.r * k, c.g * k, c.b * k, c.a);
    });
}

// Background wall, 128 x 128, drawn without blending, turned and mirrored by
// the game (so every edge meets its own mirror image). Dark and flat enough to
// stay behind the action; the grooves are shaded the same on every side so
// the turning does not show as a second light.
Image wallTile() {
    Image img(128, 128);
    img.clear(hex(0x1e2430));
    // Large recessed panel with a chamfered corner.
    Shape panel = polygon({{10, 10}, {96, 10}, {118, 32}, {118, 118}, {10, 118}});
    fill(img, grow(panel, 2), hex(0x10141b));
    fill(img, panel, [&](V2, float d) {
        float edge = smooth(0, 5, -d);
        Col c = mix(hex(0x171c25), hex(0x242b38), edge);
        return c;
    });
    // Inner plate with slits.
    Shape inner = rect(24, 24, 58, 80, 4);
    fill(img, grow(inner, 1.5f), hex(0x12161d));
    fill(img, inner, vgrad(24, hex(0x2a3240), 104, hex(0x222936)));
    for (int i = 0; i < 6; i++) {
        Shape slit = rect(32, 34.0f + i * 11, 42, 4, 2);
        fill(img, slit, hex(0x0c0f14));
        fill(img, rect(33, 36.5f + i * 11, 40, 1, 0.5f), hex(0x2e3644));
    }
    // Conduit running along the panel's open side.
    fill(img, rect(96, 44, 10, 74, 3), hex(0x10141b));
    fill(img, rect(98, 44, 6, 74, 3), hex(0x2b3341));
    for (int i = 0; i < 4; i++) {
        fill(img, rect(95, 52.0f + i * 18, 12, 4, 1.5f), hex(0x384153));
    }
    // Seam lines along the border, and rivets.
    for (float t : {3.0f}) {
        fill(img, rect(0, t, 128, 1), hex(0x2c3442));
        fill(img, rect(t, 0, 1, 128), hex(0x2c3442));
    }
    for (int i = 0; i < 8; i++) {
        float v = 6 + i * 16.0f;
        for (V2 c : {V2(v, 5.5f), V2(5.5f, v)}) {
            fill(img, circle(c, 1.6f), hex(0x0f1218));
            fill(img, circle(c, 1.1f), hex(0x3a4354));
        }
    }
    // A small status light in the chamfer.
    fill(img, circle(V2(108, 22), 3), hex(0x0c0f14));
    fill(img, circle(V2(108, 22), 1.8f), hex(0x1f6f7c));
    grime(img, 11, 0.35f);
    return img;
}

// Floor, ceiling and end wall blocks, 32 x 32, drawn without blending.
Image wallEdge() {
    Image img(32, 32);
    img.clear(steel1);
    Shape block = rect(1, 1, 30, 30, 2);
    fill(img, block, bevel(block, steel3, 4, 0.7f));
    Shape plate = rect(8, 8, 16, 16, 2);
    fill(img, grow(plate, 1), withAlpha(steel1, 0.9f));
    fill(img, plate, vgrad(8, steel4, 24, steel2));
    fill(img, capsule(V2(11, 16), V2(21, 16), 1.0f), withAlpha(steel1, 0.9f));
    for (V2 c : {V2(5, 5), V2(27, 5), V2(5, 27), V2(27, 27)}) {
        rivet(img, c, 1.5f);
    }
    grime(img, 21, 0.25f, 0.15f);
    return img;
}

// Truss column segment, 64 x 64, stacked; its lower half also closes the top.
Image columnPart() {
    Image img(64, 64);
    Col c = tone(steel2, -0.15f);
    // Braces behind the rails.
    for (auto seg : {std::pair<V2, V2>{V2(14, 4), V2(50, 60)}, {V2(50, 4), V2(14, 60)}}) {
        Shape b = capsule(seg.first, seg.second, 2.6f);
        fillOutlined(img, b, bevel(b, c, 2), 1.1f);
    }
    fillOutlined(img, circle(V2(32, 32), 4.5f), glossSphere(V2(32, 32), 4.5f, steel3), 1.1f);
    // Struts at the joints: half of one at each edge, so two segments make one.
    for (float y : {-3.0f, 60.0f}) {
        Shape s = rect(10, y, 44, 7, 1);
        fillOutlined(img, s, bevel(s, steel3, 2), 1.0f);
    }
    // Rails.
    for (float x : {4.0f, 48.0f}) {
        Shape rail = rect(x, -2, 12, 68, 0);
        fill(img, rect(x - 1.2f, -2, 14.4f, 68), ink);
        fill(img, rail, cylinderX(x + 6, 6, steel3));
        fill(img, rect(x + 5.5f, -2, 1, 68), withAlpha(steel1, 0.5f));
        for (float y : {8.0f, 24.0f, 40.0f, 56.0f}) {
            rivet(img, V2(x + 3, y), 1.1f, steel4);
            rivet(img, V2(x + 9, y), 1.1f, steel4);
        }
    }
    return img;
}

// Capital of a column, 64 x 44: its top meets the ceiling. Turned half round
// it is the column's foot.
Image columnBlock() {
    Image img(64, 44);
    Shape top = rect(0, 0, 64, 10, 1.5f);
    Shape body = polygon({{4, 9}, {60, 9}, {54, 40}, {10, 40}});
    fillOutlined(img, body, bevel(body, steel3, 4), 1.2f);
    Shape band = intersect(body, rect(0, 24, 64, 7));
    fill(img, band, yellow2);
    for (int i = 0; i < 9; i++) {
        float x0 = i * 8.0f;
        fill(img, intersect(band, polygon({{x0, 31}, {x0 + 4, 31}, {x0 + 11, 24}, {x0 + 7, 24}})),
             steel0);
    }
    fill(img, intersect(body, rect(0, 23, 64, 1)), withAlpha(ink, 0.6f));
    fill(img, intersect(body, rect(0, 31, 64, 1)), withAlpha(ink, 0.6f));
    fillOutlined(img, top, bevel(top, steel2, 3), 1.2f);
    for (float x : {6.0f, 22.0f, 42.0f, 58.0f}) {
        rivet(img, V2(x, 5), 1.6f);
    }
    Shape foot = rect(8, 38, 48, 6, 1);
    fillOutlined(img, foot, bevel(foot, steel2, 2), 1.0f);
    for (float x : {16.0f, 32.0f, 48.0f}) {
        rivet(img, V2(x, 17), 1.5f);
    }
    return img;
}

// Elevator car, 74 x 134: an open cage with a floor and a winch on the roof.
Image elevatorCar() {
    Image img(74, 134);
    // Back mesh.
    Shape back = rect(8, 16, 58, 102);
    fill(img, back, withAlpha(steel0, 0.55f));
    for (int i = -6; i < 12; i++) {
        float y0 = 16 + i * 12.0f;
        fill(img, intersect(back, capsule(V2(8, y0), V2(66, y0 + 50), 0.7f)),
             withAlpha(steel2, 0.8f));
        fill(img, intersect(back, capsule(V2(66, y0), V2(8, y0 + 50), 0.7f)),
             withAlpha(steel2, 0.8f));
    }
    // Frame posts.
    for (float x : {3.0f, 63.0f}) {
        Shape post = rect(x, 10, 8, 116, 1);
        fillOutlined(img, post, cylinderX(x + 4, 4, steel3), 1.1f);
    }
    // Handrail.
    Shape rail = rect(7, 82, 60, 4, 2);
    fillOutlined(img, rail, cylinderY(84, 2, yellow2), 1.0f);
    // Roof and winch.
    Shape roof = rect(0, 8, 74, 10, 2);
    fillOutlined(img, roof, bevel(roof, steel3, 3), 1.2f);
    Shape winch = rect(24, 1, 26, 9, 3);
    fillOutlined(img, winch, cylinderY(5.5f, 4.5f, orange2), 1.1f);
    fillOutlined(img, circle(V2(37, 5.5f), 3), glossSphere(V2(37, 5.5f), 3, steel4), 0.8f);
    fillOutlined(img, circle(V2(66, 13), 2.2f), glossSphere(V2(66, 13), 2.2f, green2), 0.8f);
    glow(img, circle(V2(66, 13), 1.5f), withAlpha(green3, 0.6f), 3, 0.6f, Blend::Over);
    // Floor with hazard edge.
    Shape floor = rect(0, 118, 74, 14, 2);
    fillOutlined(img, floor, bevel(floor, steel3, 3), 1.2f);
    Shape edge = rect(2, 120, 70, 5);
    fill(img, edge, yellow2);
    for (int i = 0; i < 10; i++) {
        float x0 = i * 8.0f;
        fill(img,
             intersect(edge, polygon({{x0, 125}, {x0 + 4, 125}, {x0 + 9, 120}, {x0 + 5, 120}})),
             steel0);
    }
    for (float x : {6.0f, 26.0f, 48.0f, 68.0f}) {
        rivet(img, V2(x, 129), 1.3f);
    }
    return img;
}

// Shaft guide rail, 28 x 20, stacked upwards.
Image elevatorPart() {
    Image img(28, 20);
    for (float x : {3.0f, 19.0f}) {
        Shape r = rect(x, -1, 6, 22);
        fill(img, rect(x - 1, -1, 8, 22), ink);
        fill(img, r, cylinderX(x + 3, 3, steel3));
    }
    Shape rung = rect(8, 7, 12, 5, 1);
    fillOutlined(img, rung, bevel(rung, steel2, 2), 0.9f);
    rivet(img, V2(6, 9.5f), 1.0f);
    rivet(img, V2(22, 9.5f), 1.0f);
    return img;
}

// Electric gate hose, 64 x 64 (drawn 50 x 50). Unturned it hangs from the
// ceiling with its emitter pointing down; the floor one is turned half round.
Image electricalHose() {
    Image img(64, 64);
    Shape plate = rect(2, 0, 60, 9, 2);
    // Cable coil.
    Shape coil = rect(14, 8, 36, 30, 5);
    fillOutlined(img, coil, cylinderX(32, 18, steel2), 1.3f);
    for (int i = 0; i < 6; i++) {
        Shape w = rect(13, 11.0f + i * 4.5f, 38, 3, 1.5f);
        fillOutlined(img, w, cylinderX(32, 19, orange1), 0.7f);
    }
    // Insulators.
    for (int i = 0; i < 2; i++) {
        Shape ins = rect(24, 38.0f + i * 6, 16, 5, 2.5f);
        fillOutlined(img, ins, cylinderX(32, 8, teal1), 0.9f);
    }
    // Emitter head with its lens.
    Shape head = polygon({{20, 49}, {44, 49}, {40, 60}, {24, 60}});
    fillOutlined(img, head, cylinderX(32, 12, steel3), 1.1f);
    glow(img, ellipse(V2(32, 60), 7, 2), withAlpha(teal2, 0.8f), 3, 0.9f, Blend::Over);
    fill(img, ellipse(V2(32, 60), 7, 2.2f), teal3);
    fillOutlined(img, plate, bevel(plate, steel3, 3), 1.2f);
    for (float x : {8.0f, 56.0f}) {
        rivet(img, V2(x, 4.5f), 1.6f);
    }
    Shape hazard = rect(18, 2.5f, 28, 4);
    fill(img, hazard, yellow2);
    for (int i = 0; i < 5; i++) {
        float x0 = 16 + i * 7.0f;
        fill(img,
             intersect(hazard,
                       polygon({{x0, 6.5f}, {x0 + 3, 6.5f}, {x0 + 7, 2.5f}, {x0 + 4, 2.5f}})),
             steel0);
    }
    return img;
}

// --- neon ---------------------------------------------------------------

using Stroke = std::vector<V2>;

// Tube letters on a 10 x 14 box.
std::vector<Stroke> neonLetter(char ch) {
    switch (ch) {
    case '2':
        return {{{0.5f, 3.5f},
                 {1.8f, 1},
                 {5, 0},
                 {8.2f, 1},
                 {9.5f, 3.5f},
                 {9, 6},
                 {0.5f, 14},
                 {10, 14}}};
    case 'K':
        return {{{0, 0}, {0, 14}}, {{9.5f, 0}, {0.5f, 8.5f}}, {{3.2f, 6}, {10, 14}}};
    case 'P':
        return {{{0, 14}, {0, 0}, {6.5f, 0}, {9.5f, 2}, {9.5f, 5}, {6.5f, 7}, {0, 7}}};
    case 'A':
        return {{{0, 14}, {5, 0}, {10, 14}}, {{2.2f, 8.5f}, {7.8f, 8.5f}}};
    case 'R':
        return {{{0, 14}, {0, 0}, {6.5f, 0}, {9.5f, 2}, {9.5f, 5}, {6.5f, 7}, {0, 7}},
                {{5, 7}, {10, 14}}};
    case 'T':
        return {{{0, 0}, {10, 0}}, {{5, 0}, {5, 14}}};
    case 'Y':
        return {{{0, 0}, {5, 7}, {10, 0}}, {{5, 7}, {5, 14}}};
    case 'Q': {
        Stroke ring;
        for (int i = 0; i <= 28; i++) {
            float a = 2 * kPi * i / 28;
            ring.push_back({5 + 5 * std::cos(a), 7 + 7 * std::sin(a)});
        }
        return {ring, {{6.5f, 10}, {10.5f, 15}}};
    }
    }
    return {};
}

void neonTube(Image& img, const Stroke& s, Col c, float width) {
    Shape tube = polyline(s, width / 2);
    glow(img, tube, scaleRgb(c, 0.55f), width * 1.8f, 1.0f);
    fill(img, tube, mix(c, white, 0.25f), Blend::Add);
    fill(img, polyline(s, width * 0.18f), mix(c, white, 0.8f), Blend::Add);
}

void neonText(Image& img, const std::string& text, V2 origin, float scale, float advance,
              bool vertical, Col c, float width) {
    V2 pen = origin;
    for (char ch : text) {
        for (const Stroke& s : neonLetter(ch)) {
            Stroke t;
            for (V2 p : s) {
                t.push_back(pen + p * scale);
            }
            neonTube(img, t, c, width);
        }
        pen = pen + (vertical ? V2(0, advance) : V2(advance, 0));
    }
}

Stroke roundedFrame(float x, float y, float w, float h, float r) {
    Stroke s;
    V2 centres[4] = {
        {x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    for (int k = 0; k < 4; k++) {
        for (int i = 0; i <= 6; i++) {
            float a = -90 + 90 * k + 15 * i;
            s.push_back(centres[k] + polar(a, r));
        }
    }
    s.push_back(s.front());
    return s;
}

Image neonQ2K() {
    Image img(128, 64);
    img.clear(Col(0, 0, 0, 1));
    neonTube(img, roundedFrame(5, 5, 118, 54, 8), teal2, 2.2f);
    neonText(img, "Q2K", V2(22, 13), 2.55f, 30, false, magenta, 3.2f);
    fadeBorder(img, 3);
    return img;
}

Image neonParty() {
    Image img(64, 256);
    img.clear(Col(0, 0, 0, 1));
    neonTube(img, roundedFrame(5, 5, 54, 246, 8), magenta, 2.2f);
    neonText(img, "Q2K", V2(19, 14), 1.75f, 30, true, teal2, 2.6f);
    neonTube(img, {{14, 104}, {50, 104}}, yellow2, 2.0f);
    neonText(img, "PARTY", V2(20, 114), 1.7f, 27.5f, true, magenta, 2.8f);
    fadeBorder(img, 3);
    return img;
}

Image neonSymbol() {
    Image img(64, 64);
    img.clear(Col(0, 0, 0, 1));
    Stroke ring;
    for (int i = 0; i <= 32; i++) {
        ring.push_back(V2(32, 32) + polar(i * 360.0f / 32, 24));
    }
    neonTube(img, ring, teal2, 2.4f);
    neonTube(img, {{36, 12}, {24, 34}, {34, 34}, {27, 53}}, yellow2, 3.2f);
    fadeBorder(img, 3);
    return img;
}

} // namespace

void makeScenery(Output& out) {
    out.image("ElectricGate/ElectricalHose.TGA", electricalHose(), Kind::Alpha);
    out.image("BgWall/WallBG128.TGA", wallTile(), Kind::Opaque);
    out.image("BgWall/WallEdge32.TGA", wallEdge(), Kind::Opaque);
    out.image("Column/ColumnPart.TGA", columnPart(), Kind::Alpha);
    out.image("Column/ColumnBlock.TGA", columnBlock(), Kind::Alpha);
    out.image("Elevator/Elevator01.TGA", elevatorCar(), Kind::Alpha);
    out.image("Elevator/ElevatorPart.TGA", elevatorPart(), Kind::Alpha);
    out.image("NeonQ2K/Q2K.TGA", neonQ2K(), Kind::Additive);
    out.image("NeonQ2K/Q2KParty.TGA", neonParty(), Kind::Additive);
    out.image("NeonQ2K/Q2KSymbol.TGA", neonSymbol(), Kind::Additive);
}

} // namespace rsc
