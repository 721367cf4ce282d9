/*
 * Reads and writes typed values at a moving position in a byte vector. Reads go through take,
 * which checks the bounds, and writes through put, which grows the buffer; both advance position_.
 * Numbers pass through readUnsigned and writeUnsigned, where endian_ decides the byte order, and
 * floating-point values travel as the integer with the same bits.
 */
#include "platform/value/ByteArray.h"

#include <bit>
#include <cstring>

#include "platform/value/Error.h"

namespace kalvo::platform {

void ByteArray::setLength(std::size_t n) {
    bytes_.resize(n);
    if (position_ > n) position_ = n;
}

void ByteArray::clear() {
    bytes_.clear();
    position_ = 0;
}

// The check comes before the move, so a failed read leaves the position alone. The returned
// pointer holds only until the buffer is next resized.
const uint8_t* ByteArray::take(std::size_t n) {
    if (n > bytesAvailable()) throw Error(Text("End of file was encountered."));
    const uint8_t* p = bytes_.data() + position_;
    position_ += n;
    return p;
}

uint64_t ByteArray::readUnsigned(std::size_t n) {
    const uint8_t* p = take(n);
    uint64_t v = 0;
    // Bytes 01 02 read as 0x0102 (258) in big-endian order and as 0x0201 (513) in little-endian
    // order.
    if (endian_ == Endian::BigEndian) {
        for (std::size_t i = 0; i < n; ++i) v = (v << 8) | p[i];
    } else {
        for (std::size_t i = n; i-- > 0;) v = (v << 8) | p[i];
    }
    return v;
}

void ByteArray::put(const uint8_t* p, std::size_t n) {
    // Writes overwrite existing bytes and grow the buffer only past its end. A position beyond the
    // end leaves a gap of zeros: with 2 bytes and position 5, writing one byte gives 6 bytes, of
    // which 2 to 4 are zero.
    if (position_ + n > bytes_.size()) bytes_.resize(position_ + n);
    // An empty source may have a null pointer, which memcpy does not allow even for zero bytes.
    if (n) std::memcpy(bytes_.data() + position_, p, n);
    position_ += n;
}

void ByteArray::writeUnsigned(uint64_t v, std::size_t n) {
    // Room for the widest value, so n must not exceed 8.
    uint8_t buf[8];
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t shift = 8 * (endian_ == Endian::BigEndian ? n - 1 - i : i);
        buf[i] = static_cast<uint8_t>(v >> shift);
    }
    put(buf, n);
}

bool ByteArray::readBoolean() {
    return readUnsignedByte() != 0;
}
int8_t ByteArray::readByte() {
    return static_cast<int8_t>(readUnsigned(1));
}
uint8_t ByteArray::readUnsignedByte() {
    return static_cast<uint8_t>(readUnsigned(1));
}
int16_t ByteArray::readShort() {
    return static_cast<int16_t>(readUnsigned(2));
}
uint16_t ByteArray::readUnsignedShort() {
    return static_cast<uint16_t>(readUnsigned(2));
}
int32_t ByteArray::readInt() {
    return static_cast<int32_t>(readUnsigned(4));
}
uint32_t ByteArray::readUnsignedInt() {
    return static_cast<uint32_t>(readUnsigned(4));
}
double ByteArray::readFloat() {
    return std::bit_cast<float>(static_cast<uint32_t>(readUnsigned(4)));
}
double ByteArray::readDouble() {
    return std::bit_cast<double>(readUnsigned(8));
}

Text ByteArray::readUTF() {
    // The length prefix is consumed before a short body can be noticed, so the start is kept to
    // put the position back on failure.
    const std::size_t start = position_;
    const uint16_t n = readUnsignedShort();
    if (n > bytesAvailable()) {
        position_ = start;
        throw Error(Text("End of file was encountered."));
    }
    return readUTFBytes(n);
}

Text ByteArray::readUTFBytes(std::size_t length) {
    const uint8_t* p = take(length);
    return Text::decodeUtf8(std::string_view(reinterpret_cast<const char*>(p), length));
}

void ByteArray::readBytes(std::vector<uint8_t>& out, std::size_t length) {
    if (length == 0) length = bytesAvailable();
    // Throws before out is touched when fewer than length bytes are left.
    const uint8_t* p = take(length);
    out.insert(out.end(), p, p + length);
}

void ByteArray::writeBoolean(bool v) {
    writeUnsigned(v ? 1 : 0, 1);
}
void ByteArray::writeByte(int32_t v) {
    // Only the low 8 bits are kept: -1 is written as FF and 300 as 2C.
    writeUnsigned(static_cast<uint32_t>(v), 1);
}
void ByteArray::writeShort(int32_t v) {
    writeUnsigned(static_cast<uint32_t>(v), 2);
}
void ByteArray::writeInt(int32_t v) {
    writeUnsigned(static_cast<uint32_t>(v), 4);
}
void ByteArray::writeUnsignedInt(uint32_t v) {
    writeUnsigned(v, 4);
}
void ByteArray::writeFloat(double v) {
    writeUnsigned(std::bit_cast<uint32_t>(static_cast<float>(v)), 4);
}
void ByteArray::writeDouble(double v) {
    writeUnsigned(std::bit_cast<uint64_t>(v), 8);
}

void ByteArray::writeUTF(std::string_view s) {
    // Checked before the prefix goes out, so a rejected text writes nothing. The limit counts
    // UTF-8 bytes, not characters, since the prefix has 16 bits.
    if (s.size() > 0xFFFF) throw Error(Text("writeUTF: text longer than 65535 bytes"));
    writeUnsigned(s.size(), 2);
    writeUTFBytes(s);
}

void ByteArray::writeUTFBytes(std::string_view s) {
    put(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}
void ByteArray::writeBytes(std::span<const uint8_t> data) {
    put(data.data(), data.size());
}

Text ByteArray::toString() const {
    return Text::decodeUtf8(std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()));
}

}  // namespace kalvo::platform
