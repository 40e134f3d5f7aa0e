// The physics overlay: every body's rectangle outlined over the scene in a
// colour that tells its state, drawn with RynCore's primitives through
// whatever camera the game has active.
#include "rynservices.h"

#include <GL/gl.h>

#include "rynservices/rynphys_internal.h"

namespace {

using ryn::phys::Body;
using ryn::phys::kDegreesPerRadian;
using ryn::phys::state;

// Colours, opaque: what a developer looks for first is what moves and what
// the solver has put to rest.
constexpr rynColor kStaticColor = {0.6f, 0.6f, 0.6f, 1.0f};    // grey: static scenery
constexpr rynColor kAwakeColor = {0.2f, 1.0f, 0.2f, 1.0f};     // green: awake dynamic body
constexpr rynColor kSleepingColor = {0.1f, 0.45f, 0.1f, 1.0f}; // dark green: asleep
constexpr rynColor kBulletColor = {1.0f, 1.0f, 0.2f, 1.0f};    // yellow: awake bullet
constexpr rynColor kFrozenColor = {1.0f, 0.25f, 0.25f, 1.0f};  // red: out of the world box

// One pixel at zoom 1, thin enough not to hide the sprites underneath.
constexpr float kLineWidth = 1.0f;

const rynColor& colorOf(const Body& b) {
    const b2Body* bb = b.body;
    if (bb->GetType() != b2_dynamicBody) {
        return kStaticColor;
    }
    if (b.frozen) {
        return kFrozenColor;
    }
    if (!bb->IsAwake()) {
        return kSleepingColor;
    }
    return bb->IsBullet() ? kBulletColor : kAwakeColor;
}

// The rectangle turns about its lower-left corner, the point and angle the
// body's listeners receive.
void outline(const Body& b, float pixelsPerMeter) {
    const b2Vec2& p = b.body->GetPosition();
    const rynRect rect = {p.x * pixelsPerMeter, p.y * pixelsPerMeter, b.width * pixelsPerMeter,
                          b.height * pixelsPerMeter};
    const rynPoint corner = {0.0f, 0.0f};
    rynGraphicsSetColor1(&colorOf(b));
    rynGraphicsRenderLineRect4(&rect, kLineWidth, b.body->GetAngle() * kDegreesPerRadian, &corner);
}

} // namespace

extern "C" {

void rynPhysRendererSetEnabled(bool enabled) {
    state().rendererEnabled = enabled;
}

void rynPhysRendererExecute(void) {
    ryn::phys::State& s = state();
    const ryn::phys::World& w = s.world;
    if (!s.rendererEnabled || w.world == nullptr) {
        return;
    }
    // The current colour lives only in GL and RynCore offers no way to read it,
    // so it is saved (with the line width the primitives leave behind) on GL's
    // attribute stack.
    // While batching, GL holds these only after a flush.
    rynGraphicsFlush();
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT);
    const int blending = rynGraphicsGetBlendingMode();
    rynGraphicsSetBlendingMode(0); // plain lines, whatever the scene blends with

    // Static scenery first, so a body resting on it shows its own colour on
    // the edge they share.
    for (const bool dynamic : {false, true}) {
        for (b2Body* bb = w.world->GetBodyList(); bb != nullptr; bb = bb->GetNext()) {
            const Body& b = *reinterpret_cast<const Body*>(bb->GetUserData().pointer);
            if (b.width > 0.0f && (bb->GetType() == b2_dynamicBody) == dynamic) {
                outline(b, w.pixelsPerMeter);
            }
        }
    }

    rynGraphicsSetBlendingMode(blending);
    rynGraphicsFlush(); // the outlines are drawn before the pop takes their colour back
    glPopAttrib();
}

} // extern "C"
