/* RynEngine: start-up, main loop and shutdown. */
#ifndef RYNENGINE_H
#define RYNENGINE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "ryncore.h"
#include "ryntypes.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*rynEngineLoopCallback)(void);

/* Filled by the game, which keeps it alive for the whole run: the engine keeps
 * its address and reads loopCallback anew on every pass. */
typedef struct rynEngineDesc {
    /* Once per pass that runs a frame (see rynEngineRun), thousands of times a
     * second unless the game opts into the idle loop: read input here, draw
     * from a timer. May be null. */
    rynEngineLoopCallback loopCallback;
    int32_t width;
    int32_t height;
    bool fullScreen;
    bool showCursor;
    const char* title;
    /* Appended to the working directory as given, e.g. "\rsc\MyGame\" or "/rsc/MyGame/". */
    const char* resourceFolder;
    rynIconHandle icon;         /* null: the default icon */
    rynInstanceHandle instance; /* only stored; null is fine */
} rynEngineDesc;

/* Opens the window and starts every subsystem; false when the window or its
 * pixel format cannot be set up. */
RYN_API bool rynEngineInit(rynEngineDesc* desc);
/* Runs the main loop until rynEngineExit, shuts everything down and ends the
 * process with exit status 0. Never returns.
 *
 * One pass of the loop handles either one window event (closing the window
 * calls rynEngineExit), or, when no event is queued and the window is not
 * minimised, one frame: the clock is sampled, due timers fire (rynTimerTick;
 * a timer runs from rynTimerCreate on), the sound is mixed, then loopCallback
 * runs. Nothing is cleared or shown for the game: it draws from a timer,
 * between rynGraphicsBeginScene and rynGraphicsEndScene. The loop does not
 * sleep (see rynEngineSetIdle). */
RYN_API void rynEngineRun(void);
/* Requests the quit; the loop ends before its next pass. */
RYN_API void rynEngineExit(void);

/* ---- A loop the host owns (extension) ------------------------------------------
 * For a host that owns the main loop (a browser's animation frames, an editor):
 * after rynEngineInit it calls rynEngineRunFrame once per host frame instead of
 * rynEngineRun, and rynEngineDeInit at the end. The passes are rynEngineRun's
 * own (one window event, or one frame while the window is active), so a run
 * gives the same results either way, recordings and replays included.
 *
 * rynEngineRunFrame runs passes until one has run a frame or there was nothing
 * to do (no event queued and the window not active), then returns: true while
 * the game goes on, false once rynEngineExit was requested (or a replay ended);
 * it then runs nothing more.
 *
 * rynEngineDeInit stops every subsystem in rynEngineRun's order and returns the
 * exit status rynEngineRun would have ended the process with (0, or 1 after a
 * diverged replay), without ending the process. A second call only returns the
 * status. The engine starts once per process: nothing may be called after it
 * but rynEngineDeInit. */
RYN_API bool rynEngineRunFrame(void);
RYN_API int rynEngineDeInit(void);

/* ---- The idle loop (extension) -------------------------------------------------
 * By default the loop never waits: with no event queued it runs a frame at once,
 * pass after pass. rynEngineSetIdle(true) makes each pass that finds no event
 * wait first for the next event or until the next running timer is due
 * (rynTimerGetNextDue), and at most 1/60 s, so the game's loop callback (and
 * every timer of delay 0, such as the scheduled manager's) still runs at least
 * 60 times a second. Timers fire when due either way; a frame
 * that an event woke early finds nothing due. The loop callback runs less
 * often, so input read only there sees fewer polls: a key pressed and released
 * between two polls is not seen. False by default; may be called at any time. */
RYN_API void rynEngineSetIdle(bool idle);

/* Heap keeping (extension). The GL driver allocates and frees several
 * megabytes on every frame; by default the C library then hands the top of
 * the heap back to the system and takes it again on the next frame, page
 * fault by page fault. With glibc, rynEngineInit therefore sets the whole
 * process's malloc trim threshold and top pad (mallopt) so that freed memory
 * at the top of the heap, up to 64 MiB, is kept for reuse. This changes only
 * how much memory the process keeps, never a result. A game that tunes malloc
 * itself calls rynEngineSetKeepHeap(false) before rynEngineInit, and the
 * engine leaves malloc alone. True by default; no effect after
 * rynEngineInit or on other C libraries (a no-op on Windows). */
RYN_API void rynEngineSetKeepHeap(bool keep);

/* ---- Recording and replay (extension) -----------------------------------------
 * A run can be recorded to a file and played again exactly: everything that
 * reaches the game from outside (the clock, so also the random seed; window
 * events and activity; the keyboard, mouse and gamepad records and the pad
 * count as the game reads them) is written pass by pass, and a replay hands
 * the game those values instead of the platform's. Same inputs, same run:
 * same physics, same score, same frames. The file layout is documented in
 * recording-format.md, installed in share/doc/ryn/ (docs/ in the sources).
 *
 * rynEngineRecord and rynEngineReplay are called before rynEngineInit (the
 * clock is read there, and a replay may hide the window it makes); each
 * cancels the other. Either returns false, with a line on standard error, when
 * the file cannot be created or is refused: wrong magic, another format or
 * engine version, a cut header, a checksum that does not match. A file cut
 * short by a crash (its last block incomplete) is accepted and replays up to
 * its last whole block, saying so on standard error. rynEngineInit then
 * refuses (false, a line on standard error, before any window) a recording
 * made by another game (its tag is the game's window title) or at another
 * window size.
 *
 * A replay ends the run when the recording ends (the game gets no live input
 * in the middle of a replayed situation): a message on standard error, the
 * shutdown of rynEngineRun and exit status 0. It diverges when the game reads
 * other things than the recorded run did, or a state check differs: the first
 * such frame is named on standard error, with the part of the state that
 * differs, and rynEngineRun ends the process with status 1.
 *
 * flags: RYN_REPLAY_FAST runs the passes back to back (the clock values are
 * the recorded ones either way); without it each frame waits for its
 * recorded time. RYN_REPLAY_HIDDEN never shows the window (nor switches to
 * full screen); the game still renders.
 *
 * State checks: rynEngineSetStateHash registers a feeder that the engine calls
 * right after the game's loop callback on every everyFrames-th frame while
 * recording (60 when everyFrames <= 0), and on the frames that have a check
 * when replaying. The feeder starts named parts with rynEngineHashPart (at
 * most 255, names cut to 255 bytes) and feeds bytes into the current part
 * with rynEngineHashBytes (into a part named "state" when none was started);
 * both do nothing outside the feeder. Feed only what the game decides from
 * its inputs (scores, positions, the scene), not what the driver, the audio
 * device or the streaming worker decide. Null removes the feeder. */
#define RYN_REPLAY_FAST 1
#define RYN_REPLAY_HIDDEN 2
typedef void (*rynEngineStateHashFeeder)(void* user);
RYN_API bool rynEngineRecord(const char* file);
RYN_API bool rynEngineReplay(const char* file, int flags);
RYN_API void rynEngineSetStateHash(rynEngineStateHashFeeder feeder, void* user, int everyFrames);
RYN_API void rynEngineHashPart(const char* name);
RYN_API void rynEngineHashBytes(const void* data, size_t size);

#ifdef __cplusplus
}
#endif

#endif
