// The console: started and stopped with the engine; it has no window yet.
#include "ryngui.h"

// The console has no window of its own yet; starting and stopping it holds no state.
extern "C" {

void rynConsoleInit(void) {}

void rynConsoleDeInit(void) {}

} // extern "C"
