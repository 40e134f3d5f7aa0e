// Death-test patterns on Windows read as on Linux: POSIX extended expressions
// (std::regex), not gtest's own simple ones there (no brackets, groups or
// repeats). A Windows build includes this ahead of every test source.
#ifndef RYN_TESTS_WINDOWS_DEATHTEST_H
#define RYN_TESTS_WINDOWS_DEATHTEST_H

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>

namespace rynTest {

// Matches output that contains a match of a POSIX extended expression, as
// gtest's death tests do with regcomp on Linux.
class ExtendedRegexMatcher : public ::testing::MatcherInterface<const std::string&> {
  public:
    explicit ExtendedRegexMatcher(std::string pattern)
        : pattern_(std::move(pattern)), regex_(pattern_, std::regex::extended) {}

    bool MatchAndExplain(const std::string& text,
                         ::testing::MatchResultListener* /*listener*/) const override {
        return std::regex_search(text, regex_);
    }
    void DescribeTo(std::ostream* os) const override {
        *os << "contains regular expression \"" << pattern_ << "\"";
    }
    void DescribeNegationTo(std::ostream* os) const override {
        *os << "doesn't contain regular expression \"" << pattern_ << "\"";
    }

  private:
    std::string pattern_;
    std::regex regex_;
};

inline ::testing::Matcher<const std::string&> deathPattern(const std::string& pattern) {
    return ::testing::MakeMatcher(new ExtendedRegexMatcher(pattern));
}

inline ::testing::Matcher<const std::string&> deathPattern(const char* pattern) {
    return deathPattern(std::string(pattern));
}

// A matcher given as it is stays as it is.
inline ::testing::Matcher<const std::string&>
deathPattern(::testing::Matcher<const std::string&> matcher) {
    return matcher;
}

} // namespace rynTest

// EXPECT_DEATH and ASSERT_DEATH expand to these two.
#undef EXPECT_EXIT
#define EXPECT_EXIT(statement, predicate, pattern)                                                 \
    GTEST_DEATH_TEST_(statement, predicate, ::rynTest::deathPattern(pattern),                      \
                      GTEST_NONFATAL_FAILURE_)
#undef ASSERT_EXIT
#define ASSERT_EXIT(statement, predicate, pattern)                                                 \
    GTEST_DEATH_TEST_(statement, predicate, ::rynTest::deathPattern(pattern), GTEST_FATAL_FAILURE_)

#endif
