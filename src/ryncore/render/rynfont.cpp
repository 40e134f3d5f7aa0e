// Fonts: bitmap fonts (a TGA picture of 16 x 16 glyph cells, one texture)
// and TrueType fonts in one registry, and
// printf-style text drawn through either.
#include "ryncore.h"
#include "rynutil.h"

#include <GL/glew.h>

#include <cstdarg>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "common/rynregistry.h"
#include "ryncore/render/rynbatch_internal.h"
#include "ryncore/render/rynfont_internal.h"
#include "ryncore/render/rynfontttf_internal.h"
#include "ryncore/render/rynimage_internal.h"
#include "ryncore/ryntga_internal.h"

namespace {

constexpr int kGlyphCount = 256;
constexpr int kGridSize = 16;
constexpr float kCell = 1.0f / kGridSize;
constexpr float kGlyphSize = 16.0f;
constexpr double kAdvance = 10.0;
// 255 characters and the terminator.
constexpr int kTextSize = 256;

struct Font {
    int32_t id;
    uint32_t texture; // 0 when the file was rejected: the cells draw untextured
    const char* name; // the caller's text, kept by reference
};

struct State {
    ryn::Registry<Font> fonts;
    // The TrueType part of the fonts that have one, by identifier. Kept out
    // of the records, which stay as every font's are.
    std::unordered_map<int32_t, ryn::graphics::TtfFont*> ttf;
    int32_t nextID = 0; // never reset: identifiers are never reused
    char text[kTextSize] = {};
    char ttfText[ryn::graphics::kTtfTextBytes] = {};
} state;

// Null for an identifier that names no font, and before rynGraphicsInit.
Font* findFont(int fontID) {
    return state.fonts.isOpen() ? state.fonts.find(fontID) : nullptr;
}

ryn::graphics::TtfFont* ttfOf(const Font& font) {
    const auto it = state.ttf.find(font.id);
    return it != state.ttf.end() ? it->second : nullptr;
}

Font* findFontByName(const char* name) {
    if (!state.fonts.isOpen()) {
        return nullptr;
    }
    return state.fonts.findIf([name](const Font& font) {
        return ttfOf(font) == nullptr && rynStringEquals(font.name, name);
    });
}

Font* findTtfFont(const char* name, float pixelHeight) {
    if (!state.fonts.isOpen()) {
        return nullptr;
    }
    return state.fonts.findIf([name, pixelHeight](const Font& font) {
        const ryn::graphics::TtfFont* ttf = ttfOf(font);
        return ttf != nullptr && ryn::graphics::ttfIs(ttf, name, pixelHeight);
    });
}

// Where the pen of bitmap text ends: characters 32 to 127 (a glyph in
// either set) move it 10 / 16 of the size, others select nothing in set 0.
float bitmapTextWidth(float size, const char* text) {
    int glyphs = 0;
    for (int i = 0; i < kTextSize - 1 && text[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        glyphs += c >= 32 && c <= 127 ? 1 : 0;
    }
    return static_cast<float>(glyphs * kAdvance) * (size / kGlyphSize);
}

// The glyphs of text as quads placed on the CPU: each cell's glyph a 16 x 16
// quad at the pen, the pen then moved on; cell rows are counted from the top
// of the picture. A character that selects none of the font's 256 cells
// draws nothing and leaves the pen where it is.
void drawText(const Font* font, int set, float size, float x, float y, float rotation) {
    const int64_t base = 128 * static_cast<int64_t>(set) - 32;
    const int length = rynStringGetLength(state.text);
    int glyphs = 0;
    for (int i = 0; i < length; ++i) {
        const int64_t cell = base + static_cast<signed char>(state.text[i]);
        glyphs += cell >= 0 && cell < kGlyphCount ? 1 : 0;
    }
    if (glyphs == 0) {
        return;
    }
    // glRotatef's own sine and cosine, of the angle in single precision.
    float c = 1.0f;
    float s = 0.0f;
    if (rotation != 0.0f) {
        const float radians = static_cast<float>(rotation * M_PI / 180.0);
        c = std::cos(radians);
        s = std::sin(radians);
    }
    const float scale = size / kGlyphSize;
    ryn::graphics::Shape v = ryn::graphics::begin(ryn::graphics::Kind::Quads,
                                                  {GL_TEXTURE_2D, font->texture}, 0.0f, 4 * glyphs);
    float pen = 0.0f;
    for (int i = 0; i < length; ++i) {
        const int64_t at = base + static_cast<signed char>(state.text[i]);
        if (at < 0 || at >= kGlyphCount) {
            continue;
        }
        const int cell = static_cast<int>(at);
        const float cx = static_cast<float>(cell % kGridSize) / kGridSize;
        const float cy = static_cast<float>(cell / kGridSize) / kGridSize;
        const float corners[4][4] = {{0.0f, 0.0f, cx, 1.0f - cy - kCell},
                                     {kGlyphSize, 0.0f, cx + kCell, 1.0f - cy - kCell},
                                     {kGlyphSize, kGlyphSize, cx + kCell, 1.0f - cy},
                                     {0.0f, kGlyphSize, cx, 1.0f - cy}};
        for (const auto& k : corners) {
            const float lx = (pen + k[0]) * scale + x;
            const float ly = k[1] * scale + y;
            v.texcoord(k[2], k[3]);
            v.vertex(c * lx + -s * ly, s * lx + c * ly);
        }
        pen += static_cast<float>(kAdvance);
    }
}

} // namespace

namespace ryn::graphics {

void fontsInit() {
    state.fonts.open();
}

void fontsDeInit() {
    if (state.fonts.isOpen()) {
        // The context goes right after: the atlases go with it.
        for (const auto& entry : state.ttf) {
            ryn::graphics::ttfFree(entry.second, true);
        }
        state.ttf.clear();
        state.fonts.releaseAll();
    }
}

} // namespace ryn::graphics

extern "C" {

int rynGraphicsCreateFont(const char* fileName) {
    if (const Font* found = findFontByName(fileName)) {
        return found->id;
    }
    Font* font = state.fonts.create(state.nextID++);
    font->name = fileName;

    rynTgaImage tga;
    ryn::graphics::tgaRead(fileName, &tga);
    // A rejected file gets no texture (uploading nothing of size 0 is an
    // error); its cells still advance the pen and draw in the current colour,
    // as a rejected image does.
    if (tga.pixels != nullptr) {
        font->texture =
            ryn::graphics::imageUploadTexture(tga.width, tga.height, tga.bytesPerPixel, tga.pixels);
        std::free(tga.pixels);
    }
    return font->id;
}

int rynGraphicsCreateFontTTF(const char* fileName, float pixelHeight) {
    if (const Font* found = findTtfFont(fileName, pixelHeight)) {
        return found->id;
    }
    // Like a new bitmap font, a new face draws what is pending first.
    ryn::graphics::batchDraw();
    const Font* font = state.fonts.create(state.nextID++);
    state.ttf.emplace(font->id, ryn::graphics::ttfLoad(fileName, pixelHeight));
    return font->id;
}

void rynGraphicsDestroyFont(int fontID) {
    // A bitmap font's texture stays with the GL context; a TrueType
    // font's atlas goes with it.
    if (Font* font = findFont(fontID)) {
        if (ryn::graphics::TtfFont* ttf = ttfOf(*font)) {
            ryn::graphics::ttfFree(ttf, false);
            state.ttf.erase(font->id);
        }
        state.fonts.remove(font);
    }
}

float rynGraphicsGetTextWidth(int fontID, float size, const char* text) {
    Font* font = findFont(fontID);
    if (font == nullptr || text == nullptr) {
        return 0.0f;
    }
    if (ryn::graphics::TtfFont* ttf = ttfOf(*font)) {
        return ryn::graphics::ttfTextWidth(ttf, text, std::strlen(text), size);
    }
    return bitmapTextWidth(size, text);
}

void rynGraphicsRenderText(int fontID, int set, float size, float x, float y, float rotation,
                           const char* format, ...) {
    const Font* font = findFont(fontID);
    if (font == nullptr) {
        return;
    }
    const ryn::graphics::Call call;
    va_list arguments;
    va_start(arguments, format);
    if (ryn::graphics::TtfFont* ttf = ttfOf(*font)) {
        // Room for 255 characters of up to four bytes; the cut to 255
        // characters comes with the decoding.
        if (std::vsnprintf(state.ttfText, sizeof state.ttfText, format, arguments) < 0) {
            state.ttfText[0] = '\0';
        }
        va_end(arguments);
        ryn::graphics::ttfDraw(ttf, state.ttfText, std::strlen(state.ttfText), size, x, y,
                               rotation);
        return;
    }
    if (set > 1) {
        set = 1;
    }
    // Longer results are cut at 255 characters instead of running past the buffer.
    if (std::vsnprintf(state.text, sizeof state.text, format, arguments) < 0) {
        state.text[0] = '\0';
    }
    va_end(arguments);

    drawText(font, set, size, x, y, rotation);
}

} // extern "C"
