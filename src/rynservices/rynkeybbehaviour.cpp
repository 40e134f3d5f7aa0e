#include "rynservices.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "common/rynassert.h"
#include "rynservices/rynentrylist_internal.h"

namespace {

struct KeyField {
    std::size_t offset;
    int32_t code;
};

#define RYN_KEY_FIELD(name)                                                                        \
    { offsetof(rynKeyboardState, name), RYN_KEY_##name }
#define RYN_DIGIT_FIELD(digit)                                                                     \
    { offsetof(rynKeyboardState, K##digit), RYN_KEY_##digit }

// Every key of the record in field order, which is the order in which one
// Execute reports its changes. The two extra Page Down fields repeat NEXT and
// are left out, so Page Down is one key.
const KeyField keyFields[] = {
    RYN_KEY_FIELD(ESCAPE),
    RYN_DIGIT_FIELD(1),
    RYN_DIGIT_FIELD(2),
    RYN_DIGIT_FIELD(3),
    RYN_DIGIT_FIELD(4),
    RYN_DIGIT_FIELD(5),
    RYN_DIGIT_FIELD(6),
    RYN_DIGIT_FIELD(7),
    RYN_DIGIT_FIELD(8),
    RYN_DIGIT_FIELD(9),
    RYN_DIGIT_FIELD(0),
    RYN_KEY_FIELD(MINUS),
    RYN_KEY_FIELD(EQUALS),
    RYN_KEY_FIELD(BACK),
    RYN_KEY_FIELD(TAB),
    RYN_KEY_FIELD(Q),
    RYN_KEY_FIELD(W),
    RYN_KEY_FIELD(E),
    RYN_KEY_FIELD(R),
    RYN_KEY_FIELD(T),
    RYN_KEY_FIELD(Y),
    RYN_KEY_FIELD(U),
    RYN_KEY_FIELD(I),
    RYN_KEY_FIELD(O),
    RYN_KEY_FIELD(P),
    RYN_KEY_FIELD(LBRACKET),
    RYN_KEY_FIELD(RBRACKET),
    RYN_KEY_FIELD(RETURN),
    RYN_KEY_FIELD(LCONTROL),
    RYN_KEY_FIELD(A),
    RYN_KEY_FIELD(S),
    RYN_KEY_FIELD(D),
    RYN_KEY_FIELD(F),
    RYN_KEY_FIELD(G),
    RYN_KEY_FIELD(H),
    RYN_KEY_FIELD(J),
    RYN_KEY_FIELD(K),
    RYN_KEY_FIELD(L),
    RYN_KEY_FIELD(SEMICOLON),
    RYN_KEY_FIELD(APOSTROPHE),
    RYN_KEY_FIELD(GRAVE),
    RYN_KEY_FIELD(LSHIFT),
    RYN_KEY_FIELD(BACKSLASH),
    RYN_KEY_FIELD(Z),
    RYN_KEY_FIELD(X),
    RYN_KEY_FIELD(C),
    RYN_KEY_FIELD(V),
    RYN_KEY_FIELD(B),
    RYN_KEY_FIELD(N),
    RYN_KEY_FIELD(M),
    RYN_KEY_FIELD(COMMA),
    RYN_KEY_FIELD(PERIOD),
    RYN_KEY_FIELD(SLASH),
    RYN_KEY_FIELD(RSHIFT),
    RYN_KEY_FIELD(MULTIPLY),
    RYN_KEY_FIELD(LMENU),
    RYN_KEY_FIELD(SPACE),
    RYN_KEY_FIELD(CAPITAL),
    RYN_KEY_FIELD(F1),
    RYN_KEY_FIELD(F2),
    RYN_KEY_FIELD(F3),
    RYN_KEY_FIELD(F4),
    RYN_KEY_FIELD(F5),
    RYN_KEY_FIELD(F6),
    RYN_KEY_FIELD(F7),
    RYN_KEY_FIELD(F8),
    RYN_KEY_FIELD(F9),
    RYN_KEY_FIELD(F10),
    RYN_KEY_FIELD(NUMLOCK),
    RYN_KEY_FIELD(SCROLL),
    RYN_KEY_FIELD(NUMPAD7),
    RYN_KEY_FIELD(NUMPAD8),
    RYN_KEY_FIELD(NUMPAD9),
    RYN_KEY_FIELD(SUBTRACT),
    RYN_KEY_FIELD(NUMPAD4),
    RYN_KEY_FIELD(NUMPAD5),
    RYN_KEY_FIELD(NUMPAD6),
    RYN_KEY_FIELD(ADD),
    RYN_KEY_FIELD(NUMPAD1),
    RYN_KEY_FIELD(NUMPAD2),
    RYN_KEY_FIELD(NUMPAD3),
    RYN_KEY_FIELD(NUMPAD0),
    RYN_KEY_FIELD(DECIMAL),
    RYN_KEY_FIELD(OEM_102),
    RYN_KEY_FIELD(F11),
    RYN_KEY_FIELD(F12),
    RYN_KEY_FIELD(F13),
    RYN_KEY_FIELD(F14),
    RYN_KEY_FIELD(F15),
    RYN_KEY_FIELD(KANA),
    RYN_KEY_FIELD(ABNT_C1),
    RYN_KEY_FIELD(CONVERT),
    RYN_KEY_FIELD(NOCONVERT),
    RYN_KEY_FIELD(YEN),
    RYN_KEY_FIELD(ABNT_C2),
    RYN_KEY_FIELD(NUMPADEQUALS),
    RYN_KEY_FIELD(PREVTRACK),
    RYN_KEY_FIELD(AT),
    RYN_KEY_FIELD(COLON),
    RYN_KEY_FIELD(UNDERLINE),
    RYN_KEY_FIELD(KANJI),
    RYN_KEY_FIELD(STOP),
    RYN_KEY_FIELD(AX),
    RYN_KEY_FIELD(UNLABELED),
    RYN_KEY_FIELD(NEXTTRACK),
    RYN_KEY_FIELD(NUMPADENTER),
    RYN_KEY_FIELD(RCONTROL),
    RYN_KEY_FIELD(MUTE),
    RYN_KEY_FIELD(CALCULATOR),
    RYN_KEY_FIELD(PLAYPAUSE),
    RYN_KEY_FIELD(MEDIASTOP),
    RYN_KEY_FIELD(VOLUMEDOWN),
    RYN_KEY_FIELD(VOLUMEUP),
    RYN_KEY_FIELD(WEBHOME),
    RYN_KEY_FIELD(NUMPADCOMMA),
    RYN_KEY_FIELD(DIVIDE),
    RYN_KEY_FIELD(SYSRQ),
    RYN_KEY_FIELD(RMENU),
    RYN_KEY_FIELD(PAUSE),
    RYN_KEY_FIELD(HOME),
    RYN_KEY_FIELD(UP),
    RYN_KEY_FIELD(PRIOR),
    RYN_KEY_FIELD(LEFT),
    RYN_KEY_FIELD(RIGHT),
    RYN_KEY_FIELD(END),
    RYN_KEY_FIELD(DOWN),
    RYN_KEY_FIELD(NEXT),
    RYN_KEY_FIELD(INSERT),
    RYN_KEY_FIELD(DELETE),
    RYN_KEY_FIELD(LWIN),
    RYN_KEY_FIELD(RWIN),
    RYN_KEY_FIELD(APPS),
    RYN_KEY_FIELD(POWER),
    RYN_KEY_FIELD(SLEEP),
    RYN_KEY_FIELD(WAKE),
    RYN_KEY_FIELD(WEBSEARCH),
    RYN_KEY_FIELD(WEBFAVORITES),
    RYN_KEY_FIELD(WEBREFRESH),
    RYN_KEY_FIELD(WEBSTOP),
    RYN_KEY_FIELD(WEBFORWARD),
    RYN_KEY_FIELD(WEBBACK),
    RYN_KEY_FIELD(MYCOMPUTER),
    RYN_KEY_FIELD(MAIL),
    RYN_KEY_FIELD(MEDIASELECT),
};

#undef RYN_KEY_FIELD
#undef RYN_DIGIT_FIELD

constexpr std::size_t keyCount = sizeof(keyFields) / sizeof(keyFields[0]);
static_assert(keyCount == 144, "one entry per distinct key of the keyboard record");

rynservices::EntryList<rynKeybBehaviour> behaviours;

bool wasDown[keyCount]; // as of the previous Execute; all up after Init

struct Change {
    int32_t code;
    int32_t event;
};

} // namespace

extern "C" {

void rynKeybBehaviourInit(void) {
    behaviours.clear();
    std::memset(wasDown, 0, sizeof(wasDown));
}

void rynKeybBehaviourDeInit(void) {
    rynKeybBehaviourInit();
}

int32_t rynKeybBehaviourAdd(const rynKeybBehaviour* behaviour) {
    RYN_ASSERT(behaviour != NULL);
    RYN_ASSERT(behaviour->handler != NULL);
    RYN_ASSERT(behaviour->event == RYN_BEHAVIOUR_ON_PRESS || behaviour->event == RYN_BEHAVIOUR_ON_RELEASE);
    return behaviours.add(*behaviour);
}

void rynKeybBehaviourRemove(int32_t entry) {
    const bool registered = behaviours.remove(entry);
    RYN_ASSERT(registered);
}

void rynKeybBehaviourExecute(const rynKeyboardState* keyboard) {
    RYN_ASSERT(keyboard != NULL);
    // All changes are taken and remembered before any handler runs, so a
    // handler that reads or executes again sees a settled state.
    std::vector<Change> changes;
    const unsigned char* record = reinterpret_cast<const unsigned char*>(keyboard);
    for (std::size_t i = 0; i < keyCount; ++i) {
        int32_t value;
        std::memcpy(&value, record + keyFields[i].offset, sizeof(value));
        const bool down = value != 0;
        if (down != wasDown[i]) {
            wasDown[i] = down;
            changes.push_back(Change{keyFields[i].code,
                                     down ? RYN_BEHAVIOUR_ON_PRESS : RYN_BEHAVIOUR_ON_RELEASE});
        }
    }
    if (changes.empty()) {
        return;
    }
    behaviours.enter();
    for (const Change& change : changes) {
        behaviours.forEach([&change](const rynKeybBehaviour& b) {
            if ((b.key == 0 || b.key == change.code) && b.event == change.event) {
                b.handler(change.code);
            }
        });
    }
    behaviours.leave();
}

} // extern "C"
