// Systems where SDL's own pointer state is the answer (no query of the window
// system's own), and whose keys SDL names as the key table does.
#include "ryncore/platform/rynplatform_internal.h"

namespace ryn::platform {

bool systemPointerBind(SDL_Window*) {
    return false;
}

bool systemPointer(SDL_Window*, Pointer*) {
    return false;
}

void systemPointerUnbind() {}

int aliasScancode(int) {
    return 0;
}

} // namespace ryn::platform

namespace ryn::platform {

// SDL's own choice serves.
void chooseVideoDriver() {}

} // namespace ryn::platform
