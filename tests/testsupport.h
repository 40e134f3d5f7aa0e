// Helpers shared by the test suites.
#ifndef RYN_TESTS_SUPPORT_H
#define RYN_TESTS_SUPPORT_H

#include <string>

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
#ifdef _WIN32
    // gtest's own expressions on Windows have \d, not brackets.
    const char* lineNumber = ", line \\d+";
#else
    const char* lineNumber = ", line [0-9]+";
#endif
    return "Assertion failed: " + literalRegex(expression + ", file " + source) + lineNumber;
}

} // namespace rynTest

#endif
