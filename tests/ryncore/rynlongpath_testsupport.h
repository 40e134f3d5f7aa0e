// Files below folder chains longer than a path the system takes whole.
#ifndef RYN_TESTS_LONGPATH_SUPPORT_H
#define RYN_TESTS_LONGPATH_SUPPORT_H

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include <fstream>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace rynTest {

// Writes content into a file named file below count nested folders named
// part below base, made one level at a time: a path this long cannot be
// handed to the system whole (Windows takes it as an absolute \\?\ path).
// Returns the relative name of that file, "part/part/.../file", or "".
inline std::string makeDeepFile(const std::filesystem::path& base, const std::string& part,
                                int count, const std::string& file, const std::string& content) {
    std::string name;
#ifdef _WIN32
    std::filesystem::path dir =
        L"\\\\?\\" + std::filesystem::absolute(base).make_preferred().wstring();
    for (int i = 0; i < count; i++) {
        dir /= part;
        std::error_code error;
        std::filesystem::create_directory(dir, error);
        if (error) {
            return "";
        }
        name += part + "/";
    }
    std::ofstream out(dir / file, std::ios::binary);
    if (!(out << content)) {
        return "";
    }
#else
    int dir = open(base.c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < count && dir >= 0; i++) {
        mkdirat(dir, part.c_str(), 0777);
        const int next = openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY);
        close(dir);
        dir = next;
        name += part + "/";
    }
    if (dir < 0) {
        return "";
    }
    const int fd = openat(dir, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    close(dir);
    if (fd < 0 ||
        write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
        if (fd >= 0) {
            close(fd);
        }
        return "";
    }
    close(fd);
#endif
    return name + file;
}

} // namespace rynTest

#endif
