// The few POSIX calls the tests use, in Windows forms; a Windows build
// includes this ahead of every test source.
#ifndef RYN_TESTS_WINDOWS_POSIX_H
#define RYN_TESTS_WINDOWS_POSIX_H

// windows.h first, once, without the macros that clash with the tests' own
// names (min, max, near, far); SDL's headers then find it already there.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef near
#undef far
#undef DELETE
// Mesa's gl.h brings the extension names; MinGW's does not.
#include <GL/gl.h>
#include <GL/glext.h>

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

#ifdef __cplusplus
#include <filesystem>
#include <system_error>

inline int mkdir(const char* path, int /*mode*/) {
    return _mkdir(path);
}

// A link to a folder becomes a copy of it (the tests only read through
// such links); a link to a file is a Windows symbolic link.
inline int symlink(const char* target, const char* link) {
    std::error_code error;
    if (std::filesystem::is_directory(target, error)) {
        std::filesystem::copy(target, link, std::filesystem::copy_options::recursive, error);
        return error ? -1 : 0;
    }
    return CreateSymbolicLinkA(link, target, 0) ? 0 : -1;
}
#endif

#endif
