// Cameras, and the small 4x4 transform builder behind the camera view and the
// placement of every rotated shape.
#include "ryncore.h"
#include "rynutil.h"

#include <cmath>
#include <cstdint>

#include "common/rynregistry.h"
#include "ryncore/render/rynbackend_internal.h"
#include "ryncore/render/rynbatch_internal.h"
#include "ryncore/render/ryncamera_internal.h"
#include "ryncore/render/ryngraphics_internal.h"

namespace {

// A camera: a view position, a rotation in degrees and a zoom.
struct Camera {
    int32_t id;
    float x;
    float y;
    float rotation;
    float zoom;
};

constexpr Camera kDefaultCamera = {-1, 0.0f, 0.0f, 0.0f, 1.0f};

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
};

struct State {
    ryn::Registry<Camera> cameras;
    int32_t nextID = 0; // never reset: identifiers are never reused
    // Reached only as camera -1; never listed.
    Camera defaultCamera = kDefaultCamera;
    // Copied from the camera at its activation.
    float activeX = 0.0f;
    float activeY = 0.0f;
    float activeRotation = 0.0f;
    Builder builder;
    float cameraMatrix[16] = {};
} state;

void tmIdentity(float* m) {
    for (int i = 0; i < 16; ++i) {
        m[i] = 0.0f;
    }
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void tmRebuild() {
    const Builder& b = state.builder;
    float* m = b.matrix;
    const Vec4& x = b.axisX;
    const Vec4& y = b.axisY;
    const Vec4& z = b.axisZ;
    m[0] = x.x, m[1] = y.x, m[2] = z.x, m[3] = 0.0f;
    m[4] = x.y, m[5] = y.y, m[6] = z.y, m[7] = 0.0f;
    m[8] = x.z, m[9] = y.z, m[10] = z.z, m[11] = 0.0f;
    m[12] = b.translation.x;
    m[13] = b.translation.y;
    m[14] = b.translation.z;
    m[15] = 1.0f;
}

void tmBind(float* m) {
    Builder& b = state.builder;
    b.matrix = m;
    b.translation = {m[12], m[13], m[14], 1.0f};
    b.axisX = {m[0], m[4], m[8], 0.0f};
    b.axisY = {m[1], m[5], m[9], 0.0f};
    b.axisZ = {m[2], m[6], m[10], 0.0f};
}

// Replaces the translation; the axes stay, so it is never rotated.
void tmSetTranslation(float x, float y, float z) {
    state.builder.translation = {x, y, z, 1.0f};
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
    Vec4& x = state.builder.axisX;
    Vec4& y = state.builder.axisY;
    const Vec4 x0 = x;
    x.x = x0.x * c - y.x * s;
    x.y = x0.y * c - y.y * s;
    x.z = x0.z * c - y.z * s;
    y.x = y.x * c + x0.x * s;
    y.y = y.y * c + x0.y * s;
    y.z = y.z * c + x0.z * s;
    tmRebuild();
}

// ---- Cameras ------------------------------------------------------------------

// -1 is the default camera; others are searched from the first record on.
// Null for an identifier that names no camera, and before rynGraphicsInit.
Camera* findCamera(int camID) {
    if (camID == -1) {
        return &state.defaultCamera;
    }
    return state.cameras.isOpen() ? state.cameras.find(camID) : nullptr;
}

} // namespace

namespace ryn::graphics {

Placement placement(float px, float py, float rotation) {
    Placement p;
    p.px = px;
    p.py = py;
    // The builder's own rotation: shapes turn by the camera's sine and cosine.
    if (rotation != 0.0f) {
        sinCos(rotation, p.s, p.c);
    }
    return p;
}

void camerasInit() {
    state.cameras.open();
    state.defaultCamera = kDefaultCamera;
    state.activeX = 0.0f;
    state.activeY = 0.0f;
    state.activeRotation = 0.0f;
}

void camerasDeInit() {
    if (state.cameras.isOpen()) {
        state.cameras.releaseAll();
    }
}

} // namespace ryn::graphics

extern "C" {

int rynGraphicsCreateCam(void) {
    Camera* camera = state.cameras.create(state.nextID++);
    camera->zoom = 1.0f;
    return camera->id;
}

void rynGraphicsDestroyCam(int camID) {
    Camera* camera = findCamera(camID);
    if (camera == nullptr) {
        return;
    }
    // The default camera is not listed: the list's membership check rejects
    // it before anything is freed.
    state.cameras.remove(camera);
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
    ryn::graphics::useProjectionZoom(camera->zoom);
    state.activeX = camera->x;
    state.activeY = camera->y;
    state.activeRotation = camera->rotation;

    // The world turns about its origin, then shifts by the negated position.
    tmIdentity(state.cameraMatrix);
    tmBind(state.cameraMatrix);
    tmSetTranslation(-camera->x, -camera->y, 0.0f);
    tmRotateZ(camera->rotation);
    ryn::render::backend().setView(state.cameraMatrix);
}

} // extern "C"
