// Physics bodies: the definition for the next body, creating and destroying
// bodies, and moving them.
#include "rynservices.h"

#include <algorithm>
#include <cstdint>

#include "common/rynassert.h"
#include "rynservices/rynphys_internal.h"

namespace ryn::phys {

// Gathers settings for one body at a time in the shared definition, turns them into a Box2D body
// plus a record kept under an ID, and then steers that body through the ID. The create call
// consumes the definition and resets it, so the setters have to run again for the next body.
// Positions come in as pixels and angles as degrees and are converted to metres and radians here,
// while velocities and forces pass through unscaled. The ID calls go through find, which treats an
// unknown ID as a contract violation.
Body& find(int32_t bodyID) {
    Body* b = lookup(bodyID);
    if (b == nullptr) {
        RYN_ASSERT_FAIL("unknown body");
    }
    return *b;
}

namespace {

// Box2D keeps a thin skin around every polygon and lets bodies rest at the
// outside of it. The core box is shrunk by that skin so that the outline that
// actually collides is the caller's rectangle: resting bodies then touch
// their floor instead of hovering a pixel or two above it.
b2PolygonShape rectangleShape(float w, float h) {
    const float hw = 0.5f * w;
    const float hh = 0.5f * h;
    // The cap keeps a positive core in very thin boxes: for 0.02 x 1 m, hw is 0.01, so the skin is
    // at most 0.0025 and the core half-width stays at least 0.0075.
    const float skin = std::min(b2_polygonRadius, 0.25f * std::min(hw, hh));
    b2PolygonShape shape;
    // Centring the box on (hw, hh) puts its lower-left corner at the body origin, so the body's
    // position is the corner that the listeners report.
    shape.SetAsBox(hw - skin, hh - skin, b2Vec2(hw, hh), 0.0f);
    shape.m_radius = skin;
    return shape;
}

// Mass from the full rectangle (density x area), as the caller sees it,
// rather than from the shrunk core.
void setRectangleMass(b2Body* body, float w, float h, float density) {
    b2MassData m;
    m.mass = density * w * h;
    m.center.Set(0.5f * w, 0.5f * h);
    // About the body origin, the rectangle's corner.
    m.I = m.mass * (w * w + h * h) / 12.0f + m.mass * b2Dot(m.center, m.center);
    body->SetMassData(&m);
}

} // namespace

} // namespace ryn::phys

using namespace ryn::phys;

extern "C" {

// Kept in pixels until the create, which converts with the ratio of the world existing by then.
void rynPhysBodyDefSetPos(float x, float y) {
    RYN_PHYS_REQUIRE_FINITE(x);
    RYN_PHYS_REQUIRE_FINITE(y);
    state().def.x = x;
    state().def.y = y;
}

void rynPhysBodyDefSetAngle(float angle) {
    RYN_PHYS_REQUIRE_FINITE(angle);
    state().def.angle = angle;
}

void rynPhysBodyDefSetRectShapeType(float width, float height) {
    RYN_PHYS_REQUIRE_FINITE(width);
    RYN_PHYS_REQUIRE_FINITE(height);
    RYN_ASSERT(width > 0.0f && height > 0.0f);
    BodyDef& d = state().def;
    d.hasShape = true;
    d.width = width;
    d.height = height;
}

// Density also picks the body type: 0 makes a static body, anything above it a dynamic one.
void rynPhysBodyDefSetDensity(float density) {
    RYN_PHYS_REQUIRE_FINITE(density);
    RYN_ASSERT(density >= 0.0f);
    state().def.density = density;
}

void rynPhysBodyDefSetFriction(float friction) {
    RYN_PHYS_REQUIRE_FINITE(friction);
    RYN_ASSERT(friction >= 0.0f);
    state().def.friction = friction;
}

void rynPhysBodyDefSetRestitution(float restitution) {
    RYN_PHYS_REQUIRE_FINITE(restitution);
    RYN_ASSERT(restitution >= 0.0f);
    state().def.restitution = restitution;
}

void rynPhysBodyDefSetBullet(bool bullet) {
    state().def.bullet = bullet;
}

void rynPhysBodyDefSetFixedRotation(bool fixedRotation) {
    state().def.fixedRotation = fixedRotation;
}

void rynPhysBodyDefSetFilterGroupIndex(int32_t group) {
    // Checked before narrowing, since 40000 would otherwise wrap to -25536 and land in a different
    // group.
    RYN_ASSERT(group >= INT16_MIN && group <= INT16_MAX);
    state().def.group = static_cast<int16_t>(group);
}

void rynPhysBodyDefSetUserData(void* userData) {
    state().def.userData = userData;
}

// The addresses are kept for the body's whole life and written at creation, after a move and after
// each world update, so the floats must outlive the body. Null skips that value.
void rynPhysBodyDefSetPosListener(float* x, float* y) {
    state().def.posX = x;
    state().def.posY = y;
}

void rynPhysBodyDefSetAngleListener(float* angle) {
    state().def.angleOut = angle;
}

int32_t rynPhysBodyCreate(void) {
    State& s = state();
    World& w = s.world;
    RYN_ASSERT(w.world != NULL);
    // Whatever happens next, the next create starts from the defaults.
    const BodyDef d = s.def;
    s.def = BodyDef();

    const float ppm = w.pixelsPerMeter;
    b2BodyDef bd;
    bd.type = d.density > 0.0f ? b2_dynamicBody : b2_staticBody;
    bd.position = toMeters(d.x, d.y, ppm);
    bd.angle = d.angle / kDegreesPerRadian;
    bd.bullet = d.bullet;
    bd.fixedRotation = d.fixedRotation;

    const int32_t id = s.nextBodyId++;
    // Map nodes stay in place when the table grows, so this address remains valid until the entry
    // is erased.
    Body& b = w.bodies[id];
    b.id = id;
    b.userData = d.userData;
    b.posX = d.posX;
    b.posY = d.posY;
    b.angleOut = d.angleOut;
    // Set before CreateBody, which copies the definition; the world update, contact collection and
    // the overlay get from a Box2D body to its record through this pointer.
    bd.userData.pointer = reinterpret_cast<uintptr_t>(&b);
    b.body = w.world->CreateBody(&bd);

    if (d.hasShape) {
        const float width = d.width / ppm;
        const float height = d.height / ppm;
        b.width = width;
        b.height = height;
        const b2PolygonShape shape = rectangleShape(width, height);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = d.density;
        fd.friction = d.friction;
        fd.restitution = d.restitution;
        fd.filter.groupIndex = d.group;
        // Box2D clones the shape, so the local one may go out of scope.
        b.body->CreateFixture(&fd);
        // Must follow CreateFixture, which computes a mass from the shrunken core that this
        // replaces.
        if (bd.type == b2_dynamicBody) {
            setRectangleMass(b.body, width, height, d.density);
        }
    }
    writeListeners(b, ppm);
    return id;
}

void rynPhysBodyDestroy(int32_t body) {
    World& w = state().world;
    Body& b = find(body);
    // The Box2D body goes first, as it is reached through the record and points back to it.
    w.world->DestroyBody(b.body);
    w.bodies.erase(body);
}

void rynPhysBodyWakeUp(int32_t body) {
    find(body).body->SetAwake(true);
}

float rynPhysBodyGetMass(int32_t body) {
    return find(body).body->GetMass();
}

void rynPhysBodyApplyForce(int32_t body, rynVec2 force, rynVec2 point) {
    RYN_PHYS_REQUIRE_FINITE(force.x);
    RYN_PHYS_REQUIRE_FINITE(force.y);
    RYN_PHYS_REQUIRE_FINITE(point.x);
    RYN_PHYS_REQUIRE_FINITE(point.y);
    const float ppm = state().world.pixelsPerMeter;
    // The point is a world position in pixels; a force off the centre of mass also turns the body.
    // The last argument wakes a sleeping body.
    find(body).body->ApplyForce(b2Vec2(force.x, force.y), toMeters(point.x, point.y, ppm), true);
}

// Metres per second: at 100 pixels per metre, a vx of 2 moves the body 200 pixels a second.
void rynPhysBodySetLinearVelocity(int32_t body, float vx, float vy) {
    RYN_PHYS_REQUIRE_FINITE(vx);
    RYN_PHYS_REQUIRE_FINITE(vy);
    find(body).body->SetLinearVelocity(b2Vec2(vx, vy));
}

void rynPhysBodySetLinearVelocity1(int32_t body, float vx, float vy) {
    RYN_PHYS_REQUIRE_FINITE(vx);
    RYN_PHYS_REQUIRE_FINITE(vy);
    b2Body* bb = find(body).body;
    // Box2D wakes a body only for a non-zero velocity, so this also covers a call with (0, 0).
    bb->SetAwake(true);
    bb->SetLinearVelocity(b2Vec2(vx, vy));
    bb->SetAngularVelocity(0.0f);
}

void rynPhysBodySetLinearVelocityX(int32_t body, float vx) {
    RYN_PHYS_REQUIRE_FINITE(vx);
    b2Body* bb = find(body).body;
    bb->SetLinearVelocity(b2Vec2(vx, bb->GetLinearVelocity().y));
}

void rynPhysBodySetLinearVelocityY(int32_t body, float vy) {
    RYN_PHYS_REQUIRE_FINITE(vy);
    b2Body* bb = find(body).body;
    bb->SetLinearVelocity(b2Vec2(bb->GetLinearVelocity().x, vy));
}

void rynPhysBodySetXForm1(int32_t body, float x, float y, float angle) {
    RYN_PHYS_REQUIRE_FINITE(x);
    RYN_PHYS_REQUIRE_FINITE(y);
    RYN_PHYS_REQUIRE_FINITE(angle);
    World& w = state().world;
    Body& b = find(body);
    b.body->SetTransform(toMeters(x, y, w.pixelsPerMeter), angle / kDegreesPerRadian);
    b.body->SetAwake(true);
    // Needs the new transform, as it tests the centre against the world box. The world update
    // passes over disabled bodies, so a frozen one returns to the simulation here.
    updateFrozen(b, w.box);
    writeListeners(b, w.pixelsPerMeter);
}

} // extern "C"
