#include "platform/value/Utf8.h"

#include <cstring>

namespace kalvo::platform {

std::size_t findInvalidUtf8(std::string_view s) noexcept {
    const auto* begin = reinterpret_cast<const unsigned char*>(s.data());
    const auto* p = begin;
    const auto* end = p + s.size();
    while (p < end) {
        // Most wire text is ASCII: skip it eight bytes at a time.
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (word & 0x8080808080808080ull) break;
            p += 8;
        }
        if (p == end) break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const Utf8Step step = decodeUtf8Step(p, end);
        if (!step.valid) return static_cast<std::size_t>(p - begin);
        p += step.length;
    }
    return s.size();
}

std::string repairUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 8);
    std::size_t good = findInvalidUtf8(s);
    out.append(s.substr(0, good));
    const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + good;
    const auto* end = reinterpret_cast<const unsigned char*>(s.data()) + s.size();
    while (p < end) {
        const Utf8Step step = decodeUtf8Step(p, end);
        if (step.valid)
            out.append(reinterpret_cast<const char*>(p), step.length);
        else
            appendUtf8(out, kReplacementCharacter);
        p += step.length;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace kalvo::platform
