// What the engine reads of an SDL event (hidden, never exported): the one
// place that knows SDL's event kinds.
#ifndef RYN_RYNCORE_SDLEVENT_INTERNAL_H
#define RYN_RYNCORE_SDLEVENT_INTERNAL_H

#include <SDL_events.h>

#include "ryncore.h"

namespace ryn::platform {

// Goes over the event's fields once. clean (if given) gets the fields the
// engine, the game and the overlay read, and nothing else: SDL leaves
// padding and the rest of the union unset, and pointers mean nothing to
// another run (kinds the engine does not know are copied whole). msg (if
// given) gets the window message. Gives the address of the event's window
// id, or null for a kind without one.
uint32_t* eventFields(SDL_Event& event, SDL_Event* clean, rynWindowMsg* msg);

} // namespace ryn::platform

#endif
