/* RynGui: console and tuning windows. The engine starts and stops them. */
#ifndef RYNGUI_H
#define RYNGUI_H

#include "ryntypes.h"

#ifdef __cplusplus
extern "C" {
#endif

RYN_API void rynConsoleInit(void);
RYN_API void rynConsoleDeInit(void);
RYN_API void rynGuiInit(void);
RYN_API void rynGuiDeInit(void);

#ifdef __cplusplus
}
#endif

#endif
