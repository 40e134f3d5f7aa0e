// The pointer asked from Windows itself: SDL's state follows the window's
// messages, which come after the pointer has moved and stop at the window's
// edges. Also the keys Windows names otherwise than X11.
#include <SDL.h>
#include <SDL_syswm.h>

#include "ryncore/platform/rynplatform_internal.h"

namespace ryn::platform {

bool systemPointerBind(SDL_Window*) {
    return true; // asked through the window each time
}

bool systemPointer(SDL_Window* window, Pointer* out) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    POINT at;
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_WINDOWS || GetCursorPos(&at) == 0 ||
        ScreenToClient(info.info.win.window, &at) == 0) {
        return false;
    }
    // The buttons as the user holds them, swapped as the system swaps them.
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    auto held = [](int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; };
    const uint32_t buttons = (held(swapped ? VK_RBUTTON : VK_LBUTTON) ? SDL_BUTTON_LMASK : 0) |
                             (held(VK_MBUTTON) ? SDL_BUTTON_MMASK : 0) |
                             (held(swapped ? VK_LBUTTON : VK_RBUTTON) ? SDL_BUTTON_RMASK : 0);
    *out = {true, static_cast<int>(at.x), static_cast<int>(at.y), buttons};
    return true;
}

void systemPointerUnbind() {}

// SDL reports the mute key of a Windows keyboard as AUDIOMUTE, X11's as MUTE.
int aliasScancode(int scancode) {
    return scancode == SDL_SCANCODE_MUTE ? SDL_SCANCODE_AUDIOMUTE : 0;
}

} // namespace ryn::platform

namespace ryn::platform {

// SDL's own choice serves.
void chooseVideoDriver() {}

} // namespace ryn::platform
