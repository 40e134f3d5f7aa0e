// Point sprites: one picture spread over a screen-aligned square at each of
// many coloured points, in one call (particles).
#include "ryncore.h"
#include "rynutil.h"

#include "ryncore/render/rynbatch_internal.h"
#include "ryncore/render/rynimage_internal.h"

namespace {

using ryn::graphics::Image;

// Calls each(particle) to hand every particle over; countOf() tells how many
// there are, asked once the picture is known.
template <typename Count, typename Each>
void draw(int imgID, float size, Count countOf, Each each) {
    const ryn::graphics::Call call;
    ryn::graphics::setPointSizeLeft(size);
    const Image* image = ryn::graphics::imageFind(imgID);
    if (image == nullptr) {
        return;
    }
    const int count = countOf();
    if (count <= 0) {
        return;
    }
    ryn::graphics::Shape v = ryn::graphics::begin(
        ryn::graphics::Kind::PointSprites, ryn::graphics::imageTexture(image, 0), size, count);
    const rynColor* last = nullptr;
    each([&v, &last](const rynPoint& position, const rynColor& color) {
        v.color(color);
        v.vertex(position.x, position.y);
        last = &color;
    });
    // The last particle's colour is the current colour afterwards.
    ryn::graphics::setCurrentColor(last->red, last->green, last->blue, last->alpha);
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
    draw(
        imgID, size, [count] { return count; },
        [&](auto particle) {
            for (int i = 0; i < count; ++i) {
                particle(points[i], colors[i]);
            }
        });
}

void rynGraphicsRenderPointSprite1(int imgID, float size, int count,
                                   const rynPointSprite* sprites) {
    draw(
        imgID, size, [count] { return count; },
        [&](auto particle) {
            for (int i = 0; i < count; ++i) {
                particle(sprites[i].position, sprites[i].color);
            }
        });
}

void rynGraphicsRenderPointSprite2(int imgID, float size, int listID) {
    draw(
        imgID, size, [listID] { return rynLinkedListSize(listID); },
        [&](auto particle) {
            for (void* p = rynLinkedListGetFirst(listID); p != nullptr;
                 p = rynLinkedListGetNext(listID)) {
                const rynPointSprite* sprite = static_cast<const rynPointSprite*>(p);
                particle(sprite->position, sprite->color);
            }
        });
}

} // extern "C"
