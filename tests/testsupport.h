// Helpers shared by the test suites.
#ifndef RYN_TESTS_SUPPORT_H
#define RYN_TESTS_SUPPORT_H

#include <algorithm>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#include <fstream>
#else
#include <sys/wait.h>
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

// A path as the file system module writes resource paths: '/' for each backslash
// (Windows spells its working folder with backslashes).
inline std::string slashed(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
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

} // namespace rynTest

#endif
