// The one point where RynCore's modules hand what the platform said to a
// recorder, or take it from a player instead of the platform (hidden).
#ifndef RYN_RYNCORE_PLATFORMFEED_INTERNAL_H
#define RYN_RYNCORE_PLATFORMFEED_INTERNAL_H

#include <cstdint>

namespace ryn::feed {

// True while a player stands in for the platform.
bool playing();
// True while a recorder keeps what the platform says.
bool recording();
// With a recorder set, hands it the value; else nothing.
void store(int kind, const void* data, uint32_t size);
// The value's size as the player gave it, or -1 without one.
int32_t load(int kind, void* data, uint32_t capacity);

// Reads a fixed-size value through the feed: a player's value replaces it
// (false when the player has none, the value then as it was), a recorder
// keeps it.
template <typename T> bool pass(int kind, T& value) {
    if (playing()) {
        return load(kind, &value, sizeof value) == static_cast<int32_t>(sizeof value);
    }
    store(kind, &value, sizeof value);
    return true;
}

} // namespace ryn::feed

#endif
