// The graphics core's state, shared with the RynCore renderer modules
// (hidden, never exported).
#ifndef RYN_RYNCORE_GRAPHICS_INTERNAL_H
#define RYN_RYNCORE_GRAPHICS_INTERNAL_H

#include <SDL.h>

namespace ryn::graphics {

// The graphics core's state, which the camera module shares for the zoom.
struct State {
    // The GL context on the window; null before rynGraphicsInit, after
    // rynGraphicsDeInit, and when the window gave none.
    SDL_GLContext context = nullptr;
    SDL_Window* contextWindow = nullptr;
    // Found by rynGraphicsInit and kept after rynGraphicsDeInit.
    bool supportGLSL = false;
    bool supportRectTex = false;
    bool supportPointSprite = false;
    bool supportFBO = false;
    // As the game last set it, known or not.
    int blendingMode = 0;
    // The zoom the projection was last set up with.
    float projectionZoom = 1.0f;
};

// Inside namespace ryn::graphics this accessor hides the file-local `state`
// block of a module that includes this header: such a module reaches its own
// block there through helpers of its anonymous namespace.
State& state();

// Loads gluOrtho2D(0, W / zoom, 0, H / zoom) with the window's size and the
// projection zoom, then an identity model-view matrix. A zoom that is not
// above 0 leaves both matrices as they are.
void setUpProjection();

} // namespace ryn::graphics

#endif
