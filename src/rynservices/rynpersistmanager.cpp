// The persist manager: named integer and float values kept for the game.
#include "rynservices.h"

#include <cmath>
#include <map>
#include <string>

#include "common/rynassert.h"

namespace {

// Values live in a map keyed by name, each tagged as integer or float by the setter that last
// wrote it. A getter converts when the stored kind is not the one asked for, and returns the
// caller's fallback when the name is absent.
struct Value {
    bool isFloat;
    int32_t i;
    float f;
};

struct State {
    std::map<std::string, Value> values;
} state;

int32_t toInt(float f) {
    if (std::isnan(f)) {
        return 0;
    }
    // Clamped before converting: out-of-range conversion is undefined.
    if (f >= 2147483647.0f) {
        // As a float the limit rounds up to 2147483648, so the largest float that still reaches
        // the conversion is 2147483520, which fits.
        return INT32_MAX;
    }
    if (f <= -2147483648.0f) {
        return INT32_MIN;
    }
    // The fraction is dropped toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int32_t>(f);
}

const Value* find(const char* name) {
    RYN_ASSERT(name != NULL);
    const auto it = state.values.find(name);
    return it == state.values.end() ? nullptr : &it->second;
}

} // namespace

extern "C" {

void rynPersistManagerInit(void) {
    state.values.clear();
}

void rynPersistManagerDeInit(void) {
    state.values.clear();
}

void rynPersistManagerSetInt(const char* name, int32_t value) {
    RYN_ASSERT(name != NULL);
    state.values[name] = Value{false, value, 0.0f};
}

void rynPersistManagerSetFloat(const char* name, float value) {
    RYN_ASSERT(name != NULL);
    state.values[name] = Value{true, 0, value};
}

int32_t rynPersistManagerGetInt(const char* name, int32_t fallback) {
    const Value* v = find(name);
    if (v == nullptr) {
        return fallback;
    }
    return v->isFloat ? toInt(v->f) : v->i;
}

float rynPersistManagerGetFloat(const char* name, float fallback) {
    const Value* v = find(name);
    if (v == nullptr) {
        return fallback;
    }
    // Large integers may lose precision here: 16777217 comes back as 16777216.
    return v->isFloat ? v->f : static_cast<float>(v->i);
}

bool rynPersistManagerHas(const char* name) {
    return find(name) != nullptr;
}

void rynPersistManagerRemove(const char* name) {
    RYN_ASSERT(name != NULL);
    state.values.erase(name);
}

} // extern "C"
