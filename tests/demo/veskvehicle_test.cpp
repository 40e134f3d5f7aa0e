// The player's vehicle in the real game: intro and hand-over, controls,
// weapons, damage, pause, death, the camera and the player's bullets. The
// fixture builds a bare level of its own: a floor, the display, the lasers,
// the camera, the bullet pool and the vehicle, then runs the intro.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "ryncore/rynvirtualpad_testsupport.h"
#include "veskdemo_testsupport.h"

using namespace veskTest;
using rynTest::VirtualPad;

namespace {

// The physics moves in steps of 0.016 s at 100 pixels to the metre, so 1 m/s is 1.6 pixels per
// frame. The vehicle's 3.5 m/s becomes 5.6 pixels and a bullet's 10 m/s becomes 16.
constexpr float kPerFrame = 0.016f * 100.0f; // metres per second to pixels per frame

int bulletsInUse() {
    int n = 0;
    for (const BulletSlot& slot : vehicle().bullets) {
        n += slot.inUse ? 1 : 0;
    }
    return n;
}

int firstBulletInUse() {
    for (int i = 0; i < kPlayerBulletSlots; ++i) {
        if (vehicle().bullets[i].inUse) {
            return i;
        }
    }
    // The result goes straight into an array index, so a caller has to assert first that a bullet
    // is in use; -1 would read outside the pool.
    return -1;
}

// Moves the clock without running a frame, as between two engine passes.
void advanceClockOnly(double seconds) {
    // The time goes into the shared now, so frames run later carry on from the advanced clock
    // instead of jumping back. The counter and the millisecond clock are both derived from it and
    // stay in step.
    now += seconds;
    rynTestingSetClock(kClockFrequency, std::llround(now * kClockFrequency),
                       static_cast<uint32_t>(now * 1000.0));
    // The engine has to take in the new clock here, since no pass runs that would do it before the
    // next call that checks the time.
    rynSystemUpdate();
}

// Screen position (from the top-left, as the platform reports it) of a
// world point, the camera being at the given x and y 0.
void mouseAtWorld(float x, float y, bool leftDown) {
    // World y counts up from the bottom and the mouse counts down from the top, so y is flipped:
    // world 500 becomes row 268. The casts drop fractions, which can put the pointer up to a pixel
    // off.
    setMouse(static_cast<int>(x - rynGraphicsGetCamPosX(demoMainCamera())),
             static_cast<int>(768.0f - y), leftDown);
}

// Gives each test a level with nothing in it but what the vehicle needs, left at the start of the
// intro. Tests that need steering or weapons call finishIntro() first; the others work on the
// intro itself or on state that needs no control.
class VeskVehicle : public ::testing::Test {
  protected:
    void SetUp() override {
        startGame();
        // startGame() leaves the title as the running scene. It is taken off here, or it would go
        // on typing and fading and then bring in the real level build.
        demoSetScene(nullptr);
        // Position and shape are set on a pending body definition, and the create call builds the
        // floor from it, so both have to come before it.
        rynPhysBodyDefSetPos(1.0f, 1.0f);
        rynPhysBodyDefSetRectShapeType(10000.0f, 32.0f);
        rynPhysBodyCreate();
        hudInit();
        laserSystemInit();
        cameraFollowInit();
        cameraFollowVehicle();
        playerBulletsInit();
        clawCreate();
        // Comes last because it makes the intro step the current scene, and that step moves the
        // vehicle created just above.
        clawIntroStart();
    }

    // Runs the intro in coarse ticks (one frame each) until control is given.
    void finishIntro() {
        // The intro takes about 4 s, some 80 ticks of 0.05 s. The limit of 200 stops a broken
        // intro from hanging the test.
        for (int i = 0; i < 200 && !vehicle().controlEnabled; ++i) {
            tick(0.05);
        }
        // A fatal assertion in a helper returns from the helper alone. The calling test goes on,
        // so a failure here can be followed by others that merely result from it.
        ASSERT_TRUE(vehicle().controlEnabled);
        setMouse(900, 300, false); // target well right of and above the hand
        runFrames(3);
    }

    // Holds the keys so that the next frame reads them.
    void holdKeys(std::initializer_list<SDL_Scancode> keys, bool down) {
        for (SDL_Scancode k : keys) {
            setKey(k, down);
        }
        // Two frames are needed because a frame acts on the input read in the pass before it.
        // After one frame the new key state might not have been used yet.
        runFrames(2);
    }
};

// Follows the intro at its halfway point and at its end, with steering keys held to show that they
// are ignored, then checks that the vehicle hovers in place once the scene has been cleared.
TEST_F(VeskVehicle, IntroLiftsTheBodyInFourSecondsThenHandsOverControl) {
    EXPECT_FLOAT_EQ(vehicle().bodyRect.x, 200.0f);
    EXPECT_FALSE(vehicle().controlEnabled);
    EXPECT_TRUE(vehicle().hoverOn);
    const double start = now;
    // Steering keys do nothing while the intro runs.
    setKey(SDL_SCANCODE_D, true);
    setKey(SDL_SCANCODE_W, true);
    runSeconds(2.0);
    // After 2 of the 4 seconds the lift from 32 to 350 is half done: 32 + 318 / 2 = 191, with 3
    // pixels allowed for frame timing.
    EXPECT_NEAR(vehicle().bodyRect.y, 32.0f + (350.0f - 32.0f) / 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(vehicle().bodyRect.x, 200.0f);
    // During the intro the aiming point does not follow the mouse: its x is fixed and its y rides
    // 32 above the body's.
    EXPECT_FLOAT_EQ(vehicle().targetRect.x, 450.0f);
    EXPECT_FLOAT_EQ(vehicle().targetRect.y, vehicle().bodyRect.y + 32.0f);
    EXPECT_FALSE(vehicle().controlEnabled);
    EXPECT_EQ(demoGetScene(), clawIntroStep);
    setKey(SDL_SCANCODE_D, false);
    setKey(SDL_SCANCODE_W, false);

    // The 5 s limit ends the loop if control never comes, and the assertion below then reports it.
    while (!vehicle().controlEnabled && now - start < 5.0) {
        tick(0.017);
    }
    ASSERT_TRUE(vehicle().controlEnabled);
    EXPECT_NEAR(now - start, 4.0, 0.05);
    EXPECT_EQ(demoGetScene(), nullptr);
    EXPECT_TRUE(vehicle().hoverOn);
    EXPECT_NEAR(vehicle().bodyRect.y, 350.0f, 0.5f);
    EXPECT_EQ(hud().selectedBomb, 2);
    EXPECT_TRUE(hud().translucent);

    // The hover force holds the vehicle's weight: it neither sinks nor rises.
    runFrames(40);
    // Forty frames are long enough for a force that does not match the weight to show as a drift
    // of more than a pixel.
    EXPECT_NEAR(vehicle().bodyRect.y, 350.0f, 1.0f);
    EXPECT_FLOAT_EQ(vehicle().bodyRect.x, 200.0f);
}

// Slot 0 means that no weapon is selected. The frame that sees the first press spends itself on
// selecting slot one, so the round, the bullet and the target's turn all belong to the frame after
// it.
TEST_F(VeskVehicle, FirstPressSelectsSlotOneAndFiringStartsOnTheNextFrame) {
    finishIntro();
    ASSERT_EQ(vehicle().selectedWeapon, 0);
    setMouse(900, 300, true);
    // Frame by frame until the press is seen.
    for (int i = 0; i < 5 && vehicle().selectedWeapon == 0; ++i) {
        // Checked before each frame, so a round spent while no slot was selected yet would be
        // caught.
        EXPECT_EQ(vehicle().weaponAmmo[0], 999);
        runFrames(1);
    }
    ASSERT_EQ(vehicle().selectedWeapon, 1);
    EXPECT_EQ(hud().selectedWeapon, 1);
    EXPECT_EQ(vehicle().weaponAmmo[0], 999);
    EXPECT_FLOAT_EQ(vehicle().targetAngle, 0.0f);
    EXPECT_EQ(bulletsInUse(), 0);

    runFrames(1);
    EXPECT_EQ(vehicle().weaponAmmo[0], 998);
    // The display's counts are indexed by slot number and the vehicle's from zero, so slot one is
    // ammo[1] here and weaponAmmo[0] there.
    EXPECT_EQ(hud().ammo[1], 998);
    EXPECT_FLOAT_EQ(vehicle().targetAngle, 15.0f);
    EXPECT_EQ(bulletsInUse(), 1);
}

TEST_F(VeskVehicle, HoldingTheButtonFiresAtMostOncePerTenthOfASecond) {
    finishIntro();
    // Set directly, so no frame is used up by the first press selecting a slot.
    vehicle().selectedWeapon = 1;
    setMouse(900, 300, true);
    runFrames(1); // the button is read
    std::vector<double> shots;
    for (int i = 0; i < 45; ++i) {
        const float angle = vehicle().targetAngle;
        const int ammo = vehicle().weaponAmmo[0];
        runFrames(1);
        // The target turns 15 degrees on each frame the button is held, whether or not a shot
        // leaves. The turning shows the attempt and the ammunition count shows the shot.
        EXPECT_FLOAT_EQ(vehicle().targetAngle, angle + 15.0f) << "frame " << i;
        ASSERT_GE(ammo - vehicle().weaponAmmo[0], 0);
        ASSERT_LE(ammo - vehicle().weaponAmmo[0], 1);
        if (vehicle().weaponAmmo[0] < ammo) {
            shots.push_back(now);
        }
    }
    ASSERT_GE(shots.size(), 2u);
    for (size_t i = 1; i < shots.size(); ++i) {
        // Never sooner than 0.1 s, and at the first frame after it.
        EXPECT_GE(shots[i] - shots[i - 1], 0.1 - 1e-4);
        // The gap can only end on a frame, so a shot may come late by less than one frame but not
        // by two.
        EXPECT_LT(shots[i] - shots[i - 1], 0.1 + 0.017);
    }
    // The frame run before the loop is not watched, so this also shows that no round was spent
    // there: the rounds gone must equal the shots recorded.
    EXPECT_EQ(999 - vehicle().weaponAmmo[0], static_cast<int>(shots.size()));
}

// Empties slot 3 by firing, checks that the next frame falls back to slot 1 rather than shooting,
// then empties the lot to reach the state with no slot selected.
TEST_F(VeskVehicle, EmptySlotSwitchesToTheFirstSlotWithRoundsOrToNone) {
    finishIntro();
    holdKeys({SDL_SCANCODE_3}, true);
    holdKeys({SDL_SCANCODE_3}, false);
    ASSERT_EQ(vehicle().selectedWeapon, 3);
    setMouse(900, 300, true);
    // The loop stops on the very frame that spends the last round. Slot 3 is therefore still
    // selected below, and the switch has to come from the next frame.
    for (int i = 0; i < 120 && vehicle().weaponAmmo[2] > 0; ++i) {
        runFrames(1);
    }
    ASSERT_EQ(vehicle().weaponAmmo[2], 0);
    EXPECT_EQ(vehicle().selectedWeapon, 3);
    EXPECT_EQ(vehicle().weaponAmmo[0], 999);
    const float angle = vehicle().targetAngle;
    runFrames(1);
    EXPECT_EQ(vehicle().selectedWeapon, 1);
    EXPECT_EQ(hud().selectedWeapon, 1);
    EXPECT_FLOAT_EQ(vehicle().targetAngle, angle); // a switching frame does not turn the target
    // Longer than the 0.1 s between shots, so the newly selected slot has had time to fire.
    runSeconds(0.12);
    EXPECT_LT(vehicle().weaponAmmo[0], 999);

    // Nothing left anywhere: no slot, no shot, and the count stays at 0.
    vehicle().weaponAmmo[0] = vehicle().weaponAmmo[1] = vehicle().weaponAmmo[2] = 0;
    runSeconds(0.12);
    runFrames(1);
    const int bullets = bulletsInUse();
    const float still = vehicle().targetAngle;
    runSeconds(0.3);
    EXPECT_EQ(vehicle().selectedWeapon, 0);
    EXPECT_EQ(hud().selectedWeapon, 0);
    EXPECT_FLOAT_EQ(vehicle().targetAngle, still);
    // Bullets already flying may leave the pool during the wait, so the count can fall; it must
    // not grow.
    EXPECT_LE(bulletsInUse(), bullets);
    for (int32_t ammo : vehicle().weaponAmmo) {
        EXPECT_EQ(ammo, 0);
    }
}

// Fills the pool by calling the fire function directly with only the clock moving, so no bullet
// flies off and frees its slot in the meantime.
TEST_F(VeskVehicle, FullBulletPoolFiresNothingAndSpendsNoRound) {
    finishIntro();
    vehicle().selectedWeapon = 1;
    for (int i = 0; i < kPlayerBulletSlots; ++i) {
        // More than the 0.1 s between shots, so a refusal in this loop cannot be blamed on the
        // firing rate.
        advanceClockOnly(0.11);
        ASSERT_TRUE(playerBulletFire(500.0f, 400.0f, 0.0f, 1.0f, 0.0f)) << i;
    }
    advanceClockOnly(0.11);
    // The clock has moved on again, which leaves the full pool as the reason for this refusal.
    EXPECT_FALSE(playerBulletFire(500.0f, 400.0f, 0.0f, 1.0f, 0.0f));
    // Too soon after a shot: refused even with a free slot.
    vehicle().bullets[0].spent = true;
    runFrames(1);
    ASSERT_FALSE(vehicle().bullets[0].inUse);
    // Slot 0 is free again, and the refused call one frame earlier must not have restarted the 0.1
    // s wait, or this shot would be refused as well.
    EXPECT_TRUE(playerBulletFire(500.0f, 400.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(playerBulletFire(500.0f, 400.0f, 0.0f, 1.0f, 0.0f));

    setMouse(900, 300, true);
    runFrames(1); // the button is read
    // Takes the firing rate out of the question: the next frame is allowed to shoot and finds no
    // free slot.
    advanceClockOnly(0.2);
    const float angle = vehicle().targetAngle;
    runFrames(1);
    EXPECT_FLOAT_EQ(vehicle().targetAngle, angle + 15.0f); // the frame tried to fire
    EXPECT_EQ(vehicle().weaponAmmo[0], 999);
}

TEST_F(VeskVehicle, SteeringKeysSetTheVelocityAndTheCameraFollowsX) {
    finishIntro();
    // The camera keeps a fixed distance from the body in x. It is measured here rather than
    // written as a number, so the test does not depend on where the camera was placed.
    const float cameraOffset = rynGraphicsGetCamPosX(demoMainCamera()) - vehicle().bodyRect.x;
    struct Case {
        std::vector<SDL_Scancode> keys;
        // With opposite keys held, down wins over up and right over left. A diagonal is not scaled
        // down: W with D gives the full 5.6 pixels on both axes.
        float dx, dy; // pixels per frame
    } cases[] = {
        {{SDL_SCANCODE_W}, 0.0f, 3.5f * kPerFrame},
        {{SDL_SCANCODE_S}, 0.0f, -3.5f * kPerFrame},
        {{SDL_SCANCODE_W, SDL_SCANCODE_S}, 0.0f, -3.5f * kPerFrame},
        {{SDL_SCANCODE_D}, 3.5f * kPerFrame, 0.0f},
        {{SDL_SCANCODE_A}, -3.5f * kPerFrame, 0.0f},
        {{SDL_SCANCODE_A, SDL_SCANCODE_D}, 3.5f * kPerFrame, 0.0f},
        {{SDL_SCANCODE_W, SDL_SCANCODE_D}, 3.5f * kPerFrame, 3.5f * kPerFrame},
        {{}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        for (SDL_Scancode k : c.keys) {
            setKey(k, true);
        }
        // The first two frames let the new keys take effect and are not measured. The next three
        // should cover 3 x 5.6 = 16.8 pixels, which the division turns back into a speed per
        // frame.
        runFrames(2);
        const rynRect before = vehicle().bodyRect;
        runFrames(3);
        EXPECT_NEAR((vehicle().bodyRect.x - before.x) / 3.0f, c.dx, 0.05f) << c.keys.size();
        EXPECT_NEAR((vehicle().bodyRect.y - before.y) / 3.0f, c.dy, 0.05f) << c.keys.size();
        EXPECT_NEAR(rynGraphicsGetCamPosX(demoMainCamera()) - vehicle().bodyRect.x, cameraOffset,
                    0.01f);
        EXPECT_FLOAT_EQ(rynGraphicsGetCamPosY(demoMainCamera()), 0.0f);
        for (SDL_Scancode k : c.keys) {
            setKey(k, false);
        }
    }

    // The credits clear the follow flag: the camera stays where it is.
    vehicle().cameraFollowActive = false;
    const float camera = rynGraphicsGetCamPosX(demoMainCamera());
    holdKeys({SDL_SCANCODE_D}, true);
    runFrames(3);
    // While following, the body is exactly -cameraOffset to the right of the camera. With the
    // camera left behind, that distance has to grow by more than 10 pixels.
    EXPECT_GT(vehicle().bodyRect.x - camera, -cameraOffset + 10.0f);
    EXPECT_FLOAT_EQ(rynGraphicsGetCamPosX(demoMainCamera()), camera);
}

TEST_F(VeskVehicle, TargetFollowsTheMouseInWorldCoordinates) {
    finishIntro();
    holdKeys({SDL_SCANCODE_D}, true);
    runFrames(10);
    holdKeys({SDL_SCANCODE_D}, false);
    const float cameraX = rynGraphicsGetCamPosX(demoMainCamera());
    // The camera must have left x 0, or world and screen coordinates would agree and the check
    // below would prove nothing about the conversion.
    ASSERT_GT(cameraX, 10.0f);
    setMouse(700, 168, false); // 600 pixels up from the bottom
    runFrames(2);
    // The target's corner lies 16 pixels left of and below the pointer. Pointer (700, 168) is
    // world height 600, which gives 684 plus the camera's x, and 584.
    EXPECT_FLOAT_EQ(vehicle().targetRect.x, 700.0f - 16.0f + cameraX);
    EXPECT_FLOAT_EQ(vehicle().targetRect.y, 600.0f - 16.0f);
}

TEST_F(VeskVehicle, DamageDrainsArmourThenHealthAndStopsAtZero) {
    struct Case {
        int hits;
        // One hit takes one point, from the armour while there is some. 150 hits use up 100 armour
        // and 50 health; with 260 the last 60 find nothing left and must not go below zero.
        int armor, health;
    } cases[] = {{1, 99, 100}, {100, 0, 100}, {101, 0, 99}, {150, 0, 50}, {200, 0, 0}, {260, 0, 0}};
    for (const Case& c : cases) {
        vehicle().life = {100, 100};
        vehicle().hitFlash = false;
        for (int i = 0; i < c.hits; ++i) {
            // No frame runs between the hits, so the vehicle can reach zero health here without
            // its death being acted on.
            clawLaserHit(nullptr);
        }
        EXPECT_EQ(vehicle().life.armor, c.armor) << c.hits;
        EXPECT_EQ(vehicle().life.health, c.health) << c.hits;
        EXPECT_TRUE(vehicle().hitFlash);
    }
    vehicle().life = {100, 100};

    // A lit beam across the body rectangle hurts once per frame.
    finishIntro();
    // The laser system is given the address of this flag and reads it on later frames; clearing it
    // is how the test puts the beam out. Being static, it outlives the test body.
    static bool beamOn = true;
    const float midX = rynRectMidX(&vehicle().bodyRect);
    // An upright beam through the body's middle, long enough to cross it at its hovering height of
    // about 350.
    laserBeamAdd(midX, 10.0f, midX, 700.0f, &beamOn);
    runFrames(5);
    EXPECT_EQ(vehicle().life.armor, 95);
    EXPECT_EQ(vehicle().life.health, 100);
    beamOn = false;
    runFrames(3);
    EXPECT_EQ(vehicle().life.armor, 95);
}

TEST_F(VeskVehicle, InvulnerabilityRestoresHealthAndArmourEveryFrame) {
    finishIntro();
    for (int i = 0; i < 150; ++i) {
        clawLaserHit(nullptr);
    }
    ASSERT_EQ(vehicle().life.health, 50);
    // The real key 1 (code 0x31) turns it on.
    holdKeys({SDL_SCANCODE_1}, true);
    holdKeys({SDL_SCANCODE_1}, false);
    ASSERT_TRUE(vehicle().invulnerable);
    EXPECT_EQ(vehicle().life.health, 100);
    EXPECT_EQ(vehicle().life.armor, 100);
    for (int frame = 0; frame < 3; ++frame) {
        // 250 hits are more than armour and health hold together, so each frame must restore both
        // before a zero health can count as death.
        for (int i = 0; i < 250; ++i) {
            clawLaserHit(nullptr);
        }
        runFrames(1);
        EXPECT_EQ(vehicle().life.health, 100);
        EXPECT_EQ(vehicle().life.armor, 100);
    }
    EXPECT_TRUE(vehicle().alive);
    EXPECT_NE(demoGetScene(), creditsDraw);

    // Calling the handler directly counts as another press of the key, and this one turns the
    // protection off.
    clawKeyHandler(RYN_KEY_1);
    EXPECT_FALSE(vehicle().invulnerable);
    for (int i = 0; i < 5; ++i) {
        clawLaserHit(nullptr);
    }
    runFrames(2);
    EXPECT_EQ(vehicle().life.armor, 95);
    clawKeyHandler(RYN_KEY_A); // other codes change nothing
    EXPECT_FALSE(vehicle().invulnerable);
    EXPECT_FALSE(vehicle().paused);
}

TEST_F(VeskVehicle, QPausesAndResumesTheFrameTimer) {
    finishIntro();
    // D stays down through the whole test, so the body would move on any frame that ran; its
    // position and the frame count check each other.
    holdKeys({SDL_SCANCODE_D}, true);
    clawKeyHandler(RYN_KEY_Q);
    EXPECT_TRUE(vehicle().paused);
    const int frozen = frames;
    const rynRect body = vehicle().bodyRect;
    runSeconds(0.5);
    EXPECT_EQ(frames, frozen);
    EXPECT_FLOAT_EQ(vehicle().bodyRect.x, body.x);

    // The real Q key resumes: input is read while the frames stand still.
    setKey(SDL_SCANCODE_Q, true);
    runFrames(1);
    setKey(SDL_SCANCODE_Q, false);
    EXPECT_FALSE(vehicle().paused);
    runFrames(3);
    // The frame count starts again without the test touching D, so the body's movement also shows
    // that a held key survives the pause.
    EXPECT_GE(frames - frozen, 3);
    EXPECT_GT(vehicle().bodyRect.x, body.x);

    // And pauses again.
    setKey(SDL_SCANCODE_Q, true);
    runFrames(1);
    setKey(SDL_SCANCODE_Q, false);
    EXPECT_TRUE(vehicle().paused);
    const int again = frames;
    runFrames(5);
    EXPECT_EQ(frames, again);
}

TEST_F(VeskVehicle, HealthReachingZeroStartsTheCreditsOnce) {
    finishIntro();
    // Compared as a difference, so the test does not rely on the count starting at zero.
    const int started = title().creditsStarts;
    // One point of health and no armour is still alive: three frames pass without the credits, and
    // a single hit then makes the difference.
    vehicle().life = {1, 0}; // health 1, no armour
    runFrames(3);
    EXPECT_TRUE(vehicle().alive);
    EXPECT_EQ(title().creditsStarts, started);
    clawLaserHit(nullptr);
    EXPECT_EQ(vehicle().life.health, 0);
    runFrames(1);
    EXPECT_FALSE(vehicle().alive);
    EXPECT_EQ(title().creditsStarts, started + 1);
    EXPECT_EQ(demoGetScene(), creditsDraw);
    EXPECT_FALSE(vehicle().cameraFollowActive);
    // Further hits and frames do not start them again.
    for (int i = 0; i < 20; ++i) {
        // Health stays at zero during these frames, so a check on the health value alone would
        // start the credits again each time.
        clawLaserHit(nullptr);
        runFrames(1);
    }
    EXPECT_EQ(title().creditsStarts, started + 1);
    EXPECT_EQ(vehicle().life.health, 0);
}

TEST_F(VeskVehicle, PostProcessKeysSelectPrograms) {
    finishIntro();
    struct Case {
        std::vector<SDL_Scancode> keys;
        int number;
    } cases[] = {{{SDL_SCANCODE_Z}, 0},
                 {{SDL_SCANCODE_X}, 1},
                 {{SDL_SCANCODE_C}, 2},
                 {{SDL_SCANCODE_V}, 3},
                 {{SDL_SCANCODE_B}, 6},
                 {{SDL_SCANCODE_N}, 4},
                 {{SDL_SCANCODE_M}, 5},
                 {{SDL_SCANCODE_Z, SDL_SCANCODE_X}, 0}, // first match wins
                 {{SDL_SCANCODE_N, SDL_SCANCODE_B}, 6}};
    for (const Case& c : cases) {
        // Program 7 is not the expected result of any case, so a key that did nothing could not
        // pass on the choice left by the case before it.
        demoSelectPostProcess(7);
        for (SDL_Scancode k : c.keys) {
            setKey(k, true);
        }
        runFrames(2);
        EXPECT_EQ(frame().postProcess, demoResources().postProcess[c.number]) << c.number;
        // Shadows go with program 0 alone; choosing any of the others here turns them off.
        EXPECT_EQ(frame().shadowsEnabled, c.number == 0) << c.number;
        for (SDL_Scancode k : c.keys) {
            setKey(k, false);
        }
        runFrames(1);
    }
}

TEST_F(VeskVehicle, SlotKeysSelectWeaponsAndBombs) {
    finishIntro();
    struct Case {
        SDL_Scancode key;
        // The rows build on one another: each key changes one of the two choices and must leave
        // the other as the row before had it. Key 4 picks bomb 1 and keeps weapon 3, for example.
        int weapon, bomb;
    } cases[] = {{SDL_SCANCODE_2, 2, 2}, {SDL_SCANCODE_3, 3, 2}, {SDL_SCANCODE_4, 3, 1},
                 {SDL_SCANCODE_6, 3, 3}, {SDL_SCANCODE_5, 3, 2}, {SDL_SCANCODE_1, 1, 2}};
    vehicle().selectedBomb = 2;
    for (const Case& c : cases) {
        holdKeys({c.key}, true);
        holdKeys({c.key}, false);
        EXPECT_EQ(vehicle().selectedWeapon, c.weapon) << c.key;
        EXPECT_EQ(vehicle().selectedBomb, c.bomb) << c.key;
        EXPECT_EQ(hud().selectedWeapon, c.weapon) << c.key;
        EXPECT_EQ(hud().selectedBomb, c.bomb) << c.key;
    }
}

TEST_F(VeskVehicle, BulletsFlyAtTenMetresASecondAndLeaveWhenOffScreen) {
    finishIntro();
    vehicle().selectedWeapon = 1;
    // Aim right: the bullet starts inside the vehicle's own body (128 x 168)
    // and goes through it unhindered.
    mouseAtWorld(1000.0f, rynRectMidY(&vehicle().handRect) - 60.0f, true);
    for (int i = 0; i < 5 && bulletsInUse() == 0; ++i) {
        runFrames(1);
    }
    ASSERT_EQ(bulletsInUse(), 1);
    // Released as soon as the first bullet exists, well inside the 0.1 s wait, so that it stays
    // the only one.
    setMouse(900, 300, false);
    const int slot = firstBulletInUse();
    const BulletSlot& b = vehicle().bullets[slot];
    EXPECT_EQ(b.tag.kind, kTagPlayerBullet);
    // The tag points back at its own slot. Copying a slot elsewhere would leave the copy's tag
    // pointing at the original.
    EXPECT_EQ(b.tag.owner, &vehicle().bullets[slot]);
    EXPECT_FLOAT_EQ(b.rect.width, 10.0f);
    rynRect last = b.rect;
    bool crossedBody = false;
    int frame = 0;
    // At 16 pixels a frame, 80 frames cover 1280 pixels, more than the 1024 of the view, so the
    // bullet has time to leave it.
    for (; frame < 80 && b.inUse; ++frame) {
        last = b.rect;
        runFrames(1);
        // Leaves before last is overwritten, so last stays the rectangle from one frame earlier.
        // The slot keeps its final rectangle after being freed, and the checks below compare the
        // two.
        if (!b.inUse) {
            break;
        }
        if (frame < 8) { // before gravity (2 m/s^2) adds up
            // Gravity adds about 0.05 pixels per frame with each frame, around 0.4 after eight,
            // and mostly across the flight, so the step length stays within the tolerance.
            const float step = std::hypot(b.rect.x - last.x, b.rect.y - last.y);
            EXPECT_NEAR(step, 10.0f * kPerFrame, 0.3f) << "frame " << frame;
        }
        const rynRect body = {vehicle().bodyRect.x, vehicle().bodyRect.y, 128.0f, 168.0f};
        crossedBody = crossedBody || rynIntersectionRectAndRect(&body, &b.rect);
    }
    EXPECT_TRUE(crossedBody);
    ASSERT_FALSE(b.inUse);
    // Freed on the frame it left the view, not before.
    const rynRect view = {rynGraphicsGetCamPosX(demoMainCamera()), 0.0f, 1024.0f, 800.0f};
    EXPECT_TRUE(rynIntersectionRectAndRect(&view, &last));
    EXPECT_FALSE(rynIntersectionRectAndRect(&view, &b.rect));
}

TEST_F(VeskVehicle, BulletsAreFreedWhenStoppedOrSpent) {
    finishIntro();
    vehicle().selectedWeapon = 1;
    // Straight down onto the floor: it bounces, settles and is freed there.
    mouseAtWorld(rynRectMidX(&vehicle().handRect) + 40.0f, 10.0f, true);
    for (int i = 0; i < 5 && bulletsInUse() == 0; ++i) {
        runFrames(1);
    }
    ASSERT_EQ(bulletsInUse(), 1);
    setMouse(900, 300, false);
    const BulletSlot& b = vehicle().bullets[firstBulletInUse()];
    rynRect last = b.rect;
    float lastAngle = b.angle;
    for (int i = 0; i < 250 && b.inUse; ++i) {
        last = b.rect;
        lastAngle = b.angle;
        runFrames(1);
    }
    ASSERT_FALSE(b.inUse);
    // The bullet is freed when a frame leaves its place and angle unchanged, so the values from
    // before that frame must equal the final ones.
    EXPECT_FLOAT_EQ(b.rect.x, last.x);
    EXPECT_FLOAT_EQ(b.rect.y, last.y);
    EXPECT_FLOAT_EQ(b.angle, lastAngle);
    EXPECT_LT(b.rect.y, 60.0f); // on the floor, well inside the view

    // Spent by the contact rules: gone on the next step.
    mouseAtWorld(900.0f, 500.0f, true);
    for (int i = 0; i < 10 && bulletsInUse() == 0; ++i) {
        runFrames(1);
    }
    setMouse(900, 300, false);
    ASSERT_EQ(bulletsInUse(), 1);
    BulletSlot& s = vehicle().bullets[firstBulletInUse()];
    // Runs one frame with the mark unset, to show that this bullet would not have been freed
    // anyway.
    runFrames(1);
    ASSERT_TRUE(s.inUse);
    s.spent = true;
    runFrames(1);
    EXPECT_FALSE(s.inUse);
    // Freeing has to clear the mark, or the next bullet put in this slot would be removed at once.
    EXPECT_FALSE(s.spent);
}

// The hand is drawn turned about its corner; its wrist point, turned with it,
// must sit on the arm's point for the arm's frame.
TEST_F(VeskVehicle, TurnedHandStaysOnTheArm) {
    static const float kArmHand[21][2] = {
        {0.555f, 0.3f},  {0.54f, 0.295f},  {0.515f, 0.285f}, {0.475f, 0.275f}, {0.425f, 0.27f},
        {0.365f, 0.28f}, {0.305f, 0.305f}, {0.255f, 0.335f}, {0.205f, 0.382f}, {0.156f, 0.44f},
        {0.13f, 0.525f}, {0.115f, 0.62f},  {0.13f, 0.69f},   {0.155f, 0.745f}, {0.185f, 0.79f},
        {0.22f, 0.83f},  {0.255f, 0.845f}, {0.275f, 0.855f}, {0.3f, 0.86f},    {0.31f, 0.865f},
        {0.32f, 0.865f}};
    finishIntro();
    // Pointer positions on both sides of the vehicle, high and low, so the arm passes through
    // different frames and the hand through different angles.
    const int mice[][2] = {{900, 300}, {900, 700}, {100, 100}, {500, 50}, {300, 600}};
    for (const auto& m : mice) {
        setMouse(m[0], m[1], false);
        runFrames(3);
        const float a = rynMathDegreeToRadian(vehicle().handAngle);
        // The wrist as a fraction of the 64-pixel hand picture, which is (8.96, 55.04) from its
        // corner. The next lines turn that offset by the hand's angle: at 0 degrees it is
        // unchanged, at 90 it becomes (-55.04, 8.96).
        const float wx = 0.14f * 64.0f, wy = 0.86f * 64.0f;
        const float x = vehicle().handRect.x + wx * std::cos(a) - wy * std::sin(a);
        const float y = vehicle().handRect.y + wx * std::sin(a) + wy * std::cos(a);
        float nearest = 1e9f;
        for (const auto& p : kArmHand) {
            // The arm's current frame is not asked for. The wrist is measured against the points
            // of all 21 frames, scaled to the 256-pixel arm picture, and the closest one counts.
            nearest = std::min(nearest, std::hypot(vehicle().armRect.x + p[0] * 256.0f - x,
                                                   vehicle().armRect.y + p[1] * 256.0f - y));
        }
        EXPECT_LT(nearest, 0.05f) << "mouse " << m[0] << ", " << m[1] << " hand angle "
                                  << vehicle().handAngle;
    }
}

// Blue of the window pixel at a world point after drawing only the vehicle.
int drawnBlueAt(float x, float y) {
    rynGraphicsBeginScene();
    rynGraphicsActiveCam(demoMainCamera());
    clawDraw(nullptr);
    uint8_t rgb[3] = {};
    rynGraphicsFlush(); // the game batches: draw what is pending first
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Has to come after the flush and before the scene ends. OpenGL counts rows from the bottom as
    // the world does, so y is not flipped here, unlike for the mouse.
    glReadPixels(static_cast<int>(x - rynGraphicsGetCamPosX(demoMainCamera())), static_cast<int>(y),
                 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    rynGraphicsEndScene();
    return rgb[2];
}

TEST_F(VeskVehicle, HitFlashShowsOverTheBodyWithOrWithoutShadows) {
    finishIntro();
    // A dark, opaque spot low in the body's picture.
    const float x = vehicle().bodyRect.x + 64.0f, y = vehicle().bodyRect.y + 40.0f;
    for (bool shadows : {true, false}) {
        frame().shadowsEnabled = shadows;
        vehicle().hitFlash = false;
        // The unflashed pixel is read anew for each shadow setting, since the body's colour may
        // differ between the two.
        const int plain = drawnBlueAt(x, y);
        vehicle().hitFlash = true;
        const int flashed = drawnBlueAt(x, y);
        // Drawing the flash is what clears the flag, so the second reading uses it up and the
        // third must match the plain one.
        EXPECT_FALSE(vehicle().hitFlash);
        EXPECT_GT(flashed - plain, 60) << "shadows " << shadows;
        EXPECT_EQ(drawnBlueAt(x, y), plain) << "the flash lasts one drawing";
    }
    // The flag is shared frame state, so it is put back for whatever runs next.
    frame().shadowsEnabled = true;
}

// ---- The pad ----

// Holds the pad as it is for the next frames: the frame reads the input of
// the pass before it.
void settle() {
    runFrames(2);
}

TEST_F(VeskVehicle, LeftStickFliesAsFarAsItIsPushedAndKeysWinOnTheirAxis) {
    VirtualPad pad;
    finishIntro();
    const float full = 3.5f * kPerFrame;
    struct Case {
        float x, y; // tilt, y up
        std::vector<SDL_Scancode> keys;
        // A tilt of 0.6 giving half speed fits a dead zone of 0.2: (0.6 - 0.2) / (1 - 0.2) = 0.5.
        // The tilt (0.1, 0.1) is about 0.14 long and lies inside it.
        float dx, dy; // pixels per frame
    } cases[] = {
        {1.0f, 0.0f, {}, full, 0.0f},
        {-1.0f, 0.0f, {}, -full, 0.0f},
        {0.0f, 1.0f, {}, 0.0f, full},
        {0.0f, -1.0f, {}, 0.0f, -full},
        {0.6f, 0.0f, {}, full / 2.0f, 0.0f}, // halfway past the dead zone: half speed
        {0.1f, 0.1f, {}, 0.0f, 0.0f},        // inside the dead zone
        {-1.0f, 0.0f, {SDL_SCANCODE_D}, full, 0.0f},
        {1.0f, 1.0f, {SDL_SCANCODE_S}, full * std::sqrt(0.5f), -full},
        {0.0f, 0.0f, {}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        // A full diagonal tilt is cut back to length 1, so each axis gets 0.707 of full speed,
        // about 3.96 pixels. A key replaces the stick on its own axis only: S gives the full -5.6
        // while x keeps the stick's 3.96.
        pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, c.x, c.y);
        for (SDL_Scancode k : c.keys) {
            setKey(k, true);
        }
        settle();
        const rynRect before = vehicle().bodyRect;
        runFrames(3);
        EXPECT_NEAR((vehicle().bodyRect.x - before.x) / 3.0f, c.dx, 0.05f);
        EXPECT_NEAR((vehicle().bodyRect.y - before.y) / 3.0f, c.dy, 0.05f);
        for (SDL_Scancode k : c.keys) {
            setKey(k, false);
        }
    }
}

// The aiming point's centre relative to the body's.
rynVec2 aimFromBody() {
    // Centres are compared because the two rectangles differ in size; the difference of their
    // corners would not be the direction aimed at.
    return {rynRectMidX(&vehicle().targetRect) - rynRectMidX(&vehicle().bodyRect),
            rynRectMidY(&vehicle().targetRect) - rynRectMidY(&vehicle().bodyRect)};
}

TEST_F(VeskVehicle, RightStickAimsAroundTheVehicleUntilTheMouseMoves) {
    VirtualPad pad;
    finishIntro();
    struct Case {
        float x, y; // tilt, y up
        // The stick gives a direction and the aim is put 300 pixels out along it, whatever the
        // strength of the tilt. (0.8, -0.6) has length 1, which gives 240 and -180.
        float aimX, aimY;
    } cases[] = {
        {1.0f, 0.0f, 300.0f, 0.0f},
        {0.0f, 1.0f, 0.0f, 300.0f},
        {-0.5f, 0.0f, -300.0f, 0.0f}, // a partial tilt points the same way
        {0.8f, -0.6f, 240.0f, -180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        pad.tilt(SDL_CONTROLLER_AXIS_RIGHTX, c.x, c.y);
        settle();
        EXPECT_NEAR(aimFromBody().x, c.aimX, 0.5f);
        EXPECT_NEAR(aimFromBody().y, c.aimY, 0.5f);
    }
    // Let go, the aim stays and goes along with the vehicle.
    const float bodyX = vehicle().bodyRect.x;
    pad.tilt(SDL_CONTROLLER_AXIS_RIGHTX, 0.0f, 0.0f);
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 1.0f, 0.0f);
    runFrames(6);
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 0.0f, 0.0f);
    settle();
    // A second wait lets the vehicle come to a stop and the aim catch up, so the offset is
    // measured at rest.
    settle();
    EXPECT_GT(vehicle().bodyRect.x, bodyX + 20.0f);
    EXPECT_NEAR(aimFromBody().x, 240.0f, 0.5f);
    EXPECT_NEAR(aimFromBody().y, -180.0f, 0.5f);

    // The mouse moved takes the aim back.
    setMouse(700, 168, false);
    settle();
    const float cameraX = rynGraphicsGetCamPosX(demoMainCamera());
    EXPECT_FLOAT_EQ(vehicle().targetRect.x, 700.0f - 16.0f + cameraX);
    EXPECT_FLOAT_EQ(vehicle().targetRect.y, 600.0f - 16.0f);
}

TEST_F(VeskVehicle, RightTriggerFiresOncePulledPastHalfway) {
    VirtualPad pad;
    finishIntro();
    pad.tilt(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f, 0.5f);
    pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.45f);
    runFrames(10);
    EXPECT_EQ(vehicle().selectedWeapon, 0) << "a light touch does not fire";
    EXPECT_EQ(bulletsInUse(), 0);

    // As the mouse button: the first pull selects slot one, then it fires.
    pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.6f);
    runFrames(20);
    EXPECT_EQ(vehicle().selectedWeapon, 1);
    // Twenty frames are about a third of a second. After the selecting frame, the 0.1 s wait
    // leaves room for at least two shots.
    EXPECT_GE(bulletsInUse(), 2);
    EXPECT_LT(vehicle().weaponAmmo[0], 998);
    pad.trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
    // The frame still acting on the pulled trigger has to pass before the count is taken, or its
    // shot would look like one fired after the release.
    settle();
    const int ammo = vehicle().weaponAmmo[0];
    runFrames(10);
    EXPECT_EQ(vehicle().weaponAmmo[0], ammo);
}

TEST_F(VeskVehicle, ShouldersStepThroughTheWeaponAndBombSlots) {
    VirtualPad pad;
    // One frame down and one up make a complete press. Without the released frame, the next press
    // would look like the button still being held.
    const auto press = [&pad](SDL_GameControllerButton button) {
        pad.button(button, true);
        runFrames(1);
        pad.button(button, false);
        runFrames(1);
    };
    press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(vehicle().selectedWeapon, 0) << "not before the player has control";
    finishIntro();
    struct Case {
        SDL_GameControllerButton button;
        // Weapons go 1, 2, 3 and back to 1, never to the empty choice 0. Bombs start at 2 from the
        // hand-over, so two steps give 3 and then 1.
        int weapon, bomb;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1, 2}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 2, 2},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 3, 2}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1, 2},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1, 3},  {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1, 1},
    };
    for (const Case& c : cases) {
        press(c.button);
        EXPECT_EQ(vehicle().selectedWeapon, c.weapon);
        EXPECT_EQ(vehicle().selectedBomb, c.bomb);
        EXPECT_EQ(hud().selectedWeapon, c.weapon);
        EXPECT_EQ(hud().selectedBomb, c.bomb);
    }
    // Held, a shoulder steps once.
    pad.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    runFrames(10);
    EXPECT_EQ(vehicle().selectedWeapon, 2);
    pad.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    runFrames(1);

    // Not while paused.
    clawKeyHandler(RYN_KEY_Q);
    press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(vehicle().selectedWeapon, 2);
}

TEST_F(VeskVehicle, StartPausesAndResumesAsQDoes) {
    VirtualPad pad;
    finishIntro();
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 1.0f, 0.0f);
    settle();
    // Three presses, ending paused. The second shows that the button is still read while the
    // frames stand still, and the last leaves the pause for Q to undo.
    for (bool paused : {true, false, true}) {
        pad.button(SDL_CONTROLLER_BUTTON_START, true);
        runFrames(1);
        pad.button(SDL_CONTROLLER_BUTTON_START, false);
        EXPECT_EQ(vehicle().paused, paused);
        const int before = frames;
        const rynRect body = vehicle().bodyRect;
        runFrames(5);
        if (paused) {
            EXPECT_EQ(frames, before);
            EXPECT_FLOAT_EQ(vehicle().bodyRect.x, body.x);
        } else {
            EXPECT_GE(frames - before, 4);
            EXPECT_GT(vehicle().bodyRect.x, body.x);
        }
    }
    // Q and Start share the one pause.
    clawKeyHandler(RYN_KEY_Q);
    EXPECT_FALSE(vehicle().paused);
}

TEST_F(VeskVehicle, AHitRumblesThePlayersPadShortly) {
    VirtualPad player("player");
    VirtualPad other("other");
    finishIntro();
    // Two pads are connected, so the test first makes sure which one the game took as the
    // player's.
    ASSERT_STREQ(demoGamepad().name, "player");
    runFrames(10);
    // The list has to be empty before the hit, so that the single entry compared below can only
    // come from it.
    EXPECT_TRUE(player.rumbles().empty()) << "no hit, no rumble";
    clawLaserHit(nullptr);
    runFrames(1);
    EXPECT_EQ(player.rumbles(), (std::vector<VirtualPad::Rumble>{{26214, 52428}}));
    EXPECT_TRUE(other.rumbles().empty());
}

} // namespace
