// State shared by the physics world, body and overlay modules, and the check
// every float of the physics interface passes (never exported).
#ifndef RYN_SERVICES_PHYS_INTERNAL_H
#define RYN_SERVICES_PHYS_INTERNAL_H

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "rynservices.h"

#include "common/rynassert.h"

namespace ryn::phys {

// What the rynPhysBodyDefSet... calls prepare for the next create; a fresh
// value of this struct is the set of defaults.
struct BodyDef {
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f; // degrees
    bool hasShape = false;
    float width = 0.0f;
    float height = 0.0f;
    float density = 0.0f; // 0: static
    float friction = 0.2f;
    float restitution = 0.0f;
    bool bullet = false;
    bool fixedRotation = false;
    int16_t group = 0;
    void* userData = nullptr;
    float* posX = nullptr;
    float* posY = nullptr;
    float* angleOut = nullptr;
};

struct Body {
    int32_t id = -1;
    b2Body* body = nullptr;
    void* userData = nullptr;
    float* posX = nullptr;
    float* posY = nullptr;
    float* angleOut = nullptr;
    // The rectangle in metres, (0, 0) to (width, height) in the body's frame;
    // 0 x 0 for a body without one.
    float width = 0.0f;
    float height = 0.0f;
    // Left the world box: taken out of the simulation until moved back in.
    bool frozen = false;
};

struct PendingContact {
    int32_t a;
    int32_t b;
    uint32_t event;
};

// Collects contact events while Box2D steps; they are handed to the game's
// listener only once the step is over.
class ContactCollector : public b2ContactListener {
  public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
};

struct World {
    b2World* world = nullptr;
    float pixelsPerMeter = 100.0f; // of the current world
    b2AABB box{};                  // metres
    std::unordered_map<int32_t, Body> bodies;
    std::vector<PendingContact> pending;
    ContactCollector collector;
    bool stepping = false;
};

struct State {
    World world;
    float nextPixelsPerMeter = 100.0f; // for the next rynPhysWorldCreate
    int32_t nextBodyId = 0;            // never reset: IDs are never reused
    BodyDef def;
    rynPhysContactListener contactListener = nullptr;
    bool rendererEnabled = false;
};

State& state();

// The body named by the ID; a contract violation if there is none.
Body& find(int32_t bodyID);
// The body named by the ID, or null once it (or its world) is gone.
Body* lookup(int32_t bodyID);

// Writes the body's lower-left corner and rotation to its listeners.
void writeListeners(const Body& b, float pixelsPerMeter);

// Takes a body out of the simulation when its centre has left the world box,
// and puts it back when it has been moved inside again.
void updateFrozen(Body& b, const b2AABB& box);

inline b2Vec2 toMeters(float x, float y, float pixelsPerMeter) {
    return b2Vec2(x / pixelsPerMeter, y / pixelsPerMeter);
}

constexpr float kDegreesPerRadian = 57.295779513082320876f;

// Reports "<function>: <argument> is finite" as an assertion of the calling
// source. Used through RYN_PHYS_REQUIRE_FINITE.
[[noreturn]] inline void notFinite(const char* function, const char* argument, const char* source,
                                   int line) {
    const std::string expression = std::string(function) + ": " + argument + " is finite";
    assertFailed(expression.c_str(), source, line);
}

} // namespace ryn::phys

// Every float argument of the physics functions passes through this first,
// before any other check: a NaN or an infinity would otherwise reach Box2D,
// which asserts on some and silently spreads others to every body it touches.
#define RYN_PHYS_REQUIRE_FINITE(value)                                                             \
    (std::isfinite(value) ? (void)0                                                                \
                          : ::ryn::phys::notFinite(__func__, #value, RYN_SOURCE, __LINE__))

#endif
