/*
 * Turns a picture of premultiplied float pixels into the bytes of an uncompressed TGA file.
 * encodeTga converts each pixel to 8-bit RGBA in a way that depends on the kind, fills in colour
 * around the edges where alpha is a real mask, and picks 3 or 4 bytes per pixel. encodeTgaRaw then
 * writes the header and reorders the pixels; it can also be called directly with finished RGBA
 * data.
 */
#include <algorithm>
#include <cmath>

#include "output.h"

namespace rsc {

namespace {

uint8_t toByte(float v) {
    return uint8_t(std::lround(clamp01(v) * 255.0f));
}

// Colour under fully transparent pixels is what linear filtering blends in at
// the edges; spreading the neighbours' colour there avoids dark fringes.
void bleed(std::vector<uint8_t>& rgba, int w, int h) {
    std::vector<uint8_t> known(size_t(w) * h);
    for (size_t i = 0; i < known.size(); i++) {
        known[i] = rgba[i * 4 + 3] > 0;
    }
    // Each pass spreads colour one pixel further, so it reaches at most 8 pixels out. Alpha is
    // left at 0.
    for (int pass = 0; pass < 8; pass++) {
        // Results go to copies, so a pixel filled in this pass doesn't feed its neighbours until
        // the next one.
        std::vector<uint8_t> next = known;
        std::vector<uint8_t> out = rgba;
        bool changed = false;
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                size_t i = size_t(y) * w + x;
                if (known[i]) {
                    continue;
                }
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; dy++) {
                    for (int dx = -1; dx <= 1; dx++) {
                        int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= w || yy >= h) {
                            continue;
                        }
                        size_t j = size_t(yy) * w + xx;
                        if (known[j]) {
                            for (int c = 0; c < 3; c++) {
                                sum[c] += rgba[j * 4 + c];
                            }
                            n++;
                        }
                    }
                }
                if (n > 0) {
                    for (int c = 0; c < 3; c++) {
                        // Adding n / 2 rounds to nearest: a sum of 23 over 2 neighbours gives 12,
                        // not 11.
                        out[i * 4 + c] = uint8_t((sum[c] + n / 2) / n);
                    }
                    next[i] = 1;
                    changed = true;
                }
            }
        }
        rgba.swap(out);
        known.swap(next);
        // Nothing left to fill, or no visible pixel to spread from.
        if (!changed) {
            break;
        }
    }
}

} // namespace

// The input has 4 bytes per pixel even when bpp is 3; alpha is then skipped.
std::vector<uint8_t> encodeTgaRaw(int w, int h, int bpp, const uint8_t* rgba) {
    std::vector<uint8_t> out(18 + size_t(w) * h * bpp);
    out[2] = 2; // uncompressed true colour
    // Sizes are stored low byte first in 16 bits: a width of 300 becomes 44, 1.
    out[12] = uint8_t(w & 255);
    out[13] = uint8_t(w >> 8);
    out[14] = uint8_t(h & 255);
    out[15] = uint8_t(h >> 8);
    out[16] = uint8_t(bpp * 8);
    out[17] = bpp == 4 ? 8 : 0; // alpha bits; origin bits 0: rows run bottom-up
    size_t o = 18;
    for (int y = h - 1; y >= 0; y--) {
        for (int x = 0; x < w; x++) {
            const uint8_t* p = rgba + (size_t(y) * w + x) * 4;
            // TGA stores blue first.
            out[o++] = p[2];
            out[o++] = p[1];
            out[o++] = p[0];
            if (bpp == 4) {
                out[o++] = p[3];
            }
        }
    }
    return out;
}

std::vector<uint8_t> encodeTga(const Image& img, Kind kind) {
    std::vector<uint8_t> rgba(size_t(img.w) * img.h * 4);
    for (int y = 0; y < img.h; y++) {
        for (int x = 0; x < img.w; x++) {
            const float* p = img.at(x, y);
            uint8_t* q = &rgba[(size_t(y) * img.w + x) * 4];
            if (kind == Kind::Alpha) {
                float a = clamp01(p[3]);
                q[3] = toByte(a);
                for (int c = 0; c < 3; c++) {
                    // Divides the premultiplied colour back out: 0.25 at alpha 0.5 is stored as
                    // 128. Testing the rounded alpha also rules out a division by zero.
                    q[c] = q[3] > 0 ? toByte(p[c] / a) : 0;
                }
            } else {
                // Over black: the premultiplied colour is the picture.
                for (int c = 0; c < 3; c++) {
                    q[c] = toByte(p[c]);
                }
                // The brightest channel serves as alpha. Only Glow keeps it; the other kinds that
                // come here are written with 3 bytes.
                q[3] = std::max(q[0], std::max(q[1], q[2]));
            }
        }
    }
    if (kind == Kind::Alpha) {
        bleed(rgba, img.w, img.h);
    }
    int bpp = (kind == Kind::Alpha || kind == Kind::Glow) ? 4 : 3;
    return encodeTgaRaw(img.w, img.h, bpp, rgba.data());
}

} // namespace rsc
