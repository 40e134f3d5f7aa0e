// Keyboard behaviours: game handlers run on the presses and releases seen
// between two keyboard records.
#include "rynservices.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "common/rynassert.h"
#include "rynservices/rynentrylist_internal.h"

namespace {

// The key codes are the key table's: a RYN_KEY_* value that drifts from it
// fails here.
#define RYN_KEY_ROW(field, key, pcCode, keyCode, scancode)                                         \
    static_assert(RYN_KEY_##key == (keyCode), "RYN_KEY_" #key " differs from the key table");
#define RYN_KEY_AGAIN(field, key)
#include "ryncore/rynkeys.def"

// Every key of the record in field order, which is the order in which one
// Execute reports its changes. The fields that repeat a key (Page Down) are
// left out, so Page Down is one key.
constexpr int32_t kKeyCodes[] = {
#define RYN_KEY_ROW(field, key, pcCode, keyCode, scancode) RYN_KEY_##key,
#define RYN_KEY_AGAIN(field, key)
#include "ryncore/rynkeys.def"
};

constexpr size_t kKeyCount = sizeof kKeyCodes / sizeof kKeyCodes[0];
static_assert(kKeyCount == 144, "one entry per distinct key of the keyboard record");

// The record's keys in the order of kKeyCodes: nonzero while held.
void readKeys(const rynKeyboardState& keyboard, bool (&down)[kKeyCount]) {
    size_t i = 0;
#define RYN_KEY_ROW(field, key, pcCode, keyCode, scancode) down[i++] = keyboard.field != 0;
#define RYN_KEY_AGAIN(field, key)
#include "ryncore/rynkeys.def"
}

struct Change {
    int32_t code;
    int32_t event;
};

struct State {
    ryn::services::EntryList<rynKeybBehaviour> behaviours;
    bool wasDown[kKeyCount] = {}; // as of the previous Execute; all up after Init
} state;

} // namespace

extern "C" {

void rynKeybBehaviourInit(void) {
    state.behaviours.clear();
    std::fill(std::begin(state.wasDown), std::end(state.wasDown), false);
}

void rynKeybBehaviourDeInit(void) {
    rynKeybBehaviourInit();
}

int32_t rynKeybBehaviourAdd(const rynKeybBehaviour* behaviour) {
    RYN_ASSERT(behaviour != NULL);
    RYN_ASSERT(behaviour->handler != NULL);
    RYN_ASSERT(behaviour->event == RYN_BEHAVIOUR_ON_PRESS || behaviour->event == RYN_BEHAVIOUR_ON_RELEASE);
    return state.behaviours.add(*behaviour);
}

void rynKeybBehaviourRemove(int32_t entry) {
    const bool registered = state.behaviours.remove(entry);
    RYN_ASSERT(registered);
}

void rynKeybBehaviourExecute(const rynKeyboardState* keyboard) {
    RYN_ASSERT(keyboard != NULL);
    // All changes are taken and remembered before any handler runs, so a
    // handler that reads or executes again sees a settled state.
    bool down[kKeyCount];
    readKeys(*keyboard, down);
    std::vector<Change> changes;
    for (size_t i = 0; i < kKeyCount; ++i) {
        if (down[i] != state.wasDown[i]) {
            state.wasDown[i] = down[i];
            changes.push_back(
                Change{kKeyCodes[i], down[i] ? RYN_BEHAVIOUR_ON_PRESS : RYN_BEHAVIOUR_ON_RELEASE});
        }
    }
    if (changes.empty()) {
        return;
    }
    state.behaviours.enter();
    for (const Change& change : changes) {
        state.behaviours.forEach([&change](const rynKeybBehaviour& b) {
            if ((b.key == 0 || b.key == change.code) && b.event == change.event) {
                b.handler(change.code);
            }
        });
    }
    state.behaviours.leave();
}

} // extern "C"
