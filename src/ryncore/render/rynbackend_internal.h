// The renderer's back-end seam (hidden, never exported).
//
// Everything above it (the drawing modules, the vertex sink) speaks in runs
// of vertices and in a few state requests; a back-end turns them into the
// calls of one GL dialect. The active back-end is chosen in one place
// (rynGraphicsInit, through backend()); nothing above knows which it is.
//
// Two ways to draw a run:
// - alone (the default mode): the run is one drawing call's whole output.
//   The back-end touches only the state that draw needs and puts it back as
//   the call's header comment says, so a game's own GL around it stays as
//   the game left it.
// - gathered (batching): state goes through the back-end's cache of what it
//   last set; handOver() puts it back as the default mode leaves it and
//   forgets the cache, so the game may make its own GL calls.
#ifndef RYN_RYNCORE_RENDER_BACKEND_INTERNAL_H
#define RYN_RYNCORE_RENDER_BACKEND_INTERNAL_H

#include <cstdint>

#include "ryntypes.h"

namespace ryn::render {

// Point sprites are one vertex per particle; a back-end without wide points
// widens them itself.
enum class Kind : uint8_t { Quads, Triangles, Lines, Points, PointSprites };

// A texture as it is sampled: target 0 draws untextured. Coordinates are the
// target's own (0 to 1 for GL_TEXTURE_2D, pixels for rectangle textures);
// a region of a larger page is addressed by the coordinates its caller
// computes, so the sink never needs to know the page.
struct Texture {
    uint32_t target = 0;
    uint32_t name = 0;
    bool operator==(const Texture& o) const {
        return target == o.target && (target == 0 || name == o.name);
    }
};

// Position and texture coordinates; colours are kept apart, for the runs of
// more than one colour only.
struct Vertex {
    float x, y;
    float u, v;
};

// One draw: the primitive kind, the texture, and the point size or line
// width (0 for fills).
struct Run {
    Kind kind = Kind::Quads;
    Texture texture;
    float size = 0.0f;
    bool operator==(const Run& o) const {
        return kind == o.kind && texture == o.texture && size == o.size;
    }
};

// What the renderer's calls left for the game, where known (null: not set
// by Ryn since the last hand-over).
struct Left {
    const rynColor* color = nullptr;
    const float* pointSize = nullptr;
    const float* lineWidth = nullptr;
};

struct Backend {
    const char* name;
    // Draws count vertices of run. colors: one per vertex, or null for one
    // colour: color, or GL's current colour when color is null (alone).
    void (*draw)(const Run& run, const Vertex* vertices, const rynColor* colors,
                 const rynColor* color, int count, bool alone);
    // Puts the state back as the default mode leaves it (see above) and
    // forgets what the cache knew.
    void (*handOver)(const Left& left, bool alone);
    // Blending on (source, destination: GL factors) or off; a program in use
    // (0: none). Cached while gathering.
    void (*setBlend)(bool enabled, uint32_t source, uint32_t destination);
    void (*useProgram)(uint32_t program);
    // A texture was bound, or a texture target enabled or disabled, outside
    // the cache; the program in use changed outside it.
    void (*forgetTextures)();
    void (*forgetProgram)();
    // The current colour and line width the game left (read when the
    // renderer does not know them).
    rynColor (*readColor)();
    float (*readLineWidth)();
    float (*readPointSize)();
};

// The active back-end (gl1 until another is chosen).
const Backend& backend();

} // namespace ryn::render

#endif
