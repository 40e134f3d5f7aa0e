// The graphics core's projection, for the camera module (hidden, never
// exported).
#ifndef RYN_RYNCORE_GRAPHICS_INTERNAL_H
#define RYN_RYNCORE_GRAPHICS_INTERNAL_H

namespace ryn::graphics {

// Sets the projection up for the zoom when it differs from the zoom it was
// last set up with (1 after rynGraphicsInit): gluOrtho2D(0, W / zoom, 0,
// H / zoom) with the window's size, then an identity model-view matrix. The
// zoom is remembered either way; one that is not above 0 leaves both
// matrices as they are.
void useProjectionZoom(float zoom);

} // namespace ryn::graphics

#endif
