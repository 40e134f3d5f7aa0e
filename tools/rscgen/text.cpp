// Text for the generated art: lines set in the DejaVu fonts through FreeType.
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#ifndef RSCGEN_FONT_DIR
#define RSCGEN_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace rsc {

namespace {

// Both stay empty until faceOf first needs them, and textShutdown returns them to that state.
FT_Library library = nullptr;
// Keyed by the Face value cast to int. The map owns the open faces, so callers of faceOf must not
// free what they get.
std::map<int, FT_Face> faces;

const char* fileOf(Face f) {
    switch (f) {
    case Face::Sans:
        return "DejaVuSans.ttf";
    case Face::SansBold:
        return "DejaVuSans-Bold.ttf";
    case Face::SansCondensedBold:
        return "DejaVuSansCondensed-Bold.ttf";
    case Face::Mono:
        return "DejaVuSansMono.ttf";
    case Face::MonoBold:
        return "DejaVuSansMono-Bold.ttf";
    case Face::SerifBold:
        return "DejaVuSerif-Bold.ttf";
    }
    return "DejaVuSans.ttf";
}

// The condensed faces come in Debian's fonts-dejavu-extra, the rest in -core.
[[noreturn]] void missingFont(Face f, const std::string& path) {
    std::fprintf(stderr, "rscgen: cannot open font %s (package %s)\n", path.c_str(),
                 f == Face::SansCondensedBold ? "fonts-dejavu-extra" : "fonts-dejavu-core");
    std::exit(1);
}

// Starts FreeType on the first call and opens each font file once. It never returns null: a
// failure ends the program, so callers don't check.
FT_Face faceOf(Face f) {
    if (library == nullptr && FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "rscgen: FreeType does not start\n");
        std::exit(1);
    }
    auto it = faces.find(int(f));
    if (it != faces.end()) {
        return it->second;
    }
    std::string path = std::string(RSCGEN_FONT_DIR) + "/" + fileOf(f);
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        missingFont(f, path);
    }
    faces[int(f)] = face;
    return face;
}

} // namespace

Glyph renderGlyph(Face f, unsigned code, float px, bool hinted) {
    FT_Face face = faceOf(f);
    // FreeType takes sizes in 1/64 point, and at 72 dpi a point is one pixel: px 13.5 becomes 864.
    // The size is set on each call because the cached face is shared by texts of different sizes.
    FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(px * 64)), 72, 72);
    Glyph g;
    FT_Int32 flags = FT_LOAD_RENDER | (hinted ? FT_LOAD_TARGET_LIGHT : FT_LOAD_NO_HINTING);
    if (FT_Load_Char(face, code, flags) != 0) {
        // The glyph is still empty here, with zero size and advance, so a character that fails to
        // load draws nothing and doesn't move the pen.
        return g;
    }
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.w = int(bm.width);
    g.h = int(bm.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.advance = float(slot->advance.x) / 64.0f;
    g.cover.resize(size_t(g.w) * g.h);
    for (int y = 0; y < g.h; y++) {
        for (int x = 0; x < g.w; x++) {
            // FreeType's rows are pitch bytes apart, which may be more than the width; cover is
            // packed without gaps.
            g.cover[size_t(y) * g.w + x] = bm.buffer[y * bm.pitch + x];
        }
    }
    return g;
}

// Rounds each advance just as drawText does, so the sum matches the distance its pen travels. Each
// byte is taken as one character code.
float textWidth(Face face, const std::string& text, float px) {
    float w = 0;
    for (unsigned char ch : text) {
        w += std::round(renderGlyph(face, ch, px).advance);
    }
    return w;
}

float drawText(Image& img, Face face, const std::string& text, float x, float y, float px, Col c,
               Blend mode) {
    float pen = std::round(x);
    int base = int(std::round(y));
    for (unsigned char ch : text) {
        Glyph g = renderGlyph(face, ch, px);
        for (int j = 0; j < g.h; j++) {
            for (int i = 0; i < g.w; i++) {
                float cov = g.cover[size_t(j) * g.w + i] / 255.0f;
                if (cov > 0) {
                    // With base 20 and top 9, glyph row 0 lands on image row 11 and row 9 on row
                    // 20.
                    img.put(int(pen) + g.left + i, base - g.top + j, c, cov, mode);
                }
            }
        }
        pen += std::round(g.advance);
    }
    return pen;
}

void drawTextCentred(Image& img, Face face, const std::string& text, float x, float y, float px,
                     Col c, Blend mode) {
    // drawText rounds the start: a width of 25 centred on 64 gives 51.5, so the pen starts at 52.
    drawText(img, face, text, x - textWidth(face, text, px) / 2, y, px, c, mode);
}

Image textMask(Face face, const std::string& text, float px, int height, int baseline, int pad) {
    // The two spare columns end up on the right, since drawing starts at pad. A width of 40 with
    // pad 3 gives 48.
    int w = int(textWidth(face, text, px)) + pad * 2 + 2;
    Image m(w, height);
    drawText(m, face, text, float(pad), float(baseline), px, Col(1, 1, 1, 1));
    return m;
}

std::string fontFileBytes(Face face) {
    const std::string path = std::string(RSCGEN_FONT_DIR) + "/" + fileOf(face);
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        missingFont(face, path);
    }
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        bytes.append(chunk, got);
    }
    // A read of 0 bytes can mean the end or an error, and only the open stream can tell which, so
    // ask before closing.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed || bytes.empty()) {
        std::fprintf(stderr, "rscgen: cannot read font %s\n", path.c_str());
        std::exit(1);
    }
    return bytes;
}

void textShutdown() {
    // Faces go before the library, which would otherwise free them itself and leave stale pointers
    // in the map.
    for (auto& kv : faces) {
        FT_Done_Face(kv.second);
    }
    faces.clear();
    if (library != nullptr) {
        FT_Done_FreeType(library);
        // A null library lets faceOf start FreeType again if text is needed later.
        library = nullptr;
    }
}

} // namespace rsc
