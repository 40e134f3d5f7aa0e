// Cameras' start and stop, and the placement of rotated shapes shared by the
// RynCore drawing modules (hidden).
#ifndef RYN_RYNCORE_CAMERA_INTERNAL_H
#define RYN_RYNCORE_CAMERA_INTERNAL_H

#include "ryntypes.h"

namespace ryn::graphics {

// The centre of a shape, as fractions of its size.
constexpr rynPoint kDefaultPivot = {0.5f, 0.5f};

// Opens the camera registry and resets the default camera (rynGraphicsInit);
// releases the registry with every camera still listed (rynGraphicsDeInit).
// A second release does nothing.
void camerasInit();
void camerasDeInit();

} // namespace ryn::graphics

#endif
