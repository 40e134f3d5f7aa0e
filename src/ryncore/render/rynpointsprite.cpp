// Point sprites: one picture spread over a screen-aligned square at each of
// many coloured points, in one call (particles).
#include "ryncore.h"
#include "rynutil.h"

#include <GL/glew.h>

#include "ryncore/render/rynbatch_internal.h"
#include "ryncore/render/rynimage_internal.h"

namespace {

using ryn::graphics::Image;

struct State {
    // The colour of the last particle drawn by the running call.
    const rynColor* lastColor = nullptr;
} state;

// Sets the point size and, for a known picture, binds it and enables
// texture-coordinate replacement; the picture, or null to draw nothing.
// While batching, they draw on their own through the state cache, texturing
// left on for the next batched draw.
const Image* begin(int imgID, float size) {
    if (ryn::graphics::batching()) {
        ryn::graphics::batchDraw();
        ryn::graphics::setPointSizeLeft(size);
        ryn::graphics::cachePointSize(size);
    } else {
        glPointSize(size);
    }
    const Image* image = ryn::graphics::imageFind(imgID);
    if (image == nullptr) {
        return nullptr;
    }
    ryn::graphics::countDraws(1);
    ryn::graphics::imageBind(image, 0);
    glTexEnvf(GL_POINT_SPRITE_ARB, GL_COORD_REPLACE_ARB, GL_TRUE);
    glEnable(GL_POINT_SPRITE_ARB);
    glBegin(GL_POINTS);
    return image;
}

void particle(const rynPoint& position, const rynColor& color) {
    glColor4f(color.red, color.green, color.blue, color.alpha);
    glVertex2f(position.x, position.y);
    state.lastColor = &color;
}

void end(const Image* image) {
    glEnd();
    glDisable(GL_POINT_SPRITE_ARB);
    // While batching, the particles' colours went to GL behind the renderer's
    // back: the last one is the current colour.
    const rynColor* last = state.lastColor;
    if (ryn::graphics::batching() && last != nullptr) {
        ryn::graphics::setCurrentColor(last->red, last->green, last->blue, last->alpha);
    }
    ryn::graphics::imageRelease(image);
    state.lastColor = nullptr;
}

} // namespace

extern "C" {

int rynGraphicsCreatePointSprite(const char* fileName) {
    return ryn::graphics::imageCreate(fileName)->id;
}

void rynGraphicsDestroyPointSprite(int imgID) {
    rynGraphicsDestroyImg(imgID);
}

void rynGraphicsRenderPointSprite0(int imgID, float size, int count, const rynColor* colors,
                                   const rynPoint* points) {
    const Image* image = begin(imgID, size);
    if (image == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        particle(points[i], colors[i]);
    }
    end(image);
}

void rynGraphicsRenderPointSprite1(int imgID, float size, int count,
                                   const rynPointSprite* sprites) {
    const Image* image = begin(imgID, size);
    if (image == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        particle(sprites[i].position, sprites[i].color);
    }
    end(image);
}

void rynGraphicsRenderPointSprite2(int imgID, float size, int listID) {
    const Image* image = begin(imgID, size);
    if (image == nullptr) {
        return;
    }
    for (void* p = rynLinkedListGetFirst(listID); p != nullptr; p = rynLinkedListGetNext(listID)) {
        const rynPointSprite* sprite = static_cast<const rynPointSprite*>(p);
        particle(sprite->position, sprite->color);
    }
    end(image);
}

} // extern "C"
