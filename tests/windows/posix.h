// The few POSIX calls the tests use, in Windows forms; a Windows build
// includes this ahead of every test source.
#ifndef RYN_TESTS_WINDOWS_POSIX_H
#define RYN_TESTS_WINDOWS_POSIX_H

#include <direct.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>

static inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && getenv(name) != NULL) {
        return 0;
    }
    return _putenv_s(name, value);
}

static inline int unsetenv(const char* name) {
    return _putenv_s(name, "");
}

// "/tmp/..." patterns land on the drive the tests run from (Wine's Z:, the
// build machine's /tmp).
static inline char* mkdtemp(char* pattern) {
    if (_mktemp_s(pattern, strlen(pattern) + 1) != 0) {
        return NULL;
    }
    return _mkdir(pattern) == 0 ? pattern : NULL;
}

#endif
