// Window internals shared by the RynCore modules (hidden, never exported).
#ifndef RYN_RYNCORE_WINDOW_INTERNAL_H
#define RYN_RYNCORE_WINDOW_INTERNAL_H

struct SDL_Window;

// The live window: null before rynWindowCreate and once a close request has
// destroyed it. Input binds its devices to it.
SDL_Window* rynWindowGetHandle();

#endif
