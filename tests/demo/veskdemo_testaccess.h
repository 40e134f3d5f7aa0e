// The tests' window into the state each part of the game keeps to itself.
// Only the game built for tests (VeskDemoGameTesting, with VESK_TESTING)
// defines these; the VeskDemo program has none of it.
#ifndef VESK_TESTS_TESTACCESS_H
#define VESK_TESTS_TESTACCESS_H

#include <cstdint>

#include "veskdemo.h"

namespace veskTest {

// A probe holds references into a part's state block, which lives as long as
// the program: reading or writing through it reads or writes the game's own.

// ---- Frame (veskframe.cpp) ---------------------------------------------------------

struct FrameProbe {
    rynEngineDesc& desc; // the engine reads it on: the loop callback may be swapped
    int& sceneTarget;
    int& sceneTargetImage;
    int& postProcess; // the program the target is drawn through, 0 for none
    bool& shadowsEnabled;
};
FrameProbe frame();

// ---- Title and credits (vesktitle.cpp) ---------------------------------------------

struct TitleProbe {
    const rynRect& logoRect;
    const char* typedText; // the part of the title line typed so far
    const float& fadeValue;
    const int& creditsStarts; // times creditsStart ran
};
TitleProbe title();

// ---- Level (vesklevel.cpp) ---------------------------------------------------------

// The elevator car's rectangle once levelBuild ran, null before.
const rynRect* elevatorCarRect();

// ---- Vehicle (veskvehicle.cpp) -----------------------------------------------------

struct VehicleProbe {
    rynRect& bodyRect;
    rynRect& prevBodyRect;
    rynRect& armRect;
    rynRect& handRect;
    rynRect& targetRect;
    float& targetAngle;
    float& handAngle; // degrees, set every frame by clawStep
    HealthArmor& life;
    int32_t (&weaponAmmo)[3];
    int32_t& selectedWeapon;
    int32_t& selectedBomb;
    bool& controlEnabled;
    bool& hoverOn;
    bool& invulnerable;
    bool& paused;
    bool& hitFlash;
    bool& alive;
    int32_t& body;
    int& introInterpolater;
    bool& cameraFollowActive;
    BulletSlot (&bullets)[kPlayerBulletSlots];
};
VehicleProbe vehicle();

// ---- Enemies (veskenemies.cpp) -----------------------------------------------------

struct EnemiesProbe {
    BulletSlot (&bullets)[kEnemyBulletSlots];
};
EnemiesProbe enemies();
int defendersCreated();
int turretsCreated();

// ---- Destructibles, lasers and effects ---------------------------------------------

int barrelsCreated(); // slow-motion ones included
int slowMotionBarrelsCreated();
int cargoBoxesCreated();
int gatesCreated();
int gateGroupsCreated();
int explosionsInUse();
int debrisInUse();
// The whole debris pool, kDebrisPieces pieces.
const DebrisPiece* debrisPool();

// Counts of the gameplay entities created since start-up.
struct EntityCounts {
    int barrels; // slow-motion ones included
    int slowMotionBarrels;
    int cargoBoxes;
    int gates;
    int gateGroups;
    int defenders;
    int turrets;
};
inline EntityCounts entityCounts() {
    return {barrelsCreated(),    slowMotionBarrelsCreated(), cargoBoxesCreated(), gatesCreated(),
            gateGroupsCreated(), defendersCreated(),         turretsCreated()};
}

// ---- Scenery (veskscenery.cpp) -----------------------------------------------------

// Counts of what the scenery has created since start-up.
struct SceneryCounts {
    int wallTiles;     // tiles registered, four per wallTileBlockCreate (720 for the level)
    int wallEdges;     // edge blocks of rows and columns together
    int columns;       // columnCreate calls
    int columnPieces;  // segments and end blocks registered, count + 3 per column
    int props;         // every generic prop: still, animated, dynamic and platforms
    int animatedProps; // of props, those made by animatedPropCreate
    int dynamicProps;  // of props, those made by dynamicPropCreate
    int platforms;     // of props, those made by platformCreate (with or without barrels)
    int neons;         // every neon sign: still, blinking and lamps
    int blinkingNeons; // of neons, those made by blinkingNeonCreate (lamps included)
    int lamps;         // of neons, those made by lampCreate
};
SceneryCounts sceneryCounts();

// ---- Heads-up display (veskhud.cpp) ------------------------------------------------

struct HudProbe {
    bool& displayFlag;
    bool& hidden;
    bool& translucent;
    bool& engineLamp;
    bool& dangerLamp;
    int32_t& score;
    int32_t (&ammo)[4];
    int32_t (&bombs)[4];
    int32_t& selectedWeapon;
    int32_t& selectedBomb;
    int& ammoBarAnimator;
    int& bombBarAnimator;
    int32_t& ammoBarState; // 0 closed, 1 open, 2 closing, 3 opening
    int32_t& bombBarState;
    int& cockpitAnimator;
    rynRect& healthRect;
    rynRect& healthTex;
    rynRect& armorRect;
    rynRect& armorTex;
    // The numbers the last hudDraw wrote; "" for one it did not draw.
    const char* lastScore;
    const char* lastAmmo;
    const char* lastBombs;
};
HudProbe hud();

} // namespace veskTest

#endif
