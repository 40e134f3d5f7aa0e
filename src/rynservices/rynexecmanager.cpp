#include "rynservices.h"

#include "common/rynassert.h"
#include "rynservices/rynentrylist_internal.h"

namespace {

struct ExecEntry {
    rynExecCallback callback;
    void* userData;
    const bool* flag;
};

rynservices::EntryList<ExecEntry> entries;

} // namespace

extern "C" {

void rynExecManagerInit(void) {
    entries.clear();
}

void rynExecManagerDeInit(void) {
    entries.clear();
}

int32_t rynExecManagerAdd(rynExecCallback callback, void* userData, const bool* flag) {
    RYN_ASSERT(callback != NULL);
    return entries.add(ExecEntry{callback, userData, flag});
}

void rynExecManagerRemove(int32_t entry) {
    const bool registered = entries.remove(entry);
    RYN_ASSERT(registered);
}

void rynExecManagerExecute(void) {
    entries.walk([](const ExecEntry& e) {
        if (rynservices::flagAllows(e.flag)) {
            e.callback(e.userData);
        }
    });
}

} // extern "C"
