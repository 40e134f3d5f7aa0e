// The review sheet: every picture and sprite frame with its name, and a few
// scenes put together the way the game draws them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "art.h"
#include "palette.h"
#include "text.h"

namespace rsc {

namespace {

const Col kSheetBg = hex(0x1d1f24);
const Col kLabel = hex(0xe8e8e8);
const Col kDim = hex(0x9aa0aa);

// Linear search by exact path; the first match wins. The pointer leads into the entries of out, so
// it must not be kept once those change.
const Entry* find(const Output& out, const std::string& path) {
    for (const Entry& e : out.entries()) {
        if (e.path == path) {
            return &e;
        }
    }
    return nullptr;
}

// An unknown path or an entry without frames yields a shared 1 x 1 image, so a scene can still be
// put together when a picture is absent. It is static because a reference to it leaves the
// function. A frame number out of range is clamped: frame 27 of a 20 frame sprite gives frame 19.
const Image& pic(const Output& out, const std::string& path, int frame = 0) {
    static Image empty(1, 1);
    const Entry* e = find(out, path);
    if (e == nullptr || e->frames.empty()) {
        return empty;
    }
    return e->frames[size_t(std::clamp(frame, 0, int(e->frames.size()) - 1))].img;
}

// Returns 0 for an unknown path. Callers that subtract 1 to get the last frame then pass -1, which
// pic clamps or answers with its empty image.
int frameCount(const Output& out, const std::string& path) {
    const Entry* e = find(out, path);
    return e ? int(e->frames.size()) : 0;
}

// Bilinear sample with clamped edges, v = 0 at the bottom row (as the engine's
// textures), result premultiplied.
void sample(const Image& src, float u, float v, float out[4]) {
    // The half pixel shift puts whole numbers on pixel centres: in a picture 4 wide, u = 0.125
    // gives fx = 0, exactly pixel 0. The 1 - v turns the bottom-up coordinate into a top-down row.
    float fx = u * src.w - 0.5f, fy = (1 - v) * src.h - 0.5f;
    // floor, not a plain cast, because fx can be as low as -0.5 at the edge. It gives -1 with tx =
    // 0.5, and the clamp below then reads pixel 0 for both neighbours.
    int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    float tx = fx - ix, ty = fy - iy;
    for (int i = 0; i < 4; i++) {
        out[i] = 0;
    }
    // Bit 0 of k selects the column and bit 1 the row of the four neighbours. Their weights add up
    // to 1.
    for (int k = 0; k < 4; k++) {
        int xx = std::clamp(ix + (k & 1), 0, src.w - 1);
        int yy = std::clamp(iy + (k >> 1), 0, src.h - 1);
        float wgt = ((k & 1) ? tx : 1 - tx) * ((k >> 1) ? ty : 1 - ty);
        const float* p = src.at(xx, yy);
        for (int i = 0; i < 4; i++) {
            out[i] += p[i] * wgt;
        }
    }
}

// A tiny copy of how the game draws a picture: a world rectangle (y up) with a
// texture rectangle, turned about a pivot, tinted, alpha-blended or added.
struct World {
    // Rows run downwards here while world y runs upwards; draw does the flip, so code that writes
    // to the canvas directly must do its own.
    Image canvas;
    float scale; // world units to canvas pixels
    World(int worldW, int worldH, float s)
        : canvas(int(std::lround(worldW * s)), int(std::lround(worldH * s))), scale(s) {}

    // Works backwards from the canvas: finds the box around the turned rectangle, then turns each
    // pixel in it back to see which point of the picture it shows. This leaves no holes at any
    // angle. x, y is the lower left corner, the pivot is a fraction of the rectangle, and w and h
    // must not be 0. A negative uw or vh mirrors the picture: u = 1 with uw = -1 reads from right
    // to left.
    void draw(const Image& src, float x, float y, float w, float h, float deg = 0,
              V2 pivot = V2(0.5f, 0.5f), float u = 0, float v = 0, float uw = 1, float vh = 1,
              Col tint = Col(1, 1, 1, 1), bool additive = false) {
        V2 P(x + w * pivot.x, y + h * pivot.y);
        V2 corners[4] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (V2 c : corners) {
            V2 q = rot(c - P, deg) + P;
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        int H = canvas.h;
        // The box is clipped to the canvas, so a rectangle that hangs over the edge is cut and one
        // wholly outside leaves the loops empty. The top row comes from y1, the largest world y,
        // because of the flip.
        int px0 = std::max(0, int(std::floor(x0 * scale)));
        int px1 = std::min(canvas.w - 1, int(std::ceil(x1 * scale)));
        int py0 = std::max(0, int(std::floor(H - y1 * scale)));
        int py1 = std::min(H - 1, int(std::ceil(H - y0 * scale)));
        for (int py = py0; py <= py1; py++) {
            for (int px = px0; px <= px1; px++) {
                // Takes the pixel's centre, hence the added half, and converts it to world units
                // with y up.
                V2 wp((px + 0.5f) / scale, (H - (py + 0.5f)) / scale);
                V2 l = rot(wp - P, -deg) + P;
                float fx = (l.x - x) / w, fy = (l.y - y) / h;
                // The lower edge counts as inside and the upper one does not, so unturned pictures
                // laid edge to edge do not both paint a pixel on their common border.
                if (fx < 0 || fx >= 1 || fy < 0 || fy >= 1) {
                    continue;
                }
                float s[4];
                sample(src, u + fx * uw, v + fy * vh, s);
                // The sample is premultiplied, so its colour already carries its coverage and can
                // be added directly.
                if (additive) {
                    canvas.put(px, py, Col(s[0] * tint.r, s[1] * tint.g, s[2] * tint.b, 1), 1,
                               Blend::Add);
                } else if (s[3] > 0) {
                    // put is given the colour with its alpha separate here, so the premultiplied
                    // sample is divided by its alpha first. The s[3] > 0 test above keeps that
                    // division from hitting zero.
                    Col c(s[0] / s[3] * tint.r, s[1] / s[3] * tint.g, s[2] / s[3] * tint.b,
                          s[3] * tint.a);
                    canvas.put(px, py, c, 1, Blend::Over);
                }
            }
        }
    }

    // The engine's bitmap text: 16-unit cells, 10-unit advance.
    void text(const Image& font, int set, float size, float x, float y, const std::string& t,
              Col tint) {
        // Everything scales from the 16-unit cell: at size 12, k is 0.75, a cell is 12 wide and
        // the next letter starts 7.5 further on, so neighbouring cells overlap.
        float k = size / 16;
        for (size_t i = 0; i < t.size(); i++) {
            // The cast to unsigned char keeps bytes above 127 from turning negative. Space is cell
            // 0 of set 0, and set 1 starts 128 cells later: 'A' is cell 33 in set 0 and 161 in set
            // 1.
            int cell = int((unsigned char)t[i]) - 32 + 128 * (set > 0 ? 1 : 0);
            // A skipped character still takes up its advance, since the position is computed from
            // i.
            if (cell < 0 || cell > 255) {
                continue;
            }
            // Cells are counted from the top row but v starts at the bottom, so the cell's lower
            // edge is 1 - cy - 1/16. For 'A' in set 0, column 1 and row 2, that gives u = 0.0625
            // and v = 0.8125.
            float cx = (cell % 16) / 16.0f, cy = float(cell / 16) / 16.0f;
            draw(font, x + 10 * k * i, y, 16 * k, 16 * k, 0, V2(0.5f, 0.5f), cx, 1 - cy - 0.0625f,
                 0.0625f, 0.0625f, tint, true);
        }
    }
};

// Squares of 8 pixels, counted from the patch's own corner, so the pattern starts the same way
// under each picture.
void checker(Image& img, int x, int y, int w, int h) {
    for (int j = 0; j < h; j++) {
        for (int i = 0; i < w; i++) {
            bool odd = ((i / 8) + (j / 8)) & 1;
            img.put(x + i, y + j, odd ? hex(0x6a6f78) : hex(0x8a8f98), 1);
        }
    }
}

// Arm, hand and body put together with the game's linker arithmetic.
Image clawPoses(const Output& out) {
    const int poses = 5;
    World w(poses * 300, 360, 1.0f);
    w.canvas.clear(hex(0x2a2f3a));
    for (int i = 0; i < poses; i++) {
        // Arm frames 0, 5, 10, 15 and 20. The number also indexes geo::armHand directly, without
        // the clamping that pic does, so the table must reach as far as the last pose.
        int armF = i * 5;
        // Body frames 0, 4, 8, 12 and 15; the last would be 16 and is held back.
        int bodyF = std::min(15, i * 4);
        int handF = i == 0 ? 0 : (i == 1 ? 12 : (i == 2 ? 25 : (i == 3 ? 26 : 27)));
        float bx = 300.0f * i + 80, by = 100;
        V2 targetC(bx + 200, by + 40.0f + i * 50);
        // Arm to body.
        float ax = bx + 128 * geo::bodyShoulder[0] - 256 * geo::armShoulder[0];
        float ay = by + 128 * geo::bodyShoulder[1] - 256 * geo::armShoulder[1];
        V2 armP(ax + 256 * geo::armHand[armF][0], ay + 256 * geo::armHand[armF][1]);
        // Hand: turned about its corner towards the target, then moved so that
        // its turned wrist meets the arm's point.
        V2 corner = armP - V2(64 * geo::handWrist[0], 64 * geo::handWrist[1]);
        float angle = 0;
        // The angle is measured from the hand's corner, but the corner moves when the hand turns,
        // so the two are refined in turn, three times. The loop ends on the corner, which means
        // the wrist sits exactly on the arm's point for the final angle, even if the aim is
        // slightly off.
        for (int it = 0; it < 3; it++) {
            V2 d = targetC - V2(16, 16) - corner;
            // A target level with the corner gives 43 degrees. Adding 360 before fmod keeps the
            // result between 0 and 359 in whole degrees: straight down is -90 + 43 = -47, which
            // becomes 313.
            angle = std::fmod(std::floor(std::atan2(d.y, d.x) * 180 / kPi + 43) + 360, 360);
            V2 wristTurned = rot(V2(64 * geo::handWrist[0], 64 * geo::handWrist[1]), angle);
            corner = armP - wristTurned;
        }
        // Hand, arm, body, target: later pictures cover earlier ones, so the body hides the arm's
        // shoulder end and the arm hides the wrist. The hand's pivot must be its corner, (0, 0),
        // to match the arithmetic above.
        w.draw(pic(out, "Claw/ClawHandAnim/", handF), corner.x, corner.y, 64, 64, angle, V2(0, 0));
        w.draw(pic(out, "Claw/ClawArmAnim/", armF), ax, ay, 256, 256);
        w.draw(pic(out, "Claw/ClawBodyAnim/", bodyF), bx, by, 128, 128, 0, V2(0, 0));
        w.draw(pic(out, "Claw/ClawTarget.tga"), targetC.x - 16, targetC.y - 16, 32, 32,
               float(i * 15));
    }
    return w.canvas;
}

// The start of the level as the game lays it out, at half size.
Image levelStart(const Output& out) {
    // The canvas is 700 x 384 pixels, but positions stay in world units. Drawing order is depth,
    // from the back wall to the wall edges.
    World w(1400, 768, 0.5f);
    w.canvas.clear(Col(0, 0, 0, 1));
    const Image& tile = pic(out, "BgWall/WallBG128.TGA");
    // Four turned and mirrored 128-unit tiles form a 256-unit block. Six by three blocks cover
    // 1536 x 768; what lies beyond the 1400 wide world is clipped by draw.
    for (int i = 0; i < 6; i++) {
        for (int j = 0; j < 3; j++) {
            float x = 256.0f * i, y = 256.0f * j;
            w.draw(tile, x, y, 128, 128, 90, V2(0.5f, 0.5f));
            w.draw(tile, x, y + 128, 128, 128, 270, V2(0.5f, 0.5f), 0, 1, 1, -1);
            w.draw(tile, x + 128, y, 128, 128, 90, V2(0.5f, 0.5f), 0, 1, 1, -1);
            w.draw(tile, x + 128, y + 128, 128, 128, 270, V2(0.5f, 0.5f));
        }
    }
    auto prop = [&](const std::string& p, float x, float y, float ww, float hh, int f = 0) {
        w.draw(pic(out, p, f), x, y, ww, hh, 0, V2(0, 0));
    };
    // The same picture tinted black at half opacity and 8 units larger. It shares the lower left
    // corner with its object, so it shows along the top and right, and it has to be drawn before
    // the object.
    auto shadow = [&](const std::string& p, float x, float y, float ww, float hh, int f = 0) {
        w.draw(pic(out, p, f), x, y, ww + 8, hh + 8, 0, V2(0, 0), 0, 0, 1, 1, Col(0, 0, 0, 0.5f));
    };
    prop("BgTiles/ClawOthers.tga", 700, 32, 212, 128);
    prop("BgTiles/ClawPit.tga", 200, 20, 128, 64);
    prop("BgTiles/Label01.tga", 725, 550, 42, 16);
    prop("BgTiles/Hut01.tga", 820, 470, 160, 80);
    for (float x : {790.0f, 918.0f, 1046.0f}) {
        prop("Platform.tga", x, 450, 128, 24);
    }
    // 34 pieces of 20 units stack without gaps from y 32 to 712. The cabin comes afterwards and
    // covers the part of the shaft behind it.
    for (int i = 0; i < 34; i++) {
        prop("Elevator/ElevatorPart.TGA", 1219, 32.0f + 20 * i, 28, 20);
    }
    prop("Elevator/Elevator01.TGA", 1174, 200, 74, 134);
    shadow("Barrel.tga", 810, 475, 25, 25);
    prop("Barrel.tga", 810, 475, 25, 25);
    shadow("CargoBox.tga", 1046, 474, 32, 32);
    prop("CargoBox.tga", 1046, 474, 32, 32);
    for (V2 c : {V2(460, 300), V2(460, 400), V2(493, 350)}) {
        shadow("CargoBox.tga", c.x, c.y, 32, 32);
        prop("CargoBox.tga", c.x, c.y, 32, 32);
    }
    shadow("BarrelSlowMotion.tga", 420, 32, 25, 25);
    prop("BarrelSlowMotion.tga", 420, 32, 25, 25);
    prop("AirVent/", 1000, 560, 64, 70, 2);
    Col neon(1, 1, 1, 0.4f);
    w.draw(pic(out, "NeonQ2K/Q2K.TGA"), 300, 510, 128, 64, 0, V2(0.5f, 0.5f), 0, 0, 1, 1, neon,
           true);
    w.draw(pic(out, "NeonQ2K/Q2KParty.TGA"), 310, 300, 64, 256, 0, V2(0.5f, 0.5f), 0, 0, 1, 1, neon,
           true);
    for (int k = 0; k < 5; k++) {
        w.draw(pic(out, "NeonQ2K/Q2KSymbol.TGA"), 350, 320.0f + 40 * k, 64, 64, 0, V2(0.5f, 0.5f),
               0, 0, 1, 1, neon, true);
    }
    for (int i = 0; i < 12; i++) {
        prop("BgTiles/Fence01.tga", 790.0f + 32 * i, 470, 32, 32);
    }
    // The vehicle in its bay, arm down, and one Defender and the turret.
    float bx = 200, by = 32;
    float ax = bx + 128 * geo::bodyShoulder[0] - 256 * geo::armShoulder[0];
    float ay = by + 128 * geo::bodyShoulder[1] - 256 * geo::armShoulder[1];
    V2 armP(ax + 256 * geo::armHand[0][0], ay + 256 * geo::armHand[0][1]);
    V2 corner = armP - V2(64 * geo::handWrist[0], 64 * geo::handWrist[1]);
    float angle = 43;
    corner = armP - rot(V2(64 * geo::handWrist[0], 64 * geo::handWrist[1]), angle);
    w.draw(pic(out, "Claw/ClawHandAnim/"), corner.x, corner.y, 64, 64, angle, V2(0, 0));
    w.draw(pic(out, "Claw/ClawArmAnim/"), ax, ay, 256, 256);
    w.draw(pic(out, "Claw/ClawBodyAnim/"), bx, by, 128, 128, 0, V2(0, 0));
    Col red(1, 0, 0, 0.4f);
    for (V2 l : {V2(205, 62), V2(306, 62)}) {
        w.draw(pic(out, "ParticleLit.tga"), l.x, l.y, 20, 20, 0, V2(0.5f, 0.5f), 0, 0, 1, 1, red,
               true);
    }
    w.draw(pic(out, "Defender/Avoid/"), 620, 380, 100, 50, 0, V2(0.5f, 0.5f));
    w.draw(pic(out, "Turret/", 2), 1100, 635, 48, 70, 0, V2(0, 0));
    // Gate: hoses and the beam of layout A at x 1300.
    float gx = 1300;
    w.draw(pic(out, "ElectricGate/ElectricalHose.TGA"), gx + 50, 82, 50, 50, 180, V2(0, 0));
    w.draw(pic(out, "ElectricGate/ElectricalHose.TGA"), gx + 3, 653, 50, 50, 0, V2(0, 0));
    // Each glow is 54 high but they are only 10 apart, so about five overlap at any height away
    // from the ends and add up to an even beam from y 63 to 677.
    for (int i = 0; i < 57; i++) {
        w.draw(pic(out, "ParticleLit.tga"), gx + 20, 63.0f + 10 * i, 15, 54, 0, V2(0.5f, 0.5f), 0,
               0, 1, 1, Col(0, 0.4f, 0.8f, 0.5f), true);
    }
    // Columns (in front), wall edges.
    for (float cx : {128.0f, 528.0f, 928.0f}) {
        for (int k = 0; k < 10; k++) {
            w.draw(pic(out, "Column/ColumnPart.TGA"), cx, 32.0f + 64 * k, 64, 64);
        }
        w.draw(pic(out, "Column/ColumnPart.TGA"), cx, 32 + 640, 64, 32, 0, V2(0.5f, 0.5f), 0, 0, 1,
               0.5f);
        // The foot reuses the capital's picture, mirrored on both axes by starting at 1 and
        // running back.
        w.draw(pic(out, "Column/ColumnBlock.TGA"), cx, 32, 64, 44, 0, V2(0.5f, 0.5f), 1, 1, -1, -1);
        w.draw(pic(out, "Column/ColumnBlock.TGA"), cx, 32 + 640 - 12, 64, 44);
    }
    const Image& edge = pic(out, "BgWall/WallEdge32.TGA");
    // 44 pieces of 32 units make 1408, just enough to span the 1400 wide world.
    for (int k = 0; k < 44; k++) {
        w.draw(edge, 32.0f * k, 0, 32, 32);
        w.draw(edge, 32.0f * k, 704, 32, 32);
    }
    for (int k = 0; k < 21; k++) {
        w.draw(edge, 0, 32.0f + 32 * k, 32, 32, 90);
    }
    return w.canvas;
}

// The cockpit panel with its parts, at full size, in two states.
Image hudPanel(const Output& out) {
    World w(1024, 240, 1.0f);
    w.canvas.clear(hex(0x2a2f3a));
    const Image& font = pic(out, "rynFont.TGA");
    for (int state = 0; state < 2; state++) {
        // World y runs upwards, so state 0, with full values, is the upper panel and state 1, the
        // damaged one, the lower.
        float oy = state == 0 ? 130.0f : 10.0f;
        float health = state == 0 ? 100 : 45, armor = state == 0 ? 100 : 20;
        int weapon = state == 0 ? 1 : 3, bomb = state == 0 ? 2 : 0;
        auto at = [&](const Image& im, float x, float y, float ww, float hh) {
            w.draw(im, x, y + oy, ww, hh);
        };
        at(pic(out, "HUD/InVehicleGUILayout.tga"), 112, 0, 800, 98);
        // The bar is cut, not squashed: height and texture range shrink together from the bottom.
        // Health 100 gives the full 69 units, health 45 about 31 units showing the lowest 45
        // percent of the picture. The armour bar works the same way.
        w.draw(pic(out, "HUD/InVehicleHealth.tga"), 159, 11 + oy, 66, 0.69f * health, 0,
               V2(0.5f, 0.5f), 0, 0, 1, 0.01f * health);
        w.draw(pic(out, "HUD/InVehicleArmor.tga"), 236, 11 + oy, 66, 0.69f * armor, 0,
               V2(0.5f, 0.5f), 0, 0, 1, 0.01f * armor);
        at(pic(out, "HUD/EngineLed.tga"), 113, 23, 30, 30);
        if (state == 0) {
            at(pic(out, "HUD/DangerLed.tga"), 144, 43, 30, 30);
        }
        // The full state takes the last frame, whatever the count is, and the other one frame 2.
        int ammoF = state == 0 ? frameCount(out, "HUD/AmmoBar/") - 1 : 2;
        at(pic(out, "HUD/AmmoBar/", ammoF), 349, 18, 60, 65);
        at(pic(out, "HUD/BombBar/", state == 0 ? frameCount(out, "HUD/BombBar/") - 1 : 0), 619, 18,
           57, 65);
        // weapon counts from 1 and frames from 0, hence the - 1; bomb further down is already a
        // frame number.
        at(pic(out, "HUD/Weapon/", weapon - 1), 219, 29, 30, 30);
        at(pic(out, "HUD/WeaponTxt/", weapon - 1), 218, 18, 30, 8);
        at(pic(out, "HUD/WeaponBtn/", weapon - 1), 302, 30, 32, 16);
        at(pic(out, "HUD/Bomb/", bomb), 361, -3, 306, 40);
        at(pic(out, "HUD/BombPanelShadow.tga"), 361, -3, 306, 40);
        at(pic(out, "HUD/CockpitStill/", state * 3), 825, 11, 66, 66);
        at(pic(out, "HUD/CockpitGlow.tga"), 825, 11, 66, 66);
        Col white(1, 1, 1, 1);
        w.text(font, 0, 15, 476, 48 + oy, state == 0 ? "00012000" : "00251000", white);
        w.text(font, 0, 12, 700, 60 + oy, "Welcome Q2K", white);
        w.text(font, 0, 12, 702, 45 + oy, "VeskDemo by", white);
        w.text(font, 0, 12, 705, 30 + oy, "Author One", white);
        w.text(font, 0, 12, 710, 15 + oy, "Author Two", white);
        if (state == 0) {
            w.text(font, 0, 12, 372, 56 + oy, "999", white);
            w.text(font, 0, 12, 628, 56 + oy, "003", white);
        }
    }
    return w.canvas;
}

// Title and credits text with the generated font.
Image textSample(const Output& out) {
    World w(1024, 200, 1.0f);
    w.canvas.clear(Col(0, 0, 0, 1));
    const Image& font = pic(out, "rynFont.TGA");
    w.draw(pic(out, "rynLogo.TGA"), 30, 40, 87, 130);
    // The second argument picks the half of the font picture: 1 for the upper set of cells, 0 for
    // the lower. Several sizes are shown because the letters are resampled at each.
    w.text(font, 1, 16, 140, 150, "Enter the Claw", Col(1, 1, 1, 1));
    w.text(font, 1, 20, 140, 110, "CODE & DESIGN", Col(1, 1, 1, 1));
    w.text(font, 1, 16, 150, 85, "The quick brown fox 0123456789", Col(1, 1, 1, 1));
    w.text(font, 0, 12, 140, 55, "Set 0: !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ abcdefghij",
           Col(1, 1, 1, 1));
    w.text(font, 0, 16, 140, 25, "SCORE 00012000  AMMO 999", Col(1, 0.8f, 0.5f, 1));
    w.draw(pic(out, "VeskRun/", 3), 820, 20, 124, 150, 0, V2(0, 0));
    return w.canvas;
}

// The pictures are referred to, not copied, so the entries of out have to stay unchanged while
// items and the blocks made from them are in use.
struct Item {
    std::string title;
    std::vector<std::pair<std::string, const Image*>> frames;
    Kind kind;
    float scale;
};

} // namespace

// Works in two passes: first each title and picture gets a place in a list, then the sheet is
// created at the height this gave and the list is drawn. Entries appear in the order out holds
// them.
void writeContactSheet(const Output& out, const std::filesystem::path& file) {
    const int sheetW = 2048, margin = 16, gap = 10;
    // Filled completely before the layout starts. The layout stores addresses of these images, and
    // a later push_back could move them and leave those addresses dangling.
    std::vector<Image> previews;
    previews.push_back(clawPoses(out));
    previews.push_back(levelStart(out));
    previews.push_back(hudPanel(out));
    previews.push_back(textSample(out));
    const char* previewTitles[] = {"Review: the Claw assembled (arm frames 0, 5, 10, 15, 20)",
                                   "Review: start of the level (half size)",
                                   "Review: cockpit panel, two states",
                                   "Review: logo, font sets 0 and 1, running figure"};

    std::vector<Item> items;
    for (const Entry& e : out.entries()) {
        Item it;
        // The size in the title comes from the first frame, so an entry must have at least one.
        int w = e.frames[0].img.w, h = e.frames[0].img.h;
        char title[256];
        // Cuts a title longer than 255 characters instead of overrunning the buffer. The temporary
        // string with the frame count lives until the call has finished, so its c_str() may be
        // passed here.
        std::snprintf(title, sizeof title, "%s   %dx%d%s%s", e.path.c_str(), w, h,
                      e.sprite ? ("   " + std::to_string(e.frames.size()) + " frames").c_str() : "",
                      e.kind == Kind::Alpha    ? "   alpha"
                      : e.kind == Kind::Opaque ? "   opaque"
                                               : "   additive");
        it.title = title;
        it.kind = e.kind;
        int m = std::max(w, h);
        // Pictures are shrunk but not enlarged. From 300 wide they are held to 1000 across, so 800
        // stays as it is; narrower ones are held to 160 on the longer side, so 256 x 256 gets
        // 0.625.
        it.scale = 1.0f;
        if (w >= 300) {
            it.scale = std::min(1.0f, 1000.0f / w);
        } else if (m > 160) {
            it.scale = 160.0f / m;
        }
        for (const Frame& f : e.frames) {
            // Keeps the part after the last slash. Without a slash, npos + 1 wraps to 0 and the
            // whole name is kept.
            std::string name = f.file.substr(f.file.find_last_of('/') + 1);
            it.frames.push_back({name, &f.img});
        }
        items.push_back(std::move(it));
    }

    // Lay out: each resource is a block (its title over its frames, which wrap
    // at the sheet's width); blocks are packed side by side on shelves.
    struct Placed {
        // Sheet pixels, y downwards. A title has no picture, its img is null, so the title flag
        // must be checked before img is used.
        int x, y;
        const Image* img;
        float scale;
        Kind kind;
        std::string label;
        bool title;
    };
    std::vector<Placed> placed;
    int y = margin;
    for (size_t i = 0; i < previews.size(); i++) {
        placed.push_back({margin, y + 14, nullptr, 1, Kind::Opaque, previewTitles[i], true});
        y += 22;
        // Fits a preview between the margins, 2016 pixels, without enlarging it; the 1500 wide
        // clawPoses picture keeps its size.
        float s = std::min(1.0f, float(sheetW - 2 * margin) / previews[i].w);
        placed.push_back({margin, y, &previews[i], s, Kind::Opaque, "", false});
        y += int(previews[i].h * s) + gap * 2;
    }
    const int usable = sheetW - 2 * margin;
    int shelfX = margin, shelfH = 0;
    for (const Item& it : items) {
        // The block on its own, at (0, 0).
        std::vector<Placed> block;
        // Laid out at the origin first, because the block's full width must be known before it can
        // be decided whether it still fits on the shelf.
        block.push_back({0, 14, nullptr, 1, it.kind, it.title, true});
        // The title's width is the minimum, so a long title over a small picture does not run into
        // the next block.
        int bw = int(textWidth(Face::SansBold, it.title, 13)), bh = 22;
        int x = 0, rowH = 0, top = 22;
        for (auto& f : it.frames) {
            int fw = std::max(1, int(std::lround(f.second->w * it.scale)));
            int fh = std::max(1, int(std::lround(f.second->h * it.scale)));
            // A cell is as wide as the frame or its file name, whichever is wider, so that labels
            // do not overlap.
            int cellW = std::max(fw, int(textWidth(Face::Sans, f.first, 9))) + gap;
            // The x > 0 test lets a frame wider than the sheet stay on an empty row; without it, a
            // blank row would be left above. A new row leaves 14 pixels for the labels of the last
            // one, plus the gap.
            if (x + cellW > usable && x > 0) {
                x = 0;
                top += rowH + 14 + gap;
                rowH = 0;
            }
            block.push_back({x, top, f.second, it.scale, it.kind, f.first, false});
            x += cellW;
            bw = std::max(bw, x);
            rowH = std::max(rowH, fh);
        }
        bh = top + rowH + 14;
        // The same rule for whole blocks: the shelf is closed when the next block would pass the
        // right margin, unless the shelf is still empty. The next shelf starts below the tallest
        // block of this one.
        if (shelfX + bw > margin + usable && shelfX > margin) {
            shelfX = margin;
            y += shelfH + gap * 2;
            shelfH = 0;
        }
        // Each part is copied and moved from the block's own origin to its place on the sheet.
        for (Placed p : block) {
            p.x += shelfX;
            p.y += y;
            placed.push_back(p);
        }
        shelfX += bw + gap * 3;
        shelfH = std::max(shelfH, bh);
    }
    // The last shelf has not been added to y yet. After this step the height is final and the
    // sheet can be created.
    y += shelfH + gap;
    Image sheet(sheetW, y + margin);
    sheet.clear(kSheetBg);
    for (const Placed& p : placed) {
        if (p.title) {
            drawText(sheet, Face::SansBold, p.label, float(p.x), float(p.y), 13, kLabel);
            continue;
        }
        // Rounded exactly as in the layout, so the backdrop fills the space reserved there; keep
        // the two in step.
        int fw = std::max(1, int(std::lround(p.img->w * p.scale)));
        int fh = std::max(1, int(std::lround(p.img->h * p.scale)));
        // Checks show through where an alpha picture is transparent. The other kinds get a black
        // backdrop, which additive pictures need: added to the sheet's grey, their colours would
        // come out too bright.
        if (p.kind == Kind::Alpha) {
            checker(sheet, p.x, p.y, fw, fh);
            blit(sheet, *p.img, float(p.x), float(p.y), p.scale);
        } else {
            for (int j = 0; j < fh; j++) {
                for (int i = 0; i < fw; i++) {
                    sheet.put(p.x + i, p.y + j, Col(0, 0, 0, 1), 1);
                }
            }
            blit(sheet, *p.img, float(p.x), float(p.y), p.scale,
                 p.kind == Kind::Opaque ? Blend::Over : Blend::Add);
        }
        // Previews have an empty label and get no name. The text goes 11 pixels below the frame,
        // inside the 14 that the layout reserved.
        if (!p.label.empty()) {
            drawText(sheet, Face::Sans, p.label, float(p.x), float(p.y + fh + 11), 9, kDim);
        }
    }
    std::vector<uint8_t> bytes = encodeTga(sheet, Kind::Opaque);
    writeFile(file, bytes.data(), bytes.size());
}

} // namespace rsc
