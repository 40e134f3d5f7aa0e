// Mouse behaviours: handlers called when a button is pressed or released.
#include "rynservices.h"

#include "common/rynassert.h"
#include "rynservices/rynentrylist_internal.h"

namespace {

// Compares the three buttons of a mouse record with those of the previous Execute and sends each
// difference, as a press or a release, to the behaviours whose button and event match. The changes
// are gathered and remembered before handlers run, so a handler that calls Execute again with the
// same record finds nothing new.
struct State {
    ryn::services::EntryList<rynMousBehaviour> behaviours;
    // Left, right, middle as of the previous Execute; all up after Init.
    bool wasDown[3] = {false, false, false};
} state;

struct Change {
    int32_t button;
    int32_t event;
};

} // namespace

extern "C" {

void rynMousBehaviourInit(void) {
    state.behaviours.clear();
    state.wasDown[0] = state.wasDown[1] = state.wasDown[2] = false;
}

void rynMousBehaviourDeInit(void) {
    rynMousBehaviourInit();
}

int32_t rynMousBehaviourAdd(const rynMousBehaviour* behaviour) {
    RYN_ASSERT(behaviour != NULL);
    RYN_ASSERT(behaviour->handler != NULL);
    RYN_ASSERT(behaviour->button >= 0 && behaviour->button <= RYN_MOUSE_BUTTON_MIDDLE);
    RYN_ASSERT(behaviour->event == RYN_BEHAVIOUR_ON_PRESS || behaviour->event == RYN_BEHAVIOUR_ON_RELEASE);
    return state.behaviours.add(*behaviour);
}

void rynMousBehaviourRemove(int32_t entry) {
    const bool registered = state.behaviours.remove(entry);
    RYN_ASSERT(registered);
}

void rynMousBehaviourExecute(const rynMouseState* mouse) {
    RYN_ASSERT(mouse != NULL);
    const int32_t buttons[3] = {mouse->leftButton, mouse->rightButton, mouse->middleButton};
    Change changes[3];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        const bool down = buttons[i] != 0;
        if (down != state.wasDown[i]) {
            state.wasDown[i] = down;
            // Index i becomes button code i + 1: if left went up and middle went down since the
            // last record, the list holds a release of 1, then a press of 3.
            changes[count++] =
                Change{i + 1, down ? RYN_BEHAVIOUR_ON_PRESS : RYN_BEHAVIOUR_ON_RELEASE};
        }
    }
    if (count == 0) {
        return;
    }
    state.behaviours.enter();
    for (int i = 0; i < count; ++i) {
        const Change change = changes[i];
        state.behaviours.forEach([&change, mouse](const rynMousBehaviour& b) {
            // Button 0 matches any button, and such a behaviour runs once per change, so twice
            // when two buttons go down in one record.
            if ((b.button == 0 || b.button == change.button) && b.event == change.event) {
                b.handler(change.button, mouse);
            }
        });
    }
    state.behaviours.leave();
}

} // extern "C"
