/* RynServices: scene managers, behaviours and a 2D physics world. */
#ifndef RYNSERVICES_H
#define RYNSERVICES_H

#include <stdbool.h>
#include <stdint.h>

#include "ryncore.h"
#include "ryntypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Scene managers and behaviours ------------------------------------------ */
/* Registries of game callbacks, each run by its manager's Execute on the
 * caller's thread, in a fixed order. Rules shared by the display, exec and
 * interaction managers and the keyboard and mouse behaviours:
 *   - Add returns an entry ID, counted from 0 per manager and never reused.
 *   - A flag is the address of a byte read just before its entry would run:
 *     0 skips the entry this time, any other value runs it, NULL means always.
 *   - Flags, rectangles and user data stay the caller's and must outlive
 *     their entry; records passed by address are copied.
 *   - An entry added while its manager executes first runs in the next
 *     Execute.
 *   - Remove works at any time, also from inside the manager's own callbacks:
 *     a removed entry never runs again, not even later in an Execute under
 *     way. Removing an ID that is not registered is a contract violation.
 *   - DeInit drops every entry and frees the manager's memory. */

/* ---- Display manager ----
 * Layers are drawn from 0 (back) up to the layer count (front), 10 unless
 * set otherwise; within a layer, entries draw in the order they were added. */
typedef void (*rynDispCallback)(void* userData);

RYN_API void rynDispManagerInit(void);
RYN_API void rynDispManagerDeInit(void);
/* layer: address of the entry's layer, read once here; it must lie between 0
 * and the layer count. rect: NULL is never culled; otherwise the entry is
 * skipped while its rectangle lies wholly outside the cull region (a shared
 * edge still draws). The rectangle is read at every Execute. */
RYN_API int32_t rynDispManagerAdd(rynDispCallback callback, void* userData, const bool* flag,
                                  const rynRect* rect, const int32_t* layer);
RYN_API void rynDispManagerRemove(int32_t entry);
/* Layers 0 to count (10 gives eleven layers). Bounds the layers of later
 * Adds; entries already added keep their layer. */
RYN_API void rynDispManagerSetLayerCount(int32_t count);
/* Culling starts with the first SetCullRegion; until then nothing is culled. */
RYN_API void rynDispManagerSetCullRegion(float x, float y, float width, float height);
/* Moves the cull region's lower-left corner, keeping its size. */
RYN_API void rynDispManagerSetCullRegionPos(float x, float y);
/* The test Execute applies to an entry's rectangle, for callbacks that draw
 * many pieces of their own: false when the rectangle lies wholly outside the
 * cull region; always true before a region is set. */
RYN_API bool rynDispManagerIsVisible(const rynRect* rect);
RYN_API void rynDispManagerExecute(void);

/* ---- Exec manager: per-frame behaviours, run in the order they were added. */
typedef void (*rynExecCallback)(void* userData);

RYN_API void rynExecManagerInit(void);
RYN_API void rynExecManagerDeInit(void);
RYN_API int32_t rynExecManagerAdd(rynExecCallback callback, void* userData, const bool* flag);
RYN_API void rynExecManagerRemove(int32_t entry);
RYN_API void rynExecManagerExecute(void);

/* ---- Interaction manager: handlers that read the input records, run in the
 * order they were added. */
typedef void (*rynInteractionHandler)(void* userData, const rynKeyboardState* keyboard,
                                      const rynMouseState* mouse);

RYN_API void rynInteractionManagerInit(void);
RYN_API void rynInteractionManagerDeInit(void);
RYN_API int32_t rynInteractionManagerAdd(rynInteractionHandler handler, void* userData,
                                         const bool* flag);
RYN_API void rynInteractionManagerRemove(int32_t entry);
RYN_API void rynInteractionManagerExecute(const rynKeyboardState* keyboard,
                                          const rynMouseState* mouse);

/* ---- Keyboard and mouse behaviours ----
 * A behaviour's handler runs once per press (a key or button that was up at
 * the previous Execute and is down now) or, if it asks for it, once per
 * release. The previous state is the module's, shared by every behaviour and
 * all up after Init: a key held at the first Execute counts as pressed, and a
 * behaviour added while a key is held waits for its next press. One Execute
 * handles its changes in the order of the record's fields; for each change,
 * the behaviours run in the order they were added. */
#define RYN_BEHAVIOUR_ON_PRESS 0
#define RYN_BEHAVIOUR_ON_RELEASE 1

/* Key codes. Letters and digits are their upper-case ASCII codes (Q is 0x51,
 * 1 is 0x31); the other keys follow the usual virtual-key numbering, with
 * codes of their own for the left and right Shift, Control and Alt keys. Keys
 * that have no such number take otherwise unused codes (0x88 to 0x8F, 0x97).
 * Page Down is read from the NEXT field only. The names are the keyboard
 * record's field names (the digit fields are K0 to K9). */
#define RYN_KEY_BACK 0x08 /* Backspace */
#define RYN_KEY_TAB 0x09
#define RYN_KEY_RETURN 0x0D
#define RYN_KEY_PAUSE 0x13
#define RYN_KEY_CAPITAL 0x14 /* Caps Lock */
#define RYN_KEY_KANA 0x15
#define RYN_KEY_KANJI 0x19
#define RYN_KEY_ESCAPE 0x1B
#define RYN_KEY_CONVERT 0x1C
#define RYN_KEY_NOCONVERT 0x1D
#define RYN_KEY_SPACE 0x20
#define RYN_KEY_PRIOR 0x21 /* Page Up */
#define RYN_KEY_NEXT 0x22  /* Page Down */
#define RYN_KEY_END 0x23
#define RYN_KEY_HOME 0x24
#define RYN_KEY_LEFT 0x25
#define RYN_KEY_UP 0x26
#define RYN_KEY_RIGHT 0x27
#define RYN_KEY_DOWN 0x28
#define RYN_KEY_SYSRQ 0x2C /* Print Screen */
#define RYN_KEY_INSERT 0x2D
#define RYN_KEY_DELETE 0x2E
#define RYN_KEY_0 0x30
#define RYN_KEY_1 0x31
#define RYN_KEY_2 0x32
#define RYN_KEY_3 0x33
#define RYN_KEY_4 0x34
#define RYN_KEY_5 0x35
#define RYN_KEY_6 0x36
#define RYN_KEY_7 0x37
#define RYN_KEY_8 0x38
#define RYN_KEY_9 0x39
#define RYN_KEY_A 0x41
#define RYN_KEY_B 0x42
#define RYN_KEY_C 0x43
#define RYN_KEY_D 0x44
#define RYN_KEY_E 0x45
#define RYN_KEY_F 0x46
#define RYN_KEY_G 0x47
#define RYN_KEY_H 0x48
#define RYN_KEY_I 0x49
#define RYN_KEY_J 0x4A
#define RYN_KEY_K 0x4B
#define RYN_KEY_L 0x4C
#define RYN_KEY_M 0x4D
#define RYN_KEY_N 0x4E
#define RYN_KEY_O 0x4F
#define RYN_KEY_P 0x50
#define RYN_KEY_Q 0x51
#define RYN_KEY_R 0x52
#define RYN_KEY_S 0x53
#define RYN_KEY_T 0x54
#define RYN_KEY_U 0x55
#define RYN_KEY_V 0x56
#define RYN_KEY_W 0x57
#define RYN_KEY_X 0x58
#define RYN_KEY_Y 0x59
#define RYN_KEY_Z 0x5A
#define RYN_KEY_LWIN 0x5B
#define RYN_KEY_RWIN 0x5C
#define RYN_KEY_APPS 0x5D
#define RYN_KEY_SLEEP 0x5F
#define RYN_KEY_NUMPAD0 0x60
#define RYN_KEY_NUMPAD1 0x61
#define RYN_KEY_NUMPAD2 0x62
#define RYN_KEY_NUMPAD3 0x63
#define RYN_KEY_NUMPAD4 0x64
#define RYN_KEY_NUMPAD5 0x65
#define RYN_KEY_NUMPAD6 0x66
#define RYN_KEY_NUMPAD7 0x67
#define RYN_KEY_NUMPAD8 0x68
#define RYN_KEY_NUMPAD9 0x69
#define RYN_KEY_MULTIPLY 0x6A /* keypad * */
#define RYN_KEY_ADD 0x6B      /* keypad + */
#define RYN_KEY_NUMPADCOMMA 0x6C
#define RYN_KEY_SUBTRACT 0x6D /* keypad - */
#define RYN_KEY_DECIMAL 0x6E  /* keypad . */
#define RYN_KEY_DIVIDE 0x6F   /* keypad / */
#define RYN_KEY_F1 0x70
#define RYN_KEY_F2 0x71
#define RYN_KEY_F3 0x72
#define RYN_KEY_F4 0x73
#define RYN_KEY_F5 0x74
#define RYN_KEY_F6 0x75
#define RYN_KEY_F7 0x76
#define RYN_KEY_F8 0x77
#define RYN_KEY_F9 0x78
#define RYN_KEY_F10 0x79
#define RYN_KEY_F11 0x7A
#define RYN_KEY_F12 0x7B
#define RYN_KEY_F13 0x7C
#define RYN_KEY_F14 0x7D
#define RYN_KEY_F15 0x7E
#define RYN_KEY_YEN 0x88
#define RYN_KEY_AT 0x89
#define RYN_KEY_COLON 0x8A
#define RYN_KEY_UNDERLINE 0x8B
#define RYN_KEY_STOP 0x8C
#define RYN_KEY_UNLABELED 0x8D
#define RYN_KEY_NUMPADENTER 0x8E
#define RYN_KEY_POWER 0x8F
#define RYN_KEY_NUMLOCK 0x90
#define RYN_KEY_SCROLL 0x91 /* Scroll Lock */
#define RYN_KEY_NUMPADEQUALS 0x92
#define RYN_KEY_WAKE 0x97
#define RYN_KEY_LSHIFT 0xA0
#define RYN_KEY_RSHIFT 0xA1
#define RYN_KEY_LCONTROL 0xA2
#define RYN_KEY_RCONTROL 0xA3
#define RYN_KEY_LMENU 0xA4 /* left Alt */
#define RYN_KEY_RMENU 0xA5 /* right Alt */
#define RYN_KEY_WEBBACK 0xA6
#define RYN_KEY_WEBFORWARD 0xA7
#define RYN_KEY_WEBREFRESH 0xA8
#define RYN_KEY_WEBSTOP 0xA9
#define RYN_KEY_WEBSEARCH 0xAA
#define RYN_KEY_WEBFAVORITES 0xAB
#define RYN_KEY_WEBHOME 0xAC
#define RYN_KEY_MUTE 0xAD
#define RYN_KEY_VOLUMEDOWN 0xAE
#define RYN_KEY_VOLUMEUP 0xAF
#define RYN_KEY_NEXTTRACK 0xB0
#define RYN_KEY_PREVTRACK 0xB1
#define RYN_KEY_MEDIASTOP 0xB2
#define RYN_KEY_PLAYPAUSE 0xB3
#define RYN_KEY_MAIL 0xB4
#define RYN_KEY_MEDIASELECT 0xB5
#define RYN_KEY_MYCOMPUTER 0xB6
#define RYN_KEY_CALCULATOR 0xB7
#define RYN_KEY_SEMICOLON 0xBA
#define RYN_KEY_EQUALS 0xBB
#define RYN_KEY_COMMA 0xBC
#define RYN_KEY_MINUS 0xBD
#define RYN_KEY_PERIOD 0xBE
#define RYN_KEY_SLASH 0xBF
#define RYN_KEY_GRAVE 0xC0
#define RYN_KEY_ABNT_C1 0xC1
#define RYN_KEY_ABNT_C2 0xC2
#define RYN_KEY_LBRACKET 0xDB
#define RYN_KEY_BACKSLASH 0xDC
#define RYN_KEY_RBRACKET 0xDD
#define RYN_KEY_APOSTROPHE 0xDE
#define RYN_KEY_AX 0xE1
#define RYN_KEY_OEM_102 0xE2 /* the extra key beside the left Shift */

typedef void (*rynKeybHandler)(int32_t keyCode);

typedef struct rynKeybBehaviour {
    int32_t key;            /* 0: every key; otherwise only this key code */
    rynKeybHandler handler; /* called with the key code */
    int32_t event;          /* RYN_BEHAVIOUR_ON_PRESS (0) or RYN_BEHAVIOUR_ON_RELEASE */
} rynKeybBehaviour;

RYN_API void rynKeybBehaviourInit(void);
RYN_API void rynKeybBehaviourDeInit(void);
RYN_API int32_t rynKeybBehaviourAdd(const rynKeybBehaviour* behaviour);
RYN_API void rynKeybBehaviourRemove(int32_t entry);
RYN_API void rynKeybBehaviourExecute(const rynKeyboardState* keyboard);

/* Mouse buttons, handled in this order. */
#define RYN_MOUSE_BUTTON_LEFT 1
#define RYN_MOUSE_BUTTON_RIGHT 2
#define RYN_MOUSE_BUTTON_MIDDLE 3

/* mouse: the record given to Execute, for the cursor position. */
typedef void (*rynMousHandler)(int32_t button, const rynMouseState* mouse);

typedef struct rynMousBehaviour {
    int32_t button;         /* 0: every button; otherwise only this one */
    rynMousHandler handler; /* called with the button */
    int32_t event;          /* RYN_BEHAVIOUR_ON_PRESS (0) or RYN_BEHAVIOUR_ON_RELEASE */
} rynMousBehaviour;

RYN_API void rynMousBehaviourInit(void);
RYN_API void rynMousBehaviourDeInit(void);
RYN_API int32_t rynMousBehaviourAdd(const rynMousBehaviour* behaviour);
RYN_API void rynMousBehaviourRemove(int32_t entry);
RYN_API void rynMousBehaviourExecute(const rynMouseState* mouse);

/* ---- Gamepad behaviours (extension) ----
 * Handlers bound to the buttons of the gamepad records of rynInputListenGamepad,
 * under the keyboard and mouse behaviours' rules, plus a third event: a
 * WHILE_DOWN behaviour runs at every Execute that finds its button held
 * (the Execute of the press included). The previous state is kept per pad
 * index, all up after Init (a button held at a pad's first Execute counts as
 * pressed); a pad that is pulled out reads all zero, so its held buttons are
 * released. One Execute takes the buttons in the order of their codes; for
 * each button its press or release comes before its WHILE_DOWN; for each of
 * those the behaviours run in the order they were added. The module's state
 * at load is that after Init. */
#define RYN_BEHAVIOUR_WHILE_DOWN 2 /* gamepad behaviours only */

/* Button codes, in the record's field order. The triggers count as buttons
 * held once pulled halfway (0.5) or more. */
#define RYN_GAMEPAD_BUTTON_A 1
#define RYN_GAMEPAD_BUTTON_B 2
#define RYN_GAMEPAD_BUTTON_X 3
#define RYN_GAMEPAD_BUTTON_Y 4
#define RYN_GAMEPAD_BUTTON_LEFT_SHOULDER 5
#define RYN_GAMEPAD_BUTTON_RIGHT_SHOULDER 6
#define RYN_GAMEPAD_BUTTON_BACK 7
#define RYN_GAMEPAD_BUTTON_START 8
#define RYN_GAMEPAD_BUTTON_GUIDE 9
#define RYN_GAMEPAD_BUTTON_LEFT_STICK 10
#define RYN_GAMEPAD_BUTTON_RIGHT_STICK 11
#define RYN_GAMEPAD_BUTTON_DPAD_UP 12
#define RYN_GAMEPAD_BUTTON_DPAD_DOWN 13
#define RYN_GAMEPAD_BUTTON_DPAD_LEFT 14
#define RYN_GAMEPAD_BUTTON_DPAD_RIGHT 15
#define RYN_GAMEPAD_BUTTON_LEFT_TRIGGER 16
#define RYN_GAMEPAD_BUTTON_RIGHT_TRIGGER 17

#define RYN_GAMEPAD_ANY (-1) /* a behaviour for every pad */

/* pad: the index given to Execute; gamepad: the record given to it. */
typedef void (*rynGamepadHandler)(int32_t pad, int32_t button, const rynGamepadState* gamepad);

typedef struct rynGamepadBehaviour {
    int32_t pad;               /* RYN_GAMEPAD_ANY: every pad; otherwise only this index */
    int32_t button;            /* 0: every button; otherwise only this code */
    rynGamepadHandler handler; /* called with the pad index, button code and record */
    int32_t event;             /* RYN_BEHAVIOUR_ON_PRESS, _ON_RELEASE or _WHILE_DOWN */
} rynGamepadBehaviour;

RYN_API void rynGamepadBehaviourInit(void);
RYN_API void rynGamepadBehaviourDeInit(void);
/* A pad below RYN_GAMEPAD_ANY, a button outside 0 to 17 or another event is
 * a contract violation. */
RYN_API int32_t rynGamepadBehaviourAdd(const rynGamepadBehaviour* behaviour);
RYN_API void rynGamepadBehaviourRemove(int32_t entry);
/* pad: the index the record was read from (0 or more). */
RYN_API void rynGamepadBehaviourExecute(int32_t pad, const rynGamepadState* gamepad);

/* ---- Scheduled manager: one call, a number of seconds later on the engine
 * clock (rynSystemGetElapsedSeconds). Init hangs the manager on a RynUtil
 * timer that fires on every engine frame, so rynTimerInit runs before it and
 * rynTimerDeInit after its DeInit. Calls come due at the first Execute whose
 * clock has reached their time, earliest time first, then in the order they
 * were scheduled; a call scheduled from inside a call waits for the next
 * Execute, even with 0 seconds.
 * The calls run inside the timer tick, so what a timer callback must not do
 * (destroy a timer) they must not do either.
 *
 * Add0 restarts: it first cancels every pending call of the same callback
 * with the same user data, so only the newest countdown stands (a shield that
 * recharges 2 seconds after the last hit). Add1 adds one more call whatever is
 * pending (each of two slow-motion starts gets its own end). */
typedef void (*rynScheduledCallback)(void* userData);

RYN_API void rynScheduledManagerInit(void);
RYN_API void rynScheduledManagerDeInit(void);
RYN_API int32_t rynScheduledManagerAdd0(rynScheduledCallback callback, void* userData,
                                        float seconds);
RYN_API int32_t rynScheduledManagerAdd1(rynScheduledCallback callback, void* userData,
                                        float seconds);
/* Cancels a pending call: true if it was pending, false once it has run or
 * was cancelled. An ID never handed out is a contract violation. */
RYN_API bool rynScheduledManagerRemove(int32_t call);
/* Makes every call that is due. The manager's timer already runs it on every
 * engine frame; calling it as well does no harm. */
RYN_API void rynScheduledManagerExecute(void);

/* ---- Persist manager: named numbers that live from Init to DeInit, for what a
 * game carries from one scene to the next (score, options). Kept in memory
 * only. A name holds one number: setting it replaces the old value whatever
 * its kind, and reading it as the other kind converts it (a float is cut
 * toward zero and clamped to the int32_t range; NaN reads as 0). */
RYN_API void rynPersistManagerInit(void);
RYN_API void rynPersistManagerDeInit(void);
RYN_API void rynPersistManagerSetInt(const char* name, int32_t value);
RYN_API void rynPersistManagerSetFloat(const char* name, float value);
/* fallback is returned for a name that holds nothing. */
RYN_API int32_t rynPersistManagerGetInt(const char* name, int32_t fallback);
RYN_API float rynPersistManagerGetFloat(const char* name, float fallback);
RYN_API bool rynPersistManagerHas(const char* name);
/* Forgets the name; nothing happens for a name that holds nothing. */
RYN_API void rynPersistManagerRemove(const char* name);

/* ---- Physics world ----------------------------------------------------------- */
/* One 2D rigid-body world at a time, on a real physics engine. The interface
 * speaks world pixels (y up) and degrees (counter-clockwise); inside, lengths
 * are metres, pixels divided by the ratio of rynPhysWorldSetMeterOfPixelRatio.
 * The other quantities are SI on that metre:
 *   velocity: metres per second (3.5 moves 350 pixels a second at 100 px/m)
 *   gravity:  metres per second squared
 *   force:    newtons; mass: kilograms, density (kg/m^2) x rectangle area in m^2,
 *             so a force of (0, 2 x mass) cancels a gravity of (0, -2)
 *   explosion strength: an impulse in newton seconds
 * Positions, points and sizes are always pixels, angles always degrees.
 *
 * rynPhysWorldUpdate advances the world by a fixed 0.016 seconds per call,
 * whatever time has passed: calling it less often slows the world down.
 *
 * Bodies are named by IDs counted from 0 and never reused; an ID whose body
 * or world is gone must not be passed again.
 *
 * Every float argument must be finite (only the world box's bounds may be
 * infinite): a NaN or an infinity fails the assertion "<function>: <argument>
 * is finite", e.g. "rynPhysBodySetLinearVelocity: vx is finite". */

typedef struct rynPhysAABB {
    rynVec2 lowerBound;
    rynVec2 upperBound;
} rynPhysAABB;

/* Contact events (the event field of rynPhysContact). */
#define RYN_PHYS_CONTACT_BEGIN 0u /* the two bodies started touching */
#define RYN_PHYS_CONTACT_END 1u   /* they stopped touching (not sent when one is destroyed) */

typedef struct rynPhysContact {
    void* userDataA;
    void* userDataB;
    uint32_t event;
} rynPhysContact;

/* Called after the step in which the contact happened, never inside the
 * physics engine: the listener may create and destroy bodies. A pending
 * contact naming a body destroyed meanwhile is dropped. */
typedef void (*rynPhysContactListener)(const rynPhysContact* contact);

typedef struct rynPhysExplosionHit {
    float distance; /* pixels from the explosion's centre to the body's rectangle, 0 inside */
    void* userData; /* NULL for a body created without user data */
} rynPhysExplosionHit;

typedef void (*rynPhysExplosionCallback)(const rynPhysExplosionHit* hit);

/* Start and stop: DeInit destroys the world and puts every setting back
 * (ratio, body definition, contact listener, overlay). */
RYN_API void rynPhysWorldInit(void);
RYN_API void rynPhysWorldDeInit(void);

/* Pixels to the metre (default 100); takes effect at the next rynPhysWorldCreate. */
RYN_API void rynPhysWorldSetMeterOfPixelRatio(float pixelsPerMeter);
/* Creates the world, destroying any previous one with all its bodies. A
 * dynamic body whose centre leaves the world box stops moving and colliding
 * until rynPhysBodySetXForm1 puts it back inside. */
RYN_API void rynPhysWorldCreate(rynPhysAABB worldBox, rynVec2 gravity, bool allowSleep);
RYN_API void rynPhysWorldDestroy(void);
/* Gravity of the world in being (extension), in m/s^2 like rynPhysWorldCreate's.
 * A change wakes every sleeping body so that all of them feel it at the next
 * step; setting the same value again changes nothing. Without a world, or with
 * a component that is not finite, a contract violation. */
RYN_API void rynPhysWorldSetGravity(rynVec2 gravity);
RYN_API rynVec2 rynPhysWorldGetGravity(void);
/* Calls visitor for every body of the world in being (extension), in the order
 * they were created, with what its listeners get: the body's position (its
 * rectangle's lower-left corner) in pixels and its rotation in degrees. For
 * state checks, debugging views and saving; the visitor must not create or
 * destroy bodies. Without a world, nothing is called. */
typedef void (*rynPhysBodyVisitor)(int32_t body, float x, float y, float angle, void* user);
RYN_API void rynPhysWorldForEachBody(rynPhysBodyVisitor visitor, void* user);
/* One 0.016 s step, then every body's listeners, then the contact listener. */
RYN_API void rynPhysWorldUpdate(void);

/* The overlay: when switched on (off by default) Execute outlines every
 * body's rectangle, one pixel wide, through the active camera, so it belongs
 * inside the game's world drawing. Colours: static grey, awake dynamic green,
 * asleep dark green, awake bullet yellow, out of the world box red. The
 * current colour, line width and blending mode are as before afterwards. */
RYN_API void rynPhysRendererSetEnabled(bool enabled);
RYN_API void rynPhysRendererExecute(void);

/* The body definition: each call sets one value for the next rynPhysBodyCreate;
 * every create starts again from the defaults (position (0, 0), angle 0, no
 * rectangle, density 0, friction 0.2, restitution 0, no bullet, free rotation,
 * group 0, no user data, no listeners). */
RYN_API void rynPhysBodyDefSetPos(float x, float y);
RYN_API void rynPhysBodyDefSetAngle(float angle);
/* The body's rectangle, whose lower-left corner is the body position and
 * which rotates about that corner. A body without one collides with nothing
 * and, if dynamic, weighs 1 kg. */
RYN_API void rynPhysBodyDefSetRectShapeType(float width, float height);
/* 0 makes a static body, anything above a dynamic one. */
RYN_API void rynPhysBodyDefSetDensity(float density);
RYN_API void rynPhysBodyDefSetFriction(float friction);
RYN_API void rynPhysBodyDefSetRestitution(float restitution);
/* Continuous collision against moving bodies too, for small fast bodies. */
RYN_API void rynPhysBodyDefSetBullet(bool bullet);
RYN_API void rynPhysBodyDefSetFixedRotation(bool fixedRotation);
/* Bodies sharing a negative group never collide with each other; sharing a
 * positive one, they always do. -32768 to 32767. */
RYN_API void rynPhysBodyDefSetFilterGroupIndex(int32_t group);
RYN_API void rynPhysBodyDefSetUserData(void* userData);
/* Addresses that receive the rectangle's lower-left corner (either may be
 * NULL) and its rotation about that corner, at create, at rynPhysBodySetXForm1
 * and after every step; they must outlive the body. */
RYN_API void rynPhysBodyDefSetPosListener(float* x, float* y);
RYN_API void rynPhysBodyDefSetAngleListener(float* angle);

RYN_API int32_t rynPhysBodyCreate(void);
RYN_API void rynPhysBodyDestroy(int32_t body);
RYN_API void rynPhysBodyWakeUp(int32_t body);
/* Kilograms; 0 for a static body. */
RYN_API float rynPhysBodyGetMass(int32_t body);
/* Newtons at a world point in pixels, for the next step only; wakes the body. */
RYN_API void rynPhysBodyApplyForce(int32_t body, rynVec2 force, rynVec2 point);
/* Steering: sets the velocity (m/s) and keeps any spin; a zero velocity
 * leaves a sleeping body asleep. */
RYN_API void rynPhysBodySetLinearVelocity(int32_t body, float vx, float vy);
/* Launching: wakes the body, sets the velocity (m/s) and stops any spin. */
RYN_API void rynPhysBodySetLinearVelocity1(int32_t body, float vx, float vy);
/* One component only; the other is kept. */
RYN_API void rynPhysBodySetLinearVelocityX(int32_t body, float vx);
RYN_API void rynPhysBodySetLinearVelocityY(int32_t body, float vy);
/* Moves the rectangle's corner to (x, y) pixels with the angle in degrees,
 * keeping the velocity, and wakes the body. */
RYN_API void rynPhysBodySetXForm1(int32_t body, float x, float y, float angle);

/* Contacts are reported to one listener (NULL for none). */
RYN_API void rynPhysContactSetListener(rynPhysContactListener listener);

/* Pushes every dynamic body whose rectangle comes closer than radius (pixels)
 * to (x, y) away from that point, with an impulse of strength (N s) through
 * its centre of mass, falling linearly with that distance to 0 at the radius;
 * then calls the callback (which may be NULL) once per body pushed, nearest
 * first. */
RYN_API void rynPhysModelExplosion(float x, float y, float radius, float strength,
                                   rynPhysExplosionCallback callback);

#ifdef __cplusplus
}
#endif

#endif
