// The parts of the generator, one per source.
#ifndef RSCGEN_ART_H
#define RSCGEN_ART_H

#include "output.h"

namespace rsc {

void makeVehicle(Output& out); // vehicle.cpp
void makeEnemies(Output& out); // enemies.cpp
void makeEffects(Output& out); // effects.cpp
void makeScenery(Output& out); // scenery.cpp
void makeProps(Output& out);   // props.cpp
void makeHud(Output& out);     // hud.cpp
void makeScreens(Output& out); // screens.cpp
void makeFont(Output& out);    // font.cpp
void makeShaders(Output& out); // shaders.cpp
void makeMusic(Output& out);   // music.cpp

// Fire's colour from white hot (1) to smoke (0); effects.cpp.
Col fireColour(float heat);

// Extra review pictures (assembled vehicle, tiled walls, the cockpit panel).
void writeContactSheet(const Output& out, const std::filesystem::path& file);

// Shared geometry that the game's tables fix.
namespace geo {
// Arm: the shoulder (where the arm meets the body) and the 21 hand points, as
// fractions of the arm picture, y up.
inline constexpr float armShoulder[2] = {0.44f, 0.645f};
inline constexpr float bodyShoulder[2] = {0.369f, 0.785f};
inline constexpr float handWrist[2] = {0.14f, 0.86f};
inline constexpr float armHand[21][2] = {
    {0.555f, 0.3f},  {0.54f, 0.295f},  {0.515f, 0.285f}, {0.475f, 0.275f}, {0.425f, 0.27f},
    {0.365f, 0.28f}, {0.305f, 0.305f}, {0.255f, 0.335f}, {0.205f, 0.382f}, {0.156f, 0.44f},
    {0.13f, 0.525f}, {0.115f, 0.62f},  {0.13f, 0.69f},   {0.155f, 0.745f}, {0.185f, 0.79f},
    {0.22f, 0.83f},  {0.255f, 0.845f}, {0.275f, 0.855f}, {0.3f, 0.86f},    {0.31f, 0.865f},
    {0.32f, 0.865f}};
// Turret aim per frame (x, y up), from the muzzle.
inline constexpr float turretAim[11][2] = {{500, -100}, {300, -100}, {100, -300}, {-150, -300},
                                           {-450, -50}, {-600, -50}, {-650, -50}, {-750, -50},
                                           {-750, -50}, {-750, -50}, {-750, -50}};
inline constexpr float turretMuzzle[11][2] = {{20, -30}, {20, -30}, {0, -30}, {-10, -30},
                                              {-5, -10}, {3, -2},   {3, -2},  {3, -2},
                                              {3, -2},   {3, -2},   {3, -2}};
} // namespace geo

} // namespace rsc

#endif
