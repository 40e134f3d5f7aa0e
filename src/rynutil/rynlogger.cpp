// The logger: one "log.txt" stream in the working folder.
#include "rynutil.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/rynassert.h"

namespace {

constexpr const char* kFileName = "log.txt";

struct State {
    FILE* logFile = nullptr;
    // A log that cannot be written is said once, not on every later attempt.
    bool failureReported = false;
} state;

// Names the file by its full path when the working folder is known, since
// "log.txt" alone does not tell where the game looked.
std::string describeFile() {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    return ec ? std::string(kFileName) : (folder / kFileName).string();
}

void reportFailure(int error) {
    if (state.failureReported) {
        return;
    }
    state.failureReported = true;
    std::fprintf(stderr, "Log file \"%s\" cannot be written (%s); nothing will be logged\n",
                 describeFile().c_str(), std::strerror(error));
    std::fflush(stderr);
}

} // namespace

extern "C" {

FILE* rynLoggerOpen(void) {
    if (state.logFile == nullptr) {
        state.logFile = std::fopen(kFileName, "w");
        if (state.logFile == nullptr) {
            reportFailure(errno);
        }
    }
    return state.logFile;
}

// Writes nothing by design; write to the stream from rynLoggerOpen instead.
void rynLoggerLog(void) {}

void rynLoggerClose(void) {
    FILE* const logFile = state.logFile;
    RYN_ASSERT(logFile!=NULL);
    std::fclose(logFile);
    // Forgotten, so the logger can be opened again.
    state.logFile = nullptr;
}

} // extern "C"
