// The platform feed: the recorder or player every platform read of RynCore
// goes through (clock, window events and activity, keyboard, mouse, pads).
#include "ryncore.h"

#include "ryncore/rynplatformfeed_internal.h"

namespace {

struct State {
    rynPlatformStore store = nullptr;
    rynPlatformLoad load = nullptr;
    void* user = nullptr;
} state;

} // namespace

bool ryn::feed::playing() {
    return state.load != nullptr;
}

bool ryn::feed::recording() {
    return state.store != nullptr;
}

void ryn::feed::store(int kind, const void* data, uint32_t size) {
    if (state.store != nullptr) {
        state.store(kind, data, size, state.user);
    }
}

int32_t ryn::feed::load(int kind, void* data, uint32_t capacity) {
    if (state.load == nullptr) {
        return -1;
    }
    const int32_t size = state.load(kind, data, capacity, state.user);
    return size >= 0 && static_cast<uint32_t>(size) <= capacity ? size : -1;
}

extern "C" {

void rynPlatformSetRecorder(rynPlatformStore store, void* user) {
    state = State{};
    state.store = store;
    state.user = store != nullptr ? user : nullptr;
}

void rynPlatformSetPlayer(rynPlatformLoad load, void* user) {
    state = State{};
    state.load = load;
    state.user = load != nullptr ? user : nullptr;
}

} // extern "C"
