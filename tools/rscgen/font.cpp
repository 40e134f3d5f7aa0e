// The bitmap font: 16 x 16 cells of 16 pixels on a 256 x 256 picture. Codes 32
// to 127 fill the top six rows (plain) and again rows 8 to 13 (bold, with a
// soft halo). The engine draws a cell as a 16-unit square and moves on by 10
// units, so each glyph is centred in the left 10 pixels of its cell with the
// baseline 4 pixels above the cell's bottom. DejaVu Sans is copied beside it
// for the text the game draws as TrueType.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "text.h"

namespace rsc {

namespace {

const int kCell = 16;
const int kAdvance = 10;
const int kBaseline = 12; // rows from the cell's top
const float kPixelSize = 15;

// Coverage of one character in a 16 x 16 cell.
std::vector<float> cellCoverage(Face face, unsigned code) {
    std::vector<float> cov(kCell * kCell, 0.0f);
    Glyph g = renderGlyph(face, code, kPixelSize);
    if (g.w == 0) {
        return cov;
    }
    int x0 = int(std::lround((kAdvance - g.advance) / 2)) + g.left;
    int y0 = kBaseline - g.top;
    for (int j = 0; j < g.h; j++) {
        for (int i = 0; i < g.w; i++) {
            int x = x0 + i, y = y0 + j;
            if (x < 0 || y < 0 || x >= kCell || y >= kCell) {
                continue;
            }
            cov[size_t(y) * kCell + x] = g.cover[size_t(j) * g.w + i] / 255.0f;
        }
    }
    return cov;
}

// A small blur for the second set's halo.
std::vector<float> blurred(const std::vector<float>& src) {
    const float k[5] = {0.1f, 0.22f, 0.36f, 0.22f, 0.1f};
    std::vector<float> tmp(src.size(), 0), out(src.size(), 0);
    for (int y = 0; y < kCell; y++) {
        for (int x = 0; x < kCell; x++) {
            float s = 0;
            for (int d = -2; d <= 2; d++) {
                int xx = x + d;
                if (xx >= 0 && xx < kCell) {
                    s += src[size_t(y) * kCell + xx] * k[d + 2];
                }
            }
            tmp[size_t(y) * kCell + x] = s;
        }
    }
    for (int y = 0; y < kCell; y++) {
        for (int x = 0; x < kCell; x++) {
            float s = 0;
            for (int d = -2; d <= 2; d++) {
                int yy = y + d;
                if (yy >= 0 && yy < kCell) {
                    s += tmp[size_t(yy) * kCell + x] * k[d + 2];
                }
            }
            out[size_t(y) * kCell + x] = s;
        }
    }
    return out;
}

} // namespace

void makeFont(Output& out) {
    Image img(256, 256);
    for (int set = 0; set < 2; set++) {
        for (unsigned code = 32; code < 127; code++) {
            int cell = int(code) - 32 + 128 * set;
            int cx = (cell % 16) * kCell, cy = (cell / 16) * kCell;
            std::vector<float> cov = cellCoverage(set == 0 ? Face::Mono : Face::MonoBold, code);
            std::vector<float> halo;
            if (set == 1) {
                halo = blurred(cov);
            }
            for (int y = 0; y < kCell; y++) {
                for (int x = 0; x < kCell; x++) {
                    float v = cov[size_t(y) * kCell + x];
                    if (set == 1) {
                        v = std::max(v, std::min(1.0f, halo[size_t(y) * kCell + x] * 0.75f));
                    }
                    if (v > 0) {
                        img.put(cx + x, cy + y, Col(1, 1, 1, 1), v);
                    }
                }
            }
        }
    }
    out.image("rynFont.TGA", img, Kind::Glow);
    // The credits draw in DejaVu Sans itself (free licence), as a TrueType font.
    out.file("DejaVuSans.ttf", fontFileBytes(Face::Sans));
}

} // namespace rsc
