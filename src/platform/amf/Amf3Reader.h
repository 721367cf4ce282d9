#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/amf/Amf3Marker.h"
#include "platform/amf/Amf3Traits.h"
#include "platform/value/ClassInfo.h"
#include "platform/value/IDataInput.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

// Reads AMF3 values from a byte span it does not own. Nothing read is trusted: every length,
// count and reference is checked against what is left and what was read, nesting is capped, and
// each failure is an AmfError naming the problem and its offset.
//
// Objects under an alias become instances of the class the registry binds to it at read time
// (made by its factory, sealed members set by the property setters); members the class does not
// declare go to its undeclared members. An alias with no class gives an UnknownAliasObject.
class Amf3Reader : public IDataInput {
public:
    Amf3Reader(std::span<const uint8_t> data, const ClassRegistry& classes);
    ~Amf3Reader() override;
    Amf3Reader(const Amf3Reader&) = delete;
    Amf3Reader& operator=(const Amf3Reader&) = delete;

    // One whole value, with reference tables of its own.
    Value readValue();
    // A value that shares the reference tables of those read since the last resetTables():
    // the remoting envelope reads the AMF3 values of one header or body this way.
    Value readValueSharedTables();
    void resetTables();
    // Breaks every reference among the objects read since the last reset, then resets: for a
    // read that is given up, whose partial graph may hold cycles.
    void abandonTables() noexcept;
    // True when the values read since the last reset hold a cycle; then releaseOrphans(result)
    // breaks the cycles of objects the input replaced and result no longer reaches.
    bool sawCycle() const noexcept { return cyclic_; }
    void releaseOrphans(const Value& result) noexcept;

    std::size_t position() const noexcept { return pos_; }
    void setPosition(std::size_t p) noexcept { pos_ = p < data_.size() ? p : data_.size(); }
    bool atEnd() const noexcept { return pos_ >= data_.size(); }
    std::size_t bytesAvailable() const override { return data_.size() - pos_; }
    void setMaxDepth(std::size_t depth) noexcept { maxDepth_ = depth; }

    // For externalizable classes: readObject reads a value nested in the one being read.
    bool readBoolean() override;
    int8_t readByte() override;
    uint8_t readUnsignedByte() override;
    int16_t readShort() override;
    uint16_t readUnsignedShort() override;
    int32_t readInt() override;
    uint32_t readUnsignedInt() override;
    double readFloat() override;
    double readDouble() override;
    Text readUTF() override;
    Text readUTFBytes(uint32_t length) override;
    void readBytes(std::vector<uint8_t>& out, uint32_t length) override;
    Value readObject() override;

    // The parts of the format, for readers built on this one.
    uint32_t readU29() {
        if (pos_ < data_.size() && data_[pos_] < 0x80) [[likely]]
            return data_[pos_++];  // the common one-byte form
        return readLongU29();
    }
    Text readString();

private:
    [[noreturn]] void fail(std::string_view what, std::size_t at) const;
    [[noreturn]] void failHere(std::string_view what) const { fail(what, pos_); }
    const uint8_t* take(std::size_t n, std::string_view what) {
        if (n > data_.size() - pos_) [[unlikely]]
            failTake(n, what);
        const uint8_t* p = data_.data() + pos_;
        pos_ += n;
        return p;
    }
    // A reference past the end of a table: table names it ("string"), entries its entries ("strings").
    [[noreturn, gnu::noinline]] void failReference(std::string_view table, std::string_view entries, uint32_t index,
                                                   std::size_t size, std::size_t at) const;
    [[noreturn]] void failTake(std::size_t n, std::string_view what) const;
    void needElements(uint64_t count, uint64_t bytesEach, std::string_view what) const {
        // Every element takes at least bytesEach bytes, so a count beyond what is left is a lie:
        // refusing it here keeps allocations bounded by the input's size.
        if (count > bytesAvailable() / bytesEach) [[unlikely]]
            failCount(count, what);
    }
    [[noreturn]] void failCount(uint64_t count, std::string_view what) const;
    uint64_t readBig(std::size_t n);
    uint64_t readBig8() {
        const uint8_t* p = take(8, "number");
        uint64_t v;
        std::memcpy(&v, p, 8);
        if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
        return v;
    }
    uint32_t readLongU29();
    Value readInteger() {
        const uint32_t v = readU29();
        // 29-bit two's complement.
        return Value(static_cast<int32_t>(v & 0x10000000 ? static_cast<int64_t>(v) - 0x20000000 : v));
    }

    Value readNested();
    // Everything but scalars: apart, so the scalar path stays short.
    [[gnu::noinline]] Value readContainer(std::size_t markerAt, uint8_t marker);
    // A U29 header whose low bit says inline (then returns true and sets value) or reference
    // (then sets ref to the referenced object).
    bool readObjectHeader(uint32_t& value, Value& ref) {
        const std::size_t at = pos_;
        value = readU29();
        if (value & 1) return true;
        referTo(value >> 1, at, ref);
        return false;
    }
    [[gnu::noinline]] void referTo(uint32_t index, std::size_t at, Value& ref);
    // Out of line: the vector's growth code would otherwise swell the member loop around it.
    [[gnu::noinline]] static void reserveMembers(MemberBag& bag, std::size_t count);
    Value readObjectValue();
    // An instance of the class the traits name, by its factory.
    ObjectPtr createTyped(std::size_t traitsIndex, std::size_t at);
    [[gnu::noinline]] Value readExternalizable(ObjectPtr object, std::size_t traitsIndex, std::size_t at);
    // Reads inline traits or resolves a traits reference; gives the index in the traits table.
    std::size_t readTraits(uint32_t header);
    [[gnu::noinline]] std::size_t readInlineTraits(uint32_t header);
    Value readArray();
    // The named members of an array, from the first name on.
    [[gnu::noinline]] void readAssociative(Array& array, Text first);
    void readMembers(Object& target, std::size_t traitsIndex);
    // A string read as a member name: the table entry itself, valid until the next string is read.
    const Text& readKey();
    // Kept apart so that the reference case, by far the most common, stays a short function.
    [[gnu::noinline]] const Text& readInlineString(uint32_t length);
    Value readXml(bool document);
    Value readDate();
    Value readByteArray();
    template <class Vec, class Elem>
    Value readNumberVector(std::size_t width);
    Value readObjectVector();
    Value readDictionary();
    // Records an object in the reference table; open while its members are still being read.
    std::size_t addObject(const ObjectPtr& object, bool open = false) {
        objects_.emplace_back(object);
        open_.push_back(open ? 1 : 0);
        return objects_.size() - 1;
    }
    void close(std::size_t index) { open_[index] = 0; }

    std::span<const uint8_t> data_;
    const ClassRegistry& classes_;
    std::size_t pos_ = 0;
    std::size_t depth_ = 0;
    std::size_t maxDepth_ = kAmfDefaultMaxDepth;
    std::vector<Text> strings_;
    std::vector<ObjectPtr> objects_;
    std::vector<uint8_t> open_;
    bool cyclic_ = false;  // a reference to an object still being read was met
    struct TraitsSlot {
        std::shared_ptr<const Amf3Traits> traits;
        bool keepsTraits = false;  // its class declares no members: objects keep the traits they came with
        // How many members the last object of these traits put in its member bag: the next one
        // reserves that many (capped), so a bag is allocated once instead of grown.
        uint32_t memberHint = 0;
    };
    std::vector<TraitsSlot> traits_;
    Text empty_{""};

    // The tables' storage, kept per thread for the next reader: a reply's tables grow to
    // thousands of entries, and growing them anew each time costs more than reading some values.
    struct Tables;
    static Tables& spareTables() noexcept;
    bool borrowed_ = false;
};

// Decodes exactly one AMF3 value filling all of data.
Value decodeAmf3(std::span<const uint8_t> data, const ClassRegistry& classes);

}  // namespace kalvo::platform

namespace kalvo {
using platform::Amf3Reader;
using platform::decodeAmf3;
}  // namespace kalvo
