#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/value/Value.h"

namespace kalvo::platform {

// What an externalizable class reads its wire form from: big-endian primitives and nested
// values that share the reference tables of the value being read.
class IDataInput {
public:
    virtual ~IDataInput() = default;
    virtual bool readBoolean() = 0;
    virtual int8_t readByte() = 0;
    virtual uint8_t readUnsignedByte() = 0;
    virtual int16_t readShort() = 0;
    virtual uint16_t readUnsignedShort() = 0;
    virtual int32_t readInt() = 0;
    virtual uint32_t readUnsignedInt() = 0;
    virtual double readFloat() = 0;
    virtual double readDouble() = 0;
    // A u16 byte length, then that many bytes of UTF-8.
    virtual Text readUTF() = 0;
    virtual Text readUTFBytes(uint32_t length) = 0;
    virtual void readBytes(std::vector<uint8_t>& out, uint32_t length) = 0;
    virtual Value readObject() = 0;
    virtual std::size_t bytesAvailable() const = 0;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::IDataInput;
}  // namespace kalvo
