// The pointer asked from X itself where SDL draws through X11: SDL's own
// state misses moves made through XTest, and its global query does not follow
// them either (see the platform notes). XQueryPointer is found in the X
// library SDL has loaded; a window SDL draws some other way is left to SDL.
#include <SDL.h>
#include <SDL_syswm.h>

#include "ryncore/platform/rynplatform_internal.h"

namespace {

using QueryPointerFn = Bool (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*,
                                unsigned int*);

struct State {
    void* library = nullptr; // kept loaded for the process
    QueryPointerFn queryPointer = nullptr;
    Display* display = nullptr;
    Window window = 0;
} state;

} // namespace

namespace ryn::platform {

bool systemPointerBind(SDL_Window* window) {
    state.display = nullptr;
    state.window = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    if (state.library == nullptr) {
        state.library = SDL_LoadObject("libX11.so.6");
    }
    if (state.library != nullptr && state.queryPointer == nullptr) {
        state.queryPointer =
            reinterpret_cast<QueryPointerFn>(SDL_LoadFunction(state.library, "XQueryPointer"));
    }
    if (state.queryPointer == nullptr) {
        return false;
    }
    state.display = info.info.x11.display;
    state.window = info.info.x11.window;
    return true;
}

bool systemPointer(SDL_Window*, Pointer* out) {
    if (state.queryPointer == nullptr || state.display == nullptr) {
        return false;
    }
    Window root;
    Window child;
    int rootX;
    int rootY;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    const bool sameScreen = state.queryPointer(state.display, state.window, &root, &child, &rootX,
                                               &rootY, &x, &y, &mask) != 0;
    const uint32_t buttons = ((mask & Button1Mask) != 0 ? SDL_BUTTON_LMASK : 0) |
                             ((mask & Button2Mask) != 0 ? SDL_BUTTON_MMASK : 0) |
                             ((mask & Button3Mask) != 0 ? SDL_BUTTON_RMASK : 0);
    *out = {sameScreen, x, y, buttons};
    return true;
}

void systemPointerUnbind() {
    state.display = nullptr;
    state.window = 0;
}

} // namespace ryn::platform

namespace ryn::platform {

// X11 names the keys as the key table does.
int aliasScancode(int) {
    return 0;
}

} // namespace ryn::platform

namespace ryn::platform {

// X11 unless the user names another driver (SDL_VIDEODRIVER): GLEW's GLX
// build loads GL only on an X11 context (XWayland on a Wayland desktop), and
// the pointer is asked from X. A named driver is taken as asked.
void chooseVideoDriver() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

} // namespace ryn::platform
