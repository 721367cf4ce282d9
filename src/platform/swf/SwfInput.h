#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/value/Error.h"

namespace kalvo::platform {

// A movie file that cannot be read: damaged, truncated, or beyond the reader's limits. Loaders
// report it as an I/O error.
class SwfError : public Error {
public:
    explicit SwfError(const std::string& message) : Error(Text(message)) {}
};

// A cursor over outside bytes: little-endian byte fields, and bit fields read most significant
// bit first. Every read is checked against the bytes left; a read beyond them throws SwfError.
// A group of bit fields starts at a fresh byte (align()), as the file format lays them out.
class SwfInput {
public:
    explicit SwfInput(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ >= bytes_.size(); }

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int16_t s16() { return static_cast<int16_t>(u16()); }
    // n bytes as a view into the input.
    std::span<const uint8_t> bytes(std::size_t n);
    // Everything left.
    std::span<const uint8_t> rest() { return bytes(remaining()); }
    void skip(std::size_t n) { bytes(n); }
    // A text ended by a zero byte (the zero is consumed, not kept).
    std::string string();

    // Bit fields. align() drops the bits left in the current byte.
    uint32_t ub(unsigned n);
    int32_t sb(unsigned n);
    // 16.16 fixed point in n bits.
    double fb(unsigned n) { return sb(n) / 65536.0; }
    bool flag() { return ub(1) != 0; }
    void align() { bitsLeft_ = 0; }

private:
    void need(std::size_t n) const;

    std::span<const uint8_t> bytes_;
    std::size_t pos_ = 0;
    uint8_t current_ = 0;
    unsigned bitsLeft_ = 0;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::SwfError;
using platform::SwfInput;
}  // namespace kalvo
