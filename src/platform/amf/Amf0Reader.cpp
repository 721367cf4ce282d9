/*
 * Decodes AMF0 values from a borrowed byte span by recursive descent. readValue starts the depth
 * count, readNested takes one marker and builds the value, and containers come back to it through
 * readProperties or a loop of their own. Objects and arrays enter objects_ before their contents
 * are read, so their place there is the index that a later reference names. The AvmPlus marker
 * lends the position to the inner AMF3 reader and takes it back afterwards.
 */
#include "platform/amf/Amf0Reader.h"

#include <bit>
#include <string>

#include "platform/amf/Amf0Marker.h"
#include "platform/amf/AmfError.h"
#include "platform/amf/MemberAdder.h"
#include "platform/amf/Orphans.h"
#include "platform/amf/UnknownAliasObject.h"
#include "platform/value/Date.h"
#include "platform/value/XmlDocument.h"

namespace kalvo::platform {

namespace {
constexpr std::string_view kFormat = "AMF0";
std::string num(std::size_t n) {
    return std::to_string(n);
}
}  // namespace

Amf0Reader::Amf0Reader(std::span<const uint8_t> data, const ClassRegistry& classes)
    : data_(data), classes_(classes), amf3_(data, classes) {}

void Amf0Reader::setMaxDepth(std::size_t depth) noexcept {
    maxDepth_ = depth;
    amf3_.setMaxDepth(depth);
}

void Amf0Reader::fail(std::string_view what, std::size_t at) const {
    throw AmfError(kFormat, what, at);
}

// AMF0 bytes are consumed here. n is compared with the bytes left instead of being added to pos_,
// so a huge length cannot wrap around, and a refused take leaves the position where it was.
const uint8_t* Amf0Reader::take(std::size_t n, std::string_view what) {
    if (n > bytesAvailable())
        fail(std::string(what) + " needs " + num(n) + " bytes, " + num(bytesAvailable()) + " left", pos_);
    const uint8_t* p = data_.data() + pos_;
    pos_ += n;
    return p;
}

uint8_t Amf0Reader::readU8() {
    return *take(1, "byte");
}

uint16_t Amf0Reader::readU16() {
    const uint8_t* p = take(2, "u16");
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

uint32_t Amf0Reader::readU32() {
    const uint8_t* p = take(4, "u32");
    // Each byte is widened before the shift: as a plain int, a first byte of 0x80 or more would
    // not fit when moved up by 24.
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

Text Amf0Reader::readUtf8() {
    const uint16_t n = readU16();
    const uint8_t* p = take(n, "string");
    return Text::decodeUtf8(std::string_view(reinterpret_cast<const char*>(p), n));
}

Text Amf0Reader::readLongUtf8() {
    const uint32_t n = readU32();
    const uint8_t* p = take(n, "long string");
    return Text::decodeUtf8(std::string_view(reinterpret_cast<const char*>(p), n));
}

void Amf0Reader::resetTables() {
    objects_.clear();
    referenced_ = false;
    amf3_.resetTables();
}

// The tables outlive the call, so a reference may name an object from an earlier value. If reading
// fails, the objects in the table are unlinked before it is cleared, because half-built ones may
// point at each other and would keep themselves alive.
Value Amf0Reader::readValue() {
    depth_ = 0;
    try {
        Value v = readNested();
        // Nesting alone builds a tree and only a reference can close a loop, so the release pass
        // is skipped when neither encoding met one.
        if (referenced_ || amf3_.sawCycle()) {
            releaseUnreachable(v, std::span<Value>(objects_));
            amf3_.releaseOrphans(v);
        }
        return v;
    } catch (...) {
        for (auto& v : objects_)
            if (v.isObject() && v.asObject()) v.asObject()->unlink();
        objects_.clear();
        amf3_.abandonTables();
        throw;
    }
}

// Reads name and value pairs until an empty name followed by the end marker, on the wire 00 00 09.
// A name for which cls has a setter goes there; other names, and all names when cls is null, go to
// the member bag.
void Amf0Reader::readProperties(Object& target, const ClassInfo* cls) {
    MemberAdder adder(target.members());
    for (;;) {
        const std::size_t at = pos_;
        Text key = readUtf8();
        if (key.empty()) {
            // at + 2 steps over the two length bytes of the empty name, so the error points at the
            // byte that should have been the marker.
            if (static_cast<Amf0Marker>(readU8()) != Amf0Marker::ObjectEnd) fail("object end marker expected", at + 2);
            return;
        }
        Value v = readNested();
        const PropertyInfo* p = cls ? cls->findProperty(key.view()) : nullptr;
        if (p && p->setter)
            p->setter(target, v);
        else
            adder.add(key, std::move(v));
    }
}

Value Amf0Reader::readNested() {
    // Gives the level back on return and on a throw. The level is counted before the check, so a
    // limit of 256 admits 256 levels and refuses the next; scalars count as a level too.
    struct Guard {
        std::size_t& d;
        ~Guard() { --d; }
    } guard{++depth_};
    if (depth_ > maxDepth_) fail("values nested deeper than " + num(maxDepth_), pos_);
    const std::size_t at = pos_;
    const uint8_t marker = readU8();
    switch (static_cast<Amf0Marker>(marker)) {
        case Amf0Marker::Number: {
            const uint8_t* p = take(8, "number");
            uint64_t bits = 0;
            for (int i = 0; i < 8; ++i) bits = bits << 8 | p[i];
            return Value(std::bit_cast<double>(bits));
        }
        case Amf0Marker::Boolean:
            return Value(readU8() != 0);
        case Amf0Marker::String:
            return Value(readUtf8());
        case Amf0Marker::LongString:
            return Value(readLongUtf8());
        case Amf0Marker::Null:
            return Value(nullptr);
        case Amf0Marker::Undefined:
        case Amf0Marker::Unsupported:
            return Value();
        case Amf0Marker::Reference: {
            const uint16_t idx = readU16();
            referenced_ = true;
            // With two objects in the table, indices 0 and 1 are valid and 2 fails. The object
            // named may still be filling, which is how a cycle arises.
            if (idx >= objects_.size())
                fail("object reference " + num(idx) + " out of range (" + num(objects_.size()) + " objects)", at);
            return objects_[idx];
        }
        case Amf0Marker::Object: {
            auto obj = makeObject();
            objects_.push_back(obj);
            readProperties(*obj, nullptr);
            return obj;
        }
        case Amf0Marker::TypedObject: {
            Text alias = readUtf8();
            const ClassInfo* cls = classes_.classForAlias(alias.view());
            ObjectPtr obj;
            // An unknown alias, a class without a factory, an externalizable class or a factory
            // that returns null all end in the fallback below. It keeps the alias, and cls is
            // cleared so that no setter of that class is used on it.
            if (cls && cls->factory() && !cls->externalizable()) obj = cls->create();
            if (!obj) {
                cls = nullptr;
                obj = std::make_shared<UnknownAliasObject>(alias, std::vector<Text>{}, true);
            }
            objects_.push_back(obj);
            readProperties(*obj, cls);
            return obj;
        }
        case Amf0Marker::EcmaArray: {
            readU32();  // a count hint only; the end marker decides
            auto array = std::make_shared<Array>();
            objects_.push_back(array);
            readProperties(*array, nullptr);
            return array;
        }
        case Amf0Marker::StrictArray: {
            const uint32_t count = readU32();
            // An element takes at least its marker byte, so a count above the bytes left can never
            // be met. Checking before reserve keeps a false count from claiming memory.
            if (count > bytesAvailable())
                fail("array count " + num(count) + " exceeds the " + num(bytesAvailable()) + " bytes left", at + 1);
            auto array = std::make_shared<Array>();
            objects_.push_back(array);
            array->items().reserve(count);
            for (uint32_t i = 0; i < count; ++i) array->push(readNested());
            return array;
        }
        case Amf0Marker::Date: {
            // Eight bytes of double and two of time zone. Dates and XML documents are not entered
            // in objects_, so they use up no reference index; the writer follows the same rule.
            const uint8_t* p = take(10, "date");
            uint64_t bits = 0;
            for (int i = 0; i < 8; ++i) bits = bits << 8 | p[i];
            return Value(std::make_shared<Date>(std::bit_cast<double>(bits)));  // the time zone is unused
        }
        case Amf0Marker::XmlDocument:
            return Value(std::make_shared<XmlDocument>(readLongUtf8()));
        case Amf0Marker::AvmPlus: {
            // Both readers cover the same span, so a position means the same in each. The AMF3
            // side counts depth from zero again, and if it throws, pos_ stays at the start of its
            // value.
            amf3_.setPosition(pos_);
            Value v = amf3_.readValueSharedTables();
            pos_ = amf3_.position();
            return v;
        }
        case Amf0Marker::MovieClip:
        case Amf0Marker::RecordSet:
        case Amf0Marker::ObjectEnd:
            break;
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", marker);
    fail(std::string("unsupported value marker ") + buf, at);
}

}  // namespace kalvo::platform
