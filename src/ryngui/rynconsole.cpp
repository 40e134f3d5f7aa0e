#include "ryngui.h"

// The console has no window of its own yet; starting and stopping it holds no state.
extern "C" {

void rynConsoleInit(void) {}

void rynConsoleDeInit(void) {}

} // extern "C"
