/* RynGame: animators, interpolaters, linkers and value modifiers. */
#ifndef RYNGAME_H
#define RYNGAME_H

#include <stdbool.h>
#include <stdint.h>

#include "ryntypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
