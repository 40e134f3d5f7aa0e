/* RynServices: scene managers, behaviours and a 2D physics world. */
#ifndef RYNSERVICES_H
#define RYNSERVICES_H

#include <stdbool.h>
#include <stdint.h>

#include "ryncore.h"
#include "ryntypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Scene managers and behaviours ------------------------------------------ */

/* ---- Physics world ----------------------------------------------------------- */

#ifdef __cplusplus
}
#endif

#endif
