// String helpers: search, concatenation, copies, replacement, conversions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rynutil.h"

namespace {

// Checks the C-string helpers on literals, local buffers and allocated results. The two allocating
// concatenations return blocks that the caller must free, while the copying, appending, replacing
// and converting functions write into a buffer whose size they are not told, so each test provides
// enough room. Ranges run from a start index up to an end index that is not included.
// rynStringParse keeps its place between calls and changes the text it splits.
TEST(String, LengthSearchAndEquality) {
    EXPECT_EQ(rynStringGetLength(""), 0);
    EXPECT_EQ(rynStringGetLength("hello"), 5);
    const char* text = "abcb";
    EXPECT_EQ(rynStringGetChrAdress(text, 'c'), text + 2);
    EXPECT_EQ(rynStringGetChrAdress(text, 'z'), nullptr);
    EXPECT_EQ(rynStringGetChrAdress(text, 0), text + 4) << "searching for 0 finds the terminator";
    EXPECT_EQ(rynStringGetChrPosition(text, 'a'), 0);
    EXPECT_EQ(rynStringGetChrPosition(text, 'b'), 1);
    EXPECT_EQ(rynStringGetChrPosition(text, 'z'), -1);
    // Unlike the address search, the position search does not find the terminator.
    EXPECT_EQ(rynStringGetChrPosition(text, 0), -1);
    // Characters compare as signed 8-bit values: 0xE9 and -23 are the same character.
    EXPECT_EQ(rynStringGetChrPosition("caf\xE9", 0xE9), 3);
    EXPECT_EQ(rynStringGetChrPosition("caf\xE9", -23), 3);
    EXPECT_TRUE(rynStringEquals("abc", "abc"));
    EXPECT_FALSE(rynStringEquals("abc", "Abc"));
    EXPECT_FALSE(rynStringEquals("abc", "abcd"));
}

TEST(String, ConcatenationAllocatesExactly) {
    char* s = rynStringConcat("ab", "cde");
    EXPECT_STREQ(s, "abcde");
    EXPECT_EQ(std::strlen(s), 5u);
    std::free(s);
    // Characters 1 and 2 of the first text give "bc", and characters 0 and 1 of the second give
    // "xy".
    s = rynStringConcatEx("abcdef", 1, 3, "xyz", 0, 2);
    EXPECT_STREQ(s, "bcxy");
    std::free(s);
    s = rynStringConcatEx("abc", 0, 4, "", 0, 0); // end one past the last copies the terminator
    EXPECT_STREQ(s, "abc");
    std::free(s);
    s = rynStringConcatEx("abc", 2, 1, "xyz", 1, 3); // a reversed range is empty
    EXPECT_STREQ(s, "yz");
    std::free(s);
    char buf[16] = "ab";
    // Appends in place, so the buffer needs room for both texts and the terminator, here 5 of 16
    // bytes.
    rynStringConcat1(buf, "cd");
    EXPECT_STREQ(buf, "abcd");
}

TEST(String, CopyAndRangeCopy) {
    char buf[16];
    rynStringCopy(buf, "hello");
    EXPECT_STREQ(buf, "hello");
    // An empty range still writes a terminator. Without it the earlier "hello" would remain.
    rynStringCopyEx(buf, "abcdef", 2, 2);
    EXPECT_STREQ(buf, "");
    rynStringCopyEx(buf, "abcdef", 1, 4);
    EXPECT_STREQ(buf, "bcd");
    rynStringCopyEx(buf, "abcdef", 4, 1);
    EXPECT_STREQ(buf, "");
}

TEST(String, Contains) {
    // A null on either side and an empty part all give false, whereas strstr would find an empty
    // part. In "aab" the first attempt fails at its second character, so the search must resume at
    // index 1 and not behind the mismatch.
    struct Case {
        const char* text;
        const char* part;
        bool expected;
    } cases[] = {
        {"bold field", "ld", true}, // the first candidate (the l of bold) fails
        {"bold field", "", false},
        {"bold field", "fields", false},
        {"bold field", "bold field", true},
        {"aab", "ab", true},
        {nullptr, "a", false},
        {"a", nullptr, false},
    };
    for (const Case& k : cases) {
        // Building a std::string from a null pointer is undefined, so null gets a readable
        // substitute in the trace.
        SCOPED_TRACE(std::string(k.text ? k.text : "(null)") + " / " +
                     (k.part ? k.part : "(null)"));
        EXPECT_EQ(rynStringContains(k.text, k.part), k.expected);
    }
}

TEST(String, ContainsHasNoLengthLimit) {
    // Many starting points match 300 characters and then fail. The real match begins at 4700.
    std::string text(5000, 'x');
    text += "needle";
    std::string part(300, 'x');
    part += "needle";
    EXPECT_TRUE(rynStringContains(text.c_str(), part.c_str()));
    EXPECT_FALSE(rynStringContains(part.c_str(), text.c_str()));
}

TEST(String, ReplaceChr) {
    char buf[64] = "abcb";
    // Each b becomes two characters, so the text grows in place from 4 to 6.
    rynStringReplaceChrInString(buf, 'b', "XY");
    EXPECT_STREQ(buf, "aXYcXY");
    rynStringReplaceChrInString(buf, 'q', "ZZ");
    EXPECT_STREQ(buf, "aXYcXY");
    rynStringReplaceChrInString(buf, 'X', "X-X"); // replacements are not scanned again
    EXPECT_STREQ(buf, "aX-XYcX-XY");
    // An empty replacement deletes the character.
    rynStringReplaceChrInString(buf, 'Y', "");
    EXPECT_STREQ(buf, "aX-XcX-X");
}

TEST(String, ReplaceChrBeyondTheOldWorkingBuffers) {
    // Runs longer than 49 characters and results longer than 199 are built whole.
    std::string text = std::string(120, 'a') + "/" + std::string(120, 'b') + "/";
    // The text grows from 242 to 250 characters, so the buffer must be larger than the original.
    std::vector<char> buf(1024);
    std::memcpy(buf.data(), text.c_str(), text.size() + 1);
    rynStringReplaceChrInString(buf.data(), '/', "<sep>");
    EXPECT_EQ(std::string(buf.data()),
              std::string(120, 'a') + "<sep>" + std::string(120, 'b') + "<sep>");
}

TEST(String, ChrCount) {
    EXPECT_EQ(rynStringChrCountInString("hello world", 'l'), 3);
    EXPECT_EQ(rynStringChrCountInString("hello world", 'z'), 0);
    // The terminator is not counted as an occurrence.
    EXPECT_EQ(rynStringChrCountInString("hello", 0), 0);
    std::string longText(500, 'l'); // past the old 127-character copy
    EXPECT_EQ(rynStringChrCountInString(longText.c_str(), 'l'), 500);
}

TEST(String, CaseConversion) {
    char buf[16] = "MiXeD 42!";
    rynString2LowerCase(buf);
    EXPECT_STREQ(buf, "mixed 42!");
    rynString2UpperCase(buf);
    EXPECT_STREQ(buf, "MIXED 42!");
}

TEST(String, Conversions) {
    EXPECT_FLOAT_EQ(rynString2Float("3.25xyz"), 3.25f);
    // Text without a number gives 0, which a caller cannot tell from a real zero.
    EXPECT_EQ(rynString2Float("abc"), 0.0f);
    EXPECT_EQ(rynString2Int("  -42 apples"), -42);
    EXPECT_EQ(rynString2Int("none"), 0);
    // Too large a number stops at the highest int instead of wrapping.
    EXPECT_EQ(rynString2Int("99999999999"), 2147483647);
    EXPECT_TRUE(rynString2Bool("true"));
    // Only the exact lower-case word counts, with nothing after it.
    EXPECT_FALSE(rynString2Bool("True"));
    EXPECT_FALSE(rynString2Bool("yes"));
    EXPECT_FALSE(rynString2Bool("true "));
}

TEST(String, ParseTokens) {
    // An array, because parsing writes terminators into the text and a literal must not be
    // modified.
    char text[] = "one, two,,three";
    std::vector<std::string> tokens;
    // The first call passes the text, and later ones pass null to continue in it. Each character
    // of ", " is a delimiter by itself, and a run of them yields no empty tokens.
    for (char* t = rynStringParse(text, ", "); t; t = rynStringParse(nullptr, ", ")) {
        tokens.push_back(t);
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(std::string(text), "one") << "delimiters after a token become terminators";
}

TEST(String, FormatInt) {
    // The width is a minimum, so longer numbers are not cut. Zeros go in front of the minus sign:
    // -5 takes two characters, and width 4 adds two zeros to make "00-5".
    struct Case {
        int width;
        int value;
        const char* expected;
    } cases[] = {
        {5, 42, "00042"}, {3, 7, "007"},     {3, 123, "123"}, {4, -5, "00-5"},
        {1, 0, "0"},      {2, 4567, "4567"}, {0, 9, "9"},     {3, -2147483647 - 1, "-2147483648"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expected);
        // Guard bytes on both sides catch writes outside the result.
        char buf[40];
        std::memset(buf, '#', sizeof buf);
        rynStringFormatInt(k.width, buf + 8, k.value);
        EXPECT_STREQ(buf + 8, k.expected);
        for (int i = 0; i < 8; i++) {
            EXPECT_EQ(buf[i], '#');
        }
        // The first byte behind the terminator. For "00042" that is 8 + 5 + 1 = 14.
        const size_t end = 8 + std::strlen(k.expected) + 1;
        for (size_t i = end; i < sizeof buf; i++) {
            EXPECT_EQ(buf[i], '#');
        }
    }
}

} // namespace
