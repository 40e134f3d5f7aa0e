// Value modifiers: drive a variable of the game between two bounds, wrapping
// or bouncing.
#include "ryngame.h"

#include "rynutil.h"

#include <cstdlib>

#include "common/rynassert.h"
#include "common/rynregistry.h"

namespace {

struct ValueModifier {
    int32_t id;
    int32_t mode;
    bool increasing;
    float* value; // the caller's variable
    float min;
    float max;
    float speed;
    float acceleration;
};

struct State {
    ryn::Registry<ValueModifier> records;
    int32_t nextId = 0;
} state;

// Walks the list with its one cursor; an unknown ID is the caller's fault.
ValueModifier* find(int valueModifierID) {
    return RYN_REGISTRY_REQUIRE(state.records, valueModifierID, "modifier!=NULL");
}

// Where the variable starts and which way it moves. A variable at a bound
// moves away from it; anywhere else it is put on the bound the motion starts
// from. The wrap modes only ever catch the value on one side, so they always
// move towards that side: otherwise a wrap-up modifier started at max (or a
// wrap-down one started anywhere but max) would leave its range for good.
void chooseStart(ValueModifier* m) {
    float& v = *m->value;
    switch (m->mode) {
    case RYN_VALUE_MODIFIER_WRAP_UP:
        if (v != m->min && v != m->max) {
            v = m->min;
        }
        m->increasing = true;
        break;
    case RYN_VALUE_MODIFIER_WRAP_DOWN:
        if (v != m->min && v != m->max) {
            v = m->max;
        }
        m->increasing = false;
        break;
    default:
        if (v == m->min) {
            m->increasing = true;
        } else if (v == m->max) {
            m->increasing = false;
        } else {
            v = m->min;
            m->increasing = true;
        }
        break;
    }
}

} // namespace

extern "C" {

void rynValueModifierInit(void) {
    state.records.open();
}

void rynValueModifierDeInit(void) {
    // Frees the records only; the variables are the callers'.
    state.records.releaseAll();
}

int rynValueModifierCreate(int mode, float* value, float min, float max, float speed,
                           float acceleration) {
    RYN_ASSERT(value!=NULL);
    ValueModifier* m = state.records.create(state.nextId);
    m->mode = mode;
    m->value = value;
    m->min = min;
    m->max = max;
    m->speed = speed;
    m->acceleration = acceleration;
    chooseStart(m);
    state.nextId++;
    return m->id;
}

void rynValueModifierDestroy(int valueModifierID) {
    ValueModifier* m = find(valueModifierID);
    state.records.remove(m);
}

void rynValueModifierExecute(int valueModifierID, float dt) {
    ValueModifier* m = find(valueModifierID);
    float& v = *m->value;
    m->speed = m->speed + dt * m->acceleration;
    if (m->increasing) {
        v = v + dt * m->speed;
    } else {
        v = v - dt * m->speed;
    }
    switch (m->mode) {
    case RYN_VALUE_MODIFIER_WRAP_UP:
        if (v > m->max) {
            v = m->min; // the overshoot is dropped
        }
        break;
    case RYN_VALUE_MODIFIER_WRAP_DOWN:
        if (v < m->min) {
            v = m->max;
        }
        break;
    case RYN_VALUE_MODIFIER_BOUNCE:
        // The value is not pulled back; the next step brings it in.
        if (v < m->min) {
            m->increasing = true;
        }
        if (v > m->max) {
            m->increasing = false;
        }
        break;
    default:
        break;
    }
}

} // extern "C"
