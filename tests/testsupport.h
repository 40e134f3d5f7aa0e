// Helpers shared by the test suites.
#ifndef RYN_TESTS_SUPPORT_H
#define RYN_TESTS_SUPPORT_H

#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#include <fstream>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace rynTest {

// Regex matching text exactly.
inline std::string literalRegex(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// Regex matching an assertion report for the exact expression text and source.
inline std::string assertReport(const std::string& expression, const std::string& source) {
    return "Assertion failed: " + literalRegex(expression + ", file " + source) + ", line [0-9]+";
}

// Runs a command line in the build machine's shell (sh), e.g. ImageMagick to
// make a test picture; its exit status, 0 when it worked. A Windows test runs
// under Wine, where cmd.exe knows neither the host's programs nor sh's
// syntax: Wine starts a host program on request but keeps no exit status
// for it, so the shell writes its status to a file, waited for here.
inline int hostShell(const std::string& command) {
#ifdef _WIN32
    static int runs = 0;
    const std::string status = "/tmp/ryn-host-status-" + std::to_string(GetCurrentProcessId()) +
                               "-" + std::to_string(++runs);
    std::remove(status.c_str());
    const std::string script = "(" + command + ") >/dev/null 2>&1; echo $? >'" + status +
                               ".part' && mv '" + status + ".part' '" + status + "'";
    // The command line is split by Windows' rules: quote and escape for them.
    std::string line = "/bin/sh -c \"";
    size_t slashes = 0;
    for (const char c : script) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        line.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
        slashes = 0;
        line += c;
    }
    line.append(slashes * 2, '\\');
    line += '"';
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return -1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // A host program's handle does not wait for it: the status file does.
    for (int waited = 0; waited < 120000; waited += 5) {
        std::ifstream in(status);
        int code = -1;
        if (in >> code) {
            in.close();
            std::remove(status.c_str());
            return code;
        }
        Sleep(5);
    }
    return -1;
#else
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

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
