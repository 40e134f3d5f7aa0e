// Render targets: framebuffer objects drawing into a picture of the shared
// image registry, which is then drawn like any image (post-processing).
#include "ryncore.h"
#include "rynutil.h"

#include <cstdint>
#include <cstdlib>

#include "common/rynregistry.h"
#include "ryncore/render/rynbackend_internal.h"
#include "ryncore/render/rynbatch_internal.h"
#include "ryncore/render/rynimage_internal.h"
#include "ryncore/render/rynrendertarget_internal.h"

namespace {

using ryn::graphics::Image;

constexpr int kWindow = -1;

// The picture is named by its image identifier, not held by pointer: a game
// may destroy it through the image functions while the target lives.
struct RenderTarget {
    int32_t id;
    uint32_t framebuffer;
    int32_t pictureID;
    int32_t width;
    int32_t height;
};

struct State {
    ryn::Registry<RenderTarget> targets;
    int32_t nextID = 0; // never reset: identifiers are never reused
} state;

// Null for an identifier that names no target, and before rynGraphicsInit.
RenderTarget* findTarget(int targetID) {
    return state.targets.isOpen() ? state.targets.find(targetID) : nullptr;
}

} // namespace

namespace ryn::graphics {

void renderTargetsInit() {
    state.targets.open();
}

void renderTargetsDeInit() {
    // Target records only name their pictures; the image registry frees those.
    if (state.targets.isOpen()) {
        state.targets.releaseAll();
    }
}

} // namespace ryn::graphics

extern "C" {

int rynGraphicsCreateRenderingTarget(int width, int height, int colorType) {
    Image* picture = ryn::graphics::imageAdd();
    picture->frameCount = 1;
    picture->width = width;
    picture->height = height;
    picture->textures[0] = ryn::graphics::imageUploadTexture(width, height, colorType, nullptr);
    picture->isPowerOfTwo = rynMathIsPowerTwo(static_cast<float>(width)) &&
                            rynMathIsPowerTwo(static_cast<float>(height));

    ryn::graphics::batchDraw();
    const uint32_t framebuffer =
        ryn::render::backend().createFramebuffer(ryn::graphics::imageTexture(picture, 0));
    if (framebuffer == 0) {
        std::exit(1);
    }

    RenderTarget* target = state.targets.create(state.nextID++);
    target->framebuffer = framebuffer;
    target->pictureID = picture->id;
    target->width = width;
    target->height = height;
    return target->id;
}

void rynGraphicsSetRenderingTarget(int targetID) {
    // What is pending belongs to the picture drawn so far.
    ryn::graphics::batchDraw();
    if (targetID == kWindow) {
        ryn::render::backend().useWindow();
        return;
    }
    const RenderTarget* target = findTarget(targetID);
    if (target == nullptr) {
        return;
    }
    // The projection stays the window's: its whole area maps onto the picture.
    ryn::render::backend().useFramebuffer(target->framebuffer, target->width, target->height);
}

void rynGraphicsClearRenderingTarget(void) {
    ryn::graphics::batchDraw();
    // The clear colour is shared with the window's background on purpose.
    const ryn::render::Backend& gpu = ryn::render::backend();
    gpu.setClearColor(rynColor{0.0f, 0.0f, 0.0f, 0.0f});
    gpu.clear();
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gpu.setView(kIdentity);
}

int rynGraphicsRenderingTargetGetImgID(int targetID) {
    const RenderTarget* target = findTarget(targetID);
    return target != nullptr ? target->pictureID : -1;
}

void rynGraphicsDestroyRenderingTarget(int targetID) {
    RenderTarget* target = findTarget(targetID);
    if (target == nullptr) {
        return;
    }
    ryn::graphics::batchDraw();
    ryn::render::backend().deleteFramebuffer(target->framebuffer);
    if (Image* picture = ryn::graphics::imageFind(target->pictureID)) {
        ryn::graphics::imageRemove(picture);
    }
    state.targets.remove(target);
}

} // extern "C"
