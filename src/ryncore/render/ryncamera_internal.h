// Cameras' start and stop, and the placement of rotated shapes shared by the
// RynCore drawing modules (hidden).
#ifndef RYN_RYNCORE_CAMERA_INTERNAL_H
#define RYN_RYNCORE_CAMERA_INTERNAL_H

#include "ryntypes.h"

namespace ryn::graphics {

// The centre of a shape, as fractions of its size.
constexpr rynPoint kDefaultPivot = {0.5f, 0.5f};

// Multiplies the model-view matrix by a rotation of rotation degrees about the
// local origin followed by a move of the origin to (x, y). Callers bracket it
// with glPushMatrix and glPopMatrix.
//
// A rectangle (x, y, w, h) turned about the pivot (px, py) is placed with
// P = (x + w * px, y + h * py) and drawn at local (x - P.x, y - P.y).
void applyObjectTransform(float x, float y, float rotation);

// Opens the camera registry and resets the default camera (rynGraphicsInit);
// releases the registry with every camera still listed (rynGraphicsDeInit).
// A second release does nothing.
void camerasInit();
void camerasDeInit();

} // namespace ryn::graphics

#endif
