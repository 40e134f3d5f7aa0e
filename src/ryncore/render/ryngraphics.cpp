// Graphics core: the GL context on the window, capabilities, viewport and
// projection, the start and stop of every renderer module, and the per-frame
// scene state.
#include "ryncore.h"

#include <GL/glew.h> // GL's blend factors, which both back-ends speak
#include <SDL.h>

#include <cstdlib>

#include "ryncore/render/rynbackend_internal.h"
#include "ryncore/render/rynbatch_internal.h"
#include "ryncore/render/ryncamera_internal.h"
#include "ryncore/render/rynfont_internal.h"
#include "ryncore/render/ryngraphics_internal.h"
#include "ryncore/render/rynimage_internal.h"
#include "ryncore/render/rynrendertarget_internal.h"

namespace {

struct State {
    // The GL context on the window; null before rynGraphicsInit, after
    // rynGraphicsDeInit, and when the window gave none.
    SDL_GLContext context = nullptr;
    SDL_Window* contextWindow = nullptr;
    // Found by rynGraphicsInit and kept after rynGraphicsDeInit.
    ryn::render::Capabilities provided;
    // As the game last set it, known or not.
    int blendingMode = 0;
    // The zoom the projection was last set up with.
    float projectionZoom = 1.0f;
} state;

void setUpProjection() {
    const float zoom = state.projectionZoom;
    if (!(zoom > 0.0f)) {
        return;
    }
    ryn::render::backend().setProjection(static_cast<float>(rynWindowGetWidth()) / zoom,
                                         static_cast<float>(rynWindowGetHeight()) / zoom);
}

} // namespace

namespace ryn::graphics {

void useProjectionZoom(float zoom) {
    if (zoom != state.projectionZoom) {
        state.projectionZoom = zoom;
        setUpProjection();
    }
}

} // namespace ryn::graphics

extern "C" {

void rynGraphicsInit(void) {
    State& s = state;
    s.contextWindow = static_cast<SDL_Window*>(rynWindowGetDC());
    ryn::render::prepareContext();
    s.context = s.contextWindow != nullptr ? SDL_GL_CreateContext(s.contextWindow) : nullptr;
    ryn::render::contextCreated(s.contextWindow == nullptr || s.context != nullptr);
    if (s.context != nullptr) {
        SDL_GL_MakeCurrent(s.contextWindow, s.context);
    }

    // Never a quiet fall-back to another back-end: the game chose this one.
    s.provided = {};
    if (!ryn::render::backend().start(s.provided)) {
        std::exit(1);
    }

    // A fresh context has blending off and identity matrices; the stored
    // state says the same.
    s.blendingMode = 0;
    s.projectionZoom = 1.0f;

    ryn::graphics::batchInit();
    ryn::render::backend().setViewport(rynWindowGetWidth(), rynWindowGetHeight());
    setUpProjection();

    ryn::graphics::imagesInit();
    ryn::graphics::fontsInit();
    ryn::graphics::renderTargetsInit();
    ryn::graphics::camerasInit();
}

void rynGraphicsDeInit(void) {
    ryn::graphics::batchDeInit();
    ryn::graphics::camerasDeInit();
    // Before the images: the image registry frees the targets' pictures.
    ryn::graphics::renderTargetsDeInit();
    ryn::graphics::fontsDeInit();
    ryn::graphics::imagesDeInit();
    State& s = state;
    if (s.context != nullptr) {
        // Textures, display lists, framebuffers and programs go with the context.
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(s.context);
        s.context = nullptr;
        s.contextWindow = nullptr;
    }
}

bool rynGraphicsIsSupportGLSL(void) {
    return state.provided.glsl;
}

bool rynGraphicsIsSupportRectTex(void) {
    return state.provided.rectangleTextures;
}

bool rynGraphicsIsSupportPointSprite(void) {
    return state.provided.pointSprites;
}

bool rynGraphicsIsSupportFBOSupport(void) {
    return state.provided.framebuffers;
}

void rynGraphicsBeginScene(void) {
    ryn::graphics::batchDraw();
    ryn::render::backend().clear();
    rynGraphicsSetColor0(0.0f, 0.0f, 0.0f, 0.0f);
    rynGraphicsSetBlendingMode(0);
}

void rynGraphicsEndScene(void) {
    rynGraphicsFlush();
    ryn::render::backend().finish();
    rynWindowSwap();
}

void rynGraphicsSetBgColor0(float r, float g, float b) {
    ryn::render::backend().setClearColor(rynColor{r, g, b, 0.0f});
}

void rynGraphicsSetBgColor1(float r, float g, float b, float a) {
    ryn::render::backend().setClearColor(rynColor{r, g, b, a});
}

void rynGraphicsSetBgColor2(const rynColor* color) {
    ryn::render::backend().setClearColor(*color);
}

void rynGraphicsSetColor0(float r, float g, float b, float a) {
    // Gathered vertices carry their colour; GL gets it at the end of the
    // call (default mode) or at the flush.
    const ryn::graphics::Call call;
    ryn::graphics::setCurrentColor(r, g, b, a);
}

void rynGraphicsSetColor1(const rynColor* color) {
    rynGraphicsSetColor0(color->red, color->green, color->blue, color->alpha);
}

void rynGraphicsSetBlendingMode(int mode) {
    state.blendingMode = mode;
    bool enabled = true;
    uint32_t source = GL_ZERO;
    uint32_t destination = GL_ZERO;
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
        source = GL_SRC_ALPHA;
        destination = GL_ONE_MINUS_SRC_ALPHA;
        break;
    case 4:
        source = GL_ONE_MINUS_DST_COLOR;
        destination = GL_ONE;
        break;
    default:
        enabled = false;
        break;
    }
    const ryn::graphics::Call call;
    ryn::graphics::setBlend(enabled, source, destination);
}

int rynGraphicsGetBlendingMode(void) {
    return state.blendingMode;
}

} // extern "C"
