// Helpers shared by the test suites.
#ifndef RYN_TESTS_SUPPORT_H
#define RYN_TESTS_SUPPORT_H

#include <string>

namespace rynTest {

// Regex matching an assertion report for the exact expression text and source.
inline std::string assertReport(const std::string& expression, const std::string& source) {
    std::string out = "Assertion failed: ";
    for (char c : expression + ", file " + source) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
            out += '\\';
        }
        out += c;
    }
    return out + ", line [0-9]+";
}

} // namespace rynTest

#endif
