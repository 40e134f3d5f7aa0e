// Graphics core: the GL context on the window, capabilities, viewport and
// projection, the registries, and the per-frame scene state.
#include "ryncore.h"
#include "rynutil.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL.h>

#include <cstdlib>

#include "ryncore/rynbatch_internal.h"
#include "ryncore/ryncamera_internal.h"
#include "ryncore/rynfont_internal.h"
#include "ryncore/rynrendertarget_internal.h"
#include "ryncore/ryngraphics_internal.h"

namespace ryn::graphics {

// Creates the GL context on the window and keeps the drawing state above it: capabilities,
// projection, colour and blending. rynGraphicsInit has to come first, since it makes the context
// current before looking up extensions and starting the batch, font, render target and camera
// modules; rynGraphicsDeInit stops them before deleting the context. A frame runs from
// rynGraphicsBeginScene to rynGraphicsEndScene, and colour and blending changes in between go to
// the batch while it is batching, otherwise straight to GL. The state block returned here is a
// single static shared with the other renderer modules.
State& state() {
    static State s;
    return s;
}

void setUpProjection() {
    const float zoom = state().projectionZoom;
    // Written as a negation so that NaN is turned away along with zero and negative zooms, before
    // either matrix is touched.
    if (!(zoom > 0.0f)) {
        return;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A 640 x 480 window at zoom 2 shows 0 to 320 by 0 to 240, so everything appears twice as
    // large. The origin is the bottom-left corner.
    gluOrtho2D(0.0, static_cast<float>(rynWindowGetWidth()) / zoom, 0.0,
               static_cast<float>(rynWindowGetHeight()) / zoom);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

} // namespace ryn::graphics

namespace {

using ryn::graphics::state;

SDL_GLContext context = nullptr;
SDL_Window* contextWindow = nullptr;
bool supportGLSL = false;
bool supportRectTex = false;
bool supportPointSprite = false;
bool supportFBO = false;
int blendingMode = 0;

// Frees every record still listed, then the list itself.
void releaseRegistry(int& listID) {
    // An ID of 0 or less stands for no list, so a registry that was already released is skipped.
    if (listID <= 0) {
        return;
    }
    for (void* record = rynLinkedListGetFirst(listID); record != nullptr;
         record = rynLinkedListGetNext(listID)) {
        std::free(record);
    }
    // Destroyed only after the walk, which still needs the list to reach the next record.
    rynLinkedListDestroy(listID);
    listID = 0;
}

} // namespace

extern "C" {

void rynGraphicsInit(void) {
    ryn::graphics::State& s = state();
    contextWindow = static_cast<SDL_Window*>(rynWindowGetDC());
    context = contextWindow != nullptr ? SDL_GL_CreateContext(contextWindow) : nullptr;
    if (context != nullptr) {
        SDL_GL_MakeCurrent(contextWindow, context);
    }

    // GLEW looks its entry points up in the current context, so this has to follow
    // SDL_GL_MakeCurrent and precede the capability flags.
    glewInit();
    supportGLSL = GLEW_ARB_vertex_shader && GLEW_ARB_fragment_shader;
    supportRectTex = GLEW_ARB_texture_rectangle;
    supportPointSprite = GLEW_ARB_point_sprite;
    supportFBO = GLEW_EXT_framebuffer_object;

    // A fresh context has blending off and identity matrices; the stored
    // state says the same.
    blendingMode = 0;
    s.projectionZoom = 1.0f;

    ryn::graphics::batchInit();
    glViewport(0, 0, rynWindowGetWidth(), rynWindowGetHeight());
    ryn::graphics::setUpProjection();

    s.imageRegistry = rynLinkedListCreate();
    ryn::graphics::fontsInit();
    ryn::graphics::renderTargetsInit();
    ryn::graphics::camerasInit();
}

void rynGraphicsDeInit(void) {
    ryn::graphics::State& s = state();
    // The modules and the image registry are torn down while the context is still current; only
    // then is it deleted.
    ryn::graphics::batchDeInit();
    ryn::graphics::camerasDeInit();
    ryn::graphics::renderTargetsDeInit();
    ryn::graphics::fontsDeInit();
    releaseRegistry(s.imageRegistry);
    if (context != nullptr) {
        // Textures, display lists, framebuffers and programs go with the context.
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(context);
        context = nullptr;
        contextWindow = nullptr;
    }
}

bool rynGraphicsIsSupportGLSL(void) {
    return supportGLSL;
}

bool rynGraphicsIsSupportRectTex(void) {
    return supportRectTex;
}

bool rynGraphicsIsSupportPointSprite(void) {
    return supportPointSprite;
}

bool rynGraphicsIsSupportFBOSupport(void) {
    return supportFBO;
}

void rynGraphicsBeginScene(void) {
    // What the batch still holds is drawn before the clear, so it cannot end up on top of the new
    // scene.
    ryn::graphics::batchDraw();
    glClear(GL_COLOR_BUFFER_BIT);
    // Each scene starts with transparent black and blending off; a colour or mode set before this
    // call does not carry over.
    rynGraphicsSetColor0(0.0f, 0.0f, 0.0f, 0.0f);
    rynGraphicsSetBlendingMode(0);
}

void rynGraphicsEndScene(void) {
    rynGraphicsFlush();
    // Waits until GL has completed the flushed commands before the buffers are swapped.
    glFinish();
    rynWindowSwap();
}

void rynGraphicsSetBgColor0(float r, float g, float b) {
    glClearColor(r, g, b, 0.0f);
}

void rynGraphicsSetBgColor1(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
}

void rynGraphicsSetBgColor2(const rynColor* color) {
    glClearColor(color->red, color->green, color->blue, color->alpha);
}

void rynGraphicsSetColor0(float r, float g, float b, float a) {
    // Batched vertices carry their colour; GL gets it back at the flush.
    if (ryn::graphics::batching()) {
        ryn::graphics::setCurrentColor(r, g, b, a);
    } else {
        glColor4f(r, g, b, a);
    }
}

void rynGraphicsSetColor1(const rynColor* color) {
    rynGraphicsSetColor0(color->red, color->green, color->blue, color->alpha);
}

void rynGraphicsSetBlendingMode(int mode) {
    // Stored before the switch, so rynGraphicsGetBlendingMode returns even a mode that falls to
    // the default and draws unblended.
    blendingMode = mode;
    bool enabled = true;
    GLenum source = GL_ZERO;
    GLenum destination = GL_ZERO;
    switch (mode) {
    case 1:
        source = GL_ONE;
        destination = GL_ONE;
        break;
    case 2:
        source = GL_SRC_ALPHA;
        destination = GL_ONE;
        break;
    case 3:
        // Source alpha 0.25 gives a quarter of the new colour plus three quarters of what is
        // already there.
        source = GL_SRC_ALPHA;
        destination = GL_ONE_MINUS_SRC_ALPHA;
        break;
    case 4:
        // Adds the source scaled by what is left up to 1: 0.5 over 0.5 gives 0.5 * 0.5 + 0.5 =
        // 0.75.
        source = GL_ONE_MINUS_DST_COLOR;
        destination = GL_ONE;
        break;
    default:
        enabled = false;
        break;
    }
    if (ryn::graphics::batching()) {
        ryn::graphics::cacheBlend(enabled, source, destination);
        return;
    }
    if (!enabled) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(source, destination);
}

int rynGraphicsGetBlendingMode(void) {
    return blendingMode;
}

} // extern "C"
