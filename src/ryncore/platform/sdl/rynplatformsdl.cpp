// The platform on SDL2: the clock (the C library's monotonic counter), the
// event queue, focus, keyboard and pointer state, message boxes.
#include <SDL.h>

#include <cstdlib>
#include <ctime>

#include "ryncore/platform/rynplatform_internal.h"

namespace {

static_assert(ryn::platform::kScancodes == SDL_NUM_SCANCODES, "one key state per SDL scancode");

struct State {
    const ryn::platform::System* standIn = nullptr;
    // The event a wait took from the head of SDL's queue: the next poll's
    // answer. (SDL's wait without an event to fill returns at once while its
    // internal poll marker is queued, which it nearly always is.)
    SDL_Event waited;
    bool hasWaited = false;
} state;

int64_t monotonicNanoseconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

int64_t counterFrequency() {
    return 1000000000LL;
}

uint32_t milliseconds() {
    return static_cast<uint32_t>(monotonicNanoseconds() / 1000000LL);
}

bool pollEvent(SDL_Event* event) {
    if (state.hasWaited) {
        *event = state.waited;
        state.hasWaited = false;
        return true;
    }
    return SDL_PollEvent(event) != 0;
}

void dropEvents() {
    state.hasWaited = false;
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void waitEvent(int milliseconds) {
    if (!state.hasWaited) {
        state.hasWaited = SDL_WaitEventTimeout(&state.waited, milliseconds) != 0;
    }
}

bool hasFocus(SDL_Window* window) {
    return window != nullptr && SDL_GetKeyboardFocus() == window;
}

void keys(bool* down) {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int i = 0; i < ryn::platform::kScancodes; ++i) {
        down[i] = i < count && state[i] != 0;
    }
}

ryn::platform::Pointer pointer(SDL_Window* window) {
    ryn::platform::Pointer at{};
    if (ryn::platform::systemPointer(window, &at)) {
        return at;
    }
    int x = 0;
    int y = 0;
    const Uint32 buttons = SDL_GetMouseState(&x, &y);
    return {true, x, y, buttons};
}

void pointerMotion(int* dx, int* dy) {
    SDL_GetRelativeMouseState(dx, dy);
}

void bindPointer(SDL_Window* window) {
    if (window == nullptr) {
        ryn::platform::systemPointerUnbind();
    } else {
        ryn::platform::systemPointerBind(window);
    }
}

bool messageBox(const char* caption, const char* text, bool warningIcon) {
    // Without a display SDL's box would wait on nothing.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        return false;
    }
    const Uint32 flags = warningIcon ? SDL_MESSAGEBOX_WARNING : 0;
    return SDL_ShowSimpleMessageBox(flags, caption, text, nullptr) == 0;
}

const ryn::platform::System kSdl = {
    counterFrequency, monotonicNanoseconds,
    milliseconds,     pollEvent,
    dropEvents,       waitEvent,
    hasFocus,         keys,
    pointer,          pointerMotion,
    bindPointer,      messageBox,
};

} // namespace

namespace ryn::platform {

const System& system() {
    return state.standIn != nullptr ? *state.standIn : kSdl;
}

void setSystem(const System* standIn) {
    state.standIn = standIn;
}

const System& sdlSystem() {
    return kSdl;
}

} // namespace ryn::platform
