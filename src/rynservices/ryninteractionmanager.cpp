#include "rynservices.h"

#include "common/rynassert.h"
#include "rynservices/rynentrylist_internal.h"

namespace {

struct InteractionEntry {
    rynInteractionHandler handler;
    void* userData;
    const bool* flag;
};

rynservices::EntryList<InteractionEntry> entries;

} // namespace

extern "C" {

void rynInteractionManagerInit(void) {
    entries.clear();
}

void rynInteractionManagerDeInit(void) {
    entries.clear();
}

int32_t rynInteractionManagerAdd(rynInteractionHandler handler, void* userData, const bool* flag) {
    RYN_ASSERT(handler != NULL);
    return entries.add(InteractionEntry{handler, userData, flag});
}

void rynInteractionManagerRemove(int32_t entry) {
    const bool registered = entries.remove(entry);
    RYN_ASSERT(registered);
}

void rynInteractionManagerExecute(const rynKeyboardState* keyboard, const rynMouseState* mouse) {
    RYN_ASSERT(keyboard != NULL);
    RYN_ASSERT(mouse != NULL);
    entries.walk([keyboard, mouse](const InteractionEntry& e) {
        if (rynservices::flagAllows(e.flag)) {
            e.handler(e.userData, keyboard, mouse);
        }
    });
}

} // extern "C"
