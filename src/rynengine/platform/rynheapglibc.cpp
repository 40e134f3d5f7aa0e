// Heap keeping with glibc's malloc.
#include <malloc.h>

#include "rynengine/rynengine_internal.h"

void ryn::engine::keepHeapTop(int trimThreshold, int topPad) {
    mallopt(M_TRIM_THRESHOLD, trimThreshold);
    mallopt(M_TOP_PAD, topPad);
}
