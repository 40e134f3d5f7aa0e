// The interaction manager: handlers that read the game's keyboard and mouse
// records, run in order of adding.
#include "rynservices.h"

#include "common/rynassert.h"
#include "rynservices/rynentrylist_internal.h"

namespace {

// Execute hands the two record pointers it was given, unchanged, to the registered handlers. A
// handler's flag is tested right before its turn, so an earlier handler can silence a later one in
// the same pass. Nothing is compared between passes, so handlers run whether or not the input
// changed.
struct InteractionEntry {
    rynInteractionHandler handler;
    void* userData;
    const bool* flag;
};

struct State {
    ryn::services::EntryList<InteractionEntry> entries;
} state;

} // namespace

extern "C" {

void rynInteractionManagerInit(void) {
    state.entries.clear();
}

void rynInteractionManagerDeInit(void) {
    state.entries.clear();
}

int32_t rynInteractionManagerAdd(rynInteractionHandler handler, void* userData, const bool* flag) {
    RYN_ASSERT(handler != NULL);
    return state.entries.add(InteractionEntry{handler, userData, flag});
}

void rynInteractionManagerRemove(int32_t entry) {
    // IDs keep counting after Init, so one kept from before it matches no newer entry and trips
    // the assertion.
    const bool registered = state.entries.remove(entry);
    RYN_ASSERT(registered);
}

void rynInteractionManagerExecute(const rynKeyboardState* keyboard, const rynMouseState* mouse) {
    RYN_ASSERT(keyboard != NULL);
    RYN_ASSERT(mouse != NULL);
    state.entries.walk([keyboard, mouse](const InteractionEntry& e) {
        if (ryn::services::flagAllows(e.flag)) {
            e.handler(e.userData, keyboard, mouse);
        }
    });
}

} // extern "C"
