// Fuzzes the TrueType reader: every input is a font file, made at a pixel
// height its length picks, measured and drawn with
// text from several scripts, so FreeType's face, its glyphs and the atlas
// they are packed into all see the file. The back-end's texture calls are
// answered here: an upload reads every texel it is given, so the sanitizers
// see the atlas.
#include <GL/glew.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ryncore/render/rynbatch_internal.h"
#include "ryncore/render/rynfontttf_internal.h"
#include "rynfuzz_platform.h"

namespace {

std::vector<ryn::render::Vertex> vertices;
volatile uint32_t texelSum = 0;

// Reads every texel an upload would: w x h from (x, y) of rows of rowLength.
void readTexels(int rowLength, int x, int y, int width, int height, const void* pixels) {
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    uint32_t sum = 0;
    for (int row = 0; row < height; ++row) {
        const uint8_t* line = bytes + (static_cast<size_t>(y) + row) * rowLength + x;
        for (int column = 0; column < width; ++column) {
            sum += line[column];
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

// The back-end's texture calls, answered here; nothing else is reached.
ryn::render::Backend fuzzBackend() {
    ryn::render::Backend b{};
    b.name = "fuzz";
    b.createTexture = [](int width, int height, ryn::render::Pixels, const void* pixels,
                         bool) -> ryn::render::Texture {
        readTexels(width, 0, 0, width, height, pixels);
        return {GL_TEXTURE_2D, 1};
    };
    b.updateTexture = [](ryn::render::Texture, ryn::render::Pixels, int rowLength, int x, int y,
                         int w, int h,
                         const void* picture) { readTexels(rowLength, x, y, w, h, picture); };
    b.deleteTexture = [](ryn::render::Texture) {};
    b.maxTextureSize = []() { return 16384; };
    return b;
}
const ryn::render::Backend kBackend = fuzzBackend();

} // namespace

namespace ryn::render {
const Backend& backend() {
    return kBackend;
}
} // namespace ryn::render

// The vertex sink: room for each shape's vertices, which the sanitizers see
// written; no drawing.
namespace ryn::graphics {
void shapeColor(const Vertex*, const rynColor&) {}
Shape begin(Kind, Texture, float, int count) {
    vertices.assign(static_cast<size_t>(count), Vertex{});
    return Shape(vertices.data());
}
void done() {}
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
        ryn::graphics::ttfDraw(font, text, length, 24.0f, 10.0f, 20.0f, 30.0f);
    }
    ryn::graphics::ttfFree(font, false);
    return 0;
}
