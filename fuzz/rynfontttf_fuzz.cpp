// Fuzzes the TrueType reader: every input is a font file, made at a pixel
// height its length picks, measured and drawn (both renderer modes) with
// text from several scripts, so FreeType's face, its glyphs and the atlas
// they are packed into all see the file. The GL calls are answered here: an
// upload reads every texel it is given, so the sanitizers see the atlas.
#include <GL/glew.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ryncore/rynbatch_internal.h"
#include "ryncore/rynfontttf_internal.h"
#include "rynfuzz_platform.h"

namespace {

bool batchingNow = false;
std::vector<ryn::graphics::Vertex> vertices;
int32_t unpackRowLength = 0;
int32_t unpackSkipPixels = 0;
int32_t unpackSkipRows = 0;
volatile uint32_t texelSum = 0;

// Reads every texel a texture call would: rows of rowLength from the skips.
void readTexels(int width, int height, const void* pixels) {
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    const int row = unpackRowLength > 0 ? unpackRowLength : width;
    uint32_t sum = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* line =
            bytes + (static_cast<size_t>(unpackSkipRows) + y) * row + unpackSkipPixels;
        for (int x = 0; x < width; ++x) {
            sum += line[x];
        }
    }
    texelSum = texelSum + sum;
}

// Text of several scripts and controls, ill-formed UTF-8 included.
const char* const kTexts[] = {
    "The quick brown fox jumps over the lazy dog 0123456789 !?#%&",
    "\xC3\x80\xC3\xA9\xC3\xB8 \xCE\xB1\xCE\xB2\xCE\xB3 \xD0\x96\xD0\xB4 \xE2\x82\xAC \xEF\xAC\x81",
    "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 \xEF\xB7\xBD AV To WA",
    "\x01\x7F\xC2\x80\xFF\xC0\xAF\xED\xA0\x80 tail",
};

} // namespace

extern "C" {
void glGetIntegerv(GLenum name, GLint* value) {
    *value = name == GL_MAX_TEXTURE_SIZE ? 16384 : 0;
}
void glPushClientAttrib(GLbitfield) {}
void glPopClientAttrib(void) {
    unpackRowLength = unpackSkipPixels = unpackSkipRows = 0;
}
void glPixelStorei(GLenum name, GLint value) {
    if (name == GL_UNPACK_ROW_LENGTH) {
        unpackRowLength = value;
    } else if (name == GL_UNPACK_SKIP_PIXELS) {
        unpackSkipPixels = value;
    } else if (name == GL_UNPACK_SKIP_ROWS) {
        unpackSkipRows = value;
    }
}
void glGenTextures(GLsizei count, GLuint* textures) {
    for (GLsizei i = 0; i < count; ++i) {
        textures[i] = 1;
    }
}
void glDeleteTextures(GLsizei, const GLuint*) {}
void glBindTexture(GLenum, GLuint) {}
void glTexImage2D(GLenum, GLint, GLint, GLsizei width, GLsizei height, GLint, GLenum, GLenum,
                  const void* pixels) {
    readTexels(width, height, pixels);
}
void glTexSubImage2D(GLenum, GLint, GLint, GLint, GLsizei width, GLsizei height, GLenum, GLenum,
                     const void* pixels) {
    readTexels(width, height, pixels);
}
void glTexParameterf(GLenum, GLenum, GLfloat) {}
void glEnable(GLenum) {}
void glDisable(GLenum) {}
void glMatrixMode(GLenum) {}
void glPushMatrix(void) {}
void glPopMatrix(void) {}
void glRotatef(GLfloat, GLfloat, GLfloat, GLfloat) {}
void glTranslatef(GLfloat, GLfloat, GLfloat) {}
void glScalef(GLfloat, GLfloat, GLfloat) {}
void glBegin(GLenum) {}
void glEnd(void) {}
void glTexCoord2f(GLfloat, GLfloat) {}
void glVertex2f(GLfloat, GLfloat) {}
} // extern "C"

namespace ryn::graphics {
bool batching() {
    return batchingNow;
}
Vertex* batchAppend(Primitive, GLenum, GLuint, float, int count) {
    vertices.assign(static_cast<size_t>(count), Vertex{});
    return vertices.data();
}
void forgetTextures() {}
void countDraws(uint64_t) {}
} // namespace ryn::graphics

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rynFuzz::input = data;
    rynFuzz::inputSize = size;
    // 6 to 133 pixels mostly; now and then a large one (the largest allowed
    // would make each of those runs take a second).
    const float height = size % 61 == 0 ? 400.0f : 6.0f + static_cast<float>(size % 128);
    ryn::graphics::TtfFont* font = ryn::graphics::ttfLoad("fuzz.ttf", height);
    for (const char* text : kTexts) {
        const size_t length = std::strlen(text);
        ryn::graphics::ttfTextWidth(font, text, length, 32.0f);
        batchingNow = (length & 1) != 0;
        ryn::graphics::ttfDraw(font, text, length, 24.0f, 10.0f, 20.0f, 30.0f);
    }
    ryn::graphics::ttfFree(font, false);
    return 0;
}
