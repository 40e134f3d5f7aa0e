// The exec manager: per-frame callbacks of the game's entities, run in order
// of adding.
#include "rynservices.h"

#include "common/rynassert.h"
#include "rynservices/rynentrylist_internal.h"

namespace {

// Each entry pairs a callback with its user data and an optional flag, and Execute walks the list
// in one pass. The flag is read just before its callback's turn, so an earlier callback can switch
// a later one off within the same pass.
struct ExecEntry {
    rynExecCallback callback;
    void* userData;
    const bool* flag;
};

struct State {
    ryn::services::EntryList<ExecEntry> entries;
} state;

} // namespace

extern "C" {

void rynExecManagerInit(void) {
    state.entries.clear();
}

void rynExecManagerDeInit(void) {
    state.entries.clear();
}

int32_t rynExecManagerAdd(rynExecCallback callback, void* userData, const bool* flag) {
    RYN_ASSERT(callback != NULL);
    // No key is passed, so every entry has key 0 and a new one lands last.
    return state.entries.add(ExecEntry{callback, userData, flag});
}

void rynExecManagerRemove(int32_t entry) {
    const bool registered = state.entries.remove(entry);
    RYN_ASSERT(registered);
}

void rynExecManagerExecute(void) {
    state.entries.walk([](const ExecEntry& e) {
        if (ryn::services::flagAllows(e.flag)) {
            e.callback(e.userData);
        }
    });
}

} // extern "C"
