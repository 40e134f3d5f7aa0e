/* RynGame: animators, interpolaters, linkers and value modifiers. */
#ifndef RYNGAME_H
#define RYNGAME_H

#include <stdbool.h>
#include <stdint.h>

#include "ryntypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Animators ----------------------------------------------------------------
 * Choose the frame of a multi-frame sprite. rynAnimatorGetIndex steps the
 * frame by one in the direction of the execution mode when at least the delay
 * has passed on the engine clock since the last step: at most one frame per
 * call, however long the pause. A new animator stands at frame 0 in
 * RYN_ANIMATOR_HOLD. The module is usable between rynAnimatorInit and
 * rynAnimatorDeInit (the engine calls both). */
enum {
    RYN_ANIMATOR_HOLD = 0,          /* the frame does not change (also any unknown mode) */
    RYN_ANIMATOR_FORWARD_ONCE = 1,  /* up to the last frame, then stays there */
    RYN_ANIMATOR_BACKWARD_ONCE = 2, /* down to frame 0, then stays there */
    RYN_ANIMATOR_BACKWARD_LOOP = 3, /* down; after frame 0 comes the last frame */
    RYN_ANIMATOR_FORWARD_LOOP = 4   /* up; after the last frame comes frame 0 */
};

RYN_API void rynAnimatorInit(void);
RYN_API void rynAnimatorDeInit(void);
/* count must be at least 1; delay in seconds between two steps. */
RYN_API int rynAnimatorCreate(int count, float delay);
RYN_API void rynAnimatorDestroy(int animatorID);
/* Stored as given, even outside 0 .. count - 1; the next step works from it. */
RYN_API void rynAnimatorSetIndex(int animatorID, int index);
RYN_API void rynAnimatorSetDelay(int animatorID, float delay);
/* Takes effect at the next step; frame and time of the last step stay. */
RYN_API void rynAnimatorSetExecutionMode(int animatorID, int mode);
/* The current frame after stepping when due. */
RYN_API int rynAnimatorGetIndex(int animatorID);
/* These two read the current frame without stepping. */
RYN_API bool rynAnimatorIsFirstFrameActive(int animatorID);
RYN_API bool rynAnimatorIsLastFrameActive(int animatorID);

/* ---- Interpolaters ------------------------------------------------------------
 * Move a value linearly from start to end over a duration of engine-clock
 * time. The value is computed when read; the finished flag turns true in the
 * rynInterpolaterGetValue call that reaches the end, so rynInterpolaterIsFinished
 * lags until the value has been read at or past the end. */
RYN_API void rynInterpolaterInit(void);
RYN_API void rynInterpolaterDeInit(void);
/* duration in seconds, 0 or more (0 arrives at once); not started. */
RYN_API int rynInterpolaterCreate(float start, float end, float duration);
RYN_API void rynInterpolaterDestroy(int interpolaterID);
/* (Re)starts the run from the start value at the current clock time. */
RYN_API void rynInterpolaterStart(int interpolaterID);
/* The start value until the first rynInterpolaterStart. */
RYN_API float rynInterpolaterGetValue(int interpolaterID);
RYN_API bool rynInterpolaterIsFinished(int interpolaterID);

/* ---- Linkers ------------------------------------------------------------------
 * Move a child rectangle so that one of its link points lands on one of the
 * parent's. Link points are fractions (0 to 1) of the rectangle's size. The
 * point arrays belong to the caller, are neither copied nor freed, and must
 * outlive the linker; indices must lie within them. Only the child's x and y
 * are written. Each binding is one immediate correction: bind again whenever
 * the parent moves. */
RYN_API void rynLinkerInit(void);
RYN_API void rynLinkerDeInit(void);
RYN_API int rynLinkerCreate(const rynPoint* parentPoints, const rynPoint* childPoints);
RYN_API void rynLinkerDestroy(int linkerID);
/* Child point 0 onto parent point 0. */
RYN_API void rynLinkerBind0(int linkerID, const rynRect* parent, rynRect* child);
/* Chosen child point onto chosen parent point; reserved is not read. */
RYN_API void rynLinkerBind1(int linkerID, int reserved, const rynRect* parent, int parentIndex,
                            rynRect* child, int childIndex);
/* For images drawn rotated: each side's point goes through rynMathSource2Target
 * with its source (texture) rectangle, target rectangle, angle in degrees and
 * origin, and the child's target rectangle is moved. */
RYN_API void rynLinkerBind2(int linkerID, const rynRect* parentSource, const rynRect* parentTarget,
                            const rynPoint* parentOrigin, float parentAngle, int parentIndex,
                            const rynRect* childSource, rynRect* childTarget,
                            const rynPoint* childOrigin, float childAngle, int childIndex);

/* ---- Value modifiers ----------------------------------------------------------
 * Drive a float variable of the caller's by speed x time step per execution,
 * with an optional acceleration of the speed, kept in [min, max] by the mode.
 * The caller keeps the variable alive while the modifier is used. */
enum {
    RYN_VALUE_MODIFIER_WRAP_UP = 0,   /* moves up; above max it becomes min */
    RYN_VALUE_MODIFIER_WRAP_DOWN = 1, /* moves down; below min it becomes max */
    RYN_VALUE_MODIFIER_BOUNCE = 2     /* turns at the bounds; may overshoot by one step */
    /* any other mode: no range handling */
};

RYN_API void rynValueModifierInit(void);
RYN_API void rynValueModifierDeInit(void);
/* The variable starts at a bound: a variable at min moves up, at max moves
 * down (the wrap modes always move their own way), anywhere else it is set to
 * the bound the motion starts from (max for RYN_VALUE_MODIFIER_WRAP_DOWN, min
 * otherwise). */
RYN_API int rynValueModifierCreate(int mode, float* value, float min, float max, float speed,
                                   float acceleration);
RYN_API void rynValueModifierDestroy(int valueModifierID);
/* One step of dt seconds; the modifier never reads the clock. */
RYN_API void rynValueModifierExecute(int valueModifierID, float dt);

#ifdef __cplusplus
}
#endif

#endif
