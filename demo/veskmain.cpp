// The VeskDemo program: the command line (record or replay a run), then
// everything lives in the game library.
#include <cstdio>
#include <cstring>

#include "veskdemo.h"

namespace {

// Exit code 2 marks a bad command line; main returns 1 when recording or replaying can't start.
int usage() {
    std::fprintf(stderr, "usage: VeskDemo [--record FILE | --replay FILE [--fast] [--hidden]]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const char* record = nullptr;
    const char* replay = nullptr;
    int replayFlags = 0;
    for (int i = 1; i < argc; ++i) {
        // An option that lacks its file name fails both tests that need one and ends in the usage
        // message.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--record") == 0 && hasValue) {
            record = argv[++i];
        } else if (std::strcmp(argv[i], "--replay") == 0 && hasValue) {
            replay = argv[++i];
        } else if (std::strcmp(argv[i], "--fast") == 0) {
            replayFlags |= RYN_REPLAY_FAST;
        } else if (std::strcmp(argv[i], "--hidden") == 0) {
            replayFlags |= RYN_REPLAY_HIDDEN;
        } else {
            return usage();
        }
    }
    // Checked after the loop so that options may come in any order: --fast before --replay is
    // fine, but --fast without it is refused.
    if ((record != nullptr && replay != nullptr) || (replayFlags != 0 && replay == nullptr)) {
        return usage();
    }
    if (record != nullptr && !rynEngineRecord(record)) {
        return 1;
    }
    if (replay != nullptr && !rynEngineReplay(replay, replayFlags)) {
        return 1;
    }
    return demoMain();
}
