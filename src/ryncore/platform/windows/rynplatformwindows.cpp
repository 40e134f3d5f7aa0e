// The Windows pieces of the platform: folders walked as paths (drive
// letters, both separators, UTF-16 to the system, long paths in the "\\?\"
// form), reads at an offset through ReadFile, the working folder.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <utility>

#include "ryncore/platform/rynplatform_internal.h"

namespace ryn::platform {

namespace {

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

} // namespace

// Windows' word for "not inherited by child processes".
const int kNoInherit = _O_NOINHERIT;

// Windows has no descriptors of folders: a folder is its path, ending in '/'
// (empty for the current folder), and names are looked up below it.
Folder::Folder() : fd_(-1) {}
Folder::~Folder() = default;
Folder::Folder(Folder&& other) noexcept : fd_(-1), path_(std::move(other.path_)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
    path_ = std::move(other.path_);
    return *this;
}

bool Folder::start(const std::string& path, Folder& folder, size_t& used) {
    used = 0;
    // A drive ("C:/"), or the current drive's root ("/"); a drive without a
    // separator ("C:x") is that drive's current folder.
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        used = path.size() >= 3 && path[2] == '/' ? 3 : 2;
    } else if (!path.empty() && path[0] == '/') {
        used = 1;
    }
    folder.path_ = path.substr(0, used);
    return true;
}

int Folder::kindOf(const char* name) const {
    struct _stat64 st;
    if (_wstat64(systemPath(path_ + name).c_str(), &st) != 0) {
        return -1;
    }
    return (st.st_mode & _S_IFDIR) != 0 ? 1 : 0;
}

bool Folder::isRegular(const char* name) const {
    struct _stat64 st;
    return _wstat64(systemPath(path_ + name).c_str(), &st) == 0 && (st.st_mode & _S_IFREG) != 0;
}

bool Folder::list(const char* name, std::vector<std::string>& names) const {
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileW(systemPath(path_ + name + "/*").c_str(), &entry);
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

bool Folder::open(const std::string& name, Folder& next) const {
    if (kindOf(name.c_str()) != 1) {
        return false;
    }
    next.path_ = path_ + name + "/";
    return true;
}

int Folder::openFile(const char* name, int flags) const {
    return _wopen(systemPath(path_ + name).c_str(), flags | _O_BINARY, _S_IREAD | _S_IWRITE);
}

bool isFileDescriptor(int fd) {
    struct _stat64 st;
    return _fstat64(fd, &st) == 0 && (st.st_mode & _S_IFDIR) == 0;
}

void closeFile(int fd) {
    _close(fd);
}

// As Windows spells it ("C:\\Games\\Vesk"). Asked of the system itself: the
// C library's _wgetcwd may give up on a folder of MAX_PATH characters or more.
bool workingFolder(std::string& folder, int& error) {
    std::wstring text(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(text.size()), text.data());
        if (length == 0) {
            error = GetLastError() == ERROR_NOT_ENOUGH_MEMORY ? ENOMEM : ENOENT;
            return false;
        }
        if (length < text.size()) {
            text.resize(length);
            break;
        }
        text.resize(length); // too small: the length asked for, terminator included
    }
    folder = narrow(text.c_str());
    return true;
}

int64_t readAt(int fd, void* data, size_t bytes, int64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
    DWORD got = 0;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (!ReadFile(handle, data, static_cast<DWORD>(bytes), &got, &at)) {
        return -1; // at the end too (ERROR_HANDLE_EOF)
    }
    return got;
}

int64_t fileSize(int fd) {
    struct _stat64 st;
    return _fstat64(fd, &st) == 0 ? st.st_size : -1;
}

int duplicateFile(int fd) {
    return _dup(fd);
}

// A read at an offset moves a Windows file's position, where pread leaves it:
// the position is put back for the whole-file decode that reads from it.
KeptPosition::KeptPosition(int fd) : fd_(fd), at_(_lseeki64(fd, 0, SEEK_CUR)) {}

KeptPosition::~KeptPosition() {
    if (at_ >= 0) {
        _lseeki64(fd_, at_, SEEK_SET);
    }
}

} // namespace ryn::platform
