// Strings: the C library's text handling behind rynString names, and a few
// helpers of its own (substring test, character replacement, zero padding).
#include "rynutil.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/rynassert.h"

namespace {

// Characters arrive as int and compare as signed 8-bit chars.
inline char asChar(int chr) {
    return static_cast<char>(chr);
}

} // namespace

extern "C" {

int rynStringGetLength(const char* text) {
    return static_cast<int>(std::strlen(text));
}

char* rynStringGetChrAdress(const char* text, int chr) {
    return const_cast<char*>(std::strchr(text, asChar(chr)));
}

int rynStringGetChrPosition(const char* text, int chr) {
    const char c = asChar(chr);
    for (int i = 0; text[i] != '\0'; i++) {
        if (text[i] == c) {
            return i;
        }
    }
    return -1;
}

bool rynStringEquals(const char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

char* rynStringConcat(const char* a, const char* b) {
    const size_t la = std::strlen(a);
    const size_t lb = std::strlen(b);
    char* s = RYN_CHECK_ALLOC(static_cast<char*>(std::malloc(la + lb + 1)));
    std::memcpy(s, a, la);
    std::memcpy(s + la, b, lb + 1);
    return s;
}

char* rynStringConcat1(char* dst, const char* src) {
    return std::strcat(dst, src);
}

char* rynStringConcatEx(const char* src, int start, int end, const char* src2, int start2,
                        int end2) {
    // A reversed range contributes nothing instead of a negative length.
    const size_t n1 = end > start ? static_cast<size_t>(end - start) : 0;
    const size_t n2 = end2 > start2 ? static_cast<size_t>(end2 - start2) : 0;
    char* s = RYN_CHECK_ALLOC(static_cast<char*>(std::malloc(n1 + n2 + 1)));
    if (n1 > 0) {
        std::memcpy(s, src + start, n1);
    }
    if (n2 > 0) {
        std::memcpy(s + n1, src2 + start2, n2);
    }
    s[n1 + n2] = '\0';
    return s;
}

char* rynStringCopy(char* dst, const char* src) {
    return std::strcpy(dst, src);
}

char* rynStringCopyEx(char* dst, const char* src, int start, int end) {
    if (end <= start) {
        dst[0] = '\0';
        return dst;
    }
    const size_t n = static_cast<size_t>(end - start);
    std::memmove(dst, src + start, n);
    dst[n] = '\0';
    return dst;
}

bool rynStringContains(const char* text, const char* part) {
    // An empty part never occurs; no length limit applies.
    if (text == nullptr || part == nullptr || part[0] == '\0') {
        return false;
    }
    return std::strstr(text, part) != nullptr;
}

void rynStringReplaceChrInString(char* text, int chr, const char* replacement) {
    const char c = asChar(chr);
    if (c == '\0' || std::strchr(text, c) == nullptr) {
        return;
    }
    // Built without a fixed working buffer, so any length works; the caller's
    // text must have room for the result.
    std::string result;
    for (const char* p = text; *p != '\0'; p++) {
        if (*p == c) {
            result += replacement;
        } else {
            result += *p;
        }
    }
    std::memcpy(text, result.c_str(), result.size() + 1);
}

int rynStringChrCountInString(const char* text, int chr) {
    const char c = asChar(chr);
    int count = 0;
    for (const char* p = text; *p != '\0'; p++) {
        if (*p == c) {
            count++;
        }
    }
    return count;
}

char* rynString2LowerCase(char* text) {
    for (char* p = text; *p != '\0'; p++) {
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    return text;
}

char* rynString2UpperCase(char* text) {
    for (char* p = text; *p != '\0'; p++) {
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    }
    return text;
}

float rynString2Float(const char* text) {
    return std::strtof(text, nullptr);
}

int rynString2Int(const char* text) {
    // strtol instead of atoi: an out-of-range number saturates rather than being undefined.
    long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX) {
        return INT_MAX;
    }
    if (v < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

bool rynString2Bool(const char* text) {
    return text != nullptr && std::strcmp(text, "true") == 0;
}

char* rynStringParse(char* text, const char* delimiters) {
    return std::strtok(text, delimiters);
}

void rynStringFormatInt(int width, char* buffer, int value) {
    char digits[20];
    const int n = std::snprintf(digits, sizeof digits, "%i", value);
    if (width < n) {
        // Wider than the field: the value is written whole, never before the buffer.
        std::memcpy(buffer, digits, static_cast<size_t>(n) + 1);
        return;
    }
    std::memset(buffer, '0', static_cast<size_t>(width - n));
    std::memcpy(buffer + (width - n), digits, static_cast<size_t>(n));
    buffer[width] = '\0';
}

} // extern "C"
