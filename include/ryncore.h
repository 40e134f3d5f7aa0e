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
 * box captioned "Error". */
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
 * looked up ignoring ASCII letter case, folder by folder. A path longer than
 * 259 characters (257 for a listed folder) opens nothing and lists nothing.
 * The two path getters return texts owned by the module (null until set).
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

/* ---- Keyboard and mouse -----------------------------------------------------
 * Records owned by the game and overwritten by rynInputListenKeyboard and
 * rynInputListenMouse. A key field is 128 while its key is held, else 0. */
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
/* Clears to the background colour, then colour (0, 0, 0, 0) and blending off. */
RYN_API void rynGraphicsBeginScene(void);
RYN_API void rynGraphicsEndScene(void);
/* Background (clear) colour; the three-component form sets alpha 0. */
RYN_API void rynGraphicsSetBgColor0(float r, float g, float b);
RYN_API void rynGraphicsSetBgColor1(float r, float g, float b, float a);
RYN_API void rynGraphicsSetBgColor2(const rynColor* color);
/* The current colour, which also tints every textured drawing after it. */
RYN_API void rynGraphicsSetColor0(float r, float g, float b, float a);
RYN_API void rynGraphicsSetColor1(const rynColor* color);
RYN_API void rynGraphicsSetBlendingMode(int mode);
RYN_API int rynGraphicsGetBlendingMode(void);

/* ---- Audio ------------------------------------------------------------------ */

#ifdef __cplusplus
}
#endif

#endif
