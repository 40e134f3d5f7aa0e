/* The cost of an empty scene on the real loop: a 60 Hz timer that clears the
 * window and swaps, nothing else, for a few seconds of the real clock. Prints
 * the passes and frames the loop ran and the processor time the process took,
 * with the loop spinning (the default) or resting (rynEngineSetIdle).
 *   tests/run-xvfb build/bench/ryn_idle_bench spin|idle [seconds]
 * Run both in one sitting and compare. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>

#include "ryncore.h"
#include "rynengine.h"
#include "rynutil.h"

static rynEngineDesc desc;
static long passes = 0; /* loop callbacks */
static long frames = 0; /* timer frames */
static float seconds = 5.0f;

static double cpuSeconds(void) {
    struct rusage use;
    getrusage(RUSAGE_SELF, &use);
    return (double)use.ru_utime.tv_sec + use.ru_utime.tv_usec / 1e6 + (double)use.ru_stime.tv_sec +
           use.ru_stime.tv_usec / 1e6;
}

static double cpuAtStart = 0.0;

static void frame(void* unused) {
    (void)unused;
    frames++;
    rynGraphicsBeginScene();
    rynGraphicsEndScene();
    if (rynSystemGetElapsedSeconds() >= seconds) {
        const double cpu = cpuSeconds() - cpuAtStart;
        printf("%ld loop passes, %ld frames, %.2f s of processor in %.1f s: %.1f%% of a core\n",
               passes, frames, cpu, (double)seconds, 100.0 * cpu / seconds);
        fflush(stdout);
        rynEngineExit();
    }
}

static void loop(void) {
    passes++;
}

int main(int argc, char** argv) {
    if (argc < 2 || (strcmp(argv[1], "spin") != 0 && strcmp(argv[1], "idle") != 0)) {
        fprintf(stderr, "usage: ryn_idle_bench spin|idle [seconds]\n");
        return 2;
    }
    if (argc > 2) {
        seconds = (float)atof(argv[2]);
    }
    desc.loopCallback = loop;
    desc.width = 320;
    desc.height = 240;
    desc.title = "Ryn idle";
    desc.resourceFolder = "/";
    if (!rynEngineInit(&desc)) {
        return 1;
    }
    rynEngineSetIdle(strcmp(argv[1], "idle") == 0);
    rynTimerCreate(1.0f / 60.0f, NULL, frame);
    cpuAtStart = cpuSeconds();
    rynEngineRun();
    return 0;
}
