// Gamepad behaviours: game handlers run on the presses and releases seen
// between two records of a pad, and on every record that holds a button.
#include "rynservices.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/rynassert.h"
#include "rynservices/rynentrylist_internal.h"

namespace {

// Turns a pad's record into a bit mask, compares it with the mask kept for that pad index, and
// hands the resulting press, release and while-down events to the behaviours that match. The event
// list is complete and the new mask stored before the first handler runs. Init drops the
// behaviours and the masks together, so a button held across it counts as a fresh press at the
// next Execute.
constexpr int32_t kButtonCount = RYN_GAMEPAD_BUTTON_RIGHT_TRIGGER;
// Past halfway a trigger is held: a light touch resting on it does not fire.
constexpr float kTriggerHeld = 0.5f;

// Bit b - 1 for button code b.
uint32_t buttonsHeld(const rynGamepadState& pad) {
    // The rows must follow the button codes, because Execute reports position i as code i + 1;
    // swapping two rows would swap the events of their buttons.
    const bool held[kButtonCount] = {pad.buttonA != 0,
                                     pad.buttonB != 0,
                                     pad.buttonX != 0,
                                     pad.buttonY != 0,
                                     pad.leftShoulder != 0,
                                     pad.rightShoulder != 0,
                                     pad.back != 0,
                                     pad.start != 0,
                                     pad.guide != 0,
                                     pad.leftStick != 0,
                                     pad.rightStick != 0,
                                     pad.dpadUp != 0,
                                     pad.dpadDown != 0,
                                     pad.dpadLeft != 0,
                                     pad.dpadRight != 0,
                                     pad.leftTrigger >= kTriggerHeld,
                                     pad.rightTrigger >= kTriggerHeld};
    uint32_t mask = 0;
    for (int32_t i = 0; i < kButtonCount; ++i) {
        mask |= held[i] ? 1u << i : 0u;
    }
    return mask;
}

struct Change {
    int32_t button;
    int32_t event;
};

struct State {
    ryn::services::EntryList<rynGamepadBehaviour> behaviours;
    std::vector<uint32_t> wasHeld; // by pad index, as of its previous Execute
} state;

} // namespace

extern "C" {

void rynGamepadBehaviourInit(void) {
    state.behaviours.clear();
    std::vector<uint32_t>().swap(state.wasHeld);
}

void rynGamepadBehaviourDeInit(void) {
    rynGamepadBehaviourInit();
}

int32_t rynGamepadBehaviourAdd(const rynGamepadBehaviour* behaviour) {
    RYN_ASSERT(behaviour != NULL);
    RYN_ASSERT(behaviour->handler != NULL);
    RYN_ASSERT(behaviour->pad >= RYN_GAMEPAD_ANY);
    RYN_ASSERT(behaviour->button >= 0 && behaviour->button <= RYN_GAMEPAD_BUTTON_RIGHT_TRIGGER);
    RYN_ASSERT(behaviour->event == RYN_BEHAVIOUR_ON_PRESS ||
               behaviour->event == RYN_BEHAVIOUR_ON_RELEASE ||
               behaviour->event == RYN_BEHAVIOUR_WHILE_DOWN);
    // The list stores a copy, so the caller's struct need not outlive this call.
    return state.behaviours.add(*behaviour);
}

void rynGamepadBehaviourRemove(int32_t entry) {
    const bool registered = state.behaviours.remove(entry);
    RYN_ASSERT(registered);
}

void rynGamepadBehaviourExecute(int32_t pad, const rynGamepadState* gamepad) {
    RYN_ASSERT(pad >= 0);
    RYN_ASSERT(gamepad != NULL);
    const size_t index = static_cast<size_t>(pad);
    if (index >= state.wasHeld.size()) {
        // A pad index seen for the first time starts with nothing held, so buttons already down in
        // its first record are reported as presses.
        state.wasHeld.resize(index + 1, 0);
    }
    // Everything is taken and remembered before any handler runs, so a
    // handler that executes again sees a settled state.
    const uint32_t held = buttonsHeld(*gamepad);
    // The differing bits remain: 0b0101 after 0b0011 gives 0b0110, which becomes a release of
    // button 2 and a press of button 3, while button 1 only gets its while-down event.
    const uint32_t changed = held ^ state.wasHeld[index];
    state.wasHeld[index] = held;
    // A button yields at most two events per record, a press followed by a while-down, so the
    // array cannot overflow.
    Change changes[2 * kButtonCount];
    int count = 0;
    for (int32_t i = 0; i < kButtonCount; ++i) {
        const uint32_t bit = 1u << i;
        if ((changed & bit) != 0) {
            changes[count++] = {i + 1, (held & bit) != 0 ? RYN_BEHAVIOUR_ON_PRESS
                                                         : RYN_BEHAVIOUR_ON_RELEASE};
        }
        if ((held & bit) != 0) {
            changes[count++] = {i + 1, RYN_BEHAVIOUR_WHILE_DOWN};
        }
    }
    if (count == 0) {
        return;
    }
    // One walk spans all the events: a behaviour added by a handler waits until the outermost walk
    // ends and misses the remaining ones, while a removed behaviour is skipped from then on.
    state.behaviours.enter();
    for (int i = 0; i < count; ++i) {
        const Change change = changes[i];
        state.behaviours.forEach([&change, gamepad, pad](const rynGamepadBehaviour& b) {
            if ((b.pad == RYN_GAMEPAD_ANY || b.pad == pad) &&
                (b.button == 0 || b.button == change.button) && b.event == change.event) {
                b.handler(pad, change.button, gamepad);
            }
        });
    }
    state.behaviours.leave();
}

} // extern "C"
