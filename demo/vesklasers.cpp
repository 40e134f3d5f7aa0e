// Laser beams and the targets they hurt, and the electric gates whose beams
// switch in turn; their one state block.
#include <algorithm>
#include <iterator>

#include "veskdemo.h"

#ifdef VESK_TESTING
#include "veskdemo_testaccess.h"
#endif

namespace {

const rynColor kBeamGlow = {0.0f, 0.4f, 0.8f, 0.5f};
// Display layers are read through their address, so they live here.
const int32_t kGateLayer = 7;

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

struct LasersState {
    // Beams and targets may be added before the system's step is registered
    // (the vehicle registers its target wherever the level builder creates it).
    RecordList<LaserBeam> beams;
    RecordList<LaserTarget> targets;
    RecordList<Gate> gates;
    RecordList<GateGroup> gateGroups;
};
LasersState state;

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

// ---- Laser system -------------------------------------------------------------------

void laserSystemInit(void) {
    rynExecManagerAdd(laserCheckStep, nullptr, nullptr);
}

void laserBeamAdd(float x1, float y1, float x2, float y2, const bool* on) {
    recordAdd(state.beams, LaserBeam{{x1, y1}, {x2, y2}, on});
}

void laserTargetAdd(const bool* active, const rynRect* rect, laserTargetCallback callback,
                    void* userData) {
    recordAdd(state.targets, LaserTarget{active, rect, userData, callback});
}

void laserCheckStep(void*) {
    // By index: a hit's callback may add state.beams or state.targets, which come last.
    for (size_t b = 0; b < state.beams.size(); ++b) {
        const LaserBeam* beam = state.beams[b].get();
        if (!*beam->on) {
            continue;
        }
        for (size_t t = 0; t < state.targets.size(); ++t) {
            const LaserTarget* target = state.targets[t].get();
            // The flag is read per beam: a target a beam has just destroyed
            // is not hit again by the next beam.
            if (*target->active && rynIntersectionRectAndLine(target->rect, &beam->a, &beam->b)) {
                target->callback(target->userData);
            }
        }
    }
}
// ---- Electric gates -----------------------------------------------------------------

Gate* gateCreate(void) {
    Gate* gate = recordAdd(state.gates);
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
    rynGraphicsRenderImg4(demoResources().electricalHose, &gate->hose1, gate->hose1Angle, &kCorner);
    rynGraphicsRenderImg4(demoResources().electricalHose, &gate->hose2, gate->hose2Angle, &kCorner);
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
        rynGraphicsRenderImg1(demoResources().particleLit, &piece, gate->emitterAngle);
    }
}

GateGroup* gateGroupCreate(float period) {
    GateGroup* group = recordAdd(state.gateGroups);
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

#ifdef VESK_TESTING
int veskTest::gatesCreated() {
    return static_cast<int>(state.gates.size());
}

int veskTest::gateGroupsCreated() {
    return static_cast<int>(state.gateGroups.size());
}
#endif
