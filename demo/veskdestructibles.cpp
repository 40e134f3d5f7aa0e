// The damage model and what breaks under it: the contact rules, barrels and
// cargo boxes; their one state block.
#include <algorithm>

#include "veskdemo.h"

#ifdef VESK_TESTING
#include "veskdemo_testaccess.h"
#endif

namespace {

// Bullets, lasers and blasts reach barrels and boxes in two ways. A physics contact arrives at
// contactDispatch, which reads the tags on both bodies and only raises hit counts, marks bullets
// spent or lowers the vehicle's life. A barrel's count is acted on later by barrelStep, which
// removes the body, spawns the explosion and pays the score. A cargo box has no count: its laser
// callback shatters it at once. Records are made by the create functions, which hand their
// addresses to the managers and the physics world.
struct DestructiblesState {
    // Records are never erased here, even after a barrel explodes, because the managers and the
    // physics listeners hold raw addresses into them.
    RecordList<Barrel> barrels;
    RecordList<CargoBox> cargoBoxes;
};
DestructiblesState state;

constexpr float kBarrelSize = 25.0f;
constexpr int kBarrelHitsToExplode = 5;
// Any value of at least kBarrelHitsToExplode would do; it makes the next barrelStep pass its
// threshold in one go.
constexpr int kDetonateHits = 10;

// A still picture with its shadow, both turned about the lower-left corner.
void drawStandingImage(int image, const rynRect& rect, float angle) {
    // The callback runs at most twice, before drawWithShadow returns, so capturing rect by
    // reference is enough.
    drawWithShadow(true, [image, &rect, angle](bool shadow) {
        const rynRect placed = shadow ? shadowRect(rect, kShadowGrown) : rect;
        rynGraphicsRenderImg4(image, &placed, angle, &kCorner);
    });
}

// Finds the pair (kind first, kind second) among a and b, in either order.
bool matchPair(contactTag* a, contactTag* b, int32_t first, int32_t second, contactTag** outFirst,
               contactTag** outSecond) {
    if (a->kind == first && b->kind == second) {
        *outFirst = a;
        *outSecond = b;
        return true;
    }
    if (b->kind == first && a->kind == second) {
        *outFirst = b;
        *outSecond = a;
        return true;
    }
    return false;
}

} // namespace

// ---- Contact rules ------------------------------------------------------------------

void contactDispatch(const rynPhysContact* contact) {
    // Only the start of a touch counts as a hit; the end of it is ignored.
    if (contact == nullptr || contact->userDataA == nullptr || contact->userDataB == nullptr ||
        contact->event != RYN_PHYS_CONTACT_BEGIN) {
        return;
    }
    // Whatever a body carries as user data must therefore point to a contactTag; another type
    // would be misread here.
    contactTag* a = static_cast<contactTag*>(contact->userDataA);
    contactTag* b = static_cast<contactTag*>(contact->userDataB);
    contactTag* first = nullptr;
    contactTag* second = nullptr;
    // At most one rule applies per contact, and pairs without a rule, such as two barrels, change
    // nothing. A bullet that bounces off and touches the barrel again counts as another hit.
    if (matchPair(a, b, kTagBarrel, kTagPlayerBullet, &first, &second)) {
        // The bullet bounces on: a barrel does not consume it.
        static_cast<Barrel*>(first->owner)->hits += 1;
    } else if (matchPair(a, b, kTagDefender, kTagPlayerBullet, &first, &second)) {
        static_cast<Defender*>(first->owner)->hits += 1;
        // Marking is all that happens here; the slot is freed later by the bullet pool's own step.
        static_cast<BulletSlot*>(second->owner)->spent = true;
    } else if (matchPair(a, b, kTagEnemyBullet, kTagClaw, &first, &second)) {
        static_cast<BulletSlot*>(first->owner)->spent = true;
        healthArmorHit(*static_cast<HealthArmor*>(second->owner));
    } else if (matchPair(a, b, kTagTurret, kTagPlayerBullet, &first, &second)) {
        static_cast<Turret*>(first->owner)->hits += 1;
        static_cast<BulletSlot*>(second->owner)->spent = true;
    }
}

// One hit never lowers both values: armour 1 and health 3 become 0 and 3, then 0 and 2.
void healthArmorHit(HealthArmor& life) {
    if (life.armor > 0) {
        --life.armor;
    } else if (life.health > 0) {
        --life.health;
    }
}

// The slot's rectangle must have its size before the call, and the caller fills the tag's kind and
// owner, since only the tag's address is passed on.
void bulletBodyCreate(BulletSlot* slot, float x, float y, float angle, int32_t group) {
    rynPhysBodyDefSetPos(x, y);
    rynPhysBodyDefSetAngle(angle);
    rynPhysBodyDefSetRectShapeType(slot->rect.width, slot->rect.height - 2.0f);
    rynPhysBodyDefSetDensity(1.0f);
    rynPhysBodyDefSetFriction(2.0f);
    rynPhysBodyDefSetRestitution(0.2f);
    rynPhysBodyDefSetBullet(true);
    rynPhysBodyDefSetUserData(&slot->tag);
    rynPhysBodyDefSetFilterGroupIndex(group);
    rynPhysBodyDefSetPosListener(&slot->rect.x, &slot->rect.y);
    rynPhysBodyDefSetAngleListener(&slot->angle);
    slot->body = rynPhysBodyCreate();
    rynPhysBodyWakeUp(slot->body);
}

// ---- Barrels ------------------------------------------------------------------------

Barrel* barrelCreate(int32_t layer, float x, float y, bool slowMotion) {
    Barrel* barrel = recordAdd(state.barrels);
    barrel->layer = layer;
    barrel->alive = true;
    barrel->angle = 0.0f;
    barrel->slowMotion = slowMotion;
    barrel->rect = {x, y, kBarrelSize, kBarrelSize};
    rynDispManagerAdd(barrelDraw, barrel, &barrel->alive, &barrel->rect, &barrel->layer);
    rynExecManagerAdd(barrelStep, barrel, &barrel->alive);
    // The tag leads contactDispatch from the body back to this record, whose hits it raises.
    barrel->tag = {kTagBarrel, barrel};
    barrel->hits = 0;
    rynPhysBodyDefSetUserData(&barrel->tag);
    rynPhysBodyDefSetPos(x, y);
    rynPhysBodyDefSetRectShapeType(kBarrelSize, kBarrelSize);
    rynPhysBodyDefSetDensity(1.0f);
    // Physics writes into the same rectangle that the display manager was given, so drawing
    // follows the body.
    rynPhysBodyDefSetPosListener(&barrel->rect.x, &barrel->rect.y);
    rynPhysBodyDefSetAngleListener(&barrel->angle);
    barrel->body = rynPhysBodyCreate();
    return barrel;
}

void barrelDraw(void* data) {
    const Barrel* barrel = static_cast<const Barrel*>(data);
    drawStandingImage(barrel->slowMotion ? demoResources().barrelSlowMotion
                                         : demoResources().barrel,
                      barrel->rect, barrel->angle);
}

void barrelStep(void* data) {
    Barrel* barrel = static_cast<Barrel*>(data);
    // Several contacts may land between two steps, so the test is a threshold: going from 4 hits
    // to 6 still explodes.
    if (barrel->hits < kBarrelHitsToExplode) {
        return;
    }
    // The body goes first so that the barrel's own blast does not reach it.
    rynPhysBodyDestroy(barrel->body);
    barrel->body = -1;
    barrel->alive = false;
    explosionSpawn(demoResources().explosion, &barrel->rect, barrel->angle, &kWhite);
    scoreAdd(1000);
    if (barrel->slowMotion) {
        demoStartSlowMotion();
    }
}

// Nothing is destroyed inside this call; the barrel goes up in its next barrelStep.
void barrelDetonate(void* data) {
    static_cast<Barrel*>(data)->hits = kDetonateHits;
}
// ---- Cargo boxes --------------------------------------------------------------------

CargoBox* cargoBoxCreate(int32_t layer, float x, float y) {
    CargoBox* box = recordAdd(state.cargoBoxes);
    box->layer = layer;
    box->alive = true;
    box->angle = 0.0f;
    box->rect = {x, y, 32.0f, 32.0f};
    rynDispManagerAdd(cargoBoxDraw, box, &box->alive, &box->rect, &box->layer);
    // Lasers are what break a box: it gets no contact tag and no step function, unlike a barrel.
    laserTargetAdd(&box->alive, &box->rect, cargoBoxLaserHit, box);
    rynPhysBodyDefSetPos(x, y);
    rynPhysBodyDefSetRectShapeType(32.0f, 32.0f);
    rynPhysBodyDefSetDensity(1.0f);
    rynPhysBodyDefSetPosListener(&box->rect.x, &box->rect.y);
    rynPhysBodyDefSetAngleListener(&box->angle);
    box->body = rynPhysBodyCreate();
    return box;
}

void cargoBoxDraw(void* data) {
    const CargoBox* box = static_cast<const CargoBox*>(data);
    drawStandingImage(demoResources().cargoBox, box->rect, box->angle);
}

void cargoBoxLaserHit(void* data) {
    CargoBox* box = static_cast<CargoBox*>(data);
    debrisShatter(&box->rect, 5, 5, demoResources().cargoBox, 0, box->angle, 0.5f, 0.05f, 10.0f);
    box->alive = false; // the body stays in the world, unseen
}

#ifdef VESK_TESTING
// Counts barrels ever made, exploded ones included.
int veskTest::barrelsCreated() {
    return static_cast<int>(state.barrels.size());
}

int veskTest::slowMotionBarrelsCreated() {
    return static_cast<int>(std::count_if(state.barrels.begin(), state.barrels.end(),
                                          [](const auto& b) { return b->slowMotion; }));
}

int veskTest::cargoBoxesCreated() {
    return static_cast<int>(state.cargoBoxes.size());
}
#endif
