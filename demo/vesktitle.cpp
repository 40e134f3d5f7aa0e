// Placeholder until this part of the game lands.
#include "veskdemo.h"

const char kTitleText[] = "";
void titleScreen(void) {}
void creditsStart(void) {}
void creditsDraw(void) {}
void creditsEnd(void* unused) {}
int creditsStartCount(void) {
    return {};
}
