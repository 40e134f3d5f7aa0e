// VeskDemo as a host that owns the main loop would run it (a browser's
// animation frames): rynEngineRunFrame once per host frame, then
// rynEngineDeInit, whose status is the program's. Takes VeskDemo's replay
// options.
#include <cstdio>
#include <cstring>

#include "rynengine.h"
#include "veskdemo.h"

int main(int argc, char** argv) {
    const char* replay = nullptr;
    int flags = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc) {
            replay = argv[++i];
        } else if (std::strcmp(argv[i], "--fast") == 0) {
            flags |= RYN_REPLAY_FAST;
        } else if (std::strcmp(argv[i], "--hidden") == 0) {
            flags |= RYN_REPLAY_HIDDEN;
        } else {
            std::fprintf(stderr, "usage: veskhostloop [--replay FILE [--fast] [--hidden]]\n");
            return 2;
        }
    }
    if (replay != nullptr && !rynEngineReplay(replay, flags)) {
        return 1;
    }
    if (!demoStartUp()) {
        rynEngineExit();
        return 1;
    }
    int frames = 0;
    while (rynEngineRunFrame()) {
        ++frames;
    }
    const int status = rynEngineDeInit();
    std::fprintf(stderr, "host loop: %d host frames, status %d\n", frames, status);
    return status;
}
