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

// Windows makes no symbolic link without a privilege (and Wine reports one
// made that is not there): a link becomes hard links to the target's files,
// its folders made again around them, a copy where a hard link is refused.
// The tests only read through such links.
inline int symlink(const char* target, const char* link) {
    namespace fs = std::filesystem;
    std::error_code error;
    const auto linkFile = [&error](const fs::path& from, const fs::path& to) {
        fs::create_hard_link(from, to, error);
        if (error) {
            fs::copy_file(from, to, error);
        }
    };
    if (!fs::is_directory(target, error)) {
        linkFile(target, link);
        return error ? -1 : 0;
    }
    fs::create_directory(link, error);
    for (fs::recursive_directory_iterator it(target, error), end; !error && it != end;
         it.increment(error)) {
        const fs::path to = fs::path(link) / it->path().lexically_relative(target);
        const bool folder = it->is_directory(error);
        if (error) {
            break;
        }
        if (folder) {
            fs::create_directory(to, error);
        } else {
            linkFile(it->path(), to);
        }
    }
    return error ? -1 : 0;
}
#endif

#endif
