/*
 * Decodes byte fields, texts and bit fields from a span through one shared position. Byte fields
 * first drop a partly read byte, then check the length, then advance, so a failed one throws
 * before the position moves. Bit fields load one byte at a time into current_ and hand out its
 * bits from the top.
 */
#include "platform/swf/SwfInput.h"

#include <algorithm>

namespace kalvo::platform {

void SwfInput::need(std::size_t n) const {
    // Comparing with remaining() instead of adding n to pos_ keeps a huge n from wrapping around.
    if (n > remaining())
        throw SwfError("truncated data: " + std::to_string(n) + " bytes wanted at offset " + std::to_string(pos_) +
                       ", " + std::to_string(remaining()) + " left");
}

uint8_t SwfInput::u8() {
    align();
    need(1);
    return bytes_[pos_++];
}

uint16_t SwfInput::u16() {
    align();
    need(2);
    const uint16_t v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

uint32_t SwfInput::u32() {
    align();
    need(4);
    const uint32_t v = uint32_t(bytes_[pos_]) | (uint32_t(bytes_[pos_ + 1]) << 8) | (uint32_t(bytes_[pos_ + 2]) << 16) |
                       (uint32_t(bytes_[pos_ + 3]) << 24);
    pos_ += 4;
    return v;
}

std::span<const uint8_t> SwfInput::bytes(std::size_t n) {
    align();
    need(n);
    auto view = bytes_.subspan(pos_, n);
    pos_ += n;
    return view;
}

std::string SwfInput::string() {
    align();
    const auto start = bytes_.begin() + static_cast<std::ptrdiff_t>(pos_);
    const auto zero = std::find(start, bytes_.end(), uint8_t{0});
    if (zero == bytes_.end()) throw SwfError("unterminated text at offset " + std::to_string(pos_));
    std::string text(start, zero);
    pos_ += text.size() + 1;
    return text;
}

uint32_t SwfInput::ub(unsigned n) {
    if (n > 32) throw SwfError("bit field of " + std::to_string(n) + " bits");
    uint32_t v = 0;
    for (unsigned i = 0; i < n; ++i) {
        // A field may span bytes, so the next one is loaded only when a bit of it is wanted.
        if (bitsLeft_ == 0) {
            need(1);
            current_ = bytes_[pos_++];
            bitsLeft_ = 8;
        }
        --bitsLeft_;
        v = (v << 1) | ((current_ >> bitsLeft_) & 1u);
    }
    return v;
}

int32_t SwfInput::sb(unsigned n) {
    if (n == 0) return 0;
    const uint32_t v = ub(n);
    if (n == 32) return static_cast<int32_t>(v);
    // Sign-extend from bit n - 1.
    const uint32_t sign = 1u << (n - 1);
    // With n = 5 and raw bits 11111, v is 31 and sign is 16: 31 ^ 16 = 15, and 15 - 16 = -1.
    return static_cast<int32_t>((v ^ sign) - sign);
}

}  // namespace kalvo::platform
