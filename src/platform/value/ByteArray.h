#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/value/Object.h"

namespace kalvo::platform {

enum class Endian : uint8_t { BigEndian, LittleEndian };

// A growable byte buffer with a read/write position, as the wire's byte array. Reads past the
// end throw Error and leave the position where it was.
class ByteArray : public Object {
public:
    ByteArray() = default;
    explicit ByteArray(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::vector<uint8_t>& bytes() { return bytes_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::span<const uint8_t> view() const { return bytes_; }
    std::size_t length() const { return bytes_.size(); }
    // Shrinking moves the position back to the new end.
    void setLength(std::size_t n);
    std::size_t position() const { return position_; }
    void setPosition(std::size_t p) { position_ = p; }
    std::size_t bytesAvailable() const { return position_ < bytes_.size() ? bytes_.size() - position_ : 0; }
    Endian endian() const { return endian_; }
    void setEndian(Endian e) { endian_ = e; }
    void clear();

    bool readBoolean();
    int8_t readByte();
    uint8_t readUnsignedByte();
    int16_t readShort();
    uint16_t readUnsignedShort();
    int32_t readInt();
    uint32_t readUnsignedInt();
    double readFloat();
    double readDouble();
    Text readUTF();
    Text readUTFBytes(std::size_t length);
    // Appends length bytes (all that are left when 0) to out.
    void readBytes(std::vector<uint8_t>& out, std::size_t length = 0);

    void writeBoolean(bool v);
    void writeByte(int32_t v);
    void writeShort(int32_t v);
    void writeInt(int32_t v);
    void writeUnsignedInt(uint32_t v);
    void writeFloat(double v);
    void writeDouble(double v);
    // Throws Error when s is longer than 65535 bytes.
    void writeUTF(std::string_view s);
    void writeUTFBytes(std::string_view s);
    void writeBytes(std::span<const uint8_t> data);

    Text toString() const override;

private:
    const uint8_t* take(std::size_t n);
    uint64_t readUnsigned(std::size_t n);
    void writeUnsigned(uint64_t v, std::size_t n);
    void put(const uint8_t* p, std::size_t n);

    std::vector<uint8_t> bytes_;
    std::size_t position_ = 0;
    Endian endian_ = Endian::BigEndian;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::ByteArray;
using platform::Endian;
}  // namespace kalvo
