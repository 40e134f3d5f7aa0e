/* A game outside the tree, built against the installed engine. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "rynutil.h"

/* Calls a few engine utilities and compares their results with fixed values. A failed check is
   printed and counted but does not stop the run, so later checks still report, and the exit status
   is 1 if any failed. */
static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        failures++;
    }
}

int main(void) {
    int first = rynLinkedListCreate();
    check(first == 1, "first list is 1");
    int a = 1, b = 2;
    rynLinkedListAdd(first, &a);
    rynLinkedListAdd(first, &b);
    check(rynLinkedListGet(first, 1) == &b, "Get(1) is the second object");
    /* Get(1) left the position on the last of the two objects, so nothing follows. */
    check(rynLinkedListGetNext(first) == NULL, "GetNext continues after Get");
    rynLinkedListDestroy(first);

    rynMathSetSeed(0);
    check(rynMathRandomInt(0, 99) == 58, "seed 0 draws 58");

    char buf[16];
    rynStringFormatInt(5, buf, 42);
    check(strcmp(buf, "00042") == 0, "42 in width 5");
    /* The end index is exclusive: 1 to 3 of abcdef gives bc, 0 to 2 of xyz gives xy. */
    char* s = rynStringConcatEx("abcdef", 1, 3, "xyz", 0, 2);
    check(strcmp(s, "bcxy") == 0, "range concatenation");
    free(s);

    rynRect r = {200, 32, 128, 128};
    /* 200 + 128 / 2 = 264 and 32 + 128 / 2 = 96. */
    check(rynRectMidX(&r) == 264 && rynRectMidY(&r) == 96, "rectangle centre");
    rynRect big = {0, 0, 10, 10}, small = {2, 2, 1, 1};
    check(!rynIntersectionRectAndRect(&small, &big) && rynIntersectionRectAndRect(&big, &small),
          "rectangle test is one-sided");

    if (failures == 0) {
        puts("installed RynUtil and RynTypes give the expected results");
    }
    return failures == 0 ? 0 : 1;
}
