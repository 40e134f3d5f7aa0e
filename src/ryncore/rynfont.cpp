// Bitmap fonts: a TGA picture of 16 x 16 glyph cells turned into one texture
// and 256 display lists, and printf-style text drawn through them.
#include "ryncore.h"
#include "rynutil.h"

#include <GL/glew.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "common/rynassert.h"
#include "ryncore/ryngraphics_internal.h"
#include "ryncore/rynimage_internal.h"
#include "ryncore/ryntga_internal.h"

namespace {

using ryn::graphics::state;

constexpr int kGlyphCount = 256;
constexpr int kGridSize = 16;
constexpr float kCell = 1.0f / kGridSize;
constexpr float kGlyphSize = 16.0f;
constexpr double kAdvance = 10.0;
// 255 characters and the terminator.
constexpr int kTextSize = 256;

struct Font {
    int32_t id;
    uint32_t texture;  // 0 when the file was rejected: the cells draw untextured
    uint32_t listBase; // cell i is list listBase + i
    const char* name;  // the caller's text, kept by reference
};

int nextFontID = 0;
char text[kTextSize];

Font* findFont(int fontID) {
    const int registry = state().fontRegistry;
    if (registry <= 0) {
        return nullptr;
    }
    for (void* p = rynLinkedListGetFirst(registry); p != nullptr;
         p = rynLinkedListGetNext(registry)) {
        Font* font = static_cast<Font*>(p);
        if (font->id == fontID) {
            return font;
        }
    }
    return nullptr;
}

Font* findFontByName(const char* name) {
    const int registry = state().fontRegistry;
    if (registry <= 0) {
        return nullptr;
    }
    for (void* p = rynLinkedListGetFirst(registry); p != nullptr;
         p = rynLinkedListGetNext(registry)) {
        Font* font = static_cast<Font*>(p);
        if (rynStringEquals(font->name, name)) {
            return font;
        }
    }
    return nullptr;
}

// One list per cell: its glyph as a 16 x 16 quad at the pen, then the pen
// moves on. Cell rows are counted from the top of the picture.
void compileGlyphs(GLuint listBase) {
    for (int i = 0; i < kGlyphCount; ++i) {
        const float cx = static_cast<float>(i % kGridSize) / kGridSize;
        const float cy = static_cast<float>(i / kGridSize) / kGridSize;
        glNewList(listBase + static_cast<GLuint>(i), GL_COMPILE);
        glBegin(GL_QUADS);
        glTexCoord2f(cx, 1.0f - cy - kCell);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(cx + kCell, 1.0f - cy - kCell);
        glVertex2f(kGlyphSize, 0.0f);
        glTexCoord2f(cx + kCell, 1.0f - cy);
        glVertex2f(kGlyphSize, kGlyphSize);
        glTexCoord2f(cx, 1.0f - cy);
        glVertex2f(0.0f, kGlyphSize);
        glEnd();
        glTranslated(kAdvance, 0.0, 0.0);
        glEndList();
    }
}

} // namespace

extern "C" {

int rynGraphicsCreateFont(const char* fileName) {
    if (const Font* found = findFontByName(fileName)) {
        return found->id;
    }
    Font* font = RYN_CHECK_ALLOC(static_cast<Font*>(std::calloc(1, sizeof(Font))));
    font->id = nextFontID++;
    font->name = fileName;
    rynLinkedListAdd(state().fontRegistry, font);

    rynTgaImage tga;
    ryn::graphics::tgaRead(fileName, &tga);
    font->listBase = glGenLists(kGlyphCount);
    // A rejected file gets no texture (uploading nothing of size 0 is an
    // error); its cells still advance the pen and draw in the current colour,
    // as a rejected image does.
    if (tga.pixels != nullptr) {
        font->texture =
            ryn::graphics::imageUploadTexture(tga.width, tga.height, tga.bytesPerPixel, tga.pixels);
        std::free(tga.pixels);
    }
    glBindTexture(GL_TEXTURE_2D, font->texture);
    compileGlyphs(font->listBase);
    return font->id;
}

void rynGraphicsDestroyFont(int fontID) {
    // The texture and the lists stay with the GL context.
    if (Font* font = findFont(fontID)) {
        rynLinkedListDel(state().fontRegistry, font);
        std::free(font);
    }
}

void rynGraphicsRenderText(int fontID, int set, float size, float x, float y, float rotation,
                           const char* format, ...) {
    const Font* font = findFont(fontID);
    if (font == nullptr) {
        return;
    }
    if (set > 1) {
        set = 1;
    }
    // Longer results are cut at 255 characters instead of running past the buffer.
    va_list arguments;
    va_start(arguments, format);
    if (std::vsnprintf(text, sizeof text, format, arguments) < 0) {
        text[0] = '\0';
    }
    va_end(arguments);

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, font->texture);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // Scaled first, then moved to (x, y), then turned about the origin.
    glRotatef(rotation, 0.0f, 0.0f, 1.0f);
    glTranslatef(x, y, 0.0f);
    glScalef(size / kGlyphSize, size / kGlyphSize, 1.0f);
    glListBase(font->listBase + static_cast<GLuint>(128 * set - 32));
    glCallLists(rynStringGetLength(text), GL_BYTE, text);
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
}

} // extern "C"
