/*
 * Pads, escapes, strips and checks texts without keeping any state. Apart from pad, which measures
 * in UTF-16 units, the functions go through the text byte by byte; the characters they look for
 * are ASCII, and in UTF-8 such bytes do not occur inside a longer character.
 */
#include "core/utils/StringUtils.h"

#include <string>

#include "platform/value/Error.h"

namespace kalvo {

namespace {

std::string without(std::string_view s, char drop) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != drop) out.push_back(c);
    return out;
}

}  // namespace

Text StringUtils::pad(const Text& text, int32_t length, const Text& fill) {
    const int32_t have = text.utf16Length();
    if (have > length) throw Error(Text("cannot pad string because string is already longer"));
    std::string out;
    out.reserve(static_cast<std::size_t>(length - have) * fill.size() + text.size());
    // Each round adds the whole fill: "7" padded to 3 with "0" gives "007", but with "ab" it gives
    // "abab7".
    for (int32_t i = have; i < length; ++i) out.append(fill.view());
    out.append(text.view());
    return Text(out);
}

Text StringUtils::escapeHTML(const Text& text) {
    if (text.empty()) return text;
    std::string out;
    out.reserve(text.size());
    // A single pass keeps the entities it writes from being escaped again.
    for (char c : text.view()) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out.push_back(c);
        }
    }
    return Text(out);
}

Text StringUtils::stripSpaces(const Text& text) {
    if (text.isNull()) return text;
    return Text(without(text.view(), ' '));
}

Text StringUtils::stripReturn(const Text& text) {
    if (text.empty()) return text;
    return Text(without(text.view(), '\r'));
}

bool StringUtils::isNumString(const Text& text) {
    const std::string_view s = text.view();
    // Ten digits are enough for 4294967295 and cannot overflow the 64-bit value below.
    if (s.empty() || s.size() > 10) return false;
    if (s.size() > 1 && s.front() == '0') return false;
    uint64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value <= 4294967295ull;
}

}  // namespace kalvo
