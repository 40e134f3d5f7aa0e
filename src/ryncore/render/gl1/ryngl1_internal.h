// The gl1 back-end's table, for the one place that chooses the back-end
// (hidden, never exported).
#ifndef RYN_RYNCORE_RENDER_GL1_INTERNAL_H
#define RYN_RYNCORE_RENDER_GL1_INTERNAL_H

#include "ryncore/render/rynbackend_internal.h"

namespace ryn::render {

extern const Backend kGl1;

} // namespace ryn::render

#endif
