/*
 * Converts between bytes and text by regrouping bits: three bytes of eight bits become four
 * characters of six, and back. Encoding pads the last group with "=", while decoding strips
 * padding first and then rejects any character without a value.
 */
#include "platform/util/Base64.h"

namespace kalvo::platform {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64::encode(std::span<const uint8_t> in) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((in.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        const uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        for (int k = 18; k >= 0; k -= 6) out.push_back(kAlphabet[(v >> k) & 63]);
    }
    // One byte left gives two characters and "==", two give three and "=". The byte 77 becomes 19
    // and 16, so "TQ==".
    if (i < in.size()) {
        uint32_t v = uint32_t(in[i]) << 16;
        if (i + 1 < in.size()) v |= uint32_t(in[i + 1]) << 8;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(i + 1 < in.size() ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::string Base64::encode(std::string_view bytes) {
    return encode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<uint8_t>> Base64::decode(std::string_view text) {
    std::size_t end = text.size();
    // A non-zero multiple of four is at least 4, so `end - 2` stays in range. Any other "=" fails
    // in `valueOf`.
    if (end % 4 == 0 && end > 0 && text[end - 1] == '=') end -= text[end - 2] == '=' ? 2 : 1;
    // One character left over carries fewer than eight bits: no encoder ends that way.
    if (end % 4 == 1) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(end / 4 * 3 + 2);
    uint32_t bits = 0;
    int count = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const int v = valueOf(text[i]);
        if (v < 0) return std::nullopt;
        bits = (bits << 6) | uint32_t(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            // Bits already written stay above `count`; the cast cuts them off.
            out.push_back(uint8_t(bits >> count));
        }
    }
    return out;
}

}  // namespace kalvo::platform
