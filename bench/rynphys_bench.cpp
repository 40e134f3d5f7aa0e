// One world step with N dynamic boxes resting in stacks on a floor, through
// the RynServices layer (listeners and a contact listener, as a game uses it)
// and through Box2D directly. The direct scene builds its boxes as the layer
// does (core shrunk by the collision skin, mass of the full rectangle), so the
// two runs simulate the same scene and differ only by the layer.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <vector>

#include "rynservices.h"

namespace {

constexpr float kPixelsPerMeter = 100.0f;
constexpr float kBox = 20.0f;        // pixels
constexpr float kColumnStep = 30.0f; // pixels between stacks
constexpr int kStackHeight = 10;
constexpr float kFloorTop = 32.0f;
constexpr int kSettleSteps = 120;

// Lower-left corner of box i: stacks of ten, a pixel apart, on the floor.
void boxCorner(int i, float& x, float& y) {
    x = 10.0f + kColumnStep * static_cast<float>(i / kStackHeight);
    y = kFloorTop + (kBox + 1.0f) * static_cast<float>(i % kStackHeight);
}

float floorWidth(int n) {
    return 20.0f + kColumnStep * static_cast<float>(n / kStackHeight + 1);
}

struct Listened {
    float x, y, angle;
};

int gContacts;
void countContact(const rynPhysContact*) {
    gContacts++;
}

void BM_StepRyn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    rynPhysWorldInit();
    rynPhysWorldSetMeterOfPixelRatio(kPixelsPerMeter);
    // Sleeping off, so every step works on the whole pile.
    rynPhysWorldCreate(rynPhysAABB{{-1000.0f, -1000.0f}, {1000000.0f, 100000.0f}},
                       rynVec2{0.0f, -2.0f}, false);
    rynPhysContactSetListener(countContact);
    rynPhysBodyDefSetPos(0.0f, 0.0f);
    rynPhysBodyDefSetRectShapeType(floorWidth(n), kFloorTop);
    rynPhysBodyCreate();
    std::vector<Listened> out(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) {
        float x, y;
        boxCorner(i, x, y);
        rynPhysBodyDefSetPos(x, y);
        rynPhysBodyDefSetRectShapeType(kBox, kBox);
        rynPhysBodyDefSetDensity(1.0f);
        rynPhysBodyDefSetPosListener(&out[static_cast<size_t>(i)].x,
                                     &out[static_cast<size_t>(i)].y);
        rynPhysBodyDefSetAngleListener(&out[static_cast<size_t>(i)].angle);
        rynPhysBodyCreate();
    }
    for (int i = 0; i < kSettleSteps; i++) {
        rynPhysWorldUpdate();
    }
    for (auto _ : state) {
        rynPhysWorldUpdate();
        benchmark::DoNotOptimize(out.data());
    }
    rynPhysWorldDeInit();
}

void BM_StepBox2D(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    b2World world(b2Vec2(0.0f, -2.0f));
    world.SetAllowSleeping(false);
    const float floorW = floorWidth(n) / kPixelsPerMeter;
    const float floorH = kFloorTop / kPixelsPerMeter;
    b2BodyDef fd;
    b2Body* floor = world.CreateBody(&fd);
    b2PolygonShape floorShape;
    floorShape.SetAsBox(floorW / 2, floorH / 2, b2Vec2(floorW / 2, floorH / 2), 0.0f);
    floor->CreateFixture(&floorShape, 0.0f);
    const float side = kBox / kPixelsPerMeter;
    const float h = side / 2;
    b2PolygonShape boxShape;
    boxShape.SetAsBox(h - b2_polygonRadius, h - b2_polygonRadius, b2Vec2(h, h), 0.0f);
    b2MassData mass;
    mass.mass = side * side;
    mass.center.Set(h, h);
    mass.I = mass.mass * (2 * side * side) / 12.0f + mass.mass * b2Dot(mass.center, mass.center);
    for (int i = 0; i < n; i++) {
        float x, y;
        boxCorner(i, x, y);
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(x / kPixelsPerMeter, y / kPixelsPerMeter);
        b2Body* body = world.CreateBody(&bd);
        body->CreateFixture(&boxShape, 1.0f);
        body->SetMassData(&mass);
    }
    for (int i = 0; i < kSettleSteps; i++) {
        world.Step(0.016f, 8, 3);
    }
    for (auto _ : state) {
        world.Step(0.016f, 8, 3);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_StepRyn)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepBox2D)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
