#pragma once

#include <cstdint>

namespace kalvo::platform {

// The type markers of AMF3.
enum class Amf3Marker : uint8_t {
    Undefined = 0x00,
    Null = 0x01,
    False = 0x02,
    True = 0x03,
    Integer = 0x04,
    Double = 0x05,
    String = 0x06,
    XmlDocument = 0x07,
    Date = 0x08,
    Array = 0x09,
    Object = 0x0A,
    Xml = 0x0B,
    ByteArray = 0x0C,
    VectorInt = 0x0D,
    VectorUint = 0x0E,
    VectorDouble = 0x0F,
    VectorObject = 0x10,
    Dictionary = 0x11,
};

// The integer marker holds 29 signed bits; numbers outside go as doubles.
inline constexpr int32_t kAmf3IntMin = -(1 << 28);
inline constexpr int32_t kAmf3IntMax = (1 << 28) - 1;
// Lengths and reference indices are 28-bit.
inline constexpr uint32_t kAmf3MaxLength = (1u << 28) - 1;
// How deep values may nest on read and write; deeper input is refused rather than risking the stack.
inline constexpr std::size_t kAmfDefaultMaxDepth = 256;

}  // namespace kalvo::platform
