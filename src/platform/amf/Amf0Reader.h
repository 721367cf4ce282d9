#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/amf/Amf3Reader.h"
#include "platform/value/ClassInfo.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

// Reads AMF0 values, as the remoting envelope carries them. The switch marker 0x11 hands one
// value to AMF3; the AMF3 tables, like the AMF0 reference table, last until resetTables() (the
// envelope resets them per header and per body).
class Amf0Reader {
public:
    Amf0Reader(std::span<const uint8_t> data, const ClassRegistry& classes);

    Value readValue();
    void resetTables();

    uint8_t readU8();
    uint16_t readU16();
    uint32_t readU32();
    // A u16 byte length, then UTF-8.
    Text readUtf8();

    std::size_t position() const noexcept { return pos_; }
    std::size_t bytesAvailable() const noexcept { return data_.size() - pos_; }
    bool atEnd() const noexcept { return pos_ >= data_.size(); }
    void setMaxDepth(std::size_t depth) noexcept;
    [[noreturn]] void fail(std::string_view what, std::size_t at) const;

private:
    const uint8_t* take(std::size_t n, std::string_view what);
    Value readNested();
    Text readLongUtf8();
    void readProperties(Object& target, const ClassInfo* cls);

    std::span<const uint8_t> data_;
    const ClassRegistry& classes_;
    Amf3Reader amf3_;
    std::size_t pos_ = 0;
    std::size_t depth_ = 0;
    std::size_t maxDepth_ = kAmfDefaultMaxDepth;
    std::vector<Value> objects_;
    bool referenced_ = false;  // an AMF0 reference was met: the value may hold a cycle
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Amf0Reader;
}  // namespace kalvo
