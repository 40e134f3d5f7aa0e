/* RynCore: window and OpenGL context, clock, file system, input, audio and
 * the 2D renderer. */
#ifndef RYNCORE_H
#define RYNCORE_H

#include <stdbool.h>
#include <stdint.h>

#include "ryntypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Window and OpenGL context ---------------------------------------------- */

/* ---- File system and resource paths ----------------------------------------- */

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
    float x;  /* from the window's left edge */
    float y;  /* from the window's bottom edge, growing upward */
} rynMouseState;

/* ---- Graphics: start-up, capabilities and scene state ----------------------- */

#ifdef __cplusplus
}
#endif

#endif
