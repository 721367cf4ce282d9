#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/amf/Amf3Writer.h"
#include "platform/value/ClassInfo.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

// Writes AMF0 values for the remoting envelope. With AMF3 objects on (how a client in AMF3
// encoding writes), every object except a dense array goes through the switch marker 0x11 into
// AMF3; a dense array stays an AMF0 strict array whose elements follow the same rule. Kinds
// AMF0 has no marker for (byte arrays, vectors, dictionaries, XML) always go as AMF3.
class Amf0Writer {
public:
    explicit Amf0Writer(const ClassRegistry& classes, bool amf3Objects = true);

    void writeValue(const Value& v);
    // The switch marker, then v in AMF3 (sharing the AMF3 tables until resetTables()).
    void writeAvmPlus(const Value& v);
    void resetTables();

    void writeU8(uint8_t v) { out_.push_back(v); }
    void writeU16(uint16_t v);
    void writeU32(uint32_t v);
    // A u16 byte length, then the bytes; longer texts are an error.
    void writeUtf8(std::string_view s);
    // Overwrites four bytes at offset (for lengths known only afterwards).
    void patchU32(std::size_t offset, uint32_t v);

    const std::vector<uint8_t>& bytes() const noexcept { return out_; }
    std::vector<uint8_t> takeBytes() { return std::move(out_); }
    void setMaxDepth(std::size_t depth) noexcept;

private:
    [[noreturn]] void fail(std::string_view what) const;
    void writeNested(const Value& v);
    void writeNumber(double d);
    void writeText(const Text& t);
    bool writeReference(const Object& o);
    void writeProperties(const Object& o, const ClassInfo* cls);

    const ClassRegistry& classes_;
    bool amf3Objects_;
    Amf3Writer amf3_;
    std::vector<uint8_t> out_;
    std::unordered_map<const Object*, uint16_t> objects_;
    std::size_t depth_ = 0;
    std::size_t maxDepth_ = kAmfDefaultMaxDepth;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Amf0Writer;
}  // namespace kalvo
