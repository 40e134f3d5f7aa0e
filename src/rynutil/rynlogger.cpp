#include "rynutil.h"

#include <cstdio>

#include "common/rynassert.h"

static FILE* logFile = nullptr;

extern "C" {

FILE* rynLoggerOpen(void) {
    if (logFile == nullptr) {
        logFile = std::fopen("log.txt", "w");
    }
    return logFile;
}

// Writes nothing by design; write to the stream from rynLoggerOpen instead.
void rynLoggerLog(void) {}

void rynLoggerClose(void) {
    RYN_ASSERT(logFile!=NULL);
    std::fclose(logFile);
    // Forgotten, so the logger can be opened again.
    logFile = nullptr;
}

} // extern "C"
