/* RynTypes: the value types shared by every Ryn library, and their helpers. */
#ifndef RYNTYPES_H
#define RYNTYPES_H

#include <stdbool.h>
#include <stdint.h>

#ifndef RYN_API
#ifdef _WIN32
/* A Ryn DLL's exports are listed by its build (a .def file). */
#define RYN_API
#else
#define RYN_API __attribute__((visibility("default")))
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* x, y is the bottom-left corner; as a texture rectangle (u, v, width, height). */
typedef struct rynRect {
    float x;
    float y;
    float width;
    float height;
} rynRect;

typedef struct rynPoint {
    float x;
    float y;
} rynPoint;

typedef struct rynVec2 {
    float x;
    float y;
} rynVec2;

typedef struct rynDimension {
    float width;
    float height;
} rynDimension;

/* Channels from 0 to 1. */
typedef struct rynColor {
    float red;
    float green;
    float blue;
    float alpha;
} rynColor;

/* A vertex count immediately followed by that many points. */
typedef struct rynPolygon {
    int32_t count;
    rynPoint points[];
} rynPolygon;

RYN_API void rynRectSet(rynRect* rect, float x, float y, float width, float height);
RYN_API float rynRectMidX(const rynRect* rect);
RYN_API float rynRectMidY(const rynRect* rect);
RYN_API float rynRectXPlusW(const rynRect* rect);
RYN_API float rynRectYPlusH(const rynRect* rect);
/* Exact comparison of all four fields, no tolerance. */
RYN_API bool rynRectEquals(const rynRect* a, const rynRect* b);
RYN_API void rynColorSet(rynColor* color, float red, float green, float blue, float alpha);
RYN_API void rynVec2Set(rynVec2* vec, float x, float y);

#ifdef __cplusplus
}
#endif

#endif
