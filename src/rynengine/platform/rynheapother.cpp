// Heap keeping where the C library has no such tuning (Windows, the browser,
// other C libraries): nothing to do.
#include "rynengine/rynengine_internal.h"

void ryn::engine::keepHeapTop(int, int) {}
