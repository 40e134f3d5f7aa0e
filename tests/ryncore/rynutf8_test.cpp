// The UTF-8 decoder behind TrueType text: well-formed characters at every
// length boundary, ill-formed input as U+FFFD per maximal subpart, and never
// a byte read beyond what it is given (the buffers are exactly as long as
// the bytes, for the sanitizer to catch any read past them).
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/rynutf8.h"

namespace {

constexpr char32_t R = ryn::utf8::kReplacement;

using Decoded = std::vector<std::pair<char32_t, size_t>>; // code point, bytes taken

Decoded decodeAll(const std::string& bytes) {
    const size_t n = bytes.size();
    std::unique_ptr<char[]> exact(new char[n > 0 ? n : 1]);
    std::memcpy(exact.get(), bytes.data(), n);
    Decoded out;
    for (size_t at = 0; at < n;) {
        const ryn::utf8::Step step = ryn::utf8::decode(exact.get() + at, n - at);
        if (step.length == 0 || step.length > n - at) {
            ADD_FAILURE() << "took " << step.length << " of " << n - at << " bytes";
            break;
        }
        out.emplace_back(step.codePoint, step.length);
        at += step.length;
    }
    return out;
}

struct Case {
    const char* name;
    std::string bytes;
    Decoded decoded;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8Decode : public ::testing::TestWithParam<Case> {};

TEST_P(Utf8Decode, GivesTheCharactersAndTheirLengths) {
    const Case& c = GetParam();
    const Decoded got = decodeAll(c.bytes);
    ASSERT_EQ(got.size(), c.decoded.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, c.decoded[i].first) << "character " << i;
        EXPECT_EQ(got[i].second, c.decoded[i].second) << "character " << i;
    }
}

const Case kWellFormed[] = {
    {"Empty", "", {}},
    {"Ascii", "Ry n", {{'R', 1}, {'y', 1}, {' ', 1}, {'n', 1}}},
    {"NulIsACharacter", std::string("\0A", 2), {{0, 1}, {'A', 1}}},
    {"LastOneByte", "\x7F", {{0x7F, 1}}},
    {"FirstTwoBytes", "\xC2\x80", {{0x80, 2}}},
    {"LastTwoBytes", "\xDF\xBF", {{0x7FF, 2}}},
    {"FirstThreeBytes", "\xE0\xA0\x80", {{0x800, 3}}},
    {"BelowSurrogates", "\xED\x9F\xBF", {{0xD7FF, 3}}},
    {"AboveSurrogates", "\xEE\x80\x80", {{0xE000, 3}}},
    {"LastThreeBytes", "\xEF\xBF\xBF", {{0xFFFF, 3}}},
    {"FirstFourBytes", "\xF0\x90\x80\x80", {{0x10000, 4}}},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF", {{0x10FFFF, 4}}},
    {"Mixed",
     "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80!",
     {{0xE9, 2}, {0x20AC, 3}, {0x1F600, 4}, {'!', 1}}},
};

const Case kIllFormed[] = {
    {"StrayContinuation", "\x80", {{R, 1}}},
    {"TwoStrayContinuations", "\xBF\x80", {{R, 1}, {R, 1}}},
    {"OverlongTwoBytes", "\xC0\xAF", {{R, 1}, {R, 1}}},
    {"OverlongC1", "\xC1\xBF", {{R, 1}, {R, 1}}},
    {"OverlongThreeBytes", "\xE0\x80\xAF", {{R, 1}, {R, 1}, {R, 1}}},
    {"OverlongFourBytes", "\xF0\x8F\xBF\xBF", {{R, 1}, {R, 1}, {R, 1}, {R, 1}}},
    {"Surrogate", "\xED\xA0\x80", {{R, 1}, {R, 1}, {R, 1}}},
    {"AboveLastCodePoint", "\xF4\x90\x80\x80", {{R, 1}, {R, 1}, {R, 1}, {R, 1}}},
    {"LeadsNeverUsed", "\xF5\xF8\xFE\xFF", {{R, 1}, {R, 1}, {R, 1}, {R, 1}}},
    {"TwoByteCutByEnd", "\xC3", {{R, 1}}},
    {"ThreeByteCutByEnd", "A\xE2\x82", {{'A', 1}, {R, 2}}},
    {"FourByteCutByEnd", "\xF0\x9F\x98", {{R, 3}}},
    {"CutByAscii", "\xE2\x82Z", {{R, 2}, {'Z', 1}}},
    {"CutByALead", "\xF0\x9F\xC3\xA9", {{R, 2}, {0xE9, 2}}},
    {"FiveByteForm", "\xF8\x88\x80\x80\x80", {{R, 1}, {R, 1}, {R, 1}, {R, 1}, {R, 1}}},
    // The standard's own example of maximal subparts.
    {"StandardExample",
     "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
     {{'a', 1}, {R, 3}, {R, 2}, {R, 1}, {'b', 1}, {R, 1}, {'c', 1}, {R, 1}, {R, 1}, {'d', 1}}},
};

std::string nameOf(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(WellFormed, Utf8Decode, ::testing::ValuesIn(kWellFormed), nameOf);
INSTANTIATE_TEST_SUITE_P(IllFormed, Utf8Decode, ::testing::ValuesIn(kIllFormed), nameOf);

// However a text is cut, decoding what is left takes only bytes that are
// there: every prefix of every case, each in a buffer of its own length.
TEST(Utf8DecodeBounds, EveryPrefixStaysInsideItsBytes) {
    std::vector<Case> all(std::begin(kWellFormed), std::end(kWellFormed));
    all.insert(all.end(), std::begin(kIllFormed), std::end(kIllFormed));
    for (const Case& c : all) {
        for (size_t n = 0; n <= c.bytes.size(); ++n) {
            SCOPED_TRACE(std::string(c.name) + " cut to " + std::to_string(n));
            size_t taken = 0;
            for (const auto& step : decodeAll(c.bytes.substr(0, n))) {
                taken += step.second;
            }
            EXPECT_EQ(taken, n);
        }
    }
}

} // namespace
