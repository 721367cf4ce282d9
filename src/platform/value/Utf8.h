#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kalvo::platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One step of decoding UTF-8: a character, or one maximal invalid subsequence, which stands for
// U+FFFD; `length` is the number of bytes it took (at least 1).
struct Utf8Step {
    char32_t codePoint;
    uint32_t length;
    bool valid;
};

// Decodes at p (p < end) by the well-formed byte sequences only: overlong forms, encoded
// surrogates and values above U+10FFFF are invalid. A lead byte followed by fitting continuation
// bytes that stop short is one invalid subsequence; decoding goes on at the byte that did not fit.
inline Utf8Step decodeUtf8Step(const unsigned char* p, const unsigned char* end) noexcept {
    const unsigned char b = *p;
    if (b < 0x80) return {b, 1, true};
    int need;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the next continuation byte
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        cp = b & 0x0F;
        if (b == 0xE0) lo = 0xA0;  // below: overlong
        if (b == 0xED) hi = 0x9F;  // above: a surrogate
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        cp = b & 0x07;
        if (b == 0xF0) lo = 0x90;  // below: overlong
        if (b == 0xF4) hi = 0x8F;  // above: beyond U+10FFFF
    } else {
        return {kReplacementCharacter, 1, false};
    }
    uint32_t len = 1;
    for (int i = 0; i < need; ++i) {
        if (p + len == end) return {kReplacementCharacter, len, false};
        const unsigned char c = p[len];
        if (c < lo || c > hi) return {kReplacementCharacter, len, false};
        cp = (cp << 6) | (c & 0x3F);
        ++len;
        lo = 0x80;
        hi = 0xBF;
    }
    return {cp, len, true};
}

// The offset of the first invalid subsequence; s.size() when all of s is valid UTF-8.
std::size_t findInvalidUtf8(std::string_view s) noexcept;
inline bool isValidUtf8(std::string_view s) noexcept {
    return findInvalidUtf8(s) == s.size();
}
// s with each maximal invalid subsequence replaced by U+FFFD.
std::string repairUtf8(std::string_view s);
// Appends the UTF-8 form of a code point; a surrogate or a value beyond U+10FFFF appends U+FFFD.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace kalvo::platform
