// Graphics state shared by the RynCore graphics modules (hidden, never exported).
#ifndef RYN_RYNCORE_GRAPHICS_INTERNAL_H
#define RYN_RYNCORE_GRAPHICS_INTERNAL_H

namespace ryn::graphics {

// The registries are lists of heap records whose first field is the record's
// identifier. Every record a module puts into one comes from malloc (wrap it
// in RYN_CHECK_ALLOC) and belongs to the graphics core from then on:
// rynGraphicsDeInit frees each record still listed with free() and destroys
// the lists. A module that destroys a record itself removes it first.
// The IDs are 0 (no list) before rynGraphicsInit and after rynGraphicsDeInit.
struct State {
    int imageRegistry = 0; // images, sprites, point sprites, render-target pictures
    // The zoom the projection was last set up with.
    float projectionZoom = 1.0f;
};

State& state();

// Loads gluOrtho2D(0, W / zoom, 0, H / zoom) with the window's size and the
// projection zoom, then an identity model-view matrix. A zoom that is not
// above 0 leaves both matrices as they are.
void setUpProjection();

} // namespace ryn::graphics

#endif
