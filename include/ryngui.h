/* RynGui: an in-game console and tuning windows drawn over the game. The
 * engine starts and stops them; games register their commands, variables and
 * windows after rynEngineInit. */
#ifndef RYNGUI_H
#define RYNGUI_H

#include <stdbool.h>

#include "ryntypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Start and stop ----------------------------------------------------------
 * Called by the engine (console after the scene services, GUI last; GUI first
 * on the way down). They also work without a window (nothing is drawn then)
 * and may be called again: a second Init starts afresh. The first of them
 * installs RynCore's overlay and event hooks, the last DeInit removes them and
 * releases the input capture. */
RYN_API void rynConsoleInit(void);
RYN_API void rynConsoleDeInit(void);
RYN_API void rynGuiInit(void);
RYN_API void rynGuiDeInit(void);

/* ---- Console -------------------------------------------------------------------
 * A drop-down console over the top part of the window, opened and closed with
 * the key left of 1 (grave) or F1; the toggle key types nothing. While it is
 * open it has the keyboard: the game's keyboard record reads every key up.
 * Enter runs the line, Up/Down walk the history, Tab completes a command or
 * variable name (the common prefix; the candidates are listed when several
 * fit), Page Up/Down and the wheel scroll. The last 2,000 lines are kept.
 *
 * Lines are split like a shell's: blanks separate arguments, "double" and
 * 'single' quotes group them, a backslash takes the next character as it is
 * (outside single quotes). A line is at most RYN_CONSOLE_MAX_LINE characters;
 * a longer one is refused with a message. argv[0] is the command's name.
 *
 * Names: 1 to 63 characters, letters, digits, '_' and '.', not starting with a
 * digit or '.'; matched case-sensitively. Registering a bad or taken name
 * (built-ins included) fails with a message and returns false.
 *
 * Variables: "NAME" shows the value, "NAME VALUE" sets it (as do "get NAME"
 * and "set NAME VALUE"). A value that is not a number (or not a truth value:
 * 1/0, on/off, true/false, yes/no, or "toggle") is refused and the variable
 * keeps its value; a number outside the bounds is clamped to them, with a
 * warning. The variable's storage is the game's and must outlive the
 * registration.
 *
 * Built-in commands: help [NAME], list [PREFIX], set, get, exec FILE (a file
 * of commands under the resource folder: blank lines and lines starting with
 * '#' are skipped, a failing line is reported with the file's name and line
 * number and the rest still runs; files may exec others, 8 deep at most),
 * screenshot [FILE] (a TGA of the next frame without the console, under the
 * resource folder; by default the first free "screenshotNNN.tga"), fps [on|off]
 * (a frame-time graph in the top-right corner) and tune (see the GUI below).
 * "startup.cfg" in the resource folder, when there is one, runs at the first
 * frame drawn, once the game has registered its own commands. */
#define RYN_CONSOLE_MAX_LINE 1023

/* Kinds of console lines, each drawn in its own colour. */
#define RYN_CONSOLE_INFO 0
#define RYN_CONSOLE_WARNING 1
#define RYN_CONSOLE_ERROR 2
#define RYN_CONSOLE_INPUT 3 /* an echo of a line that was run */

typedef void (*rynConsoleCommand)(int argc, const char** argv, void* user);

/* printf-style; a text with line breaks makes several lines. */
RYN_API void rynConsolePrint(const char* format, ...);
RYN_API void rynConsoleWarning(const char* format, ...);
RYN_API void rynConsoleError(const char* format, ...);
RYN_API bool rynConsoleRegisterCommand(const char* name, rynConsoleCommand fn, void* user,
                                       const char* help);
/* Bounds are inclusive; min must not exceed max. */
RYN_API bool rynConsoleRegisterFloat(const char* name, float* value, float min, float max,
                                     const char* help);
RYN_API bool rynConsoleRegisterInt(const char* name, int* value, int min, int max,
                                   const char* help);
RYN_API bool rynConsoleRegisterBool(const char* name, bool* value, const char* help);
/* False when nothing of that name is registered (built-ins cannot go). */
RYN_API bool rynConsoleUnregister(const char* name);
/* Runs one line as if typed (without echoing it); blank lines do nothing.
 * True when a command ran or a variable was shown or set; false for a line
 * too long, a bad quote, an unknown name or a refused value (each with an
 * error line). */
RYN_API bool rynConsoleExecute(const char* line);
RYN_API void rynConsoleOpen(void);
RYN_API void rynConsoleClose(void);
RYN_API bool rynConsoleIsOpen(void);
/* Line 0 is the oldest kept. The text belongs to the console and stays valid
 * until the next line is added; kind may be null. Null when index is out of
 * range. */
RYN_API int rynConsoleGetLineCount(void);
RYN_API const char* rynConsoleGetLine(int index, int* kind);
RYN_API void rynConsoleClear(void);

/* ---- Tuning windows ------------------------------------------------------------
 * Small windows of sliders, checkboxes and buttons bound to the game's own
 * variables, shown and hidden together with F2 (hidden at start). Window
 * identifiers count from 0 and are never reused; one that names no window
 * ends the program with an assertion report. Controls of one window need
 * distinct labels. Window places and sizes persist between runs in
 * "ryngui.ini" in the working folder.
 *
 * rynGuiSave writes the values of every slider and checkbox as a command file
 * under the resource folder, one line "tune "WINDOW" "LABEL" VALUE" each, that
 * exec loads back; tune sets a control by its window's title and its label,
 * clamped to its bounds. */
typedef void (*rynGuiCallback)(void* user);

RYN_API int rynGuiCreateWindow(const char* title);
RYN_API void rynGuiDestroyWindow(int window);
RYN_API void rynGuiAddSlider(int window, const char* label, float* value, float min, float max);
RYN_API void rynGuiAddSliderInt(int window, const char* label, int* value, int min, int max);
RYN_API void rynGuiAddCheckbox(int window, const char* label, bool* value);
RYN_API void rynGuiAddButton(int window, const char* label, rynGuiCallback fn, void* user);
RYN_API void rynGuiSetVisible(bool visible);
RYN_API bool rynGuiIsVisible(void);
/* False when the file cannot be written. */
RYN_API bool rynGuiSave(const char* fileName);

#ifdef __cplusplus
}
#endif

#endif
