// Render targets: framebuffer objects drawing into a picture of the shared
// image registry, which is then drawn like any image (post-processing).
#include "ryncore.h"
#include "rynutil.h"

#include <GL/glew.h>

#include <cstdlib>

#include "common/rynassert.h"
#include "ryncore/rynbatch_internal.h"
#include "ryncore/ryngraphics_internal.h"
#include "ryncore/rynimage_internal.h"

namespace {

using ryn::graphics::Image;
using ryn::graphics::state;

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

int nextTargetID = 0;

RenderTarget* findTarget(int targetID) {
    const int registry = state().renderTargetRegistry;
    if (registry <= 0) {
        return nullptr;
    }
    for (void* p = rynLinkedListGetFirst(registry); p != nullptr;
         p = rynLinkedListGetNext(registry)) {
        RenderTarget* target = static_cast<RenderTarget*>(p);
        if (target->id == targetID) {
            return target;
        }
    }
    return nullptr;
}

} // namespace

extern "C" {

int rynGraphicsCreateRenderingTarget(int width, int height, int colorType) {
    Image* picture = ryn::graphics::imageAdd();
    picture->frameCount = 1;
    picture->width = width;
    picture->height = height;
    picture->textures[0] = ryn::graphics::imageUploadTexture(width, height, colorType, nullptr);
    picture->isPowerOfTwo = rynMathIsPowerTwo(static_cast<float>(width)) &&
                            rynMathIsPowerTwo(static_cast<float>(height));

    RenderTarget* target =
        RYN_CHECK_ALLOC(static_cast<RenderTarget*>(std::calloc(1, sizeof(RenderTarget))));
    target->pictureID = picture->id;
    target->width = width;
    target->height = height;

    GLuint framebuffer = 0;
    ryn::graphics::batchDraw();
    glGenFramebuffersEXT(1, &framebuffer);
    target->framebuffer = framebuffer;
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                              picture->isPowerOfTwo ? GL_TEXTURE_2D : GL_TEXTURE_RECTANGLE_ARB,
                              picture->textures[0], 0);
    if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) {
        std::exit(1);
    }
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

    target->id = nextTargetID++;
    rynLinkedListAdd(state().renderTargetRegistry, target);
    return target->id;
}

void rynGraphicsSetRenderingTarget(int targetID) {
    // What is pending belongs to the picture drawn so far.
    ryn::graphics::batchDraw();
    if (targetID == kWindow) {
        glPopAttrib();
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        return;
    }
    const RenderTarget* target = findTarget(targetID);
    if (target == nullptr) {
        return;
    }
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target->framebuffer);
    glPushAttrib(GL_VIEWPORT_BIT);
    glViewport(0, 0, target->width, target->height);
    // The projection stays the window's: its whole area maps onto the picture.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void rynGraphicsClearRenderingTarget(void) {
    ryn::graphics::batchDraw();
    // The clear colour is shared with the window's background on purpose.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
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
    const GLuint framebuffer = target->framebuffer;
    ryn::graphics::batchDraw();
    glDeleteFramebuffersEXT(1, &framebuffer);
    if (Image* picture = ryn::graphics::imageFind(target->pictureID)) {
        ryn::graphics::imageRemove(picture);
    }
    rynLinkedListDel(state().renderTargetRegistry, target);
    std::free(target);
}

} // extern "C"
