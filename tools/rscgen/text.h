// Text through FreeType, from the Debian DejaVu fonts.
#ifndef RSCGEN_TEXT_H
#define RSCGEN_TEXT_H

#include <string>
#include <vector>

#include "raster.h"

namespace rsc {

enum class Face { Sans, SansBold, SansCondensedBold, Mono, MonoBold, SerifBold };

struct Glyph {
    int w = 0, h = 0;      // bitmap size
    int left = 0, top = 0; // bitmap offset from the pen (top: rows above the baseline)
    float advance = 0;
    std::vector<uint8_t> cover; // w * h, top row first
};

// pixelSize may be fractional; hinting snaps outlines to the pixel grid.
Glyph renderGlyph(Face face, unsigned code, float pixelSize, bool hinted = true);
float textWidth(Face face, const std::string& text, float pixelSize);
// Draws with the baseline at y; returns the pen position after the text.
float drawText(Image& img, Face face, const std::string& text, float x, float y, float pixelSize,
               Col c, Blend mode = Blend::Over);
// Centred on x.
void drawTextCentred(Image& img, Face face, const std::string& text, float x, float y,
                     float pixelSize, Col c, Blend mode = Blend::Over);
// The text's coverage as a picture (white, alpha = coverage), tightly cropped
// horizontally around the pen run, with the baseline at row `baseline`.
Image textMask(Face face, const std::string& text, float pixelSize, int height, int baseline,
               int pad);

// The font file itself, for the game to draw with at run time.
std::string fontFileBytes(Face face);

void textShutdown();

} // namespace rsc

#endif
