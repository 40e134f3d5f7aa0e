/* RynUtil: ID-keyed lists, stack, strings and logger, math and random numbers,
 * timers and intersection tests. */
#ifndef RYNUTIL_H
#define RYNUTIL_H

#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>

#include "ryntypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- ID-keyed linked lists ------------------------------------------------
 * Lists of untyped object pointers named by IDs from 1 upward. Each list has
 * exactly one cursor, moved by GetFirst, GetNext, GetPrev, GetLast, Get,
 * Iterate, Contains and AddAfter: a walk nested inside another walk of the
 * same list moves the outer walk's position too. Lists never free what they
 * store. */
typedef void (*rynLinkedListFunc)(void* obj);

RYN_API int rynLinkedListCreate(void);
RYN_API void rynLinkedListDestroy(int listID);
RYN_API void rynLinkedListClear(int listID);
RYN_API void rynLinkedListAdd(int listID, void* obj);
RYN_API void rynLinkedListAddAfter(int listID, void* refObj, void* obj);
RYN_API void rynLinkedListDel(int listID, void* obj);
RYN_API int rynLinkedListSize(int listID);
RYN_API void* rynLinkedListGet(int listID, int index);
RYN_API void* rynLinkedListGetFirst(int listID);
RYN_API void* rynLinkedListGetNext(int listID);
RYN_API void* rynLinkedListGetPrev(int listID);
RYN_API void* rynLinkedListGetLast(int listID);
RYN_API void rynLinkedListIterate(int listID, rynLinkedListFunc func);
RYN_API bool rynLinkedListContains(int listID, void* obj);

/* ---- Stack (a list whose last node is the top) ---------------------------- */
RYN_API int rynStackCreate(void);
RYN_API void rynStackDestroy(int stackID);
RYN_API void rynStackPush(int stackID, void* obj);
RYN_API void* rynStackPop(int stackID);
RYN_API void* rynStackPeek(int stackID);
RYN_API bool rynStackIsEmpty(int stackID);
RYN_API int rynStackSize(int stackID);

/* ---- Strings ----------------------------------------------------------------
 * Functions that write into a caller's buffer never allocate and never check
 * its size. rynStringConcat and rynStringConcatEx return new strings that the
 * caller frees with free(). Characters are compared as signed 8-bit chars. */
RYN_API int rynStringGetLength(const char* text);
RYN_API char* rynStringGetChrAdress(const char* text, int chr);
RYN_API int rynStringGetChrPosition(const char* text, int chr);
RYN_API bool rynStringEquals(const char* a, const char* b);
RYN_API char* rynStringConcat(const char* a, const char* b);
RYN_API char* rynStringConcat1(char* dst, const char* src);
RYN_API char* rynStringConcatEx(const char* src, int start, int end, const char* src2, int start2,
                                int end2);
RYN_API char* rynStringCopy(char* dst, const char* src);
RYN_API char* rynStringCopyEx(char* dst, const char* src, int start, int end);
RYN_API bool rynStringContains(const char* text, const char* part);
RYN_API void rynStringReplaceChrInString(char* text, int chr, const char* replacement);
RYN_API int rynStringChrCountInString(const char* text, int chr);
RYN_API char* rynString2LowerCase(char* text);
RYN_API char* rynString2UpperCase(char* text);
RYN_API float rynString2Float(const char* text);
RYN_API int rynString2Int(const char* text);
RYN_API bool rynString2Bool(const char* text);
RYN_API char* rynStringParse(char* text, const char* delimiters);
/* Zero-padded to width characters; a wider value is written whole. */
RYN_API void rynStringFormatInt(int width, char* buffer, int value);

/* ---- Logger ---------------------------------------------------------------
 * rynLoggerOpen opens "log.txt" once and returns that stream on every call;
 * write to it with the C library. rynLoggerLog writes nothing. */
RYN_API FILE* rynLoggerOpen(void);
RYN_API void rynLoggerLog(void);
RYN_API void rynLoggerClose(void);

/* ---- Math and random numbers (angles in degrees) -------------------------- */
RYN_API float rynMathDegreeToRadian(float degrees);
RYN_API float rynMathRadianToDegree(float radians);
RYN_API float rynMathSin(float degrees);
RYN_API float rynMathCos(float degrees);
RYN_API float rynMathDegree(float x1, float y1, float x2, float y2);
RYN_API float rynMathDistance(float x1, float y1, float x2, float y2);
RYN_API float rynMathSqrt(float value);
RYN_API float rynMathAbs(float value);
RYN_API float rynMathSign(float value);
RYN_API float rynMathMin(float a, float b);
RYN_API float rynMathMax(float a, float b);
RYN_API int rynMathClampInt(int value, int min, int max);
RYN_API float rynMathClampFloat(float value, float min, float max);
RYN_API bool rynMathIsInRangeInt(int value, int min, int max);
RYN_API bool rynMathIsInRangeFloat(float value, float min, float max);
RYN_API bool rynMathIsPowerTwo(float value);
RYN_API void rynMathSetSeed(uint32_t seed);
RYN_API int rynMathRandomInt(int min, int max);
RYN_API float rynMathRandomFloat(float min, float max);
RYN_API void rynMathSourceCalculate(rynRect* source, int columns, int rows, int column, int row);
RYN_API void rynMathSource2Target(const rynPoint* point, rynPoint* result, const rynRect* target,
                                  const rynRect* source, float angle, const rynPoint* origin);

/* ---- Timers ---------------------------------------------------------------
 * Repeating timers fired by rynTimerTick with the absolute engine time. */
typedef void (*rynTimerCallback)(void* argument);

RYN_API void rynTimerInit(void);
RYN_API void rynTimerDeInit(void);
RYN_API int rynTimerCreate(float delaySeconds, void* argument, rynTimerCallback callback);
RYN_API void rynTimerDestroy(int timerID);
RYN_API void rynTimerStart(int timerID);
RYN_API void rynTimerStop(int timerID);
RYN_API bool rynTimerIsRunning(int timerID);
RYN_API void rynTimerUpdateDelaySeconds(int timerID, float delaySeconds);
RYN_API void rynTimerTick(float seconds);
/* When the next timer is due (extension): the engine time, as rynTimerTick
 * takes it, at which the first running timer with a delay fires next (its last
 * firing plus its delay; a time already past when it is due), or a negative
 * value when no such timer runs. Timers of delay 0 fire on every tick, so they
 * wait for none. For a loop that waits instead of spinning (rynEngineSetIdle). It
 * walks the timers' list, so it is not for a timer's callback. */
RYN_API float rynTimerGetNextDue(void);

/* ---- Intersection tests ---------------------------------------------------- */
/* A closed polygon: count points, edges from each point to the next and back to the first. */
typedef struct rynBoundary {
    int32_t count;
    rynPoint points[];
} rynBoundary;

RYN_API bool rynIntersectionRectAndPoint2(const rynRect* rect, float x, float y);
RYN_API bool rynIntersectionRectAndPoint(const rynRect* rect, const rynPoint* point);
RYN_API bool rynIntersectionRectAndRect(const rynRect* a, const rynRect* b);
RYN_API bool rynIntersectionRectAndLine(const rynRect* rect, const rynPoint* start,
                                        const rynPoint* end);
RYN_API bool rynIntersectionLineAndLine(const rynPoint* p1, const rynPoint* p2, const rynPoint* q1,
                                        const rynPoint* q2);
/* Always false; it reads none of its arguments. */
RYN_API bool rynIntersectionLineAndPoint(const rynPoint* start, const rynPoint* end,
                                         const rynPoint* point);
RYN_API bool rynIntersectionCircleAndPoint(const rynPoint* centre, float radius,
                                           const rynPoint* point);
RYN_API bool rynIntersectionCircleAndCircle(const rynPoint* centre1, float radius1,
                                            const rynPoint* centre2, float radius2);
RYN_API bool rynIntersectionCircleAndLine(const rynPoint* centre, float radius,
                                          const rynPoint* start, const rynPoint* end);
RYN_API bool rynIntersectionBoundaryAndPoint(const rynBoundary* boundary, const rynPoint* point);
RYN_API bool rynIntersectionBoundaryAndLine(const rynBoundary* boundary, const rynPoint* start,
                                            const rynPoint* end);
RYN_API bool rynIntersectionBoundaryAndBoundary(const rynBoundary* a, const rynBoundary* b);
RYN_API bool rynIntersectionBoundaryAndRect(const rynBoundary* boundary, const rynRect* rect);

#ifdef __cplusplus
}
#endif

#endif
