// Cameras, and the small 4x4 transform builder behind the camera view and the
// placement of every rotated shape.
#include "ryncore.h"
#include "rynutil.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdlib>

#include "common/rynassert.h"
#include "ryncore/rynbatch_internal.h"
#include "ryncore/ryncamera_internal.h"
#include "ryncore/ryngraphics_internal.h"

namespace {

using ryn::graphics::Camera;
using ryn::graphics::state;

// ---- Transform builder ------------------------------------------------------
// Matrices are column-major (GL order). The builder works on one bound matrix
// at a time through its translation and its first three rows taken as the
// axes X, Y and Z; every change writes the matrix again from those parts.

struct Vec4 {
    float x, y, z, w;
};

struct Builder {
    float* matrix = nullptr;
    Vec4 translation = {0.0f, 0.0f, 0.0f, 1.0f};
    Vec4 axisX = {1.0f, 0.0f, 0.0f, 0.0f};
    Vec4 axisY = {0.0f, 1.0f, 0.0f, 0.0f};
    Vec4 axisZ = {0.0f, 0.0f, 1.0f, 0.0f};
} builder;

float camTM[16];
float objTM[16];

void tmIdentity(float* m) {
    for (int i = 0; i < 16; ++i) {
        m[i] = 0.0f;
    }
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void tmRebuild() {
    float* m = builder.matrix;
    const Vec4& x = builder.axisX;
    const Vec4& y = builder.axisY;
    const Vec4& z = builder.axisZ;
    m[0] = x.x, m[1] = y.x, m[2] = z.x, m[3] = 0.0f;
    m[4] = x.y, m[5] = y.y, m[6] = z.y, m[7] = 0.0f;
    m[8] = x.z, m[9] = y.z, m[10] = z.z, m[11] = 0.0f;
    m[12] = builder.translation.x;
    m[13] = builder.translation.y;
    m[14] = builder.translation.z;
    m[15] = 1.0f;
}

void tmBind(float* m) {
    builder.matrix = m;
    builder.translation = {m[12], m[13], m[14], 1.0f};
    builder.axisX = {m[0], m[4], m[8], 0.0f};
    builder.axisY = {m[1], m[5], m[9], 0.0f};
    builder.axisZ = {m[2], m[6], m[10], 0.0f};
}

// Replaces the translation; the axes stay, so it is never rotated.
void tmSetTranslation(float x, float y, float z) {
    builder.translation = {x, y, z, 1.0f};
    tmRebuild();
}

// Sine and cosine of a turn, taken in double precision and kept as floats.
void sinCos(float degrees, float& s, float& c) {
    const double radians = rynMathDegreeToRadian(degrees);
    s = static_cast<float>(std::sin(radians));
    c = static_cast<float>(std::cos(radians));
}

void tmRotateZ(float degrees) {
    float s;
    float c;
    sinCos(degrees, s, c);
    const Vec4 x0 = builder.axisX;
    Vec4& x = builder.axisX;
    Vec4& y = builder.axisY;
    x.x = x0.x * c - y.x * s;
    x.y = x0.y * c - y.y * s;
    x.z = x0.z * c - y.z * s;
    y.x = y.x * c + x0.x * s;
    y.y = y.y * c + x0.y * s;
    y.z = y.z * c + x0.z * s;
    tmRebuild();
}

// ---- Cameras ------------------------------------------------------------------

int nextCameraID = 0;

// -1 is the default camera; others are searched from the first record on.
// Null for an identifier that names no camera.
Camera* findCamera(int camID) {
    if (camID == -1) {
        return &state().defaultCamera;
    }
    const int registry = state().cameraRegistry;
    if (registry <= 0) {
        return nullptr;
    }
    for (void* p = rynLinkedListGetFirst(registry); p != nullptr;
         p = rynLinkedListGetNext(registry)) {
        Camera* camera = static_cast<Camera*>(p);
        if (camera->id == camID) {
            return camera;
        }
    }
    return nullptr;
}

} // namespace

namespace ryn::graphics {

void applyObjectTransform(float x, float y, float rotation) {
    tmIdentity(objTM);
    tmBind(objTM);
    // Turning by 0 leaves the axes exactly as they are: no sine to take.
    if (rotation != 0.0f) {
        tmRotateZ(rotation);
    }
    tmSetTranslation(x, y, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    glMultMatrixf(objTM);
}

Placement placement(float px, float py, float rotation) {
    Placement p;
    p.px = px;
    p.py = py;
    // The builder's own rotation, so both modes turn by the same sine and cosine.
    if (rotation != 0.0f) {
        sinCos(rotation, p.s, p.c);
    }
    return p;
}

} // namespace ryn::graphics

extern "C" {

int rynGraphicsCreateCam(void) {
    Camera* camera = RYN_CHECK_ALLOC(static_cast<Camera*>(std::malloc(sizeof(Camera))));
    *camera = Camera{nextCameraID++, 0.0f, 0.0f, 0.0f, 1.0f};
    rynLinkedListAdd(state().cameraRegistry, camera);
    return camera->id;
}

void rynGraphicsDestroyCam(int camID) {
    Camera* camera = findCamera(camID);
    if (camera == nullptr) {
        return;
    }
    // The default camera is not listed: the list's membership check rejects it.
    rynLinkedListDel(state().cameraRegistry, camera);
    std::free(camera);
}

void rynGraphicsSetCam(int camID, float x, float y, float rotation, float zoom) {
    if (Camera* camera = findCamera(camID)) {
        camera->x = x;
        camera->y = y;
        camera->rotation = rotation;
        camera->zoom = zoom;
    }
}

void rynGraphicsSetCamPos(int camID, float x, float y) {
    if (Camera* camera = findCamera(camID)) {
        camera->x = x;
        camera->y = y;
    }
}

void rynGraphicsSetCamPosX(int camID, float x) {
    if (Camera* camera = findCamera(camID)) {
        camera->x = x;
    }
}

void rynGraphicsSetCamPosY(int camID, float y) {
    if (Camera* camera = findCamera(camID)) {
        camera->y = y;
    }
}

void rynGraphicsSetCamRot(int camID, float rotation) {
    if (Camera* camera = findCamera(camID)) {
        camera->rotation = rotation;
    }
}

void rynGraphicsSetCamZoom(int camID, float zoom) {
    if (Camera* camera = findCamera(camID)) {
        camera->zoom = zoom;
    }
}

void rynGraphicsAddCamPosX(int camID, float delta) {
    if (Camera* camera = findCamera(camID)) {
        camera->x += delta;
    }
}

void rynGraphicsAddCamPosY(int camID, float delta) {
    if (Camera* camera = findCamera(camID)) {
        camera->y += delta;
    }
}

void rynGraphicsAddCamRot(int camID, float delta) {
    if (Camera* camera = findCamera(camID)) {
        camera->rotation += delta;
    }
}

void rynGraphicsAddCamZoom(int camID, float delta) {
    if (Camera* camera = findCamera(camID)) {
        camera->zoom += delta;
    }
}

float rynGraphicsGetCamPosX(int camID) {
    const Camera* camera = findCamera(camID);
    return camera != nullptr ? camera->x : 0.0f;
}

float rynGraphicsGetCamPosY(int camID) {
    const Camera* camera = findCamera(camID);
    return camera != nullptr ? camera->y : 0.0f;
}

float rynGraphicsGetCamRot(int camID) {
    const Camera* camera = findCamera(camID);
    return camera != nullptr ? camera->rotation : 0.0f;
}

float rynGraphicsGetCamZoom(int camID) {
    const Camera* camera = findCamera(camID);
    return camera != nullptr ? camera->zoom : 0.0f;
}

void rynGraphicsActiveCam(int camID) {
    const Camera* camera = findCamera(camID);
    if (camera == nullptr) {
        return;
    }
    // What is pending was placed under the old view.
    ryn::graphics::batchDraw();
    ryn::graphics::State& s = state();
    if (camera->zoom != s.projectionZoom) {
        s.projectionZoom = camera->zoom;
        ryn::graphics::setUpProjection();
    }
    s.activeCamX = camera->x;
    s.activeCamY = camera->y;
    s.activeCamRot = camera->rotation;

    // The world turns about its origin, then shifts by the negated position.
    tmIdentity(camTM);
    tmBind(camTM);
    tmSetTranslation(-camera->x, -camera->y, 0.0f);
    tmRotateZ(camera->rotation);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glLoadMatrixf(camTM);
}

} // extern "C"
