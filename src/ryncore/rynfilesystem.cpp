// Resource paths: the working folder, the resource folder below it, and the
// files and folder listings found there by name, letter case resolved folder
// by folder. Paths of any length work: they are walked one folder at a time
// and never handed whole to the system, whose calls refuse long ones.
#include "ryncore.h"
#include "rynutil.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <dirent.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/rynassert.h"
#include "ryncore/rynfilesystem_internal.h"

namespace {

// An extension filter of more characters lists nothing, and a longer
// extension matches no filter.
constexpr size_t kMaxExtension = 9;

#ifdef _WIN32
// Windows' word for "not inherited by child processes".
#define O_CLOEXEC _O_NOINHERIT
#else
// Folders passed through on a walk are only searched, never read.
#ifdef O_PATH
constexpr int kWalkFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kWalkFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
#endif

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

#ifdef _WIN32
// Windows has no descriptors of folders: a folder is its path, ending in '/'
// (empty for the current folder), and names are looked up below it. Texts
// are UTF-8 here and UTF-16 for the system.
class Folder {
  public:
    Folder() = default;
    explicit Folder(std::string path) : path_(std::move(path)) {}

    std::string pathOf(const char* name) const { return path_ + name; }

  private:
    std::string path_;
};

std::wstring wide(const std::string& text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(n > 0 ? n : 1, L'\0');
    if (n > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, out.data(), n);
    }
    out.resize(std::wcslen(out.c_str()));
    return out;
}

std::string narrow(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n : 1, '\0');
    if (n > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    }
    out.resize(std::strlen(out.c_str()));
    return out;
}

// A path as the system takes it. Windows' calls refuse a path of MAX_PATH
// characters or more unless it is in the long form ("\\?\C:\..."), which
// must be whole: absolute, '\' only, no "." or "..". Shorter paths go as
// they are.
std::wstring systemPath(const std::string& path) {
    std::wstring text = wide(path);
    if (text.size() < MAX_PATH) {
        return text;
    }
    const DWORD size = GetFullPathNameW(text.c_str(), 0, nullptr, nullptr);
    std::wstring full(size > 0 ? size : 1, L'\0');
    const DWORD length = GetFullPathNameW(text.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) {
        return text;
    }
    full.resize(length);
    if (full.compare(0, 4, L"\\\\?\\") == 0) {
        return full;
    }
    if (full.compare(0, 2, L"\\\\") == 0) { // a share: \\server\share\...
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

// 1: a folder, 0: something else, -1: nothing there (errno says why).
int kindAt(const Folder& folder, const char* name) {
    struct _stat64 st;
    if (_wstat64(systemPath(folder.pathOf(name)).c_str(), &st) != 0) {
        return -1;
    }
    return (st.st_mode & _S_IFDIR) != 0 ? 1 : 0;
}

bool isRegularAt(const Folder& folder, const char* name) {
    struct _stat64 st;
    return _wstat64(systemPath(folder.pathOf(name)).c_str(), &st) == 0 &&
           (st.st_mode & _S_IFREG) != 0;
}

// The names in a folder, "." and ".." included; false when it cannot be read.
bool readFolder(const Folder& at, const char* name, std::vector<std::string>& names) {
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileW(systemPath(at.pathOf(name) + "/*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        return false;
    }
    do {
        names.push_back(narrow(entry.cFileName));
    } while (FindNextFileW(find, &entry));
    const bool whole = GetLastError() == ERROR_NO_MORE_FILES;
    FindClose(find);
    return whole;
}

bool openFolder(const Folder& at, const std::string& name, Folder& next) {
    if (kindAt(at, name.c_str()) != 1) {
        return false;
    }
    next = Folder(at.pathOf(name.c_str()) + "/");
    return true;
}

// False for a folder, or when the descriptor cannot be asked.
bool isFileDescriptor(int fd) {
    struct _stat64 st;
    return _fstat64(fd, &st) == 0 && (st.st_mode & _S_IFDIR) == 0;
}

int openAt(const Folder& at, const char* name, int flags) {
    return _wopen(systemPath(at.pathOf(name)).c_str(), flags | _O_BINARY, _S_IREAD | _S_IWRITE);
}
#else
// A folder open for walking (or the current folder), closed when dropped.
class Folder {
  public:
    Folder() = default;
    explicit Folder(int fd) : fd_(fd) {}
    Folder(Folder&& other) noexcept : fd_(std::exchange(other.fd_, AT_FDCWD)) {}
    Folder& operator=(Folder&& other) noexcept {
        if (this != &other) {
            release();
            fd_ = std::exchange(other.fd_, AT_FDCWD);
        }
        return *this;
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() { release(); }

    int fd() const { return fd_; }

  private:
    void release() {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = AT_FDCWD;
    }

    int fd_ = AT_FDCWD;
};

int kindAt(const Folder& folder, const char* name) {
    struct stat st;
    if (fstatat(folder.fd(), name, &st, 0) != 0) {
        return -1;
    }
    return S_ISDIR(st.st_mode) ? 1 : 0;
}

bool isRegularAt(const Folder& folder, const char* name) {
    struct stat st;
    return fstatat(folder.fd(), name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

// The names in a folder, "." and ".." included; false when it cannot be read.
bool readFolder(const Folder& at, const char* name, std::vector<std::string>& names) {
    const int fd = openat(at.fd(), name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return false;
    }
    bool failed = false;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(dir);
        if (entry == nullptr) {
            failed = errno != 0;
            break;
        }
        names.emplace_back(entry->d_name);
    }
    closedir(dir);
    return !failed;
}

bool openFolder(const Folder& at, const std::string& name, Folder& next) {
    const int fd = openat(at.fd(), name.c_str(), kWalkFlags);
    if (fd < 0) {
        return false;
    }
    next = Folder(fd);
    return true;
}

// False for a folder, or when the descriptor cannot be asked.
bool isFileDescriptor(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
}

int openAt(const Folder& at, const char* name, int flags) {
    return openat(at.fd(), name, flags, 0666);
}
#endif

bool hasKind(const Folder& folder, const char* name, bool needDirectory) {
    const int kind = kindAt(folder, name);
    return kind == 1 || (kind == 0 && !needDirectory);
}

// The entry of folder whose name equals name ignoring ASCII case. Several
// such entries can exist here: the first in byte order wins, so the choice
// is stable.
bool findIgnoringCase(const Folder& folder, const std::string& name, bool needDirectory,
                      std::string& found) {
    std::vector<std::string> entries;
    // Only a listing read whole would be right; a part of one finds less.
    readFolder(folder, ".", entries);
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
    size_t pos = 0;
#ifdef _WIN32
    // A drive ("C:/"), or the current drive's root ("/"); a drive without a
    // separator ("C:x") is that drive's current folder.
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        pos = path.size() >= 3 && path[2] == '/' ? 3 : 2;
        at.folder = Folder(path.substr(0, pos));
        at.path = path.substr(0, pos);
    } else if (!path.empty() && path[0] == '/') {
        at.folder = Folder("/");
        at.path = "/";
        pos = 1;
    }
#else
    if (!path.empty() && path[0] == '/') {
        const int root = open("/", kWalkFlags);
        if (root < 0) {
            at.name = path; // absolute: opened as given
            at.path = path;
            return at;
        }
        at.folder = Folder(root);
        at.path = "/";
        pos = 1;
    }
#endif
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
            if (!openFolder(at.folder, part, next)) {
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
            flags |= O_CLOEXEC;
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
#ifdef _WIN32
    // As Windows spells it ("C:\\Games\\Vesk"); resource paths made from it
    // use '/' throughout. Asked of the system itself: the C library's
    // _wgetcwd may give up on a folder of MAX_PATH characters or more.
    std::wstring folder(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
        if (length == 0) {
            state.workingPathError = GetLastError() == ERROR_NOT_ENOUGH_MEMORY ? ENOMEM : ENOENT;
            return false;
        }
        if (length < folder.size()) {
            folder.resize(length);
            break;
        }
        folder.resize(length); // too small: the length asked for, terminator included
    }
    const std::string text = narrow(folder.c_str());
    retire(state.workingPath);
    state.workingPath = rynStringConcat("", text.c_str());
#else
    std::vector<char> folder(256);
    // getcwd fails (ERANGE) rather than truncate a longer folder.
    while (getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE) {
            state.workingPathError = errno;
            return false;
        }
        folder.resize(folder.size() * 2);
    }
    retire(state.workingPath);
    state.workingPath = rynStringConcat("", folder.data());
#endif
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
    const int fd = openAt(at.folder, at.name.c_str(), flags);
    if (fd < 0) {
        return nullptr;
    }
    // A folder opens for reading here; it is not a file, so it is refused.
    if (!isFileDescriptor(fd)) {
        close(fd);
        errno = EISDIR;
        return nullptr;
    }
    FILE* file = fdopen(fd, mode);
    if (file == nullptr) {
        close(fd);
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
    if (!readFolder(at.folder, at.name.c_str(), entries)) {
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
    return isRegularAt(at.folder, at.name.c_str());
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
    const int kind = kindAt(at.folder, at.name.c_str());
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
