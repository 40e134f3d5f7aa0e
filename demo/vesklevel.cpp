// The one level, built in code in a single frame, and its elevator.
#include <initializer_list>

#include "veskdemo.h"

#ifdef VESK_TESTING
#include "veskdemo_testaccess.h"
#endif

namespace {

// Elevator travel: back and forth between these heights, one fixed step per frame.
constexpr float kElevatorBottom = -10.0f;
// Both heights serve twice: as the limits of the bouncing modifier and as the marks at which
// elevatorStep pauses the car. One trip covers 435 units, about 8.7 seconds at full frame rate.
constexpr float kElevatorTop = 425.0f;
constexpr float kElevatorSpeed = 50.0f;
constexpr float kElevatorStep = kFramePeriod; // the normal frame's, also in slow motion
constexpr float kElevatorWait = 1.0f;         // seconds at each end
// After a wait the car still stands at the end it stopped at. Without this delay the next check
// would stop it again before it had left. It must stay shorter than a full trip, or the opposite
// end could be passed without a stop.
constexpr float kElevatorTravel = 2.0f;       // seconds before an end can stop it again

struct LevelState {
    Prop* elevatorCar = nullptr; // owned by the scenery
    int elevatorModifier = -1;
    bool elevatorPaused = false;
    // When the car last stopped or set off; both delays are measured from it.
    float elevatorChangeTime = 0.0f;
};
LevelState state;

// Density 0 makes the body immovable, so no position listener is needed: nothing has to follow it.
void staticBoxCreate(float x, float y, float w, float h) {
    rynPhysBodyDefSetPos(x, y);
    rynPhysBodyDefSetRectShapeType(w, h);
    rynPhysBodyDefSetDensity(0.0f);
    rynPhysBodyCreate();
}

void elevatorCreate() {
    const DemoResources& r = demoResources();
    // The 34 pieces of 20 stack without gaps from 32 to 712, just past the ceiling line at 704.
    for (int i = 0; i < 34; ++i) {
        propCreate(r.elevatorPart, 1, 1219.0f, 32.0f + 20.0f * static_cast<float>(i), 28.0f, 20.0f,
                   false);
    }
    // No body: the car is scenery that only looks like it carries things.
    state.elevatorCar = propCreate(r.elevator, 1, 1174.0f, 470.0f, 74.0f, 134.0f, false);
    // Starting outside its range, the car is put at the bottom, moving up.
    state.elevatorModifier =
        rynValueModifierCreate(RYN_VALUE_MODIFIER_BOUNCE, &state.elevatorCar->rect.y,
                               kElevatorBottom, kElevatorTop, kElevatorSpeed, 0.0f);
    rynExecManagerAdd(elevatorStep, nullptr, nullptr);
}

void startArea() {
    const DemoResources& r = demoResources();
    propCreate(r.label, 1, 725.0f, 550.0f, 42.0f, 16.0f, false);
    propCreate(r.hut, 1, 820.0f, 470.0f, 160.0f, 80.0f, false);
    // The spacing equals the platform width, so the three join into one deck from 790 to 1174,
    // where the elevator car begins. The 12 fence pieces of 32 below add up to the same 384.
    for (float x : {790.0f, 918.0f, 1046.0f}) {
        platformCreate(r.platform, 1, x, 450.0f, 128.0f, 24.0f, false);
    }
    for (int i = 0; i < 12; ++i) {
        propCreate(r.fence, 3, 790.0f + 32.0f * static_cast<float>(i), 470.0f, 32.0f, 32.0f, false);
    }
    barrelCreate(1, 810.0f, 475.0f, false);
    dynamicPropCreate(r.cargoBox, 1, 1046.0f, 470.0f, 32.0f, 32.0f, true);
    propCreate(r.door, 1, 3000.0f, 32.0f, 54.0f, 46.0f, false);
}

void decorations() {
    const DemoResources& r = demoResources();
    propCreate(r.clawOthers, 1, 700.0f, 32.0f, 212.0f, 128.0f, false);
    propCreate(r.clawOthers, 1, 2000.0f, 32.0f, 212.0f, 128.0f, false);
    propCreate(r.clawPit, 1, 200.0f, 20.0f, 128.0f, 64.0f, false);
    lampCreate(r.particleLit, 205.0f, 62.0f, 20.0f, 20.0f, 1.0f, 0.0f, 0.0f, 0.4f, 8.0f, 0.5f);
    lampCreate(r.particleLit, 306.0f, 62.0f, 20.0f, 20.0f, 1.0f, 0.0f, 0.0f, 0.4f, 8.5f, 0.5f);
}

void airVents() {
    const DemoResources& r = demoResources();
    // The vents leave out the stretch between 3000 and 4400, where electricGates puts its gates.
    for (float x :
         {1400.0f, 1800.0f, 2200.0f, 2600.0f, 3000.0f, 4400.0f, 4800.0f, 5200.0f, 5600.0f}) {
        animatedPropCreate(r.airVent, 1, x, 500.0f, 64.0f, 70.0f, 0.05f, false);
    }
}

void barrelStack() {
    const float x0 = 7000.0f;
    for (int i = 0; i < 4; ++i) {
        barrelCreate(1, x0 + 32.0f * static_cast<float>(i), 32.0f, true);
    }
    // Shifted by 16, half the spacing of the row below, so each upper barrel rests across two
    // lower ones.
    for (int i = 0; i < 3; ++i) {
        barrelCreate(1, x0 + 16.0f + 32.0f * static_cast<float>(i), 64.0f, true);
    }
    cargoBoxCreate(1, x0 + 32.0f, 96.0f);
}

void pyramid() {
    const float x0 = 2500.0f;
    for (int i = 0; i < 10; ++i) {
        barrelCreate(1, x0 + 40.0f * static_cast<float>(i), 32.0f, false);
    }
    // Rows of boxes narrowing upwards: count, offset in steps of 40, height.
    const struct {
        int count;
        int offset;
        float y;
    } rows[] = {{8, 1, 64.0f}, {6, 2, 96.0f}, {4, 3, 128.0f}, {2, 4, 160.0f}};
    for (const auto& row : rows) {
        for (int i = 0; i < row.count; ++i) {
            cargoBoxCreate(1, x0 + 40.0f * static_cast<float>(i + row.offset), row.y);
        }
    }
    // The tip sits midway between the last two boxes, half a step that the whole-number offsets of
    // the table can't express.
    cargoBoxCreate(1, 2680.0f, 192.0f);
}

void electricGates() {
    GateGroup* group = gateGroupCreate(0.8f);
    const struct {
        void (*setUp)(Gate*, float);
        float x;
    } gates[] = {{gateSetUpA, 3400.0f},
                 {gateSetUpB, 3700.0f},
                 {gateSetUpA, 3800.0f},
                 {gateSetUpC, 3900.0f},
                 {gateSetUpA, 4200.0f}};
    // The group darkens its gates in the order they are added, here from left to right. Its index
    // moves on before it is used, so the gate at 3700 goes dark first and the one at 3400 last in
    // the round.
    for (const auto& g : gates) {
        Gate* gate = gateCreate();
        g.setUp(gate, g.x);
        gateGroupAdd(group, gate);
    }
}

void defenders() {
    // Takes the vehicle's body rectangle, so levelBuild calls this after clawCreate.
    defenderSetTarget(clawBodyRect());
    for (int i = 0; i < 10; ++i) {
        Defender* defender = defenderCreate();
        defenderPlace(defender, 4800.0f + 300.0f * static_cast<float>(i),
                      300.0f + 20.0f * static_cast<float>(i));
    }
}

void neonSigns() {
    const DemoResources& r = demoResources();
    neonCreate(r.neonQ2K, 300.0f, 510.0f, 128.0f, 64.0f);
    neonCreate(r.neonQ2KParty, 310.0f, 300.0f, 64.0f, 256.0f);
    for (int i = 0; i < 5; ++i) {
        blinkingNeonCreate(r.neonQ2KSymbol, 350.0f, 320.0f + 40.0f * static_cast<float>(i), 64.0f,
                           64.0f, 8.0f + 0.1f * static_cast<float>(i), 0.5f);
    }
}

} // namespace

void levelBuild(void) {
    laserSystemInit();
    cameraFollowInit();
    cameraFollowVehicle();

    for (int i = 0; i < 60; ++i) {
        for (int j = 0; j < 3; ++j) {
            wallTileBlockCreate(i, j);
        }
    }

    wallEdgeRowCreate(0.0f, 0.0f, 1280);   // floor
    wallEdgeRowCreate(0.0f, 704.0f, 1280); // ceiling
    // From y 32, 21 steps of 32 reach 704, where the ceiling row starts.
    wallEdgeColumnCreate(0.0f, 32.0f, 21); // left end

    staticBoxCreate(1.0f, 1.0f, 10000.0f, 32.0f);   // floor
    staticBoxCreate(1.0f, 35.0f, 30.0f, 670.0f);    // left wall
    staticBoxCreate(1.0f, 704.0f, 10000.0f, 32.0f); // ceiling

    for (int i = 0; i < 30; ++i) {
        columnCreate(128.0f + 400.0f * static_cast<float>(i), 32.0f, 10);
    }

    startArea();
    elevatorCreate();
    decorations();
    airVents();

    cargoBoxCreate(1, 460.0f, 300.0f);
    cargoBoxCreate(1, 460.0f, 400.0f);
    cargoBoxCreate(1, 493.0f, 350.0f);

    barrelCreate(1, 420.0f, 32.0f, true);

    platformWithBarrelsCreate(1500.0f, 300.0f);
    platformWithBarrelsCreate(1900.0f, 600.0f);
    platformWithBarrelsCreate(5500.0f, 600.0f);
    platformWithBarrelsCreate(6000.0f, 400.0f);

    turretCreate(7, 6000.0f, 635.0f);

    barrelStack();

    // hudInit resets all HUD values and creates the animators that selections use, so it comes
    // before the vehicle that feeds the panel. The other way round, it would wipe anything already
    // set.
    hudInit();
    clawCreate();

    pyramid();
    electricGates();
    defenders();
    neonSigns();

    playerBulletsInit();
    enemyBulletsInit();
    explosionsInit();
    debrisInit();

    // Comes last, when the level, the vehicle and the bullet, explosion and debris systems have
    // been set up.
    clawIntroStart();
}

void elevatorStep(void*) {
    // A paused car is held simply by not running its modifier, which then carries on from the same
    // height.
    if (!state.elevatorPaused) {
        rynValueModifierExecute(state.elevatorModifier, kElevatorStep);
    }
    const float t = rynSystemGetElapsedSeconds();
    if (state.elevatorPaused && t - state.elevatorChangeTime > kElevatorWait) {
        state.elevatorPaused = false;
        // Restarting the clock also keeps the stop test below from firing in this same frame,
        // since the elapsed time is now 0. A car stopped at 10 seconds leaves just after 11 and
        // can't stop again until after 13.
        state.elevatorChangeTime = t;
    }
    const float y = state.elevatorCar->rect.y;
    if (!state.elevatorPaused && t - state.elevatorChangeTime > kElevatorTravel &&
        (y >= kElevatorTop || y <= kElevatorBottom)) {
        state.elevatorPaused = true;
        state.elevatorChangeTime = t;
    }
}

#ifdef VESK_TESTING
// Null until elevatorCreate has run.
const rynRect* veskTest::elevatorCarRect() {
    return state.elevatorCar != nullptr ? &state.elevatorCar->rect : nullptr;
}
#endif
