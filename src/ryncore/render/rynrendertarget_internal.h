// Start and stop of the render-target registry, for the graphics core (hidden).
#ifndef RYN_RYNCORE_RENDERTARGET_INTERNAL_H
#define RYN_RYNCORE_RENDERTARGET_INTERNAL_H

namespace ryn::graphics {

// Opens the render-target registry (rynGraphicsInit); releases it with every
// target still listed (rynGraphicsDeInit), before the image registry, which
// frees their pictures. A second release does nothing.
void renderTargetsInit();
void renderTargetsDeInit();

} // namespace ryn::graphics

#endif
