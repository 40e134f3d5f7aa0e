#include "ryncore.h"
#include "rynutil.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/rynassert.h"
#include "ryncore/rynfilesystem_internal.h"

namespace {

// Buffer sizes the module's limits come from: the current directory holds at
// most 511 characters, a full path at most 259 (a listed folder two fewer, the
// room of the "every entry" pattern), an extension filter at most 9.
constexpr size_t kWorkingPathSize = 512;
constexpr size_t kFullPathSize = 260;
constexpr size_t kListPatternLength = 2;
constexpr size_t kExtensionSize = 10;

char* workingPath = nullptr;
char* resourcePath = nullptr;

// Texts replaced by a later Init or SetResourcePath. Callers may still hold
// them, so they stay valid (and reachable) until the process ends.
char** retiredTexts = nullptr;
size_t retiredCount = 0;

void retire(char* text) {
    if (text == nullptr) {
        return;
    }
    retiredTexts = RYN_CHECK_ALLOC(
        static_cast<char**>(std::realloc(retiredTexts, (retiredCount + 1) * sizeof(char*))));
    retiredTexts[retiredCount++] = text;
}

char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalsIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; a++, b++) {
        if (asciiUpper(*a) != asciiUpper(*b)) {
            return false;
        }
    }
    return *a == *b;
}

// Listing order: ascending upper-cased names, byte by byte; names that differ
// only in case (possible here, unlike on case-insensitive disks) fall back to
// plain byte order so the result never depends on the directory's order.
bool listsBefore(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++) {
        const auto ua = static_cast<unsigned char>(asciiUpper(a[i]));
        const auto ub = static_cast<unsigned char>(asciiUpper(b[i]));
        if (ua != ub) {
            return ua < ub;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return a < b;
}

void useSlashes(std::string& path) {
    std::replace(path.begin(), path.end(), '\\', '/');
}

bool statKind(const std::string& path, bool needDirectory) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        return false;
    }
    return !needDirectory || S_ISDIR(st.st_mode);
}

// The entry of folder (a prefix ending in '/', or empty for the current
// directory) whose name equals name ignoring ASCII case. Several such entries
// can exist here: the first in byte order wins, so the choice is stable.
bool findIgnoringCase(const std::string& folder, const std::string& name, bool needDirectory,
                      std::string& found) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return false;
    }
    found.clear();
    bool any = false;
    while (const dirent* entry = readdir(dir)) {
        if (!equalsIgnoringCase(entry->d_name, name.c_str())) {
            continue;
        }
        if (any && std::strcmp(entry->d_name, found.c_str()) >= 0) {
            continue;
        }
        if (!statKind(folder + entry->d_name, needDirectory)) {
            continue;
        }
        found = entry->d_name;
        any = true;
    }
    closedir(dir);
    return any;
}

// The path as it exists on disk. An exact component is always preferred;
// otherwise a case-insensitive match of the right kind (a folder wherever more
// follows, or when the whole path must be a folder). From the first component
// with no match on, the rest is kept as given, so a file about to be created
// keeps its name and lands in the folder that was found.
std::string resolve(std::string path, bool wantDirectory) {
    useSlashes(path);
    if (statKind(path, wantDirectory)) {
        return path;
    }
    std::string resolved;
    size_t pos = 0;
    if (!path.empty() && path[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        const bool last = end == std::string::npos;
        if (last) {
            end = path.size();
        }
        std::string component = path.substr(pos, end - pos);
        if (!component.empty() && component != "." && component != "..") {
            const bool needDirectory = !last || wantDirectory;
            if (!statKind(resolved + component, needDirectory)) {
                std::string found;
                if (!findIgnoringCase(resolved, component, needDirectory, found)) {
                    return resolved + path.substr(pos);
                }
                component = found;
            }
        }
        resolved += component;
        if (last) {
            break;
        }
        resolved += '/';
        pos = end + 1;
    }
    return resolved;
}

// Resource path followed by name, when it fits the full-path buffer with
// reserve characters to spare; false when there is nothing to build it from.
bool buildFullPath(const char* name, size_t reserve, std::string& path) {
    if (resourcePath == nullptr || name == nullptr) {
        return false;
    }
    const size_t length = std::strlen(resourcePath) + std::strlen(name);
    if (length + reserve > kFullPathSize - 1) {
        return false;
    }
    path = resourcePath;
    path += name;
    return true;
}

// Upper-cased (ASCII letters only) copy of text in an extension buffer, or
// false when it does not fit.
bool upperCopy(const char* text, char (&out)[kExtensionSize]) {
    const size_t length = std::strlen(text);
    if (length >= kExtensionSize) {
        return false;
    }
    for (size_t i = 0; i <= length; i++) {
        out[i] = asciiUpper(text[i]);
    }
    return true;
}

// The text after the last '.'; empty without one or after a final '.' ("..").
const char* extensionOf(const char* name) {
    const char* dot = std::strrchr(name, '.');
    return dot == nullptr ? "" : dot + 1;
}

} // namespace

extern "C" {

bool rynFileSystemInit(void) {
    char tempReal[kWorkingPathSize];
    // getcwd fails (ERANGE) rather than truncate a longer directory.
    if (getcwd(tempReal, sizeof tempReal) == nullptr) {
        return false;
    }
    retire(workingPath);
    workingPath = rynStringConcat("", tempReal);
    return true;
}

const char* rynFileSystemGetProgramWorkingPath(void) {
    return workingPath;
}

void rynFileSystemSetResourcePath(const char* folder) {
    // Without a recorded working directory (too deep, or gone) resources are
    // still found relative to the current one; a null folder adds nothing.
    char* path = rynStringConcat(workingPath != nullptr ? workingPath : ".",
                                 folder != nullptr ? folder : "");
    for (char* p = path; *p != '\0'; p++) {
        if (*p == '\\') {
            *p = '/';
        }
    }
    retire(resourcePath);
    resourcePath = path;
}

const char* rynFileSystemGetResourcePath(void) {
    return resourcePath;
}

FILE* rynFileSystemOpenFile(const char* name, const char* mode) {
    std::string fullPath;
    if (mode == nullptr || !buildFullPath(name, 0, fullPath)) {
        return nullptr;
    }
    FILE* file = std::fopen(resolve(fullPath, false).c_str(), mode);
    if (file == nullptr) {
        return nullptr;
    }
    // A folder opens for reading here; it is not a file, so it is refused.
    struct stat st;
    if (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

void rynFileSystemQueryFiles(const char* folder, int listID, const char* filter) {
    if (filter == nullptr) {
        return;
    }
    // A filter longer than its buffer lists nothing instead of overflowing it.
    char extFilter[kExtensionSize];
    if (!upperCopy(filter, extFilter)) {
        return;
    }
    std::string fullPath;
    if (!buildFullPath(folder, kListPatternLength, fullPath)) {
        return;
    }
    DIR* dir = opendir(resolve(fullPath, true).c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> names;
    bool failed = false;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            failed = errno != 0;
            break;
        }
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0) {
            continue;
        }
        // An extension too long for its buffer never matches a filter.
        char t[kExtensionSize];
        if (extFilter[0] == '\0' ||
            (upperCopy(extensionOf(name), t) && std::strcmp(t, extFilter) == 0)) {
            names.emplace_back(name);
        }
    }
    closedir(dir);
    // A listing cut short by an error adds nothing rather than part of it.
    if (failed) {
        return;
    }
    std::sort(names.begin(), names.end(), listsBefore);
    for (const std::string& name : names) {
        rynLinkedListAdd(listID, rynStringConcat("", name.c_str()));
    }
}

bool rynFileSystemGetFullPath(const char* name, char* fullPath, size_t size) {
    if (fullPath != nullptr && size > 0) {
        fullPath[0] = '\0';
    }
    std::string path;
    if (fullPath == nullptr || !buildFullPath(name, 0, path)) {
        return false;
    }
    path = resolve(path, false);
    if (path.size() + 1 > size) {
        return false;
    }
    std::memcpy(fullPath, path.c_str(), path.size() + 1);
    return true;
}

} // extern "C"

namespace ryn::filesystem {

std::string resolvedPath(const char* name) {
    if (resourcePath == nullptr || name == nullptr) {
        return std::string();
    }
    return resolve(std::string(resourcePath) + name, false);
}

bool isRegularFile(const char* name) {
    const std::string path = resolvedPath(name);
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void reportOpenFailure(const char* name) {
    const int openError = errno;
    if (name == nullptr) {
        std::fprintf(stderr, "Cannot open a resource: no file name was given\n");
        return;
    }
    const std::string path = resolvedPath(name);
    if (path.empty()) {
        std::fprintf(stderr, "Cannot open \"%s\": no resource folder is set\n", name);
        return;
    }
    const char* reason = std::strerror(openError);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        reason = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        reason = "it is a folder, not a file";
    }
    std::fprintf(stderr, "Cannot open \"%s\" (resolved to \"%s\"): %s\n", name, path.c_str(),
                 reason);
    std::fflush(stderr);
}

} // namespace ryn::filesystem
