// Setters and queries of the shared value types: rectangles, colours, vectors.
#include "ryntypes.h"

extern "C" {

// Fills and reads caller-owned values through pointers that must not be null. Rectangles store a
// corner and a size; far edges and midpoints are computed on each call, so they follow any field
// change.
void rynRectSet(rynRect* rect, float x, float y, float width, float height) {
    rect->x = x;
    rect->y = y;
    rect->width = width;
    rect->height = height;
}

float rynRectMidX(const rynRect* rect) {
    return rect->x + rect->width / 2.0f;
}

float rynRectMidY(const rynRect* rect) {
    return rect->y + rect->height / 2.0f;
}

float rynRectXPlusW(const rynRect* rect) {
    return rect->x + rect->width;
}

float rynRectYPlusH(const rynRect* rect) {
    return rect->y + rect->height;
}

// Exact comparison: the slightest rounding difference makes rectangles unequal, and one holding a
// NaN does not equal itself.
bool rynRectEquals(const rynRect* a, const rynRect* b) {
    return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
}

void rynColorSet(rynColor* color, float red, float green, float blue, float alpha) {
    color->red = red;
    color->green = green;
    color->blue = blue;
    color->alpha = alpha;
}

void rynVec2Set(rynVec2* vec, float x, float y) {
    vec->x = x;
    vec->y = y;
}

} // extern "C"
