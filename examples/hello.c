/* A small tour of RynUtil: lists, strings, the generator and timers. */
#include <stdio.h>
#include <stdlib.h>

#include "rynutil.h"

static void onTick(void* arg) {
    int* count = (int*)arg;
    (*count)++;
    printf("timer fired (%d)\n", *count);
}

int main(void) {
    static const char* names[] = {"Claw", "Defender", "Turret"};
    int list = rynLinkedListCreate();
    /* The bound is written by hand and has to match the number of entries in names. */
    for (int i = 0; i < 3; i++) {
        rynLinkedListAdd(list, (void*)names[i]);
    }
    for (const char* n = rynLinkedListGetFirst(list); n; n = rynLinkedListGetNext(list)) {
        /* The joined string is heap memory that this loop owns, hence the free on each pass. */
        char* line = rynStringConcat("entity: ", n);
        puts(line);
        free(line);
    }
    rynLinkedListDestroy(list);

    char score[16];
    rynStringFormatInt(6, score, 4000);
    printf("score %s\n", score);

    rynMathSetSeed(0);
    printf("dice %d, direction %.1f\n", rynMathRandomInt(1, 6), rynMathDegree(0, 0, -1, 1));

    int fired = 0;
    rynTimerInit();
    /* onTick writes through this address, so fired must outlive the timer. */
    rynTimerCreate(0.5f, &fired, onTick);
    /* Time is supplied by hand: 0.25 is exact in binary, so t reaches 2.0 and the ninth tick runs. */
    for (float t = 0.0f; t <= 2.0f; t += 0.25f) {
        rynTimerTick(t);
    }
    rynTimerDeInit();
    return 0;
}
