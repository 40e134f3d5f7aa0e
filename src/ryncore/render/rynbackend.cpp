// The one place that chooses the renderer's back-end, and the context it
// asks SDL for.
#include "ryncore.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ryncore/render/gl1/ryngl1_internal.h"
#include "ryncore/render/gles/ryngles_internal.h"
#include "ryncore/render/rynbackend_internal.h"

namespace {

using ryn::render::Backend;

// Gles and GlesEs run on the same back-end table, kGles; they differ only in the context that
// prepareContext() asks SDL for.
enum class Choice { Gl1, Gles, GlesEs };

struct Attributes {
    int profile = 0;
    int major = 0;
    int minor = 0;
};

// chosen is a request and active is what backend() serves. prepareContext() alone copies one to
// the other, so a new request never swaps the back-end under a live context.
struct State {
    Choice chosen = Choice::Gl1; // by the game
    Choice active = Choice::Gl1;
    bool changed = false; // context attributes to put back
    Attributes saved;
} state;

// "gl1", "gles" (GL 3.3 core on the desktop) or "gles:es" (GLES 3.0).
bool parse(const char* name, Choice& choice) {
    if (name == nullptr) {
        return false;
    }
    if (std::strcmp(name, "gl1") == 0) {
        choice = Choice::Gl1;
    } else if (std::strcmp(name, "gles") == 0) {
        choice = Choice::Gles;
    } else if (std::strcmp(name, "gles:es") == 0) {
        choice = Choice::GlesEs;
    } else {
        // choice is written only on a match, so an unknown name leaves the caller's earlier value
        // standing.
        return false;
    }
    return true;
}

const char* nameOf(Choice choice) {
    switch (choice) {
    case Choice::Gles:
        return "gles";
    case Choice::GlesEs:
        return "gles:es";
    default:
        return "gl1";
    }
}

} // namespace

namespace ryn::render {

const Backend& backend() {
    return state.active == Choice::Gl1 ? kGl1 : kGles;
}

void prepareContext() {
    state.active = state.chosen;
    // The player's choice wins over the game's: it is how a player works
    // around a driver the game's author never saw.
    if (const char* wanted = std::getenv("RYN_GRAPHICS"); wanted != nullptr && *wanted != '\0') {
        // Parsed straight into active: chosen keeps the game's own request. An unset or empty
        // variable leaves the copy made above.
        if (!parse(wanted, state.active)) {
            std::fprintf(stderr,
                         "RYN_GRAPHICS=\"%s\" names no renderer: use gl1, gles or gles:es.\n",
                         wanted);
            std::fflush(stderr);
            std::exit(1);
        }
    }
    // gl1 runs with whatever attributes are already set, so nothing is saved and contextCreated()
    // then does nothing, even when creation failed.
    state.changed = state.active != Choice::Gl1;
    if (!state.changed) {
        return;
    }
    // SDL keeps these attributes for every context created later, so the old values must be read
    // before the first one is overwritten.
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &state.saved.profile);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &state.saved.major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &state.saved.minor);
    const bool es = state.active == Choice::GlesEs;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    // Gives 3.0 for gles:es and 3.3 for gles.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
}

// Runs after the creation attempt that follows prepareContext(). The attributes go back whether or
// not it succeeded.
void contextCreated(bool created) {
    if (state.changed) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, state.saved.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, state.saved.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, state.saved.minor);
        state.changed = false;
        if (!created) {
            std::fprintf(stderr,
                         "The %s renderer needs an %s context, which SDL could not make: %s\n",
                         nameOf(state.active),
                         state.active == Choice::GlesEs ? "OpenGL ES 3.0" : "OpenGL 3.3 core",
                         SDL_GetError());
            std::fflush(stderr);
            std::exit(1);
        }
    }
}

} // namespace ryn::render

extern "C" {

bool rynGraphicsSetBackend(const char* name) {
    // Takes effect at the next prepareContext(). False, for null or an unknown name, keeps the
    // previous request.
    return parse(name, state.chosen);
}

const char* rynGraphicsGetBackend(void) {
    // Reports the back-end in use, not the request: after setting "gles" before start-up, this
    // still returns "gl1". The string is a literal, so callers must not free it.
    return nameOf(state.active);
}

} // extern "C"
