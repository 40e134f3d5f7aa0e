// TrueType fonts: FreeType faces read from resource files, glyphs rasterised
// on first use into one growing atlas texture per font, UTF-8 text laid out
// with kerning and drawn in either renderer mode.
#include "ryncore/render/rynfontttf_internal.h"

#include "ryncore.h"

#include <GL/glew.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/rynreadrest.h"
#include "common/rynutf8.h"
#include "ryncore/render/rynbatch_internal.h"
#include "ryncore/rynfilesystem_internal.h"

namespace ryn::graphics {

namespace {

// Empty texels around every glyph, so that filtering a scaled glyph never
// picks up its neighbour.
constexpr int kPadding = 1;
constexpr int kMinAtlasWidth = 256;
// The pixel heights a font may be made at. Text scales from its height, so a
// larger one only costs memory (a glyph's bitmap grows with its square); below
// 1 pixel there is nothing to rasterise.
constexpr float kMinPixelHeight = 1.0f;
constexpr float kMaxPixelHeight = 2048.0f;
// The atlas starts at most this large and grows with the glyphs drawn, so a
// large height costs only what is drawn; no glyph wider or taller than the
// widest atlas is drawn (twice the largest line height).
constexpr int kMaxStartWidth = 1024;
constexpr int kMaxStartHeight = 256;
constexpr int kMaxAtlasWidth = 4096;
constexpr char32_t kAsciiEnd = 128;

struct Glyph {
    FT_UInt index;
    float advance; // pixels at the font's height, hinted
    bool rendered; // the bitmap has been looked at (placed, empty or too big)
    int x, y;      // top-left texel in the atlas
    int w, h;      // 0: nothing to draw
    int left, top; // bitmap offset: right of the pen, above the baseline
};

// A glyph of the text being drawn or measured, at its pen position.
struct Placed {
    int slot;
    float pen;
};

struct State {
    FT_Library library = nullptr;
    int faces = 0; // open faces: the library goes with the last
    std::vector<Placed> placed;
} state;

int nextPowerOfTwo(int n) {
    int p = 1;
    while (p < n) {
        p *= 2;
    }
    return p;
}

// Code points that move and draw nothing, as codes outside a bitmap font's
// set: C0 controls, DEL and C1 controls. Text is one line; a newline is not
// a line break.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

} // namespace

struct TtfFont {
    std::string name;
    float pixelHeight = 0.0f;
    std::vector<FT_Byte> bytes; // the face reads from them for as long as it lives
    FT_Face face = nullptr;     // null: the file was rejected, the font draws nothing
    bool kerning = false;
    // From the line box's bottom to the baseline, whole pixels at the font's
    // height, so that text drawn at its own height lands on texel centres.
    float baseline = 0.0f;

    std::vector<Glyph> glyphs;
    std::unordered_map<FT_UInt, int> slotOfGlyph; // glyph index -> glyphs[]
    std::unordered_map<char32_t, int> slotOfChar; // beyond ASCII
    int asciiSlot[kAsciiEnd];                     // -1 until first used

    // The atlas: one coverage byte per texel, row 0 on top; the texture has
    // the same rows. Glyphs fill shelves left to right, top to bottom; the
    // atlas doubles in height when the next shelf does not fit.
    std::vector<uint8_t> atlas;
    int atlasWidth = 0;
    int atlasHeight = 0;
    int maxWidth = 0; // the atlas grows up to this wide
    int maxSize = 0;
    int shelfX = kPadding;
    int shelfY = kPadding;
    int shelfHeight = 0;
    GLuint texture = 0;
    int textureHeight = 0; // the texture's rows: the whole atlas is sent again when it grows
    int textureWidth = 0;
};

namespace {

void reportRejected(const char* fileName, const char* reason) {
    std::fprintf(stderr, "Cannot read the font \"%s\": %s\n", fileName, reason);
    std::fflush(stderr);
}

bool readWhole(const char* fileName, std::vector<FT_Byte>& bytes) {
    FILE* file = rynFileSystemOpenFile(fileName, "rb");
    if (file == nullptr) {
        ryn::filesystem::reportOpenFailure(fileName);
        return false;
    }
    const bool failed = !ryn::readRest(file, bytes);
    std::fclose(file);
    if (failed) {
        reportRejected(fileName, "the file could not be read");
    }
    return !failed;
}

const char* freetypeReason(FT_Error error, char (&buffer)[64]) {
    if (const char* text = FT_Error_String(error)) {
        return text;
    }
    if (error == FT_Err_Unknown_File_Format) {
        return "not a font file FreeType reads";
    }
    std::snprintf(buffer, sizeof buffer, "FreeType error %d", error);
    return buffer;
}

// Sets the face up, or says why not and leaves the font without one.
void openFace(TtfFont& font, const char* fileName) {
    if (!(font.pixelHeight >= kMinPixelHeight && font.pixelHeight <= kMaxPixelHeight)) {
        char reason[96];
        std::snprintf(reason, sizeof reason, "the pixel height %g is outside %g to %g",
                      static_cast<double>(font.pixelHeight), static_cast<double>(kMinPixelHeight),
                      static_cast<double>(kMaxPixelHeight));
        reportRejected(fileName, reason);
        return;
    }
    if (!readWhole(fileName, font.bytes)) {
        return;
    }
    if (state.library == nullptr && FT_Init_FreeType(&state.library) != 0) {
        state.library = nullptr;
        reportRejected(fileName, "FreeType could not start");
        return;
    }
    char buffer[64];
    FT_Face face = nullptr;
    FT_Error error = FT_New_Memory_Face(state.library, font.bytes.data(),
                                        static_cast<FT_Long>(font.bytes.size()), 0, &face);
    if (error == 0 && !FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        reportRejected(fileName, "not a scalable font");
        error = -1;
    } else if (error != 0) {
        reportRejected(fileName, freetypeReason(error, buffer));
    }
    if (error == 0) {
        // The line, ascender to descender, is pixelHeight high.
        FT_Size_RequestRec request = {};
        request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
        request.height = std::lround(font.pixelHeight * 64.0f);
        error = FT_Request_Size(face, &request);
        if (error != 0) {
            FT_Done_Face(face);
            reportRejected(fileName, freetypeReason(error, buffer));
        }
    }
    if (error != 0) {
        if (state.faces == 0) {
            FT_Done_FreeType(state.library);
            state.library = nullptr;
        }
        font.bytes = {};
        return;
    }
    font.face = face;
    ++state.faces;
    font.kerning = FT_HAS_KERNING(face);
    const float line = static_cast<float>(face->ascender - face->descender);
    font.baseline = line > 0.0f
                        ? std::round(font.pixelHeight * static_cast<float>(-face->descender) / line)
                        : 0.0f;

    font.maxSize = std::max(64, ryn::render::backend().maxTextureSize());
    // Glyphs taller than the largest texture are not drawn anyway.
    const int height =
        static_cast<int>(std::ceil(std::min(font.pixelHeight, static_cast<float>(font.maxSize))));
    font.maxWidth =
        std::min(font.maxSize,
                 std::max(kMinAtlasWidth, std::min(kMaxAtlasWidth, nextPowerOfTwo(8 * height))));
    font.atlasWidth = std::min(font.maxWidth, kMaxStartWidth);
    font.atlasHeight =
        std::min({font.maxSize, kMaxStartHeight, nextPowerOfTwo(height + 2 * kPadding)});
    font.atlas.assign(static_cast<size_t>(font.atlasWidth) * font.atlasHeight, 0);
}

// The glyph that draws the character: the font's own, or its replacement
// box (glyph 0) when it has none. Loads its metrics on first use.
int slotOf(TtfFont& font, char32_t c) {
    int* ascii = c < kAsciiEnd ? &font.asciiSlot[c] : nullptr;
    if (ascii != nullptr && *ascii >= 0) {
        return *ascii;
    }
    if (ascii == nullptr) {
        const auto it = font.slotOfChar.find(c);
        if (it != font.slotOfChar.end()) {
            return it->second;
        }
    }
    const FT_UInt index = FT_Get_Char_Index(font.face, c);
    int slot = 0;
    const auto known = font.slotOfGlyph.find(index);
    if (known != font.slotOfGlyph.end()) {
        slot = known->second;
    } else {
        Glyph glyph = {};
        glyph.index = index;
        if (FT_Load_Glyph(font.face, index, FT_LOAD_DEFAULT) == 0) {
            glyph.advance = static_cast<float>(font.face->glyph->advance.x) / 64.0f;
        }
        slot = static_cast<int>(font.glyphs.size());
        font.glyphs.push_back(glyph);
        font.slotOfGlyph.emplace(index, slot);
    }
    if (ascii != nullptr) {
        *ascii = slot;
    } else {
        font.slotOfChar.emplace(c, slot);
    }
    return slot;
}

// Lays out the first kTtfMaxCharacters characters into state.placed and
// returns where the pen ends, in pixels at the font's height.
float layOut(TtfFont& font, const char* text, size_t length) {
    state.placed.clear();
    float pen = 0.0f;
    FT_UInt previous = 0;
    bool hasPrevious = false;
    size_t at = 0;
    for (size_t characters = 0; at < length && characters < kTtfMaxCharacters; ++characters) {
        const ryn::utf8::Step step = ryn::utf8::decode(text + at, length - at);
        at += step.length;
        if (isControl(step.codePoint)) {
            hasPrevious = false;
            continue;
        }
        const int slot = slotOf(font, step.codePoint);
        const Glyph& glyph = font.glyphs[static_cast<size_t>(slot)];
        if (font.kerning && hasPrevious) {
            FT_Vector delta = {};
            if (FT_Get_Kerning(font.face, previous, glyph.index, FT_KERNING_DEFAULT, &delta) == 0) {
                pen += static_cast<float>(delta.x) / 64.0f;
            }
        }
        state.placed.push_back({slot, pen});
        pen += glyph.advance;
        previous = glyph.index;
        hasPrevious = true;
    }
    return pen;
}

// Room for a w x h bitmap, growing the atlas downwards as needed. False when
// the glyph would not fit in the largest texture the driver takes.
bool findRoom(TtfFont& font, int w, int h, int& x, int& y) {
    if (w + 2 * kPadding > font.maxWidth) {
        return false;
    }
    if (w + 2 * kPadding > font.atlasWidth) {
        // Wider rows: the texels and the glyphs' places stay.
        int width = font.atlasWidth;
        while (w + 2 * kPadding > width) {
            width *= 2;
        }
        std::vector<uint8_t> wider(static_cast<size_t>(width) * font.atlasHeight, 0);
        for (int row = 0; row < font.atlasHeight; ++row) {
            std::copy_n(font.atlas.begin() + static_cast<ptrdiff_t>(row) * font.atlasWidth,
                        font.atlasWidth, wider.begin() + static_cast<ptrdiff_t>(row) * width);
        }
        font.atlas.swap(wider);
        font.atlasWidth = width;
    }
    if (font.shelfX + w + kPadding > font.atlasWidth) {
        font.shelfY += font.shelfHeight + kPadding;
        font.shelfX = kPadding;
        font.shelfHeight = 0;
    }
    int height = font.atlasHeight;
    while (font.shelfY + h + kPadding > height) {
        if (height * 2 > font.maxSize) {
            return false;
        }
        height *= 2;
    }
    if (height != font.atlasHeight) {
        // Rows below the old ones: the texels and the glyphs' places stay.
        font.atlas.resize(static_cast<size_t>(font.atlasWidth) * height, 0);
        font.atlasHeight = height;
    }
    x = font.shelfX;
    y = font.shelfY;
    font.shelfX += w + kPadding;
    font.shelfHeight = std::max(font.shelfHeight, h);
    return true;
}

// Brings the texture up to date with the atlas after glyph (x, y, w, h) was
// written into it: the whole atlas when the texture is new or smaller, else
// the glyph's texels.
void upload(TtfFont& font, const Glyph& glyph) {
    const ryn::render::Backend& gpu = ryn::render::backend();
    if (font.textureHeight != font.atlasHeight || font.textureWidth != font.atlasWidth) {
        // Coverage: every channel, alpha included, so a glyph adds light
        // under additive blending and covers under alpha blending, as the
        // bitmap fonts' glyph pictures do.
        if (font.texture != 0) {
            gpu.deleteTexture({GL_TEXTURE_2D, font.texture});
        }
        font.texture = gpu.createTexture(font.atlasWidth, font.atlasHeight,
                                         ryn::render::Pixels::Coverage, font.atlas.data(), true)
                           .name;
        font.textureHeight = font.atlasHeight;
        font.textureWidth = font.atlasWidth;
    } else {
        gpu.updateTexture({GL_TEXTURE_2D, font.texture}, ryn::render::Pixels::Coverage,
                          font.atlasWidth, glyph.x, glyph.y, glyph.w, glyph.h, font.atlas.data());
    }
}

// Rasterises the glyph into the atlas. A glyph with no ink, or one too big
// for any texture, is left with nothing to draw; its advance still counts.
void render(TtfFont& font, Glyph& glyph) {
    glyph.rendered = true;
    if (FT_Load_Glyph(font.face, glyph.index, FT_LOAD_DEFAULT) != 0) {
        return;
    }
    const FT_GlyphSlot slot = font.face->glyph;
    // Measured before it is rasterised: a glyph no texture could hold is
    // never drawn into memory.
    const FT_Pos limit = static_cast<FT_Pos>(font.maxWidth) * 64;
    if (slot->metrics.width > limit || slot->metrics.height > limit ||
        FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) {
        return;
    }
    const int w = static_cast<int>(bitmap.width);
    const int h = static_cast<int>(bitmap.rows);
    if (!findRoom(font, w, h, glyph.x, glyph.y)) {
        return;
    }
    for (int row = 0; row < h; ++row) {
        const FT_Byte* from = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        std::copy(from, from + w,
                  font.atlas.begin() + static_cast<ptrdiff_t>(glyph.y + row) * font.atlasWidth +
                      glyph.x);
    }
    glyph.w = w;
    glyph.h = h;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    upload(font, glyph);
}

// Rasterises what the laid-out text still lacks. Returns how many of its
// glyphs have ink.
int renderPlaced(TtfFont& font) {
    int inked = 0;
    bool touched = false;
    for (const Placed& p : state.placed) {
        Glyph& glyph = font.glyphs[static_cast<size_t>(p.slot)];
        if (!glyph.rendered) {
            if (!touched) {
                // What is pending may use the atlas as it is.
                ryn::graphics::batchDraw();
                touched = true;
            }
            render(font, glyph);
        }
        inked += glyph.w > 0 ? 1 : 0;
    }
    return inked;
}

// Calls out(x, y, u, v) for the four corners of every inked glyph, in the
// bitmap glyphs' corner order, in pixels at the font's height with the line
// box's bottom at 0.
template <typename Out> void eachCorner(const TtfFont& font, Out out) {
    const float du = 1.0f / static_cast<float>(font.atlasWidth);
    const float dv = 1.0f / static_cast<float>(font.atlasHeight);
    for (const Placed& p : state.placed) {
        const Glyph& g = font.glyphs[static_cast<size_t>(p.slot)];
        if (g.w == 0) {
            continue;
        }
        const float x0 = p.pen + static_cast<float>(g.left);
        const float x1 = x0 + static_cast<float>(g.w);
        const float y1 = font.baseline + static_cast<float>(g.top);
        const float y0 = y1 - static_cast<float>(g.h);
        const float u0 = static_cast<float>(g.x) * du;
        const float u1 = static_cast<float>(g.x + g.w) * du;
        const float vTop = static_cast<float>(g.y) * dv;
        const float vBottom = static_cast<float>(g.y + g.h) * dv;
        out(x0, y0, u0, vBottom);
        out(x1, y0, u1, vBottom);
        out(x1, y1, u1, vTop);
        out(x0, y1, u0, vTop);
    }
}

} // namespace

TtfFont* ttfLoad(const char* fileName, float pixelHeight) {
    TtfFont* font = new TtfFont();
    font->name = fileName != nullptr ? fileName : "";
    font->pixelHeight = pixelHeight;
    std::fill(std::begin(font->asciiSlot), std::end(font->asciiSlot), -1);
    openFace(*font, fileName);
    return font;
}

void ttfFree(TtfFont* font, bool keepTexture) {
    if (font->texture != 0 && !keepTexture) {
        // Pending text may still sample it.
        ryn::graphics::batchDraw();
        ryn::render::backend().deleteTexture({GL_TEXTURE_2D, font->texture});
    }
    if (font->face != nullptr) {
        FT_Done_Face(font->face);
        if (--state.faces == 0) {
            FT_Done_FreeType(state.library);
            state.library = nullptr;
        }
    }
    delete font;
}

bool ttfIs(const TtfFont* font, const char* fileName, float pixelHeight) {
    return fileName != nullptr && font->name == fileName && font->pixelHeight == pixelHeight;
}

float ttfTextWidth(TtfFont* font, const char* text, size_t length, float size) {
    if (font->face == nullptr) {
        return 0.0f;
    }
    return layOut(*font, text, length) * (size / font->pixelHeight);
}

void ttfDraw(TtfFont* font, const char* text, size_t length, float size, float x, float y,
             float rotation) {
    if (font->face == nullptr) {
        return;
    }
    layOut(*font, text, length);
    const int glyphs = renderPlaced(*font);
    if (glyphs == 0) {
        return;
    }
    const float scale = size / font->pixelHeight;
    // Scaled first, then moved to (x, y), then turned about the origin, with
    // glRotatef's own sine and cosine of the angle in single precision (as
    // bitmap text).
    float c = 1.0f;
    float s = 0.0f;
    if (rotation != 0.0f) {
        const float radians = static_cast<float>(rotation * M_PI / 180.0);
        c = std::cos(radians);
        s = std::sin(radians);
    }
    ryn::graphics::Shape v = ryn::graphics::begin(ryn::graphics::Kind::Quads,
                                                  {GL_TEXTURE_2D, font->texture}, 0.0f, 4 * glyphs);
    eachCorner(*font, [&v, c, s, scale, x, y](float gx, float gy, float u, float tv) {
        const float lx = gx * scale + x;
        const float ly = gy * scale + y;
        v.texcoord(u, tv);
        v.vertex(c * lx + -s * ly, s * lx + c * ly);
    });
}

} // namespace ryn::graphics
