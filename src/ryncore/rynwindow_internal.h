// Window internals shared by the RynCore modules (hidden, never exported).
#ifndef RYN_RYNCORE_WINDOW_INTERNAL_H
#define RYN_RYNCORE_WINDOW_INTERNAL_H

struct SDL_Window;

namespace ryn::window {

// The live window: null before rynWindowCreate and once a close request has
// destroyed it. Input reads the devices through it.
SDL_Window* sdlWindow();

// Destroys the window and stops SDL's video layer: the next rynWindowCreate
// starts as after load (the tests' rynTestingResetWindow).
void reset();

} // namespace ryn::window

#endif
