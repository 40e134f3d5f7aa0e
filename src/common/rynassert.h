// Contract checks shared by every Ryn library (compiled into each, never exported).
#ifndef RYN_COMMON_ASSERT_H
#define RYN_COMMON_ASSERT_H

#include <cstdio>
#include <cstdlib>

#ifndef RYN_SOURCE
#error "RYN_SOURCE names the module in assertion reports; the build sets it per source"
#endif

namespace ryn {

[[noreturn]] inline void assertFailed(const char* expression, const char* source, int line) {
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, source, line);
    std::fflush(stderr);
    std::abort();
}

// Memory exhaustion is not recoverable for a game; say so plainly instead of crashing later.
[[noreturn]] inline void outOfMemory(const char* source, int line) {
    std::fprintf(stderr, "Out of memory, file %s, line %d\n", source, line);
    std::fflush(stderr);
    std::abort();
}

template <typename T> inline T* checkedAlloc(T* p, const char* source, int line) {
    if (p == nullptr) {
        outOfMemory(source, line);
    }
    return p;
}

} // namespace ryn

// The report quotes the expression exactly as written at the call.
#define RYN_ASSERT(expr) ((expr) ? (void)0 : ::ryn::assertFailed(#expr, RYN_SOURCE, __LINE__))

// Fails unconditionally with the given expression text.
#define RYN_ASSERT_FAIL(text) ::ryn::assertFailed(text, RYN_SOURCE, __LINE__)

#define RYN_CHECK_ALLOC(p) ::ryn::checkedAlloc((p), RYN_SOURCE, __LINE__)

#endif
