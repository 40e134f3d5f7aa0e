// The tests' stand-in for the platform (testing twin only): a System that
// answers the clock, the keys, the pointer, the focus and message boxes from
// the test hooks (ryntesting.h), and passes every other read to SDL's.
#include "ryncore/ryntesting.h"

#include <SDL.h>

#include "ryncore/platform/rynplatform_internal.h"
#include "ryncore/rynwindow_internal.h"

namespace {

// Counter and milliseconds are stored separately, so a test may set them to values that do not
// agree.
struct FakeClock {
    bool active = false;
    int64_t frequency = 0;
    int64_t counter = 0;
    uint32_t milliseconds = 0;
};

// Keyboard, mouse and focus each have their own switch; a group that no hook has set still answers
// from SDL.
struct FakeInput {
    bool keyboard = false;
    bool keys[ryn::platform::kScancodes] = {};
    bool mouse = false;
    int x = 0;
    int y = 0;
    uint32_t buttons = 0;
    int readX = 0; // position at the previous read, for the device movement
    int readY = 0;
    bool focusSet = false;
    bool focused = false;
};

struct State {
    FakeClock clock;
    FakeInput input;
    rynTestingMessageBoxHook messageBoxHook = nullptr;
} state;

// Asks for SDL's system by name: system() would return kFake once installed, and each forwarded
// call would then call itself without end.
const ryn::platform::System& real() {
    return ryn::platform::sdlSystem();
}

int64_t counterFrequency() {
    return state.clock.active ? state.clock.frequency : real().counterFrequency();
}

int64_t counter() {
    return state.clock.active ? state.clock.counter : real().counter();
}

uint32_t milliseconds() {
    return state.clock.active ? state.clock.milliseconds : real().milliseconds();
}

bool hasFocus(SDL_Window* window) {
    return state.input.focusSet ? state.input.focused : real().hasFocus(window);
}

// The fake keyboard replaces the real one whole: after one key is set, all others read as up
// unless a hook pressed them.
void keys(bool* down) {
    if (!state.input.keyboard) {
        real().keys(down);
        return;
    }
    for (int i = 0; i < ryn::platform::kScancodes; ++i) {
        down[i] = state.input.keys[i];
    }
}

ryn::platform::Pointer pointer(SDL_Window* window) {
    const FakeInput& fake = state.input;
    if (!fake.mouse) {
        return real().pointer(window);
    }
    return {true, fake.x, fake.y, fake.buttons};
}

void pointerMotion(int* dx, int* dy) {
    FakeInput& fake = state.input;
    if (!fake.mouse) {
        real().pointerMotion(dx, dy);
        return;
    }
    *dx = fake.x - fake.readX;
    *dy = fake.y - fake.readY;
    // Reading uses up the movement. From a first position of 10,10 moved to 15,12, one read gives
    // 5,2 and the next gives 0,0.
    fake.readX = fake.x;
    fake.readY = fake.y;
}

bool messageBox(const char* caption, const char* text, bool warningIcon) {
    if (state.messageBoxHook == nullptr) {
        return real().messageBox(caption, text, warningIcon);
    }
    // The hook stands in for the box: nothing is shown, and the caller is told that it was.
    state.messageBoxHook(caption, text, warningIcon);
    return true;
}

bool pollEvent(SDL_Event* event) {
    return real().pollEvent(event);
}

void dropEvents() {
    real().dropEvents();
}

// The timeout runs in real time even while the fake clock is active, and does not advance that
// clock.
void waitEvent(int milliseconds) {
    real().waitEvent(milliseconds);
}

void bindPointer(SDL_Window* window) {
    real().bindPointer(window);
}

// Filled by position, so the order must match System's members. The first two entries share a
// signature, and swapping them would still compile.
const ryn::platform::System kFake = {
    counterFrequency, counter, milliseconds, pollEvent,     dropEvents,  waitEvent,
    hasFocus,         keys,    pointer,      pointerMotion, bindPointer, messageBox,
};

// The fakes answer from the first hook on.
void useFakes() {
    ryn::platform::setSystem(&kFake);
}

} // namespace

extern "C" {

// Sets absolute values; from here the clock stands still until a hook moves it.
void rynTestingSetClock(int64_t freq, int64_t counter, uint32_t milliseconds) {
    state.clock.active = true;
    state.clock.frequency = freq;
    state.clock.counter = counter;
    state.clock.milliseconds = milliseconds;
    useFakes();
}

void rynTestingAdvanceClock(int64_t ticks) {
    state.clock.counter += ticks;
    // The frequency is 0 until a test sets one, and dividing by it would fail. At 1000000 ticks a
    // second, 2500 ticks add 2 milliseconds; the remainder is dropped on each call.
    if (state.clock.frequency > 0) {
        state.clock.milliseconds += static_cast<uint32_t>(ticks * 1000 / state.clock.frequency);
    }
}

// kFake stays installed; with the flag off, its clock functions pass through to SDL's.
void rynTestingUseRealClock(void) {
    state.clock.active = false;
}

// A null hook hands message boxes back to SDL.
void rynTestingSetMessageBoxHook(rynTestingMessageBoxHook hook) {
    state.messageBoxHook = hook;
    useFakes();
}

void rynTestingResetWindow(void) {
    ryn::window::reset();
}

void rynTestingSetKey(int scancode, bool down) {
    // Codes outside the table, and the unknown key, are ignored without switching to the fake
    // keyboard.
    if (scancode > SDL_SCANCODE_UNKNOWN && scancode < ryn::platform::kScancodes) {
        state.input.keyboard = true;
        state.input.keys[scancode] = down;
        useFakes();
    }
}

void rynTestingSetMouse(int x, int y, uint32_t buttons) {
    FakeInput& fake = state.input;
    // The first position also counts as already read, so the pointer's arrival does not show up as
    // a jump from 0,0.
    if (!fake.mouse) {
        fake.readX = x;
        fake.readY = y;
    }
    fake.mouse = true;
    fake.x = x;
    fake.y = y;
    fake.buttons = buttons;
    useFakes();
}

void rynTestingSetInputFocus(bool focused) {
    state.input.focusSet = true;
    state.input.focused = focused;
    useFakes();
}

// Releases the fake keys and clears all three switches at once; the clock and the message box hook
// are left as they are.
void rynTestingUseRealInput(void) {
    state.input = FakeInput{};
}

} // extern "C"
