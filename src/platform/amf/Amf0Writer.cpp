/*
 * Encodes values as AMF0 by appending to out_, which collects the output of successive calls.
 * writeValue restarts the depth count, and writeNested picks a form from the kind and, for
 * objects, from the class: dense arrays first, then AMF3 if that is switched on, then the forms of
 * AMF0. writeReference numbers objects in the order they begin, which is the order in which
 * Amf0Reader fills its table. The numbering lasts until resetTables, so a reader has to reset at
 * the same points.
 */
#include "platform/amf/Amf0Writer.h"

#include <bit>
#include <string>

#include "platform/amf/Amf0Marker.h"
#include "platform/amf/AmfError.h"
#include "platform/amf/UnknownAliasObject.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Date.h"
#include "platform/value/Dictionary.h"
#include "platform/value/IExternalizable.h"
#include "platform/value/VectorDouble.h"
#include "platform/value/VectorInt.h"
#include "platform/value/VectorObject.h"
#include "platform/value/VectorUint.h"
#include "platform/value/Xml.h"
#include "platform/value/XmlDocument.h"

namespace kalvo::platform {

namespace {
constexpr std::string_view kFormat = "AMF0 encode";
}  // namespace

Amf0Writer::Amf0Writer(const ClassRegistry& classes, bool amf3Objects)
    : classes_(classes), amf3Objects_(amf3Objects), amf3_(classes) {}

void Amf0Writer::setMaxDepth(std::size_t depth) noexcept {
    maxDepth_ = depth;
    amf3_.setMaxDepth(depth);
}

// The position reported is the size of the output so far, which is where the next byte would have
// gone.
void Amf0Writer::fail(std::string_view what) const {
    throw AmfError(kFormat, what, out_.size());
}

void Amf0Writer::writeU16(uint16_t v) {
    out_.push_back(static_cast<uint8_t>(v >> 8));
    out_.push_back(static_cast<uint8_t>(v));
}

void Amf0Writer::writeU32(uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out_.push_back(static_cast<uint8_t>(v >> shift));
}

// The four bytes must already have been written, for example by writeU32(0) at the same offset;
// at() throws when the range runs past the end.
void Amf0Writer::patchU32(std::size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.at(offset + i) = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// The limit counts bytes, not characters: 65535 pass and 65536 fail. The check comes first, so a
// refused text leaves no length behind in the output.
void Amf0Writer::writeUtf8(std::string_view s) {
    if (s.size() > 0xFFFF) fail("a name longer than 65535 bytes");
    writeU16(static_cast<uint16_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
}

void Amf0Writer::resetTables() {
    objects_.clear();
    amf3_.resetTables();
}

// The buffer of amf3_ is only a staging area. It is emptied first so that b holds this value
// alone, copied in after the marker, and emptied again.
void Amf0Writer::writeAvmPlus(const Value& v) {
    writeU8(static_cast<uint8_t>(Amf0Marker::AvmPlus));
    amf3_.clear();
    amf3_.writeValueSharedTables(v);
    const auto& b = amf3_.bytes();
    out_.insert(out_.end(), b.begin(), b.end());
    amf3_.clear();
}

void Amf0Writer::writeValue(const Value& v) {
    depth_ = 0;
    writeNested(v);
}

// AMF0 has a single number form, so ints arrive here as doubles too: 1 becomes 00 3F F0 and six
// zero bytes.
void Amf0Writer::writeNumber(double d) {
    writeU8(static_cast<uint8_t>(Amf0Marker::Number));
    const uint64_t bits = std::bit_cast<uint64_t>(d);
    for (int shift = 56; shift >= 0; shift -= 8) out_.push_back(static_cast<uint8_t>(bits >> shift));
}

void Amf0Writer::writeText(const Text& t) {
    // 65535 bytes still go as a short string and 65536 as a long one, so writeUtf8 cannot hit its
    // limit from here.
    if (t.size() <= 0xFFFF) {
        writeU8(static_cast<uint8_t>(Amf0Marker::String));
        writeUtf8(t.view());
        return;
    }
    writeU8(static_cast<uint8_t>(Amf0Marker::LongString));
    writeU32(static_cast<uint32_t>(t.size()));
    out_.insert(out_.end(), t.data(), t.data() + t.size());
}

// True means a reference was written and the caller must stop; false means the caller must write
// the object out. A new object is entered before its body, so a loop back to it ends in a
// reference. Indices run from 0 to 65534. The keys are bare addresses that own nothing: objects
// must stay alive until resetTables, or a new one at a reused address would be taken for the old.
bool Amf0Writer::writeReference(const Object& o) {
    auto it = objects_.find(&o);
    if (it != objects_.end()) {
        writeU8(static_cast<uint8_t>(Amf0Marker::Reference));
        writeU16(it->second);
        return true;
    }
    // The reference index is 16 bits; later objects are simply written again.
    if (objects_.size() < 0xFFFF) objects_.emplace(&o, static_cast<uint16_t>(objects_.size()));
    return false;
}

// With cls, declared properties are fetched through their getters first; the member bag follows,
// then the end mark 00 00 09. Callers whose objects hold everything in the bag pass null.
void Amf0Writer::writeProperties(const Object& o, const ClassInfo* cls) {
    if (cls) {
        for (const auto* p : cls->allProperties()) {
            if (!p->readable() || !p->writable() || p->transient) continue;
            writeUtf8(p->name);
            writeNested(p->getter(o));
        }
    }
    for (const auto& [name, value] : o.members().entries()) {
        // On the wire an empty name announces the end of the object, so a member with that name
        // cannot be expressed and is left out.
        if (name.empty()) continue;
        writeUtf8(name.view());
        writeNested(value);
    }
    writeU16(0);
    writeU8(static_cast<uint8_t>(Amf0Marker::ObjectEnd));
}

void Amf0Writer::writeNested(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Undefined:
            writeU8(static_cast<uint8_t>(Amf0Marker::Undefined));
            return;
        case Value::Kind::Null:
            writeU8(static_cast<uint8_t>(Amf0Marker::Null));
            return;
        case Value::Kind::Bool:
            writeU8(static_cast<uint8_t>(Amf0Marker::Boolean));
            writeU8(v.asBool() ? 1 : 0);
            return;
        case Value::Kind::Int:
        case Value::Kind::Double:
            writeNumber(v.asNumber());
            return;
        case Value::Kind::Text:
            writeText(v.asText());
            return;
        case Value::Kind::Object:
            break;
    }
    // A value of object kind can still hold a null pointer; it goes out as Null, and the code
    // below may then dereference o.
    const ObjectPtr& o = v.asObject();
    if (!o) {
        writeU8(static_cast<uint8_t>(Amf0Marker::Null));
        return;
    }
    // Scalars have already returned, so only objects count as levels here.
    struct Guard {
        std::size_t& d;
        ~Guard() { --d; }
    } guard{++depth_};
    if (depth_ > maxDepth_) fail("values nested deeper than " + std::to_string(maxDepth_));
    const ClassInfo& ci = o->classInfo();
    // Compares the address of the class info, so a class derived from Array with class info of its
    // own does not match and goes to AMF3 further down.
    const auto* array = &ci == &Array::classInfoStatic() ? static_cast<const Array*>(o.get()) : nullptr;
    // This must come before the test of amf3Objects_, or dense arrays would be switched to AMF3 as
    // well.
    if (array && array->members().empty()) {
        if (writeReference(*o)) return;
        writeU8(static_cast<uint8_t>(Amf0Marker::StrictArray));
        writeU32(static_cast<uint32_t>(array->items().size()));
        for (const auto& item : array->items()) writeNested(item);
        return;
    }
    if (amf3Objects_) {
        writeAvmPlus(v);
        return;
    }
    if (&ci == &Date::classInfoStatic()) {
        writeU8(static_cast<uint8_t>(Amf0Marker::Date));
        const uint64_t bits = std::bit_cast<uint64_t>(static_cast<const Date&>(*o).time());
        for (int shift = 56; shift >= 0; shift -= 8) out_.push_back(static_cast<uint8_t>(bits >> shift));
        // The time zone, written as zero: the reader takes ten bytes after the marker and needs
        // these two.
        writeU16(0);
        return;
    }
    if (&ci == &XmlDocument::classInfoStatic()) {
        const Text& t = static_cast<const XmlDocument&>(*o).text();
        writeU8(static_cast<uint8_t>(Amf0Marker::XmlDocument));
        writeU32(static_cast<uint32_t>(t.size()));
        out_.insert(out_.end(), t.data(), t.data() + t.size());
        return;
    }
    // An array that also has named members. Its items become members named by their index: items a
    // and b with a member x give the count 3 and the names "0", "1" and "x".
    if (array) {
        if (writeReference(*o)) return;
        writeU8(static_cast<uint8_t>(Amf0Marker::EcmaArray));
        writeU32(static_cast<uint32_t>(array->items().size() + array->members().size()));
        for (std::size_t i = 0; i < array->items().size(); ++i) {
            writeUtf8(std::to_string(i));
            writeNested(array->items()[i]);
        }
        writeProperties(*o, nullptr);
        return;
    }
    if (&ci == &Object::classInfoStatic()) {
        if (writeReference(*o)) return;
        writeU8(static_cast<uint8_t>(Amf0Marker::Object));
        writeProperties(*o, nullptr);
        return;
    }
    // A typed object needs a name to write, so one without an alias falls through to AMF3 instead.
    if (const auto* u = dynamic_cast<const UnknownAliasObject*>(o.get()); u && !u->alias().empty()) {
        if (writeReference(*o)) return;
        writeU8(static_cast<uint8_t>(Amf0Marker::TypedObject));
        writeUtf8(u->alias().view());
        writeProperties(*o, nullptr);
        return;
    }
    const bool amf3Only = &ci == &ByteArray::classInfoStatic() || &ci == &Dictionary::classInfoStatic() ||
                          &ci == &VectorInt::classInfoStatic() || &ci == &VectorUint::classInfoStatic() ||
                          &ci == &VectorDouble::classInfoStatic() || &ci == &VectorObject::classInfoStatic() ||
                          &ci == &Xml::classInfoStatic() || &ci == &UnknownAliasObject::classInfoStatic() ||
                          dynamic_cast<const IExternalizable*>(o.get()) || dynamic_cast<const Array*>(o.get()) ||
                          dynamic_cast<const Function*>(o.get());
    if (amf3Only) {
        writeAvmPlus(v);  // no AMF0 form
        return;
    }
    const std::string_view alias = classes_.aliasForClass(ci);
    if (writeReference(*o)) return;
    // A class with no registered alias goes out as an anonymous object. The type is lost, but its
    // declared properties are still written, since ci is passed on below.
    if (alias.empty()) {
        writeU8(static_cast<uint8_t>(Amf0Marker::Object));
    } else {
        writeU8(static_cast<uint8_t>(Amf0Marker::TypedObject));
        writeUtf8(alias);
    }
    writeProperties(*o, &ci);
}

}  // namespace kalvo::platform
