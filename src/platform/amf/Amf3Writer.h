#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/amf/Amf3Marker.h"
#include "platform/amf/Amf3Traits.h"
#include "platform/value/ClassInfo.h"
#include "platform/value/IDataOutput.h"
#include "platform/value/Object.h"

namespace kalvo::platform {

class UnknownAliasObject;

// Writes AMF3 values. References are looked up by object identity (and strings by content) in
// hash tables, so large graphs encode in linear time, and cycles are written as references.
//
// A typed object goes under the alias the registry last bound to its class, with its readable,
// writable, non-transient properties as sealed members in declaration order, and its undeclared
// members as dynamic members. A class without an alias goes as an anonymous object with the
// same members.
class Amf3Writer : public IDataOutput {
public:
    explicit Amf3Writer(const ClassRegistry& classes);

    // One whole value, with reference tables of its own.
    void writeValue(const Value& v);
    // A value that shares the tables with those written since the last resetTables().
    void writeValueSharedTables(const Value& v);
    void resetTables();

    const std::vector<uint8_t>& bytes() const noexcept { return out_; }
    std::vector<uint8_t> takeBytes() { return std::move(out_); }
    void clear() { out_.clear(); }
    void setMaxDepth(std::size_t depth) noexcept { maxDepth_ = depth; }

    // For externalizable classes: writeObject writes a value nested in the one being written.
    void writeBoolean(bool v) override;
    void writeByte(int32_t v) override;
    void writeShort(int32_t v) override;
    void writeInt(int32_t v) override;
    void writeUnsignedInt(uint32_t v) override;
    void writeFloat(double v) override;
    void writeDouble(double v) override;
    void writeUTF(std::string_view s) override;
    void writeUTFBytes(std::string_view s) override;
    void writeBytes(std::span<const uint8_t> bytes) override;
    void writeObject(const Value& v) override;

    // The parts of the format, for writers built on this one.
    void writeU29(uint32_t v);
    void writeString(const Text& s);

private:
    struct TraitsKey {
        const void* id;
        bool dynamic;
        bool operator==(const TraitsKey&) const = default;
    };
    struct TraitsKeyHash {
        std::size_t operator()(const TraitsKey& k) const noexcept {
            return std::hash<const void*>{}(k.id) * 2 + (k.dynamic ? 1 : 0);
        }
    };

    [[noreturn]] void fail(std::string_view what) const;
    void put(uint8_t b) { out_.push_back(b); }
    void putBig(uint64_t v, std::size_t n);
    void marker(Amf3Marker m) { out_.push_back(static_cast<uint8_t>(m)); }
    void writeLength(std::size_t n, uint32_t flagBits = 1);
    // Writes a string whose bytes outlive the write (a property name, a registered alias).
    void writeStableString(std::string_view s);
    void writeStringIndexed(std::string_view s, const Text* keep);

    void writeNested(const Value& v);
    void writeObjectKind(const ObjectPtr& o);
    // Writes the reference when o was written before; else records it and returns false.
    bool writeReference(const Object& o);
    // Writes a traits reference and returns true when the key was written before; else records it.
    bool writeTraitsReference(TraitsKey key);
    void writeAnonymous(const Object& o);
    void writeArray(const Array& a);
    void writeTyped(const Object& o, const ClassInfo& cls, std::string_view alias);
    // An object with the traits it was read with: its members by those names, extras as dynamic.
    void writeUnknownAlias(const Amf3Traits& traits, const MemberBag& bag);
    void writeExternalizable(const Object& o, const ClassInfo& cls, std::string_view alias);
    void writeDynamicMembers(const MemberBag& bag);
    const std::vector<const PropertyInfo*>& sealedOf(const ClassInfo& cls);

    const ClassRegistry& classes_;
    std::vector<uint8_t> out_;
    std::unordered_map<const Object*, uint32_t> objects_;
    std::unordered_map<std::string_view, uint32_t> strings_;
    std::vector<Text> keep_;  // keeps the texts whose bytes the string table points into
    std::unordered_map<TraitsKey, uint32_t, TraitsKeyHash> traits_;
    std::unordered_map<const ClassInfo*, std::vector<const PropertyInfo*>> sealed_;
    std::size_t depth_ = 0;
    std::size_t maxDepth_ = kAmfDefaultMaxDepth;
};

// Encodes one AMF3 value.
std::vector<uint8_t> encodeAmf3(const Value& v, const ClassRegistry& classes);

}  // namespace kalvo::platform

namespace kalvo {
using platform::Amf3Writer;
using platform::encodeAmf3;
}  // namespace kalvo
