// The renderer's two modes (hidden, never exported).
//
// Default mode: every drawing call issues its own GL calls and leaves GL as
// the public header says. Batching mode: drawing calls append vertices,
// already placed by the object transform, to one pending run; a run is drawn
// with one vertex-array draw when anything about the next draw differs (the
// texture, the primitive kind, the point size or line width) or when another
// operation needs what was drawn. GL state is then set through a cache that
// skips calls which would change nothing.
//
// Every graphics operation that makes GL calls of its own while batching
// calls batchDraw() first. Pictures are bound through imageBind, which uses
// the cache while batching; operations that bind textures outside it call
// forgetTextures() afterwards.
#ifndef RYN_RYNCORE_BATCH_INTERNAL_H
#define RYN_RYNCORE_BATCH_INTERNAL_H

#include <GL/glew.h>

#include <cstdint>

#include "ryntypes.h"

namespace ryn::graphics {

enum class Primitive : uint8_t { Quads, Triangles, Lines, Points };

// Position and texture coordinates; colours are kept apart, for the runs of
// more than one colour only.
struct Vertex {
    float x, y;
    float u, v;
};

// The object transform on the CPU: local (x, y) turned by the rotation the
// transform builder would use, then moved to (px, py); the same terms, in
// the same order, as the driver's matrix product.
struct Placement {
    float c = 1.0f;
    float s = 0.0f;
    float px = 0.0f;
    float py = 0.0f;
    void place(Vertex& v, float x, float y) const {
        v.x = c * x + -s * y + px;
        v.y = s * x + c * y + py;
    }
};
Placement placement(float px, float py, float rotation);

bool batching();

// Draws the pending run, if any. Leaves GL state as the cache knows it.
void batchDraw();

// Room for count vertices of a run drawn with this primitive, texture (0 for
// the target means untextured) and size (point size or line width; 0 for
// fills). Draws the pending run first when it cannot take them. Each vertex
// gets the current colour; the caller writes positions and coordinates.
Vertex* batchAppend(Primitive primitive, GLenum textureTarget, GLuint texture, float size,
                    int count);

// The current colour while batching (read from GL when not known).
const rynColor& currentColor();
void setCurrentColor(float r, float g, float b, float a);

// What the last call that set them left, for calls that draw with it.
float lineWidthLeft();
float pointSizeLeft();
void setLineWidthLeft(float width);
void setPointSizeLeft(float size);

// Cached GL state, for the calls that still draw on their own while
// batching (point sprites) and for the state a scene sets.
void cacheTexture(GLenum target, GLuint texture);
void cacheNoTexture();
void cachePointSize(float size);
void cacheBlend(bool enabled, GLenum source, GLenum destination);
void cacheProgram(uint32_t program);
// A texture was bound, or a texture target enabled or disabled, outside the
// cache.
void forgetTextures();
// The program in use was changed outside the cache.
void forgetProgram();

// One GL draw issued (counted for the tests and the benchmarks).
void countDraws(uint64_t draws);

// rynGraphicsInit and rynGraphicsDeInit.
void batchInit();
void batchDeInit();

} // namespace ryn::graphics

#endif
