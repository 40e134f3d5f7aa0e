/* RynCore: window and OpenGL context, clock, file system, input, audio and
 * the 2D renderer. */
#ifndef RYNCORE_H
#define RYNCORE_H

#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>

#include "ryntypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Window and OpenGL context ----------------------------------------------
 * The one window of the process, on SDL2 with an OpenGL compatibility context.
 * Platform handles are opaque pointers: the window handle and the device
 * context are both the window's SDL_Window*; the icon is an SDL_Surface*
 * (null: the platform's default icon); the instance is only stored (pass
 * null). The window opens at screen position (0, 0). Windowed, its drawable
 * area is exactly width x height; full screen, it is borderless and the display
 * switches to width x height until rynWindowDeInit. Failures show a message
 * box captioned "Error"; when the platform cannot open the window, a line on
 * standard error gives its reason first. */
typedef void* rynInstanceHandle;
typedef void* rynIconHandle;
typedef void* rynWindowHandle;
typedef void* rynDeviceContext;
typedef void (*rynWindowCloseListener)(void);

/* One platform event as rynWindowPeekMsg took it from the queue. */
typedef struct rynWindowMsg {
    uint32_t type;      /* the SDL event type (SDL_EventType) */
    uint32_t timestamp; /* milliseconds since the platform layer started */
    uint32_t windowID;  /* the SDL window the event belongs to, 0 for none */
    /* Window events: the SDL_WindowEventID and its two data values. Keys: the
     * SDL scancode, the key symbol and 1 for a repeat. Mouse buttons: the
     * button and x, y; motion: the button mask and x, y; wheel: 0 and the
     * amounts x, y. Text input: the first character's code point. User events:
     * their code. Else 0. */
    int32_t code;
    int32_t data1;
    int32_t data2;
} rynWindowMsg;

RYN_API void rynWindowInit(rynInstanceHandle instance, rynIconHandle icon);
/* Called once the window has been destroyed by a close request. */
RYN_API void rynWindowSetCloseListener(rynWindowCloseListener listener);
/* Null on failure. A second window in one process is refused. */
RYN_API rynWindowHandle rynWindowCreate(const char* title, int width, int height, bool fullScreen,
                                        bool showCursor);
RYN_API rynDeviceContext rynWindowGetDC(void);
/* The window is made for 32 colour bits, double buffered, without depth,
 * accumulation or stencil buffers (what the engine sets up); a request for
 * any of those buffers fails with "SetPixelFormat". */
RYN_API bool rynWindowSetUpPixelFormat(rynDeviceContext dc, uint8_t colorBits, uint8_t depthBits,
                                       uint8_t accumBits, uint8_t stencilBits);
/* Handles at most one queued event (msg may be null) and never waits: false
 * when the queue is empty. */
RYN_API bool rynWindowPeekMsg(rynWindowMsg* msg);
/* True while the window is not minimised, with or without the focus. */
RYN_API bool rynWindowIsActive(void);
/* The idle wait (extension): returns when a platform event is queued or when
 * the engine clock (rynSystemGetElapsedSeconds' clock, read afresh) reaches
 * untilSeconds, whichever comes first; at once when an event is already
 * queued or the time has passed, and never longer than one second. The event
 * stays queued for rynWindowPeekMsg. A replay does not wait (it keeps its own
 * pace, or none with RYN_REPLAY_FAST). */
RYN_API void rynWindowWaitMsgUntil(float untilSeconds);
RYN_API void rynWindowSwap(void);
/* The size given to rynWindowCreate (800 x 600 before). */
RYN_API int rynWindowGetWidth(void);
RYN_API int rynWindowGetHeight(void);
RYN_API void rynWindowSwitchFullScreen(void);
/* Restores the system's display mode; the window stays. */
RYN_API void rynWindowDeInit(void);

/* ---- File system and resource paths -----------------------------------------
 * Resource names are appended to the resource path (the working directory
 * followed by the game's resource folder, joined without a separator). Names
 * and folders may use '\' or '/'; a name that does not exist exactly is
 * looked up ignoring ASCII letter case, folder by folder. Paths may be of any
 * length. Until rynFileSystemInit has once read the working directory, the
 * resource path starts from "." instead, and standard error says why. The two
 * path getters return texts owned by the module (null until set).
 * rynFileSystemQueryFiles appends to the list new texts, the bare names of
 * the folder's entries (never ".") whose extension equals the filter ignoring
 * case (an empty filter takes every entry, ".." too), in ascending order of
 * the upper-cased names; the caller frees them with free(). */
RYN_API bool rynFileSystemInit(void);
RYN_API const char* rynFileSystemGetProgramWorkingPath(void);
RYN_API void rynFileSystemSetResourcePath(const char* folder);
RYN_API const char* rynFileSystemGetResourcePath(void);
RYN_API FILE* rynFileSystemOpenFile(const char* name, const char* mode);
RYN_API void rynFileSystemQueryFiles(const char* folder, int listID, const char* filter);

/* ---- System clock -----------------------------------------------------------
 * Seconds since rynSystemInit, sampled once per engine frame by rynSystemUpdate. */
RYN_API bool rynSystemInit(void);
RYN_API void rynSystemUpdate(void);
RYN_API float rynSystemGetElapsedSeconds(void);
/* Writes the frame being drawn (GL's read buffer, the back buffer: capture
 * before rynGraphicsEndScene) as a 24-bit TGA file named relative to the
 * resource folder; false when the file cannot be written whole. reserved is
 * not used. A name ending in ".png" (any letter case) gets a 24-bit PNG file
 * instead (false too when the window has no pixels); see "Pictures
 * (extension)". */
RYN_API bool rynSystemCaptureScreen(const char* fileName, int reserved);

/* ---- Keyboard and mouse -----------------------------------------------------
 * Records owned by the game and overwritten by rynInputListenKeyboard and
 * rynInputListenMouse. A key field is 128 while its key is held, else 0. */
#if defined(_WIN32) && defined(DELETE)
/* windows.h's DELETE (an access right) would rename the Delete key's field. */
#pragma push_macro("DELETE")
#undef DELETE
#define RYN_DELETE_PUSHED
#endif
typedef struct rynKeyboardState {
    int32_t ESCAPE;
    int32_t K1, K2, K3, K4, K5, K6, K7, K8, K9, K0;
    int32_t MINUS, EQUALS, BACK, TAB;
    int32_t Q, W, E, R, T, Y, U, I, O, P;
    int32_t LBRACKET, RBRACKET, RETURN, LCONTROL;
    int32_t A, S, D, F, G, H, J, K, L;
    int32_t SEMICOLON, APOSTROPHE, GRAVE, LSHIFT, BACKSLASH;
    int32_t Z, X, C, V, B, N, M;
    int32_t COMMA, PERIOD, SLASH, RSHIFT, MULTIPLY, LMENU, SPACE, CAPITAL;
    int32_t F1, F2, F3, F4, F5, F6, F7, F8, F9, F10;
    int32_t NUMLOCK, SCROLL, NUMPAD7, NUMPAD8, NUMPAD9, SUBTRACT, NUMPAD4, NUMPAD5, NUMPAD6, ADD,
        NUMPAD1, NUMPAD2, NUMPAD3, NUMPAD0, DECIMAL;
    int32_t OEM_102, F11, F12, F13, F14, F15, KANA, ABNT_C1, CONVERT, NOCONVERT, YEN, ABNT_C2,
        NUMPADEQUALS, PREVTRACK, AT, COLON, UNDERLINE, KANJI, STOP, AX, UNLABELED, NEXTTRACK,
        NUMPADENTER, RCONTROL, MUTE, CALCULATOR, PLAYPAUSE, MEDIASTOP, VOLUMEDOWN, VOLUMEUP,
        WEBHOME, NUMPADCOMMA, DIVIDE, SYSRQ, RMENU, PAUSE, HOME, UP, PRIOR, LEFT, RIGHT, END, DOWN,
        NEXT, INSERT, DELETE, LWIN, RWIN, APPS, POWER, SLEEP, WAKE, WEBSEARCH, WEBFAVORITES,
        WEBREFRESH, WEBSTOP, WEBFORWARD, WEBBACK, MYCOMPUTER, MAIL, MEDIASELECT;
    /* Page Down once more, twice: the same value as NEXT. */
    int32_t NEXT2, NEXT3;
} rynKeyboardState;
#if defined(_WIN32) && defined(RYN_DELETE_PUSHED)
#pragma pop_macro("DELETE")
#undef RYN_DELETE_PUSHED
#endif

typedef struct rynMouseState {
    int32_t leftButton;
    int32_t rightButton;
    int32_t middleButton;
    float dx; /* positive to the right */
    float dy; /* positive downward */
    float x;  /* pixels from the drawable area's left edge */
    float y;  /* pixels from the drawable area's bottom edge, growing upward */
} rynMouseState;

/* Both devices are read only while the window has the keyboard focus; any
 * other time a listen call leaves its record as it was. While the Yen key is
 * held the keyboard record freezes (the YEN field reads 0). Keys the platform
 * cannot report stay 0. x and y are not clamped to the window; once a cursor
 * position was read, dx and dy are its movement since the previous call. */
RYN_API bool rynInputInit(void);
RYN_API void rynInputDeInit(void);
RYN_API void rynInputListenKeyboard(rynKeyboardState* state);
RYN_API void rynInputListenMouse(rynMouseState* state);

/* ---- Gamepads (extension) ---------------------------------------------------
 * Pads that SDL's game-controller mapping database knows, read by polling
 * like the keyboard and mouse and only between rynInputInit and
 * rynInputDeInit. Nothing is opened until the game makes its first gamepad
 * call, and pads put no events in rynWindowPeekMsg's queue, so a game that
 * never calls these sees no difference.
 *
 * Slots: a pad takes the lowest free slot when it is first seen and keeps it
 * until it is pulled out, so a player's index never shifts while the others
 * come and go; a pulled pad's slot stays empty until the next new pad takes
 * it. Pads plugged in or pulled out while the game runs are seen by the next
 * gamepad call.
 *
 * rynInputGetGamepadCount: the number of slots worth reading, one past the
 * highest slot holding a pad (0 with none); slots below it may be empty.
 *
 * rynInputListenGamepad: overwrites the record with the pad in the slot. An
 * empty slot, or an index outside 0 to count - 1, reads as not connected:
 * every field 0 and the name "". The foreground rule of the keyboard and
 * mouse holds: without the keyboard focus the record is left as it was. A
 * null record is a contract violation.
 *
 * Sticks: x positive to the right, y positive upward (as world coordinates),
 * with a radial dead zone: a stick closer to its centre than the dead zone
 * reads (0, 0); beyond it, the direction is kept and the distance rescaled
 * so that the dead zone's edge reads 0 and full tilt 1 (never more, diagonals
 * included). Triggers read 0 at rest to 1 fully pulled, without dead zone.
 * Buttons read 128 while held, else 0, like keys.
 *
 * rynInputSetGamepadDeadZone: for both sticks of every pad, from 0 (none) up
 * to but not including 1; any other value (NaN too) is a contract violation.
 * 0.2 until set, and again after rynInputDeInit.
 *
 * rynInputRumbleGamepad: runs the pad's low- and high-frequency motors at
 * the given strengths (0 to 1, clamped) for the given time, replacing any
 * rumble under way; 0 milliseconds or less stops it. False when the slot is
 * empty, out of range, or the pad cannot rumble. */
typedef struct rynGamepadState {
    bool connected;
    char name[64]; /* from the mapping database, cut to fit; "" when not connected */
    float leftX, leftY;
    float rightX, rightY;
    float leftTrigger, rightTrigger;
    uint8_t buttonA, buttonB, buttonX, buttonY;
    uint8_t leftShoulder, rightShoulder;
    uint8_t back, start, guide;
    uint8_t leftStick, rightStick; /* the sticks pressed in */
    uint8_t dpadUp, dpadDown, dpadLeft, dpadRight;
} rynGamepadState;

RYN_API int rynInputGetGamepadCount(void);
RYN_API void rynInputListenGamepad(int index, rynGamepadState* state);
RYN_API void rynInputSetGamepadDeadZone(float deadZone);
RYN_API bool rynInputRumbleGamepad(int index, float low, float high, int milliseconds);

/* ---- Overlay and input capture (extension) ----------------------------------
 * Hooks for a tool layer drawn over the game, such as RynGui's console. With
 * no hook set and nothing captured (the state at load), nothing here changes
 * what the window or the input module does.
 *
 * rynWindowSetEventHook: the hook sees every platform event rynWindowPeekMsg
 * takes from the queue, before the window handles it; event points to the
 * platform layer's event record (an SDL_Event), valid during the call. A hook
 * that returns true has consumed the event: the window does not handle it
 * (msg is still filled, and the call still counts as one handled event).
 * Null removes the hook.
 *
 * rynWindowSetOverlay: rynWindowSwap (and so rynGraphicsEndScene) calls the
 * overlay after the game's frame, right before the buffers are presented,
 * only when there is a window to present. The game's GL state is as its frame
 * left it; batched drawing may still be pending when the game swaps on its
 * own. An overlay that draws therefore calls rynGraphicsFlush first, draws on
 * the default framebuffer (binding it when a render target is current), and
 * leaves every GL state it changes as it found it. Null removes the overlay.
 *
 * rynInputSetCapture: while the keyboard is captured, a keyboard read reports
 * every key up; while the mouse is captured, a mouse read reports no button
 * down (position and movement as usual). The reads otherwise follow their
 * usual rules (focus, Yen key). Nothing is captured at load. */
typedef bool (*rynWindowEventHook)(const void* event, void* user);
typedef void (*rynWindowOverlay)(void* user);
RYN_API void rynWindowSetEventHook(rynWindowEventHook hook, void* user);
RYN_API void rynWindowSetOverlay(rynWindowOverlay overlay, void* user);
RYN_API void rynInputSetCapture(bool keyboard, bool mouse);
RYN_API bool rynInputIsKeyboardCaptured(void);
RYN_API bool rynInputIsMouseCaptured(void);

/* ---- Graphics: start-up, capabilities and scene state -----------------------
 * One unit is one window pixel at zoom 1.0; the origin is the window's
 * bottom-left corner, y grows upward. Blending modes: 0 off; 1 (one, one);
 * 2 (source alpha, one); 3 (source alpha, one minus source alpha);
 * 4 (one minus destination colour, one); any other value off, but stored
 * and returned as given. */
RYN_API void rynGraphicsInit(void);
RYN_API void rynGraphicsDeInit(void);
/* Found by rynGraphicsInit, false before it. */
RYN_API bool rynGraphicsIsSupportGLSL(void);
RYN_API bool rynGraphicsIsSupportRectTex(void);
RYN_API bool rynGraphicsIsSupportPointSprite(void);
RYN_API bool rynGraphicsIsSupportFBOSupport(void);

/* ---- Graphics back-ends (extension) ----------------------------------------
 * The renderer draws through one of two back-ends, chosen once, when
 * rynGraphicsInit makes the GL context:
 * - "gl1" (the default): fixed-function GL on a compatibility context. In
 *   the default mode a game may mix its own GL calls in anywhere.
 * - "gles": shaders on a GL 3.3 core context (the only kind some desktops
 *   offer), or "gles:es" on an OpenGL ES 3.0 context (what phones and WebGL 2
 *   give). Batching is always on there (rynGraphicsIsBatching answers true):
 *   a game makes GL calls of its own only after rynGraphicsFlush, and puts
 *   back what it changed. The capability queries answer true: each of those
 *   features is provided, drawn this back-end's way (point sprites as
 *   quads).
 * rynGraphicsSetBackend takes one of those names before rynEngineInit (or a
 * later rynGraphicsInit); false, and nothing changes, for any other name.
 * The environment variable RYN_GRAPHICS (gl1, gles or gles:es) wins over it:
 * it is the player's. A back-end that cannot start ends the program with a
 * message naming what it needed; there is no quiet fall-back to the other.
 * rynGraphicsGetBackend names the active one ("gl1" before rynGraphicsInit).
 *
 * Game programs on "gles" read the renderer's inputs under these names:
 *   in vec2 ryn_Position;        the vertex, in world units
 *   in vec2 ryn_TexCoord;        the texture coordinates (0 to 1)
 *   in vec4 ryn_Color;           the current colour of the vertex
 *   uniform mat4 ryn_Matrix;     projection times camera view, one matrix
 *   uniform sampler2D ryn_Texture;  the picture drawn (unit 0)
 * rynGraphicsCreateGLSLShader puts the context's "#version" line first
 * ("#version 330 core", or "#version 300 es" with "precision mediump float;"
 * in the fragment program), then those declarations (the vertex program gets
 * the inputs and ryn_Matrix, the fragment program ryn_Texture), unless the
 * source has its own "#version" line: then it passes unchanged and declares
 * what it uses itself. For example, a vertex program:
 *   out vec2 uv; out vec4 tint;
 *   void main() { gl_Position = ryn_Matrix * vec4(ryn_Position, 0.0, 1.0);
 *                 uv = ryn_TexCoord; tint = ryn_Color; }
 * and a fragment program:
 *   in vec2 uv; in vec4 tint; out vec4 colour;
 *   void main() { colour = texture(ryn_Texture, uv) * tint; }
 * A game picks the dialect of its sources from rynGraphicsGetBackend. */
RYN_API bool rynGraphicsSetBackend(const char* name);
RYN_API const char* rynGraphicsGetBackend(void);
/* Clears to the background colour, then colour (0, 0, 0, 0) and blending off.
 * Pictures are tinted by the current colour, so a scene that draws a picture
 * right after this call draws a black rectangle: set the colour (for example
 * rynGraphicsSetColor0(1, 1, 1, 1)) and, for transparent pictures, a blending
 * mode (RYN_BLEND_ALPHA) first. */
RYN_API void rynGraphicsBeginScene(void);
RYN_API void rynGraphicsEndScene(void);
/* Background (clear) colour; the three-component form sets alpha 0. */
RYN_API void rynGraphicsSetBgColor0(float r, float g, float b);
RYN_API void rynGraphicsSetBgColor1(float r, float g, float b, float a);
RYN_API void rynGraphicsSetBgColor2(const rynColor* color);
/* The current colour, which also tints every textured drawing after it. */
RYN_API void rynGraphicsSetColor0(float r, float g, float b, float a);
RYN_API void rynGraphicsSetColor1(const rynColor* color);
/* Names for the blending modes above (extension); the plain numbers stay valid. */
#define RYN_BLEND_OFF 0
#define RYN_BLEND_ADD 1       /* (one, one): light adds up */
#define RYN_BLEND_ADD_ALPHA 2 /* (source alpha, one): additive, faded by alpha */
#define RYN_BLEND_ALPHA 3     /* (source alpha, one minus source alpha): transparency */
#define RYN_BLEND_SCREEN 4    /* (one minus destination colour, one) */
RYN_API void rynGraphicsSetBlendingMode(int mode);
RYN_API int rynGraphicsGetBlendingMode(void);

/* ---- Batching (extension) ----------------------------------------------------
 * Off by default: every drawing call is drawn by the time it returns and
 * leaves the GL state as described beside it (texturing off after an image,
 * the current colour in GL, the model-view matrix unchanged), so a game may
 * mix its own GL calls with Ryn's anywhere.
 *
 * A game that draws only through Ryn turns batching on, once (usually right
 * after rynEngineInit). Images, sprites, text, and the point,
 * line and solid shapes are then gathered, placed on the CPU, and drawn
 * together, one GL draw per run of calls with the same texture, primitive
 * kind and point size or line width; GL calls that would change nothing are
 * skipped. The pixels are those of the default mode (a turned or scaled
 * shape may differ at single edge pixels, where the CPU rounds its corners
 * differently from the driver). Ryn then owns the GL state: the game makes
 * no GL call of its own until it has called rynGraphicsFlush.
 *
 * Everything pending is drawn before anything that depends on it or changes
 * what the next draw means: a change of blending mode, program or uniform,
 * render target, camera or projection, a clear, a new picture or font, a
 * screen capture, rynGraphicsEndScene, rynGraphicsFlush, and turning
 * batching off.
 *
 * rynGraphicsSetBatching(false) flushes and goes back to the default mode;
 * rynGraphicsIsBatching tells the mode. The mode may also be chosen before
 * rynEngineInit, and it stays as chosen across rynGraphicsDeInit and a later
 * rynGraphicsInit. */
RYN_API void rynGraphicsSetBatching(bool enabled);
RYN_API bool rynGraphicsIsBatching(void);
/* Draws everything pending and puts the GL state back as the default mode
 * leaves it: no texture target enabled, the current colour in GL, the point
 * size and line width of the last call that set them, no client arrays
 * enabled. After it the game may make its own GL calls; Ryn's next call
 * picks the GL state up from there (the current colour and line width
 * included). Does nothing in the default mode. */
RYN_API void rynGraphicsFlush(void);

/* ---- Cameras ----------------------------------------------------------------
 * A camera is a position, a rotation in degrees (counter-clockwise) and a
 * zoom. Activating one loads its view: the world point p is drawn at
 * R p - (x, y), R being the rotation about the world origin, and a zoom other
 * than the one in force sets the projection up again for it (anchored at the
 * window's bottom-left corner; a zoom of 0 or less leaves the projection as it
 * was). Later changes to a camera show at its next activation. Camera -1 is
 * the default camera, window pixels until changed; it cannot be destroyed.
 * Other cameras are named 0, 1, 2... never reused. An identifier that names no
 * camera is ignored: setters, adders and activation do nothing, getters
 * return 0. */
RYN_API int rynGraphicsCreateCam(void);
RYN_API void rynGraphicsDestroyCam(int camID);
RYN_API void rynGraphicsSetCam(int camID, float x, float y, float rotation, float zoom);
RYN_API void rynGraphicsSetCamPos(int camID, float x, float y);
RYN_API void rynGraphicsSetCamPosX(int camID, float x);
RYN_API void rynGraphicsSetCamPosY(int camID, float y);
RYN_API void rynGraphicsSetCamRot(int camID, float rotation);
RYN_API void rynGraphicsSetCamZoom(int camID, float zoom);
/* The zoom too is changed by addition. */
RYN_API void rynGraphicsAddCamPosX(int camID, float delta);
RYN_API void rynGraphicsAddCamPosY(int camID, float delta);
RYN_API void rynGraphicsAddCamRot(int camID, float delta);
RYN_API void rynGraphicsAddCamZoom(int camID, float delta);
RYN_API float rynGraphicsGetCamPosX(int camID);
RYN_API float rynGraphicsGetCamPosY(int camID);
RYN_API float rynGraphicsGetCamRot(int camID);
RYN_API float rynGraphicsGetCamZoom(int camID);
RYN_API void rynGraphicsActiveCam(int camID);

/* ---- Primitives -------------------------------------------------------------
 * Untextured shapes in the current colour and blending mode, in world units
 * under the active camera. Point styles draw the vertices with the given point
 * size, Line styles the outline (segments as lines) with the given line width,
 * Solid styles fill. Sizes and widths stay set in GL afterwards;
 * rynGraphicsRenderLinePolygon1 draws with whatever width was left. Rectangles
 * run (x, y), (x + w, y), (x + w, y + h), (x, y + h). An ellipse of n segments
 * has w and h as full extents and n vertices at angles i * 6.29356 / n radians
 * from the rightmost point, counter-clockwise (slightly short of a full turn);
 * n <= 0 issues none. Rotations are in degrees about a pivot given as
 * fractions of the shape's size, (0.5, 0.5) without one: (0, 0) is a
 * rectangle's or an ellipse's bounding box's bottom-left corner; for a segment
 * the pivot is p1 + (p2 - p1) * pivot, componentwise. Lists of points are Ryn
 * lists of rynPoint records, walked first to last. */
RYN_API void rynGraphicsRenderPoint0(float x, float y, float size);
RYN_API void rynGraphicsRenderPoint1(const rynPoint* point, float size);
RYN_API void rynGraphicsRenderLine0(float x1, float y1, float x2, float y2, float width);
RYN_API void rynGraphicsRenderLine1(const rynPoint* p1, const rynPoint* p2, float width);
RYN_API void rynGraphicsRenderLine2(const rynPoint* p1, const rynPoint* p2, float width,
                                    float rotation);
RYN_API void rynGraphicsRenderLine3(const rynPoint* p1, const rynPoint* p2, float width,
                                    float rotation, const rynPoint* pivot);
RYN_API void rynGraphicsRenderPointRect0(float x, float y, float w, float h, float size);
RYN_API void rynGraphicsRenderPointRect1(const rynPoint* pos, const rynDimension* dim, float size);
RYN_API void rynGraphicsRenderPointRect2(const rynRect* rect, float size);
RYN_API void rynGraphicsRenderPointRect3(const rynRect* rect, float size, float rotation);
RYN_API void rynGraphicsRenderPointRect4(const rynRect* rect, float size, float rotation,
                                         const rynPoint* pivot);
RYN_API void rynGraphicsRenderLineRect0(float x, float y, float w, float h, float width);
RYN_API void rynGraphicsRenderLineRect1(const rynPoint* pos, const rynDimension* dim, float width);
RYN_API void rynGraphicsRenderLineRect2(const rynRect* rect, float width);
RYN_API void rynGraphicsRenderLineRect3(const rynRect* rect, float width, float rotation);
RYN_API void rynGraphicsRenderLineRect4(const rynRect* rect, float width, float rotation,
                                        const rynPoint* pivot);
RYN_API void rynGraphicsRenderSolidRect0(float x, float y, float w, float h);
RYN_API void rynGraphicsRenderSolidRect1(const rynPoint* pos, const rynDimension* dim);
RYN_API void rynGraphicsRenderSolidRect2(const rynRect* rect);
RYN_API void rynGraphicsRenderSolidRect3(const rynRect* rect, float rotation);
RYN_API void rynGraphicsRenderSolidRect4(const rynRect* rect, float rotation,
                                         const rynPoint* pivot);
RYN_API void rynGraphicsRenderPointElips0(float cx, float cy, float w, float h, int segments,
                                          float size);
RYN_API void rynGraphicsRenderPointElips1(const rynPoint* centre, const rynDimension* dim,
                                          int segments, float size);
RYN_API void rynGraphicsRenderPointElips2(const rynPoint* centre, const rynDimension* dim,
                                          int segments, float size, float rotation);
RYN_API void rynGraphicsRenderPointElips3(const rynPoint* centre, const rynDimension* dim,
                                          int segments, float size, float rotation,
                                          const rynPoint* pivot);
RYN_API void rynGraphicsRenderLineElips0(float cx, float cy, float w, float h, int segments,
                                         float width);
RYN_API void rynGraphicsRenderLineElips1(const rynPoint* centre, const rynDimension* dim,
                                         int segments, float width);
RYN_API void rynGraphicsRenderLineElips2(const rynPoint* centre, const rynDimension* dim,
                                         int segments, float width, float rotation);
RYN_API void rynGraphicsRenderLineElips3(const rynPoint* centre, const rynDimension* dim,
                                         int segments, float width, float rotation,
                                         const rynPoint* pivot);
RYN_API void rynGraphicsRenderSolidElips0(float cx, float cy, float w, float h, int segments);
RYN_API void rynGraphicsRenderSolidElips1(const rynPoint* centre, const rynDimension* dim,
                                          int segments);
RYN_API void rynGraphicsRenderSolidElips2(const rynPoint* centre, const rynDimension* dim,
                                          int segments, float rotation);
RYN_API void rynGraphicsRenderSolidElips3(const rynPoint* centre, const rynDimension* dim,
                                          int segments, float rotation, const rynPoint* pivot);
RYN_API void rynGraphicsRenderPointPolygon0(int count, const rynPoint* points, float size);
RYN_API void rynGraphicsRenderPointPolygon1(int listID, float size);
RYN_API void rynGraphicsRenderPointPolygon2(const rynPolygon* polygon, float size);
RYN_API void rynGraphicsRenderLinePolygon0(int count, const rynPoint* points, float width);
RYN_API void rynGraphicsRenderLinePolygon1(int listID);
RYN_API void rynGraphicsRenderLinePolygon2(const rynPolygon* polygon, float width);
RYN_API void rynGraphicsRenderSolidPolygon0(int count, const rynPoint* points);
RYN_API void rynGraphicsRenderSolidPolygon1(int listID);
RYN_API void rynGraphicsRenderSolidPolygon2(const rynPolygon* polygon);

/* ---- TGA images and image buffers -------------------------------------------
 * Pictures are uncompressed true-colour TGA files of 24 or 32 bits, named
 * relative to the resource folder (a file that cannot be opened is an
 * assertion failure). An image-ID field and a colour map in front of the
 * pixels are skipped; compressed, colour-mapped, grey and other depths are
 * rejected: no pixels. Pixels are read red, green, blue (, alpha), the bottom
 * row first whatever corner the file starts from.
 * The image buffer holds one file for reading single pixels; each load
 * replaces the previous one. After a rejected load, or before any, width and
 * height are 0. rynImgBufferGetPixel reads (x, y) from the bottom-left corner,
 * each channel a byte over 255, alpha 0 for 24-bit files; outside the picture,
 * or with no pixels, it gives (0, 0, 0, 0). rynImgBufferFree releases the pixels; the
 * sizes of the last load stay. */
typedef struct rynTgaImage {
    uint8_t header[12];    /* file bytes 0 to 11 as read */
    uint8_t dimensions[6]; /* file bytes 12 to 17 as read */
    int32_t width;
    int32_t height;
    int32_t bytesPerPixel; /* 3 or 4 */
    int32_t size;          /* width * height * bytesPerPixel */
    uint8_t* pixels;       /* null when the file was rejected; the reader's caller frees it */
} rynTgaImage;

RYN_API void rynImgBufferLoad(const char* fileName);
RYN_API void rynImgBufferFree(void);
RYN_API int rynImgBufferGetWidth(void);
RYN_API int rynImgBufferGetHeight(void);
RYN_API void rynImgBufferGetPixel(int x, int y, rynColor* color);

/* ---- Pictures (extension) ---------------------------------------------------
 * Wherever a TGA file is read above and below (images, sprite frames, point
 * sprites, rynImgBufferLoad; not fonts), a PNG, JPEG or WebP file is read as
 * well, told apart by its first bytes, not its name; it gives the same pixels
 * as a TGA file of the picture: bottom row first, red, green, blue, with
 * alpha when the file has any (else alpha reads 0, as for a 24-bit TGA).
 * Sprite folders take files named .tga, .png, .jpg, .jpeg and .webp (any
 * case) as frames, mixed, in the folder listing's order. Sizes are read from
 * the header before decoding: more than 16384 pixels on a side, or more
 * pixels in all than the budget, is refused. A PNG, JPEG or WebP file that is
 * damaged, cut short or too large, and a file named .png, .jpg, .jpeg or
 * .webp that is no picture at all, is refused as a bad TGA file is (no
 * pixels, width and height 0, drawn untextured) and named on standard error:
 * "Cannot read the picture "<name>": <reason>".
 *
 * rynGraphicsSetMaxPicturePixels sets that budget, width times height, for
 * the rest of the process: 16,777,216 (4096 x 4096, 64 MB as RGBA) until
 * set, which keeps a few hostile bytes claiming a huge picture from taking
 * gigabytes; a value below 1 or above 268,435,456 (16384 x 16384) is clamped
 * into that range. Pictures already read stay. */
RYN_API void rynGraphicsSetMaxPicturePixels(int32_t pixels);

/* ---- Images and sprites -----------------------------------------------------
 * An image is one TGA file as a texture; a sprite is the TGA files of one
 * folder (its name ends with a separator, "Run/"), frame i being the i-th in
 * the folder listing's order (rynFileSystemQueryFiles), at most 50 (further
 * files are not loaded).
 * Images, sprites, point sprites and render-target pictures share one
 * identifier sequence 0, 1, 2... never reused, and one name space: creating
 * under a name still registered returns that identifier without loading. The
 * name is kept by reference and compared exactly; keep it unchanged while the
 * picture exists. Pictures whose sides are both powers of two may scroll
 * (uv wrap mode repeat); others are rectangle textures and always clamp.
 * Drawing puts frame 0 (images) or the given frame into rect, rotated by
 * rotation degrees about pivot (fractions of rect, (0.5, 0.5) without one),
 * showing the part uv of the picture ((0, 0, 1, 1) without one; a negative
 * width mirrors), tinted by the current colour and blended by the blending
 * mode; the picture's bottom row lies at the rectangle's bottom edge.
 * A file that was rejected, or a frame the sprite lacks, is drawn untextured in
 * the current colour; an identifier that names nothing draws nothing and
 * counts 0 frames, and destroying it does nothing. */
RYN_API int rynGraphicsCreateImg(const char* fileName);
RYN_API void rynGraphicsDestroyImg(int imgID);
RYN_API int rynGraphicsCreateSprite(const char* folderName);
RYN_API void rynGraphicsDestroySprite(int imgID);
RYN_API int rynGraphicsGetCountOfImgInSprite(int imgID);
RYN_API void rynGraphicsSetImgUVScrollable(int imgID, bool scrollable);
RYN_API void rynGraphicsSetSpriteUVScrollable(int imgID, bool scrollable);
RYN_API void rynGraphicsRenderImg0(int imgID, const rynRect* rect);
RYN_API void rynGraphicsRenderImg1(int imgID, const rynRect* rect, float rotation);
RYN_API void rynGraphicsRenderImg2(int imgID, const rynRect* rect, const rynRect* uv);
RYN_API void rynGraphicsRenderImg3(int imgID, const rynRect* rect, const rynRect* uv,
                                   float rotation);
RYN_API void rynGraphicsRenderImg4(int imgID, const rynRect* rect, float rotation,
                                   const rynPoint* pivot);
RYN_API void rynGraphicsRenderImg5(int imgID, const rynRect* rect, const rynRect* uv,
                                   float rotation, const rynPoint* pivot);
RYN_API void rynGraphicsRenderSprite0(int imgID, int frame, const rynRect* rect);
RYN_API void rynGraphicsRenderSprite1(int imgID, int frame, const rynRect* rect, float rotation);
RYN_API void rynGraphicsRenderSprite2(int imgID, int frame, const rynRect* rect, const rynRect* uv);
RYN_API void rynGraphicsRenderSprite3(int imgID, int frame, const rynRect* rect, const rynRect* uv,
                                      float rotation);
RYN_API void rynGraphicsRenderSprite4(int imgID, int frame, const rynRect* rect, float rotation,
                                      const rynPoint* pivot);
RYN_API void rynGraphicsRenderSprite5(int imgID, int frame, const rynRect* rect, const rynRect* uv,
                                      float rotation, const rynPoint* pivot);

/* ---- Fonts and text ---------------------------------------------------------
 * A font is a TGA picture with power-of-two sides holding 256 glyph cells in
 * 16 columns and 16 rows: cell i lies in column i % 16 from the left and row
 * i / 16 from the top. Fonts are named 0, 1, 2... never reused; creating under
 * a name still registered returns that font without loading (the name is kept
 * by reference and compared exactly: keep it unchanged). The text is formatted
 * with printf's rules and cut at 255 characters. Character c draws cell c - 32
 * in set 0 and cell c + 96 in set 1 (a set above 1 is set 1); codes 32 to 127
 * are a set's glyphs. Each glyph is a size x size square with its bottom-left
 * corner at the pen, which then moves size * 10 / 16 to the right; (x, y) is
 * the first glyph's bottom-left corner. The text is scaled, moved to (x, y),
 * then turned by rotation degrees about the origin of the current coordinates
 * (not about (x, y)). Glyphs are tinted by the current colour and blended by
 * the blending mode. A font whose file was rejected draws untextured cells; an
 * identifier that names no font draws nothing and is not destroyed. */
RYN_API int rynGraphicsCreateFont(const char* fileName);
RYN_API void rynGraphicsDestroyFont(int fontID);
RYN_API void rynGraphicsRenderText(int fontID, int set, float size, float x, float y,
                                   float rotation, const char* format, ...);

/* ---- TrueType fonts (extension) ----------------------------------------------
 * rynGraphicsCreateFontTTF reads a TrueType (or OpenType) font file from the
 * resource folder and returns a font identifier from the same counter as the
 * bitmap fonts, which rynGraphicsRenderText, rynGraphicsGetTextWidth and
 * rynGraphicsDestroyFont take; rynGraphicsDeInit frees it like any font.
 * pixelHeight is the height of one line (the font's ascender to its
 * descender) in pixels, from 1 to 2048 (text scales: draw larger rather than
 * rasterise larger), at which glyphs are rasterised on first use into a
 * texture that starts small and grows with the glyphs drawn. Creating again
 * with the same name and pixelHeight while the font is registered returns it
 * without loading (the name is copied). A file that is missing or not a font,
 * or a pixelHeight outside 1 to 2048, gives a font that draws nothing and
 * measures 0, after a line on standard error naming the file (and the
 * height).
 *
 * Text in a TrueType font follows the bitmap rules with these meanings: size
 * is the height of the line box, so text drawn at size s fills about the
 * same s x s cells a bitmap font's glyphs do, and size == pixelHeight draws
 * texel for pixel; (x, y) is the bottom-left corner of the first character's
 * line box (the baseline lies a descender above y); rotation turns about the
 * origin of the current coordinates; glyphs are tinted by the current
 * colour, their coverage in all four channels, and blended by the blending
 * mode; both renderer modes draw it. The formatted text is read as UTF-8 and
 * cut after 255 characters, a character being one decoded code point (an
 * ill-formed sequence counts as the one U+FFFD it draws), never inside a
 * sequence. Pairs the font kerns are kerned; a character the font lacks
 * draws the font's replacement box; ill-formed UTF-8 draws U+FFFD, one per
 * maximal ill-formed subpart. Control characters (U+0000 to U+001F, U+007F
 * to U+009F) draw nothing and move nothing. A TrueType font has one character
 * set: set is ignored.
 *
 * rynGraphicsGetTextWidth tells how far the pen moves over text (no printf
 * formatting, the same 255-character cut) drawn at size: for a TrueType font
 * the glyph advances and kerning, for a bitmap font size * 10 / 16 for every
 * character from 32 to 127 (others select no glyph in set 0). Drawing the
 * next text at x + width continues the line. An identifier that names no
 * font, or a null text, measures 0. */
RYN_API int rynGraphicsCreateFontTTF(const char* fileName, float pixelHeight);
RYN_API float rynGraphicsGetTextWidth(int fontID, float size, const char* text);

/* ---- Render targets ---------------------------------------------------------
 * An off-screen picture that drawing can be redirected to (a framebuffer
 * object: check rynGraphicsIsSupportFBOSupport first). colorType is the
 * picture's bytes per pixel, 3 (RGB) or 4 (RGBA). Targets are named 0, 1, 2...
 * never reused; -1 is the window. A target's picture is an image of the shared
 * image sequence, drawn whole with the image functions whatever its size. A
 * target the driver cannot complete ends the process with exit status 1.
 * Setting a target saves the viewport, sets it to the picture's size and loads
 * an identity model-view matrix: the camera view is dropped and the window's
 * projected area is stretched over the picture. Setting -1 restores the
 * viewport and draws to the window again, but keeps the identity view:
 * activate a camera again. Each setting of a target is undone by one setting
 * of -1. Clearing clears the current destination to (0, 0, 0, 0) and loads an
 * identity model-view matrix; the background colour stays (0, 0, 0, 0), for
 * the window too, until set again. Destroying a target destroys its picture.
 * An identifier that names no target is ignored; its picture is -1. */
RYN_API int rynGraphicsCreateRenderingTarget(int width, int height, int colorType);
RYN_API void rynGraphicsSetRenderingTarget(int targetID);
RYN_API void rynGraphicsClearRenderingTarget(void);
RYN_API int rynGraphicsRenderingTargetGetImgID(int targetID);
RYN_API void rynGraphicsDestroyRenderingTarget(int targetID);

/* ---- GLSL programs ----------------------------------------------------------
 * A program is built from one vertex and one fragment source file, each read
 * whole (relative to the resource folder), and named by the driver's handle.
 * Creation returns -1 without shader support (rynGraphicsIsSupportGLSL), 0
 * when a file cannot be opened or is larger than 1 MiB (1,048,576 bytes; named
 * on standard error), else the new program, left in use. A program
 * that does not compile or link is returned all the same; the driver's log
 * goes to standard error. Programs live until rynGraphicsDeInit. Activating 0
 * goes back to fixed-function drawing; without shader support activation does
 * nothing. The setters find the uniform in program (a name that is not active
 * there fails the assertion "location >= 0") and set it in the program in
 * use: activate the program first. */
RYN_API int rynGraphicsCreateGLSLShader(const char* vertexFile, const char* fragmentFile);
RYN_API void rynGraphicsActiveGLSLShader(int program);
RYN_API void rynGraphicsSetGLSLShaderIntAttrb(int program, const char* name, int value);
RYN_API void rynGraphicsSetGLSLShaderFloatAttrb(int program, const char* name, float value);
RYN_API void rynGraphicsSetGLSLShaderVec2Attrb(int program, const char* name, rynVec2 value);
RYN_API void rynGraphicsSetGLSLShaderPointAttrb(int program, const char* name, rynPoint value);
RYN_API void rynGraphicsSetGLSLShaderDimensionAttrb(int program, const char* name,
                                                    rynDimension value);
RYN_API void rynGraphicsSetGLSLShaderColorAttrb(int program, const char* name, rynColor value);
RYN_API void rynGraphicsSetGLSLShaderRectAttrb(int program, const char* name, rynRect value);

/* ---- Point sprites ----------------------------------------------------------
 * One picture (power-of-two sides) drawn as a screen-aligned square of size
 * pixels (not zoomed) at each particle's position under the active camera,
 * tinted by the particle's colour and blended by the blending mode. The
 * picture is an image of the shared registry: creating from a file already
 * created as an image returns that identifier. Particles come from two
 * parallel arrays, one array, or a Ryn list of rynPointSprite records (first
 * to last; the list's cursor is left at the end). Afterwards the current
 * colour is the last particle's, the point size stays set and texturing is
 * off. An identifier that names no picture draws nothing. */
typedef struct rynPointSprite {
    rynPoint position;
    rynColor color;
} rynPointSprite;

RYN_API int rynGraphicsCreatePointSprite(const char* fileName);
RYN_API void rynGraphicsDestroyPointSprite(int imgID);
RYN_API void rynGraphicsRenderPointSprite0(int imgID, float size, int count, const rynColor* colors,
                                           const rynPoint* points);
RYN_API void rynGraphicsRenderPointSprite1(int imgID, float size, int count,
                                           const rynPointSprite* sprites);
RYN_API void rynGraphicsRenderPointSprite2(int imgID, float size, int listID);

/* ---- Audio ------------------------------------------------------------------
 * Sounds are loaded from the resource folder (WAV, FLAC, Ogg Vorbis,
 * MP3; long ones are streamed, see below) and named by identifiers 0, 1, 2... that are never
 * reused. Every play goes into one channel group, of which rynAudioUpdate (once per engine frame)
 * refreshes a spectrum: 512 magnitudes of the left channel's last 1,024 samples, bin i covering i *
 * (output rate / 1024) Hz, a full-scale sine reading about 1.0 in its bin. Any error of the sound
 * layer (a missing or undecodable file, for one) ends the process with an assertion report and a
 * failure status; a file that cannot be opened is first named on standard error, with the path it
 * was looked for under and why. Without a sound device sounds play on a silent output. At most 768
 * sounds are created per run (later identifiers name no sound) and 32 plays sound at once (a play
 * while all 32 sound does nothing). A sound created with loop repeats until stopped; stopping
 * releases it, and the identifier then plays nothing. Without running audio (before rynAudioInit,
 * or when the sound layer is too old) identifiers are handed out but name no sound. */
RYN_API void rynAudioInit(void);
RYN_API void rynAudioDeInit(void);
RYN_API int32_t rynAudioCreate(const char* name, bool loop);
RYN_API void rynAudioPlay(int32_t id);
RYN_API void rynAudioStop(int32_t id);
RYN_API void rynAudioUpdate(void);
/* The module's 512 values: the same address for the whole run, all 0 before
 * the first update, rewritten by every update. */
RYN_API float* rynAudioGetSpectrum(void);

/* ---- Streaming (extension) ---------------------------------------------------
 * No functions of its own; it changes only what the calls above cost. A sound
 * longer than 5 s of its file is not decoded at rynAudioCreate, which reads
 * its header only (so creation takes the same short time whatever the
 * length); each play of it decodes a little ahead on a worker thread into a
 * buffer of its own of about 0.7 s, so memory grows with the plays, not with
 * the length. It plays the same samples as a sound loaded whole, loops without
 * a gap, and counts among the 32 plays and in the spectrum like any other.
 * rynAudioStop frees its plays' buffers at once; a play that ends frees its
 * buffer at the next rynAudioUpdate; rynAudioDeInit stops the worker. Should
 * the worker fall behind, the part it misses plays as silence and the play
 * keeps time. Should the file fail mid-play (cut short, unreadable), that
 * play stops with a line on standard error naming the file and why; the game
 * goes on. Shorter sounds are loaded whole, as before. */

/* ---- Platform record and playback (extension) -------------------------------
 * Everything RynCore takes from the platform that can make two runs of a game
 * differ passes through one point, where a recorder can keep it and a player
 * can put it back. Each value is a kind (below) and a few bytes, whose layout
 * is RynCore's own: a player gives back exactly what a recorder was given, by
 * the same build of the engine.
 *
 * rynPlatformSetRecorder: from now on every such value is also handed to
 * store, in the order the game read it. rynPlatformSetPlayer: from now on
 * the platform is not asked; each read takes the next value from load,
 * which fills data with at most capacity bytes and returns their number, or
 * -1 when it has no such value (the read then leaves its output as it was
 * and says "nothing": no event, inactive, no pads). While a player is set the
 * platform's own events are still taken from the queue, so that the window
 * stays alive, and dropped. Null removes either; setting one removes the
 * other. None is set at load, and then nothing here changes anything.
 *
 *   RYN_PLATFORM_CLOCK_START  rynSystemInit's millisecond count, counter frequency and counter
 *   RYN_PLATFORM_CLOCK        rynSystemUpdate's sample of the counter (or millisecond count)
 *   RYN_PLATFORM_EVENT        one event rynWindowPeekMsg took, 0 bytes when the queue was empty
 *   RYN_PLATFORM_ACTIVE       rynWindowIsActive's answer
 *   RYN_PLATFORM_KEYBOARD     the record after rynInputListenKeyboard
 *   RYN_PLATFORM_MOUSE        the record after rynInputListenMouse
 *   RYN_PLATFORM_PAD_COUNT    rynInputGetGamepadCount's answer
 *   RYN_PLATFORM_PAD          the record after rynInputListenGamepad
 *
 * rynWindowSetHidden: a window created after rynWindowSetHidden(true) is
 * never shown nor switched to full screen (it still renders); for a player
 * that needs no screen. False at load. */
enum {
    RYN_PLATFORM_CLOCK_START = 1,
    RYN_PLATFORM_CLOCK = 2,
    RYN_PLATFORM_EVENT = 3,
    RYN_PLATFORM_ACTIVE = 4,
    RYN_PLATFORM_KEYBOARD = 5,
    RYN_PLATFORM_MOUSE = 6,
    RYN_PLATFORM_PAD_COUNT = 7,
    RYN_PLATFORM_PAD = 8
};
typedef void (*rynPlatformStore)(int kind, const void* data, uint32_t size, void* user);
typedef int32_t (*rynPlatformLoad)(int kind, void* data, uint32_t capacity, void* user);
RYN_API void rynPlatformSetRecorder(rynPlatformStore store, void* user);
RYN_API void rynPlatformSetPlayer(rynPlatformLoad load, void* user);
RYN_API void rynWindowSetHidden(bool hidden);

#ifdef __cplusplus
}
#endif

#endif
