// The tuning windows: started and stopped with the engine; none is built yet.
#include "ryngui.h"

// The tuning windows are not built yet; starting and stopping them holds no state.
extern "C" {

void rynGuiInit(void) {}

void rynGuiDeInit(void) {}

} // extern "C"
