// The POSIX pieces of the platform: folders walked through descriptors,
// reads at an offset, the working folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "ryncore/platform/rynplatform_internal.h"

namespace ryn::platform {

namespace {

// Folders passed through on a walk are only searched, never read.
#ifdef O_PATH
constexpr int kWalkFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kWalkFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

} // namespace

const int kNoInherit = O_CLOEXEC;

// AT_FDCWD is negative, so a fresh Folder looks names up in the working folder and owns no
// descriptor; the fd_ >= 0 tests keep it from being closed.
Folder::Folder() : fd_(AT_FDCWD) {}

Folder::~Folder() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

// The source falls back to the working folder, so just one Folder ever closes the descriptor.
Folder::Folder(Folder&& other) noexcept : fd_(std::exchange(other.fd_, AT_FDCWD)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = std::exchange(other.fd_, AT_FDCWD);
    }
    return *this;
}

// A relative path leaves folder as passed in. For "/usr/lib", used becomes 1 and the walk goes on
// from "usr/lib".
bool Folder::start(const std::string& path, Folder& folder, size_t& used) {
    used = 0;
    if (path.empty() || path[0] != '/') {
        return true;
    }
    const int root = ::open("/", kWalkFlags);
    if (root < 0) {
        return false;
    }
    folder = Folder();
    folder.fd_ = root;
    used = 1;
    return true;
}

// Flags of 0 follow symbolic links: a link to a folder gives 1, a dangling one -1.
int Folder::kindOf(const char* name) const {
    struct stat st;
    if (fstatat(fd_, name, &st, 0) != 0) {
        return -1;
    }
    return S_ISDIR(st.st_mode) ? 1 : 0;
}

bool Folder::isRegular(const char* name) const {
    struct stat st;
    return fstatat(fd_, name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

bool Folder::list(const char* name, std::vector<std::string>& names) const {
    // Opened anew for reading, since an O_PATH descriptor cannot be listed.
    const int fd = openat(fd_, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        // Once fdopendir succeeds, closedir closes fd; only this failure path must do it here.
        close(fd);
        return false;
    }
    bool failed = false;
    for (;;) {
        // readdir returns null both at the end and on error, and only errno tells them apart, so
        // it is cleared before each call. After an error, names keeps the entries read so far.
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

bool Folder::open(const std::string& name, Folder& next) const {
    const int fd = openat(fd_, name.c_str(), kWalkFlags);
    if (fd < 0) {
        return false;
    }
    // Drops the descriptor next held. The lookup is already done, so next may be this same Folder.
    next = Folder();
    next.fd_ = fd;
    return true;
}

int Folder::openFile(const char* name, int flags) const {
    // The mode matters only when flags create a file, and the umask narrows it.
    return openat(fd_, name, flags, 0666);
}

bool isFileDescriptor(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
}

void closeFile(int fd) {
    close(fd);
}

bool workingFolder(std::string& folder, int& error) {
    std::vector<char> text(256);
    // getcwd fails (ERANGE) rather than truncate a longer folder.
    while (getcwd(text.data(), text.size()) == nullptr) {
        if (errno != ERANGE) {
            error = errno;
            return false;
        }
        // Doubles from 256 to 512, 1024 and so on until the path fits.
        text.resize(text.size() * 2);
    }
    folder = text.data();
    return true;
}

int64_t readAt(int fd, void* data, size_t bytes, int64_t offset) {
    return pread(fd, data, bytes, offset);
}

int64_t fileSize(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 ? st.st_size : -1;
}

int duplicateFile(int fd) {
    // The duplicate shares its file position with fd, which reads through readAt don't touch.
    return fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

// pread leaves the position alone: nothing to keep.
KeptPosition::KeptPosition(int fd) : fd_(fd), at_(-1) {}
KeptPosition::~KeptPosition() = default;

} // namespace ryn::platform
