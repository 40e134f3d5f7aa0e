// The one place that chooses the renderer's back-end.
#include "ryncore/render/gl1/ryngl1_internal.h"
#include "ryncore/render/rynbackend_internal.h"

namespace ryn::render {

const Backend& backend() {
    return kGl1;
}

} // namespace ryn::render
