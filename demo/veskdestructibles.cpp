// The damage model and what breaks: contact rules, laser beams and their
// targets, electric gates, barrels, cargo boxes, explosions and debris.
#include <algorithm>
#include <iterator>

#include "veskdemo.h"

namespace {

RecordList<Barrel> allBarrels;
RecordList<CargoBox> allCargoBoxes;
RecordList<Gate> allGates;
RecordList<GateGroup> allGateGroups;

const rynColor kBeamGlow = {0.0f, 0.4f, 0.8f, 0.5f};

// Display layers are read through their address, so they live here.
const int32_t kEffectsLayer = 5;
const int32_t kDebrisLayer = 6;
const int32_t kGateLayer = 7;

constexpr float kBarrelSize = 25.0f;
constexpr int kBarrelHitsToExplode = 5;
constexpr int kDetonateHits = 10;
constexpr float kChainReach = 32.0f;
constexpr float kChainDelay = 0.1f;
constexpr float kExplosionRadius = 150.0f;
constexpr float kExplosionStrength = 0.4f;
constexpr float kExplosionSize = 150.0f;
constexpr float kExplosionFrameDelay = 0.02f;

// ---- Laser system ---------------------------------------------------------------

struct LaserBeam {
    rynPoint a;
    rynPoint b;
    const bool* on;
};

struct LaserTarget {
    const bool* active;
    const rynRect* rect;
    void* userData;
    laserTargetCallback callback;
};

// Beams and targets may be added before the system's step is registered
// (the vehicle registers its target wherever the level builder creates it).
RecordList<LaserBeam> beams;
RecordList<LaserTarget> targets;

// ---- Explosions and debris --------------------------------------------------------

struct ExplosionSlot {
    int sprite;
    int animator;
    rynRect rect;
    bool inUse;
    const rynColor* color;
};

ExplosionSlot explosions[kExplosionSlots];
DebrisPiece debris[kDebrisPieces];

// ---- Drawing helpers --------------------------------------------------------------

// A still picture with its shadow, both turned about the lower-left corner.
void drawStandingImage(int image, const rynRect& rect, float angle) {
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

// ---- Gates ------------------------------------------------------------------------

struct GateLayout {
    float hose1X, hose1Y, hose1Angle;
    float hose2X, hose2Y, hose2Angle;
    float emitterX, emitterY, emitterAngle;
    float stepX, stepY;
};

// x offsets are from the gate's x; y values are absolute.
const GateLayout kLayoutA = {50.0f, 82.0f, 180.0f, 3.0f, 653.0f, 0.0f,
                             20.0f, 63.0f, 0.0f,   0.0f, 10.0f};
const GateLayout kLayoutB = {45.0f, 80.0f, 202.0f, -180.0f, 655.0f, 22.0f,
                             8.0f,  63.0f, 20.0f,  -3.0f,   10.0f};
const GateLayout kLayoutC = {55.0f, 70.0f, 161.0f, 215.0f, 665.0f, 338.0f,
                             30.0f, 63.0f, 160.0f, 3.5f,   10.0f};
constexpr int32_t kGateBeamPieces = 57;

void createHoseBody(rynRect* hose, float* angle) {
    rynPhysBodyDefSetPos(hose->x, hose->y);
    rynPhysBodyDefSetAngle(*angle);
    rynPhysBodyDefSetRectShapeType(hose->width, hose->height);
    rynPhysBodyDefSetDensity(0.0f);
    rynPhysBodyDefSetPosListener(&hose->x, &hose->y);
    rynPhysBodyDefSetAngleListener(angle);
    rynPhysBodyCreate();
}

void gateSetUp(Gate* gate, const GateLayout& l, float x) {
    gate->hose1 = {x + l.hose1X, l.hose1Y, 50.0f, 50.0f};
    gate->hose1Angle = l.hose1Angle;
    gate->hose2 = {x + l.hose2X, l.hose2Y, 50.0f, 50.0f};
    gate->hose2Angle = l.hose2Angle;
    gate->emitter = {x + l.emitterX, l.emitterY, 15.0f, 54.0f};
    gate->emitterAngle = l.emitterAngle;
    gate->beamCount = kGateBeamPieces;
    gate->stepX = l.stepX;
    gate->stepY = l.stepY;
    createHoseBody(&gate->hose1, &gate->hose1Angle);
    createHoseBody(&gate->hose2, &gate->hose2Angle);
    const float cx = rynRectMidX(&gate->emitter);
    const float cy = rynRectMidY(&gate->emitter);
    const float count = static_cast<float>(gate->beamCount);
    laserBeamAdd(cx, cy, cx + count * gate->stepX, cy + count * gate->stepY, &gate->beamOn);
    // Everything the gate draws lies within 75 pixels of its hoses' corners
    // (a 50-pixel hose turned about its corner reaches 71) or of its beam
    // line (a 15 x 54 glow turned about its centre reaches 28).
    const float xs[] = {gate->hose1.x, gate->hose2.x, cx, cx + count * gate->stepX};
    const float ys[] = {gate->hose1.y, gate->hose2.y, cy, cy + count * gate->stepY};
    const float x0 = *std::min_element(std::begin(xs), std::end(xs)) - 75.0f;
    const float y0 = *std::min_element(std::begin(ys), std::end(ys)) - 75.0f;
    const float x1 = *std::max_element(std::begin(xs), std::end(xs)) + 75.0f;
    const float y1 = *std::max_element(std::begin(ys), std::end(ys)) + 75.0f;
    gate->bounds = {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

// ---- Contact rules ------------------------------------------------------------------

void contactDispatch(const rynPhysContact* contact) {
    // Only the start of a touch counts as a hit; the end of it is ignored.
    if (contact == nullptr || contact->userDataA == nullptr || contact->userDataB == nullptr ||
        contact->event != RYN_PHYS_CONTACT_BEGIN) {
        return;
    }
    contactTag* a = static_cast<contactTag*>(contact->userDataA);
    contactTag* b = static_cast<contactTag*>(contact->userDataB);
    contactTag* first = nullptr;
    contactTag* second = nullptr;
    if (matchPair(a, b, kTagBarrel, kTagPlayerBullet, &first, &second)) {
        // The bullet bounces on: a barrel does not consume it.
        static_cast<Barrel*>(first->owner)->hits += 1;
    } else if (matchPair(a, b, kTagDefender, kTagPlayerBullet, &first, &second)) {
        static_cast<Defender*>(first->owner)->hits += 1;
        static_cast<BulletSlot*>(second->owner)->spent = true;
    } else if (matchPair(a, b, kTagEnemyBullet, kTagClaw, &first, &second)) {
        static_cast<BulletSlot*>(first->owner)->spent = true;
        healthArmorHit(*static_cast<HealthArmor*>(second->owner));
    } else if (matchPair(a, b, kTagTurret, kTagPlayerBullet, &first, &second)) {
        static_cast<Turret*>(first->owner)->hits += 1;
        static_cast<BulletSlot*>(second->owner)->spent = true;
    }
}

void healthArmorHit(HealthArmor& life) {
    if (life.armor > 0) {
        --life.armor;
    } else if (life.health > 0) {
        --life.health;
    }
}

// ---- Laser system -------------------------------------------------------------------

void laserSystemInit(void) {
    rynExecManagerAdd(laserCheckStep, nullptr, nullptr);
}

void laserBeamAdd(float x1, float y1, float x2, float y2, const bool* on) {
    recordAdd(beams, LaserBeam{{x1, y1}, {x2, y2}, on});
}

void laserTargetAdd(const bool* active, const rynRect* rect, laserTargetCallback callback,
                    void* userData) {
    recordAdd(targets, LaserTarget{active, rect, userData, callback});
}

void laserCheckStep(void*) {
    // By index: a hit's callback may add beams or targets, which come last.
    for (size_t b = 0; b < beams.size(); ++b) {
        const LaserBeam* beam = beams[b].get();
        if (!*beam->on) {
            continue;
        }
        for (size_t t = 0; t < targets.size(); ++t) {
            const LaserTarget* target = targets[t].get();
            // The flag is read per beam: a target a beam has just destroyed
            // is not hit again by the next beam.
            if (*target->active && rynIntersectionRectAndLine(target->rect, &beam->a, &beam->b)) {
                target->callback(target->userData);
            }
        }
    }
}

// ---- Barrels ------------------------------------------------------------------------

Barrel* barrelCreate(int32_t layer, float x, float y, bool slowMotion) {
    Barrel* barrel = recordAdd(allBarrels);
    barrel->layer = layer;
    barrel->alive = true;
    barrel->angle = 0.0f;
    barrel->slowMotion = slowMotion;
    barrel->rect = {x, y, kBarrelSize, kBarrelSize};
    rynDispManagerAdd(barrelDraw, barrel, &barrel->alive, &barrel->rect, &barrel->layer);
    rynExecManagerAdd(barrelStep, barrel, &barrel->alive);
    barrel->tag = {kTagBarrel, barrel};
    barrel->hits = 0;
    rynPhysBodyDefSetUserData(&barrel->tag);
    rynPhysBodyDefSetPos(x, y);
    rynPhysBodyDefSetRectShapeType(kBarrelSize, kBarrelSize);
    rynPhysBodyDefSetDensity(1.0f);
    rynPhysBodyDefSetPosListener(&barrel->rect.x, &barrel->rect.y);
    rynPhysBodyDefSetAngleListener(&barrel->angle);
    barrel->body = rynPhysBodyCreate();
    return barrel;
}

void barrelDraw(void* data) {
    const Barrel* barrel = static_cast<const Barrel*>(data);
    drawStandingImage(barrel->slowMotion ? demoRes.barrelSlowMotion : demoRes.barrel, barrel->rect,
                      barrel->angle);
}

void barrelStep(void* data) {
    Barrel* barrel = static_cast<Barrel*>(data);
    if (barrel->hits < kBarrelHitsToExplode) {
        return;
    }
    // The body goes first so that the barrel's own blast does not reach it.
    rynPhysBodyDestroy(barrel->body);
    barrel->body = -1;
    barrel->alive = false;
    explosionSpawn(demoRes.explosion, &barrel->rect, barrel->angle, &kWhite);
    scoreAdd(1000);
    if (barrel->slowMotion) {
        demoStartSlowMotion();
    }
}

void barrelDetonate(void* data) {
    static_cast<Barrel*>(data)->hits = kDetonateHits;
}

// ---- Cargo boxes --------------------------------------------------------------------

CargoBox* cargoBoxCreate(int32_t layer, float x, float y) {
    CargoBox* box = recordAdd(allCargoBoxes);
    box->layer = layer;
    box->alive = true;
    box->angle = 0.0f;
    box->rect = {x, y, 32.0f, 32.0f};
    rynDispManagerAdd(cargoBoxDraw, box, &box->alive, &box->rect, &box->layer);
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
    drawStandingImage(demoRes.cargoBox, box->rect, box->angle);
}

void cargoBoxLaserHit(void* data) {
    CargoBox* box = static_cast<CargoBox*>(data);
    debrisShatter(&box->rect, 5, 5, demoRes.cargoBox, 0, box->angle, 0.5f, 0.05f, 10.0f);
    box->alive = false; // the body stays in the world, unseen
}

// ---- Electric gates -----------------------------------------------------------------

Gate* gateCreate(void) {
    Gate* gate = recordAdd(allGates);
    gate->beamOn = true;
    rynDispManagerAdd(gateDraw, gate, nullptr, nullptr, &kGateLayer);
    return gate;
}

void gateSetUpA(Gate* gate, float x) {
    gateSetUp(gate, kLayoutA, x);
}

void gateSetUpB(Gate* gate, float x) {
    gateSetUp(gate, kLayoutB, x);
}

void gateSetUpC(Gate* gate, float x) {
    gateSetUp(gate, kLayoutC, x);
}

void gateDraw(void* data) {
    const Gate* gate = static_cast<const Gate*>(data);
    if (!demoIsVisible(gate->bounds, 0.0f)) {
        return;
    }
    rynGraphicsSetBlendingMode(kBlendAlpha);
    rynGraphicsSetColor1(&kWhite);
    rynGraphicsRenderImg4(demoRes.electricalHose, &gate->hose1, gate->hose1Angle, &kCorner);
    rynGraphicsRenderImg4(demoRes.electricalHose, &gate->hose2, gate->hose2Angle, &kCorner);
    if (!gate->beamOn) {
        return;
    }
    rynGraphicsSetBlendingMode(kBlendAdd);
    rynGraphicsSetColor1(&kBeamGlow);
    for (int32_t i = 0; i < gate->beamCount; ++i) {
        const float fi = static_cast<float>(i);
        const rynRect piece = {gate->emitter.x + fi * gate->stepX,
                               gate->emitter.y + fi * gate->stepY, gate->emitter.width,
                               gate->emitter.height};
        // A beam reaches far beyond its gate's emitter: pieces off screen are
        // skipped (turned about its centre, a piece stays within its larger
        // side of its rectangle).
        if (!demoIsVisible(piece, std::max(piece.width, piece.height))) {
            continue;
        }
        // Each glow turns about its own centre, so the pieces stay centred on
        // the beam line, which starts at the emitter's centre.
        rynGraphicsRenderImg1(demoRes.particleLit, &piece, gate->emitterAngle);
    }
}

GateGroup* gateGroupCreate(float period) {
    GateGroup* group = recordAdd(allGateGroups);
    group->gates = rynLinkedListCreate();
    group->period = period;
    group->lastSwitch = 0.0f;
    group->index = 0;
    rynExecManagerAdd(gateGroupStep, group, nullptr);
    return group;
}

void gateGroupAdd(GateGroup* group, Gate* gate) {
    rynLinkedListAdd(group->gates, gate);
}

void gateGroupStep(void* data) {
    GateGroup* group = static_cast<GateGroup*>(data);
    const float now = rynSystemGetElapsedSeconds();
    if (!(now - group->lastSwitch > group->period)) {
        return;
    }
    group->lastSwitch = now;
    const int count = rynLinkedListSize(group->gates);
    if (count == 0) {
        return; // nothing to darken yet
    }
    for (void* p = rynLinkedListGetFirst(group->gates); p != nullptr;
         p = rynLinkedListGetNext(group->gates)) {
        static_cast<Gate*>(p)->beamOn = true;
    }
    group->index += 1;
    if (group->index >= count) {
        group->index = 0;
    }
    static_cast<Gate*>(rynLinkedListGet(group->gates, group->index))->beamOn = false;
}

// ---- Explosions ---------------------------------------------------------------------

void explosionsInit(void) {
    for (ExplosionSlot& slot : explosions) {
        slot.inUse = false;
    }
    rynDispManagerAdd(explosionsDraw, nullptr, nullptr, nullptr, &kEffectsLayer);
    rynExecManagerAdd(explosionsStep, nullptr, nullptr);
}

void explosionSpawn(int sprite, const rynRect* rect, float, const rynColor* color) {
    ExplosionSlot* slot = nullptr;
    for (ExplosionSlot& s : explosions) {
        if (!s.inUse) {
            slot = &s;
            break;
        }
    }
    if (slot == nullptr) {
        return; // a full pool drops the explosion, push and chain included
    }
    slot->inUse = true;
    slot->sprite = sprite;
    slot->color = color;
    slot->rect = {rect->x, rect->y, kExplosionSize, kExplosionSize};
    slot->animator = spriteAnimatorCreate(sprite, kExplosionFrameDelay, RYN_ANIMATOR_FORWARD_ONCE);
    rynPhysModelExplosion(rynRectMidX(rect), rect->y, kExplosionRadius, kExplosionStrength,
                          explosionChainReact);
}

void explosionsDraw(void*) {
    for (ExplosionSlot& slot : explosions) {
        if (!slot.inUse) {
            continue;
        }
        rynGraphicsSetBlendingMode(kBlendAlpha);
        rynGraphicsSetColor1(slot.color);
        rynGraphicsRenderSprite0(slot.sprite, rynAnimatorGetIndex(slot.animator), &slot.rect);
    }
}

void explosionsStep(void*) {
    for (ExplosionSlot& slot : explosions) {
        if (slot.inUse && rynAnimatorIsLastFrameActive(slot.animator)) {
            slot.inUse = false;
            rynAnimatorDestroy(slot.animator);
            slot.animator = -1;
        }
    }
}

void explosionChainReact(const rynPhysExplosionHit* hit) {
    if (hit == nullptr || hit->userData == nullptr) {
        return; // untagged bodies take part in no rule
    }
    const contactTag* tag = static_cast<const contactTag*>(hit->userData);
    if (tag->kind == kTagBarrel && hit->distance < kChainReach) {
        rynScheduledManagerAdd1(barrelDetonate, tag->owner, kChainDelay);
    }
}

int explosionsInUse(void) {
    return static_cast<int>(std::count_if(std::begin(explosions), std::end(explosions),
                                          [](const ExplosionSlot& s) { return s.inUse; }));
}

// ---- Debris -------------------------------------------------------------------------

void debrisInit(void) {
    rynDispManagerAdd(debrisDraw, nullptr, nullptr, nullptr, &kDebrisLayer);
    rynExecManagerAdd(debrisStep, nullptr, nullptr);
    for (DebrisPiece& piece : debris) {
        piece.inUse = false;
    }
}

void debrisShatter(const rynRect* rect, int columns, int rows, int image, int frame, float angle,
                   float speed, float shrink, float spin) {
    if (columns <= 0 || rows <= 0) {
        return; // no grid to cut
    }
    const float w = rect->width / static_cast<float>(columns);
    const float h = rect->height / static_cast<float>(rows);
    int next = 0;
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            while (next < kDebrisPieces && debris[next].inUse) {
                ++next;
            }
            if (next == kDebrisPieces) {
                return; // pool used up: the pieces taken so far still fly
            }
            DebrisPiece& p = debris[next];
            p.inUse = true;
            p.angle = angle;
            p.speed = speed;
            p.shrink = shrink;
            p.spin = spin;
            p.image = image;
            p.frame = frame;
            p.rect = {rect->x + static_cast<float>(j) * w, rect->y + static_cast<float>(i) * h, w,
                      h};
            p.tex = {static_cast<float>(j) / static_cast<float>(columns),
                     static_cast<float>(i) / static_cast<float>(rows),
                     1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows)};
            // Pieces fly away from the middle; the middle column and row get
            // 0.9 in place of 0 so that they move too.
            float fx = static_cast<float>(j - columns / 2);
            float fy = static_cast<float>(i - rows / 2);
            if (fx == 0.0f) {
                fx = 0.9f;
            }
            if (fy == 0.0f) {
                fy = 0.9f;
            }
            p.dirX = 1.0f / fx;
            p.dirY = 1.0f / fy;
        }
    }
}

void debrisStep(void*) {
    for (DebrisPiece& p : debris) {
        if (!p.inUse) {
            continue;
        }
        p.rect.x += p.dirX * p.speed;
        p.rect.y += p.dirY * p.speed;
        p.rect.width -= p.shrink;
        p.rect.height -= p.shrink;
        if (p.rect.width < 0.0f || p.rect.height < 0.0f) {
            p.inUse = false;
        }
        p.angle += p.spin;
    }
}

void debrisDraw(void*) {
    rynGraphicsSetBlendingMode(kBlendAlpha);
    rynGraphicsSetColor1(&kWhite);
    for (const DebrisPiece& p : debris) {
        // However a piece turns, it stays within 1.5 of its larger side.
        if (!p.inUse || !demoIsVisible(p.rect, 1.5f * std::max(p.rect.width, p.rect.height))) {
            continue;
        }
        if (p.frame == -1) {
            rynGraphicsRenderImg3(p.image, &p.rect, &p.tex, p.angle);
        } else {
            rynGraphicsRenderSprite3(p.image, p.frame, &p.rect, &p.tex, p.angle);
        }
    }
}

int debrisInUse(void) {
    return static_cast<int>(std::count_if(std::begin(debris), std::end(debris),
                                          [](const DebrisPiece& p) { return p.inUse; }));
}

const DebrisPiece* debrisPool(void) {
    return debris;
}

EntityCounts entityCounts(void) {
    EntityCounts counts = {};
    counts.barrels = static_cast<int>(allBarrels.size());
    counts.slowMotionBarrels = static_cast<int>(std::count_if(
        allBarrels.begin(), allBarrels.end(), [](const auto& b) { return b->slowMotion; }));
    counts.cargoBoxes = static_cast<int>(allCargoBoxes.size());
    counts.gates = static_cast<int>(allGates.size());
    counts.gateGroups = static_cast<int>(allGateGroups.size());
    counts.defenders = defendersCreated();
    counts.turrets = turretsCreated();
    return counts;
}
