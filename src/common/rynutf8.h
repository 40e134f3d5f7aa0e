// UTF-8 decoding for text drawn in TrueType fonts: one character at a time,
// bounded by the bytes the caller has, ill-formed input as U+FFFD.
#ifndef RYN_COMMON_UTF8_H
#define RYN_COMMON_UTF8_H

#include <cstddef>

namespace ryn::utf8 {

constexpr char32_t kReplacement = 0xFFFD;

struct Step {
    char32_t codePoint; // kReplacement for an ill-formed sequence
    size_t length;      // bytes taken, 1 to 4
};

// Decodes the character that starts at `at`, reading at most `available`
// bytes (at least 1). An ill-formed sequence becomes one U+FFFD per maximal
// subpart: the longest prefix that could still begin a well-formed sequence
// is taken, and the byte that breaks it starts the next character. So a
// stray continuation byte, an overlong form, a surrogate or a value above
// U+10FFFF never swallows a following valid character, and a sequence cut by
// the end of the bytes is one U+FFFD.
inline Step decode(const char* at, size_t available) {
    const auto byte = [at](size_t i) { return static_cast<unsigned char>(at[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1};
    }
    // The well-formed ranges: the total length, and the range of the second
    // byte, which the lead narrows (no overlong forms, no surrogates, nothing
    // above U+10FFFF); later bytes are always 80..BF.
    size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {kReplacement, 1}; // 80..C1 and F5..FF never start a character
    }
    for (size_t i = 1; i < length; ++i) {
        if (i >= available) {
            return {kReplacement, i};
        }
        const unsigned next = byte(i);
        if (next < low || next > high) {
            return {kReplacement, i};
        }
        value = (value << 6) | (next & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {value, length};
}

} // namespace ryn::utf8

#endif
