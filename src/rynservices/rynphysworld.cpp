// The physics world: creating and stepping it, contact delivery, the world
// box, explosions, and the state the body functions share.
#include "rynservices.h"

#include <algorithm>
#include <vector>

#include "common/rynassert.h"
#include "rynservices/rynphys_internal.h"

namespace ryn::phys {

namespace {

// One step per call, the length of one of the demo's 62.5 Hz frames, so game
// time and world time agree at full frame rate.
constexpr float kTimeStep = 0.016f;
constexpr int32_t kVelocityIterations = 8;
constexpr int32_t kPositionIterations = 3;

Body* bodyOf(b2Fixture* fixture) {
    return reinterpret_cast<Body*>(fixture->GetBody()->GetUserData().pointer);
}

void collect(b2Contact* contact, uint32_t event) {
    World& w = state().world;
    // Contacts ended by destroying or freezing a body happen outside the step
    // and are not reported.
    if (!w.stepping || state().contactListener == nullptr) {
        return;
    }
    w.pending.push_back(
        {bodyOf(contact->GetFixtureA())->id, bodyOf(contact->GetFixtureB())->id, event});
}

void destroyWorld() {
    World& w = state().world;
    delete w.world; // frees every Box2D body with it
    w.world = nullptr;
    w.bodies.clear();
    w.pending.clear();
}

struct ExplosionHit {
    int32_t id;
    float distance;
};

// How far a point is from the body's rectangle (0 inside it), in metres.
float distanceToRectangle(const Body& b, const b2Vec2& point) {
    const b2Vec2 local = b2MulT(b.body->GetTransform(), point);
    const b2Vec2 nearest(b2Clamp(local.x, 0.0f, b.width), b2Clamp(local.y, 0.0f, b.height));
    return b2Distance(local, nearest);
}

} // namespace

void ContactCollector::BeginContact(b2Contact* contact) {
    collect(contact, RYN_PHYS_CONTACT_BEGIN);
}

void ContactCollector::EndContact(b2Contact* contact) {
    collect(contact, RYN_PHYS_CONTACT_END);
}

State& state() {
    static State s;
    return s;
}

Body* lookup(int32_t bodyID) {
    auto it = state().world.bodies.find(bodyID);
    return it == state().world.bodies.end() ? nullptr : &it->second;
}

void writeListeners(const Body& b, float pixelsPerMeter) {
    const b2Vec2& p = b.body->GetPosition();
    if (b.posX != nullptr) {
        *b.posX = p.x * pixelsPerMeter;
    }
    if (b.posY != nullptr) {
        *b.posY = p.y * pixelsPerMeter;
    }
    if (b.angleOut != nullptr) {
        *b.angleOut = b.body->GetAngle() * kDegreesPerRadian;
    }
}

void updateFrozen(Body& b, const b2AABB& box) {
    if (b.body->GetType() != b2_dynamicBody) {
        return;
    }
    const b2Vec2& c = b.body->GetWorldCenter();
    const bool outside = c.x < box.lowerBound.x || c.y < box.lowerBound.y ||
                         c.x > box.upperBound.x || c.y > box.upperBound.y;
    if (outside == b.frozen) {
        return;
    }
    b.frozen = outside;
    if (outside) {
        b.body->SetLinearVelocity(b2Vec2_zero);
        b.body->SetAngularVelocity(0.0f);
    }
    b.body->SetEnabled(!outside);
}

} // namespace ryn::phys

using namespace ryn::phys;

extern "C" {

void rynPhysWorldInit(void) {
    rynPhysWorldDeInit();
}

void rynPhysWorldDeInit(void) {
    destroyWorld();
    // Body IDs keep counting: they are never reused.
    State& s = state();
    s.nextPixelsPerMeter = 100.0f;
    s.def = BodyDef();
    s.contactListener = nullptr;
    s.rendererEnabled = false;
}

void rynPhysWorldSetMeterOfPixelRatio(float pixelsPerMeter) {
    RYN_PHYS_REQUIRE_FINITE(pixelsPerMeter);
    RYN_ASSERT(pixelsPerMeter > 0.0f);
    state().nextPixelsPerMeter = pixelsPerMeter;
}

// The world box is not checked for being finite: it never reaches Box2D, and
// an infinite bound simply never stops a body.
void rynPhysWorldCreate(rynPhysAABB worldBox, rynVec2 gravity, bool allowSleep) {
    RYN_PHYS_REQUIRE_FINITE(gravity.x);
    RYN_PHYS_REQUIRE_FINITE(gravity.y);
    RYN_ASSERT(worldBox.lowerBound.x < worldBox.upperBound.x &&
               worldBox.lowerBound.y < worldBox.upperBound.y);
    destroyWorld();
    World& w = state().world;
    w.pixelsPerMeter = state().nextPixelsPerMeter;
    w.box.lowerBound = toMeters(worldBox.lowerBound.x, worldBox.lowerBound.y, w.pixelsPerMeter);
    w.box.upperBound = toMeters(worldBox.upperBound.x, worldBox.upperBound.y, w.pixelsPerMeter);
    w.world = new b2World(b2Vec2(gravity.x, gravity.y));
    w.world->SetAllowSleeping(allowSleep);
    w.world->SetContactListener(&w.collector);
}

void rynPhysWorldDestroy(void) {
    destroyWorld();
}

void rynPhysWorldSetGravity(rynVec2 gravity) {
    RYN_PHYS_REQUIRE_FINITE(gravity.x);
    RYN_PHYS_REQUIRE_FINITE(gravity.y);
    World& w = state().world;
    RYN_ASSERT(w.world != NULL);
    const b2Vec2 g(gravity.x, gravity.y);
    if (g == w.world->GetGravity()) {
        return;
    }
    w.world->SetGravity(g);
    // Box2D leaves sleeping bodies asleep under a new gravity; a game tuning it
    // expects the whole scene to respond.
    for (b2Body* body = w.world->GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body->GetType() != b2_staticBody) {
            body->SetAwake(true);
        }
    }
}

void rynPhysWorldForEachBody(rynPhysBodyVisitor visitor, void* user) {
    World& w = state().world;
    if (w.world == nullptr || visitor == nullptr) {
        return;
    }
    // IDs grow with every body made, so their order is the order of creation.
    std::vector<const Body*> bodies;
    bodies.reserve(w.bodies.size());
    for (const auto& entry : w.bodies) {
        bodies.push_back(&entry.second);
    }
    std::sort(bodies.begin(), bodies.end(),
              [](const Body* a, const Body* b) { return a->id < b->id; });
    for (const Body* b : bodies) {
        const b2Vec2& p = b->body->GetPosition();
        visitor(b->id, p.x * w.pixelsPerMeter, p.y * w.pixelsPerMeter,
                b->body->GetAngle() * kDegreesPerRadian, user);
    }
}

rynVec2 rynPhysWorldGetGravity(void) {
    World& w = state().world;
    RYN_ASSERT(w.world != NULL);
    const b2Vec2 g = w.world->GetGravity();
    return rynVec2{g.x, g.y};
}

void rynPhysWorldUpdate(void) {
    World& w = state().world;
    RYN_ASSERT(w.world != NULL);
    w.stepping = true;
    w.world->Step(kTimeStep, kVelocityIterations, kPositionIterations);
    w.stepping = false;

    for (b2Body* bb = w.world->GetBodyList(); bb != nullptr; bb = bb->GetNext()) {
        Body& b = *reinterpret_cast<Body*>(bb->GetUserData().pointer);
        if (bb->IsAwake() && bb->IsEnabled()) {
            updateFrozen(b, w.box);
        }
        writeListeners(b, w.pixelsPerMeter);
    }

    if (w.pending.empty()) {
        return;
    }
    // The listener may destroy bodies, the world, or step again: deliver from
    // a copy and look every body up afresh.
    std::vector<PendingContact> pending;
    pending.swap(w.pending);
    for (const PendingContact& c : pending) {
        const Body* a = lookup(c.a);
        const Body* b = lookup(c.b);
        if (a == nullptr || b == nullptr || state().contactListener == nullptr) {
            continue;
        }
        const rynPhysContact record = {a->userData, b->userData, c.event};
        state().contactListener(&record);
    }
    // Keep the buffer's capacity for the next step unless a nested step refilled it.
    if (w.pending.empty()) {
        pending.clear();
        w.pending.swap(pending);
    }
}

void rynPhysContactSetListener(rynPhysContactListener listener) {
    state().contactListener = listener;
}

void rynPhysModelExplosion(float x, float y, float radius, float strength,
                           rynPhysExplosionCallback callback) {
    RYN_PHYS_REQUIRE_FINITE(x);
    RYN_PHYS_REQUIRE_FINITE(y);
    RYN_PHYS_REQUIRE_FINITE(radius);
    RYN_PHYS_REQUIRE_FINITE(strength);
    World& w = state().world;
    RYN_ASSERT(w.world != NULL);
    RYN_ASSERT(radius > 0.0f);
    const float ppm = w.pixelsPerMeter;
    const b2Vec2 centre = toMeters(x, y, ppm);
    const float reach = radius / ppm;

    std::vector<ExplosionHit> hits;
    for (b2Body* bb = w.world->GetBodyList(); bb != nullptr; bb = bb->GetNext()) {
        if (bb->GetType() != b2_dynamicBody || !bb->IsEnabled()) {
            continue;
        }
        const Body& b = *reinterpret_cast<Body*>(bb->GetUserData().pointer);
        // The blast reaches a body at the nearest point of its rectangle, so
        // neighbours are in range whichever side they stand on and however
        // large they are.
        const float d = distanceToRectangle(b, centre);
        if (d >= reach) {
            continue;
        }
        b2Vec2 away = bb->GetWorldCenter() - centre;
        if (away.Normalize() < b2_epsilon) {
            away.Set(0.0f, 1.0f); // no direction to push along: lift it
        }
        bb->ApplyLinearImpulseToCenter(strength * (1.0f - d / reach) * away, true);
        hits.push_back({b.id, d * ppm});
    }
    if (callback == nullptr) {
        return;
    }
    std::sort(hits.begin(), hits.end(), [](const ExplosionHit& a, const ExplosionHit& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.id < b.id);
    });
    // The callback may destroy bodies: skip those already gone.
    for (const ExplosionHit& h : hits) {
        const Body* b = lookup(h.id);
        if (b == nullptr) {
            continue;
        }
        const rynPhysExplosionHit record = {h.distance, b->userData};
        callback(&record);
    }
}

} // extern "C"
