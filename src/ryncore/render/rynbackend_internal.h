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

// What the active back-end provides, for the capability queries.
struct Capabilities {
    bool glsl = false;
    bool rectangleTextures = false;
    bool pointSprites = false;
    bool framebuffers = false;
};

// Pixels handed to a new texture: 3 or 4 bytes per pixel (red, green, blue
// (, alpha)), or one byte of coverage that every channel, alpha included,
// reads as (font atlases).
enum class Pixels : uint8_t { Rgb, Rgba, Coverage };

struct Backend {
    const char* name;
    // True: drawing calls always gather (no fixed-function state for a game
    // to mix its own calls into between them).
    bool gathersAlways;
    // The texture target of pictures whose sides are not both powers of two.
    uint32_t otherSizes;
    // Start-up on the current context: entry points and capabilities. False
    // when the back-end cannot run there, with what is missing on standard
    // error.
    bool (*start)(Capabilities& provided);

    // The frame: viewport, projection (0 to width, 0 to height, the view
    // reset to identity), the camera's view (a column-major 4 x 4 matrix),
    // clearing, and waiting for the driver.
    void (*setViewport)(int width, int height);
    void (*setProjection)(float width, float height);
    void (*setView)(const float* matrix);
    void (*setClearColor)(const rynColor& color);
    void (*clear)();
    void (*finish)();

    // Textures: linear filters, clamped to the edge. A new texture's target
    // is GL_TEXTURE_2D when both sides are powers of two or anySize is set,
    // else the one the back-end samples other sizes with (coordinates in
    // pixels for GL_TEXTURE_RECTANGLE_ARB). pixels may be null (contents
    // undefined).
    Texture (*createTexture)(int width, int height, Pixels format, const void* pixels,
                             bool anySize);
    // Texels (x, y, w, h) of a texture made from a rows-of-rowLength
    // picture, taken from the same place in it.
    void (*updateTexture)(Texture texture, Pixels format, int rowLength, int x, int y, int w, int h,
                          const void* picture);
    void (*setTextureRepeat)(Texture texture, bool repeat);
    void (*deleteTexture)(Texture texture);
    int (*maxTextureSize)();

    // Render targets: a framebuffer drawing into texture (0 when the driver
    // refuses it); drawing into it (its size as the viewport, the view reset)
    // and back into the window (the viewport as before).
    uint32_t (*createFramebuffer)(Texture texture);
    void (*useFramebuffer)(uint32_t framebuffer, int width, int height);
    void (*useWindow)();
    void (*deleteFramebuffer)(uint32_t framebuffer);

    // Programs from a game's sources (file names for the reports of compile
    // and link errors on standard error); the uniform of a name (-1: none);
    // values for the program in use.
    uint32_t (*createProgram)(const char* vertexSource, const char* fragmentSource,
                              const char* vertexFile, const char* fragmentFile);
    int (*uniformLocation)(uint32_t program, const char* name);
    void (*setUniformInt)(int location, int value);
    void (*setUniformFloats)(int location, int count, const float* values);

    // The window's pixels, bottom row first, red, green, blue, tightly packed.
    void (*readPixels)(int width, int height, uint8_t* out);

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

// Around the creation of the GL context (rynGraphicsInit): settles the
// choice (RYN_GRAPHICS first, then rynGraphicsSetBackend, else gl1) and asks
// for the context it needs; then puts the context attributes back. A context
// that could not be made ends the program with a message naming what the
// back-end needed.
void prepareContext();
void contextCreated(bool created);

} // namespace ryn::render

#endif
