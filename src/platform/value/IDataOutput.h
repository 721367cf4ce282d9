#pragma once

#include <cstdint>
#include <span>

#include "platform/value/Value.h"

namespace kalvo::platform {

// What an externalizable class writes its wire form to (the counterpart of IDataInput).
class IDataOutput {
public:
    virtual ~IDataOutput() = default;
    virtual void writeBoolean(bool v) = 0;
    virtual void writeByte(int32_t v) = 0;
    virtual void writeShort(int32_t v) = 0;
    virtual void writeInt(int32_t v) = 0;
    virtual void writeUnsignedInt(uint32_t v) = 0;
    virtual void writeFloat(double v) = 0;
    virtual void writeDouble(double v) = 0;
    virtual void writeUTF(std::string_view s) = 0;
    virtual void writeUTFBytes(std::string_view s) = 0;
    virtual void writeBytes(std::span<const uint8_t> bytes) = 0;
    virtual void writeObject(const Value& v) = 0;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::IDataOutput;
}  // namespace kalvo
