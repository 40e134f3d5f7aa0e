// The VeskDemo program: everything lives in the game library.
#include "veskdemo.h"

int main() {
    return demoMain();
}
