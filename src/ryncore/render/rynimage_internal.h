// The image registry, shared by images, sprites, point sprites and
// render-target pictures (hidden, never exported).
#ifndef RYN_RYNCORE_IMAGE_INTERNAL_H
#define RYN_RYNCORE_IMAGE_INTERNAL_H

#include <cstdint>

#include "ryncore/render/rynbackend_internal.h"

namespace ryn::graphics {

constexpr int kMaxSpriteFrames = 50;

// One picture of the registry. A sprite's isPowerOfTwo, width and height are
// those of its last frame that was read; every frame is drawn with them.
struct Image {
    int32_t id;
    // The caller's text, kept by reference; null for a render-target picture.
    const char* name;
    // True: GL_TEXTURE_2D, coordinates 0 to 1. False: GL_TEXTURE_RECTANGLE_ARB,
    // coordinates in pixels.
    bool isPowerOfTwo;
    int32_t frameCount;
    int32_t width;
    int32_t height;
    // Frame i uses textures[i]; 0 (no texture) for a frame that was not read.
    uint32_t textures[kMaxSpriteFrames];
};

// Opens the image registry (rynGraphicsInit); releases it with every record
// still listed (rynGraphicsDeInit), after the render targets. A second
// release does nothing.
void imagesInit();
void imagesDeInit();

// A new zeroed record (no name, no frames) with the next identifier of the
// shared counter, appended to the registry. The caller fills it in.
Image* imageAdd();

// Removes a record from the registry and frees it; the only way to remove one
// (lookups cache the last record found). rynGraphicsDeInit frees the rest.
//
// The record's textures are left alive on purpose; they go with the context
// at rynGraphicsDeInit. A render target's picture can be destroyed as an
// image while the target lives, and its framebuffer still draws into that
// texture; a batched run not yet drawn may still use it; and the renderer's
// state cache would take a new texture given the same name for the one it
// has bound and skip the bind.
void imageRemove(Image* image);

// The first record with that identifier or, by name, the first whose name
// equals it exactly; records without a name never match. Null when none.
Image* imageFind(int imgID);
Image* imageFindByName(const char* name);

// The record named fileName, or a new one read from that TGA file.
Image* imageCreate(const char* fileName);

// A new texture of width x height with colorType bytes per pixel (3: GL_RGB;
// 4, or anything else: GL_RGBA) from pixels, which may be null (contents left
// undefined). GL_TEXTURE_2D when both sides are powers of two, else
// GL_TEXTURE_RECTANGLE_ARB; linear filters, clamped to the edge; left bound.
uint32_t imageUploadTexture(int width, int height, int colorType, const void* pixels);

// The texture frame is drawn with (no texture for a frame the record lacks).
render::Texture imageTexture(const Image* image, int frame);

} // namespace ryn::graphics

#endif
