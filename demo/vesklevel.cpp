// Placeholder until this part of the game lands.
#include "veskdemo.h"

void levelBuild(void) {}
void elevatorStep(void* unused) {}
const rynRect* elevatorCarRect(void) {
    return nullptr;
}
