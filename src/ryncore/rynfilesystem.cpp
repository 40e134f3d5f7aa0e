// Resource paths: the working folder, the resource folder below it, and the
// files and folder listings found there by name, letter case resolved folder
// by folder. Paths of any length work: they are walked one folder at a time
// and never handed whole to the system, whose calls refuse long ones.
#include "ryncore.h"
#include "rynutil.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/rynassert.h"
#include "ryncore/platform/rynplatform_internal.h"
#include "ryncore/rynfilesystem_internal.h"

namespace {

// An extension filter of more characters lists nothing, and a longer
// extension matches no filter.
constexpr size_t kMaxExtension = 9;

using ryn::platform::Folder;

struct State {
    char* workingPath = nullptr;
    char* resourcePath = nullptr;
    // Why the last rynFileSystemInit could not read the working folder (an
    // errno value); 0 when it did, or before the first.
    int workingPathError = 0;
    // Texts replaced by a later Init or SetResourcePath. Callers may still
    // hold them, so they stay valid (and reachable) until the process ends.
    char** retiredTexts = nullptr;
    size_t retiredCount = 0;
} state;

void retire(char* text) {
    if (text == nullptr) {
        return;
    }
    char** grown = static_cast<char**>(
        std::realloc(state.retiredTexts, (state.retiredCount + 1) * sizeof(char*)));
    state.retiredTexts = RYN_CHECK_ALLOC(grown);
    state.retiredTexts[state.retiredCount++] = text;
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

bool hasKind(const Folder& folder, const char* name, bool needDirectory) {
    const int kind = folder.kindOf(name);
    return kind == 1 || (kind == 0 && !needDirectory);
}

// The entry of folder whose name equals name ignoring ASCII case. Several
// such entries can exist here: the first in byte order wins, so the choice
// is stable.
bool findIgnoringCase(const Folder& folder, const std::string& name, bool needDirectory,
                      std::string& found) {
    std::vector<std::string> entries;
    // Only a listing read whole would be right; a part of one finds less.
    folder.list(".", entries);
    found.clear();
    bool any = false;
    for (const std::string& entry : entries) {
        if (!equalsIgnoringCase(entry.c_str(), name.c_str())) {
            continue;
        }
        if (any && std::strcmp(entry.c_str(), found.c_str()) >= 0) {
            continue;
        }
        if (!hasKind(folder, entry.c_str(), needDirectory)) {
            continue;
        }
        found = entry;
        any = true;
    }
    return any;
}

// Where a path leads on disk: the folder holding its last part, open, and
// that part's name there ("." for the folder itself); path spells the whole
// of it, for reports.
struct Location {
    Folder folder;
    std::string name;
    std::string path;
};

// Walks the path folder by folder. An exact name is always preferred;
// otherwise a case-insensitive match of the right kind (a folder wherever
// more follows, or when the whole path must be a folder). From the first
// part with no match on, the rest is kept as given, so a file about to be
// created keeps its name and lands in the folder that was found.
Location locate(std::string path, bool wantDirectory) {
    std::replace(path.begin(), path.end(), '\\', '/');
    Location at;
    // The root, a drive, or the current folder.
    size_t pos = 0;
    if (!Folder::start(path, at.folder, pos)) {
        at.name = path; // opened as given
        at.path = path;
        return at;
    }
    at.path = path.substr(0, pos);
    for (;;) {
        const size_t end = path.find('/', pos);
        const bool last = end == std::string::npos;
        std::string part = path.substr(pos, last ? std::string::npos : end - pos);
        const bool needDirectory = !last || wantDirectory;
        if (!part.empty() && part != "." && part != ".." &&
            !hasKind(at.folder, part.c_str(), needDirectory)) {
            std::string found;
            if (!findIgnoringCase(at.folder, part, needDirectory, found)) {
                at.name = path.substr(pos);
                at.path += at.name;
                return at;
            }
            part = found;
        }
        if (last) {
            at.name = part.empty() ? "." : part;
            at.path += part;
            return at;
        }
        if (!part.empty()) {
            Folder next;
            if (!at.folder.open(part, next)) {
                at.name = path.substr(pos);
                at.path += at.name;
                return at;
            }
            at.folder = std::move(next);
        }
        at.path += part;
        at.path += '/';
        pos = end + 1;
    }
}

// The resource path followed by name; false when there is nothing to build
// it from.
bool resourceFile(const char* name, std::string& path) {
    if (state.resourcePath == nullptr || name == nullptr) {
        return false;
    }
    path = state.resourcePath;
    path += name;
    return true;
}

// The open flags of an fopen mode; false for a mode fopen refuses.
bool openFlags(const char* mode, int& flags) {
    switch (mode[0]) {
    case 'r':
        flags = O_RDONLY;
        break;
    case 'w':
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags = O_WRONLY | O_CREAT | O_APPEND;
        break;
    default:
        return false;
    }
    for (const char* m = mode + 1; *m != '\0' && *m != ','; m++) {
        if (*m == '+') {
            flags = (flags & ~O_ACCMODE) | O_RDWR;
        } else if (*m == 'x') {
            flags |= O_EXCL;
        } else if (*m == 'e') {
            flags |= ryn::platform::kNoInherit;
        }
    }
    return true;
}

// Upper-cased (ASCII letters only) copy of an extension or filter, or false
// when it is too long to match.
bool upperExtension(const char* text, std::string& out) {
    const size_t length = std::strlen(text);
    if (length > kMaxExtension) {
        return false;
    }
    out.resize(length);
    std::transform(text, text + length, out.begin(), asciiUpper);
    return true;
}

// The text after the last '.'; empty without one or after a final '.' ("..").
const char* extensionOf(const char* name) {
    const char* dot = std::strrchr(name, '.');
    return dot == nullptr ? "" : dot + 1;
}

void reportNoWorkingPath() {
    const char* why = state.workingPathError != 0 ? std::strerror(state.workingPathError)
                                                  : "rynFileSystemInit did not run";
    std::fprintf(stderr,
                 "Cannot read the working folder (%s): resources are looked up from \".\" "
                 "instead\n",
                 why);
    std::fflush(stderr);
}

} // namespace

extern "C" {

bool rynFileSystemInit(void) {
    // As the system spells it ("C:\\Games\\Vesk" on Windows); resource paths
    // made from it use '/' throughout.
    std::string folder;
    int error = 0;
    if (!ryn::platform::workingFolder(folder, error)) {
        state.workingPathError = error;
        return false;
    }
    retire(state.workingPath);
    state.workingPath = rynStringConcat("", folder.c_str());
    state.workingPathError = 0;
    return true;
}

const char* rynFileSystemGetProgramWorkingPath(void) {
    return state.workingPath;
}

void rynFileSystemSetResourcePath(const char* folder) {
    // Without a recorded working folder (gone, or never read) resources are
    // still found relative to the current one; a null folder adds nothing.
    if (state.workingPath == nullptr) {
        reportNoWorkingPath();
    }
    char* path = rynStringConcat(state.workingPath != nullptr ? state.workingPath : ".",
                                 folder != nullptr ? folder : "");
    std::replace(path, path + std::strlen(path), '\\', '/');
    retire(state.resourcePath);
    state.resourcePath = path;
}

const char* rynFileSystemGetResourcePath(void) {
    return state.resourcePath;
}

FILE* rynFileSystemOpenFile(const char* name, const char* mode) {
    std::string path;
    int flags = 0;
    if (mode == nullptr || !resourceFile(name, path)) {
        return nullptr;
    }
    if (!openFlags(mode, flags)) {
        errno = EINVAL;
        return nullptr;
    }
    const Location at = locate(path, false);
    const int fd = at.folder.openFile(at.name.c_str(), flags);
    if (fd < 0) {
        return nullptr;
    }
    // A folder opens for reading here; it is not a file, so it is refused.
    if (!ryn::platform::isFileDescriptor(fd)) {
        ryn::platform::closeFile(fd);
        errno = EISDIR;
        return nullptr;
    }
    FILE* file = fdopen(fd, mode);
    if (file == nullptr) {
        ryn::platform::closeFile(fd);
    }
    return file;
}

void rynFileSystemQueryFiles(const char* folder, int listID, const char* filter) {
    std::string extFilter;
    if (filter == nullptr || !upperExtension(filter, extFilter)) {
        return;
    }
    std::string path;
    if (!resourceFile(folder, path)) {
        return;
    }
    const Location at = locate(path, true);
    std::vector<std::string> entries;
    // A listing cut short by an error adds nothing rather than part of it.
    if (!at.folder.list(at.name.c_str(), entries)) {
        return;
    }
    std::vector<std::string> names;
    for (const std::string& entry : entries) {
        const char* name = entry.c_str();
        if (std::strcmp(name, ".") == 0) {
            continue;
        }
        std::string extension;
        if (extFilter.empty() ||
            (upperExtension(extensionOf(name), extension) && extension == extFilter)) {
            names.push_back(entry);
        }
    }
    std::sort(names.begin(), names.end(), listsBefore);
    for (const std::string& name : names) {
        rynLinkedListAdd(listID, rynStringConcat("", name.c_str()));
    }
}

} // extern "C"

namespace ryn::filesystem {

std::string resolvedPath(const char* name) {
    std::string path;
    if (!resourceFile(name, path)) {
        return std::string();
    }
    return locate(path, false).path;
}

bool isRegularFile(const char* name) {
    std::string path;
    if (!resourceFile(name, path)) {
        return false;
    }
    const Location at = locate(path, false);
    return at.folder.isRegular(at.name.c_str());
}

void reportOpenFailure(const char* name) {
    const int openError = errno;
    if (name == nullptr) {
        std::fprintf(stderr, "Cannot open a resource: no file name was given\n");
        std::fflush(stderr);
        return;
    }
    std::string path;
    if (!resourceFile(name, path)) {
        std::fprintf(stderr, "Cannot open \"%s\": no resource folder is set\n", name);
        std::fflush(stderr);
        return;
    }
    const Location at = locate(path, false);
    const char* reason = std::strerror(openError);
    const int kind = at.folder.kindOf(at.name.c_str());
    if (kind < 0) {
        reason = std::strerror(errno);
    } else if (kind == 1) {
        reason = "it is a folder, not a file";
    }
    std::fprintf(stderr, "Cannot open \"%s\" (resolved to \"%s\"): %s\n", name, at.path.c_str(),
                 reason);
    std::fflush(stderr);
}

} // namespace ryn::filesystem
