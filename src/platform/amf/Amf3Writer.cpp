/*
 * Encodes a Value and whatever it reaches as AMF3 bytes appended to out_. The entry points lead to
 * writeNested, which writes scalars itself and passes objects to writeObjectKind; that picks the
 * wire form from the class record and comes back to writeNested for members and items. Strings,
 * objects and traits are numbered in the order they first go out, and a repeat is sent as its
 * number. A reader numbers them by the same order, so moving a write or a table insertion changes
 * what later references mean. Failures throw, leaving the bytes written so far in out_.
 */
#include "platform/amf/Amf3Writer.h"

#include <bit>
#include <cmath>
#include <string>

#include "platform/amf/AmfError.h"
#include "platform/amf/KeepsReceivedTraits.h"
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

constexpr std::string_view kFormat = "AMF3 encode";

// Counts one nesting level for as long as it lives. The destructor also runs when an exception
// unwinds, so the count stays balanced if a member fails to encode.
class DepthGuard {
public:
    explicit DepthGuard(std::size_t& depth) : depth_(depth) { ++depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    ~DepthGuard() { --depth_; }

private:
    std::size_t& depth_;
};

}  // namespace

Amf3Writer::Amf3Writer(const ClassRegistry& classes) : classes_(classes) {}

// The size of out_ serves as the offset: it tells how many bytes had been written when the problem
// was met.
void Amf3Writer::fail(std::string_view what) const {
    throw AmfError(kFormat, what, out_.size());
}

// The tables are views of one stream and must be emptied together. strings_ goes before keep_
// because its keys may point into texts that keep_ holds. sealed_ stays, since it depends on class
// records and not on what was written.
void Amf3Writer::resetTables() {
    objects_.clear();
    strings_.clear();
    keep_.clear();
    traits_.clear();
}

// The first reset keeps this value from referring to earlier ones, even after a call that threw
// midway. The last one drops table keys that are addresses of objects the caller may now free.
void Amf3Writer::writeValue(const Value& v) {
    resetTables();
    depth_ = 0;
    writeNested(v);
    resetTables();
}

// Tables carry over, so a string or object from an earlier call goes out as a reference. Objects
// are known by address, so those already written must stay alive until resetTables().
void Amf3Writer::writeValueSharedTables(const Value& v) {
    depth_ = 0;
    writeNested(v);
}

// Meant to be used from within writeExternal: tables and depth_ are left alone, so the nested
// value can refer to outer objects and still counts toward the depth limit.
void Amf3Writer::writeObject(const Value& v) {
    writeNested(v);
}

// Writes the low n bytes of v, most significant first: 0x0102 with n = 2 shifts by 8, then 0,
// giving 01 02.
void Amf3Writer::putBig(uint64_t v, std::size_t n) {
    for (std::size_t i = n; i-- > 0;) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Seven bits go in each byte, high group first, with the top bit set while more bytes follow. 300
// becomes 82 2C: 300 >> 7 is 2, and the low seven bits are 44.
void Amf3Writer::writeU29(uint32_t v) {
    if (v > 0x1FFFFFFF) fail("U29 value " + std::to_string(v) + " out of range");
    if (v < 0x80) {
        put(static_cast<uint8_t>(v));
    } else if (v < 0x4000) {
        put(static_cast<uint8_t>((v >> 7) | 0x80));
        put(static_cast<uint8_t>(v & 0x7F));
    } else if (v < 0x200000) {
        put(static_cast<uint8_t>((v >> 14) | 0x80));
        put(static_cast<uint8_t>(((v >> 7) & 0x7F) | 0x80));
        put(static_cast<uint8_t>(v & 0x7F));
    } else {
        // A fourth byte carries eight bits instead of seven, which makes 29 in total and is why
        // the shifts are 22, 15 and 8. 0x200000 goes out as 80 C0 80 00.
        put(static_cast<uint8_t>((v >> 22) | 0x80));
        put(static_cast<uint8_t>(((v >> 15) & 0x7F) | 0x80));
        put(static_cast<uint8_t>(((v >> 8) & 0x7F) | 0x80));
        put(static_cast<uint8_t>(v & 0xFF));
    }
}

void Amf3Writer::writeLength(std::size_t n, uint32_t flagBits) {
    // Checked at full width, before the cast to 32 bits could cut a huge size down to one that
    // looks valid.
    if (n > kAmf3MaxLength) fail("length " + std::to_string(n) + " exceeds the format's limit");
    writeU29(static_cast<uint32_t>(n) << 1 | flagBits);
}

// The table's keys are views, so their characters must live as long as the table. With keep set, a
// Text is stored in keep_ to hold them; null is the caller's promise that they last by themselves.
void Amf3Writer::writeStringIndexed(std::string_view s, const Text* keep) {
    // The empty string gets no index; entering it in the table would shift the number of each
    // later string.
    if (s.empty()) {
        put(0x01);  // "" is never a reference
        return;
    }
    auto it = strings_.find(s);
    if (it != strings_.end()) {
        // A clear low bit marks a reference: index 3 is written as 6, while an inline string of
        // three bytes starts with 7.
        writeU29(it->second << 1);
        return;
    }
    writeLength(s.size());
    const auto index = static_cast<uint32_t>(strings_.size());
    if (keep) {
        keep_.push_back(*keep);
        // The key must view the kept text, not the caller's, which may be gone before the next
        // lookup.
        s = keep_.back().view();
    }
    strings_.emplace(s, index);
    out_.insert(out_.end(), s.begin(), s.end());
}

void Amf3Writer::writeString(const Text& s) {
    writeStringIndexed(s.view(), &s);
}
// For characters that outlive the string table, such as property names and registered aliases;
// nothing is kept for them here.
void Amf3Writer::writeStableString(std::string_view s) {
    writeStringIndexed(s, nullptr);
}

void Amf3Writer::writeNested(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Undefined:
            marker(Amf3Marker::Undefined);
            return;
        case Value::Kind::Null:
            marker(Amf3Marker::Null);
            return;
        case Value::Kind::Bool:
            marker(v.asBool() ? Amf3Marker::True : Amf3Marker::False);
            return;
        case Value::Kind::Int: {
            const int32_t i = v.asInt();
            // An AMF3 integer has 29 bits, sign included. Anything wider goes out as a double,
            // which holds every int32 exactly, though the reader then sees a different kind.
            if (i < kAmf3IntMin || i > kAmf3IntMax) {
                marker(Amf3Marker::Double);
                putBig(std::bit_cast<uint64_t>(static_cast<double>(i)), 8);
                return;
            }
            marker(Amf3Marker::Integer);
            // Keeps the low 29 bits of the two's complement form: -1 becomes 0x1FFFFFFF, sent as
            // FF FF FF FF, and readers subtract 0x20000000 to get -1 back.
            writeU29(static_cast<uint32_t>(i) & 0x1FFFFFFF);
            return;
        }
        case Value::Kind::Double:
            marker(Amf3Marker::Double);
            putBig(std::bit_cast<uint64_t>(v.asNumber()), 8);
            return;
        case Value::Kind::Text:
            marker(Amf3Marker::String);
            writeString(v.asText());
            return;
        case Value::Kind::Object:
            break;
    }
    const ObjectPtr& o = v.asObject();
    if (!o) {
        marker(Amf3Marker::Null);
        return;
    }
    // The level is counted before the test, so the outermost object is at depth 1 and a limit of 2
    // admits an array inside an array but no object inside that. Scalars do not count.
    DepthGuard guard(depth_);
    if (depth_ > maxDepth_) fail("values nested deeper than " + std::to_string(maxDepth_));
    writeObjectKind(o);
}

// Returns true when a reference was written and the object is finished; on false the caller must
// write the body. The object is numbered before its members go out, so a cycle back to it ends in
// a reference instead of endless recursion. Identity is the address: equal but separate objects
// are both written in full.
bool Amf3Writer::writeReference(const Object& o) {
    auto [it, inserted] = objects_.try_emplace(&o, static_cast<uint32_t>(objects_.size()));
    if (inserted) return false;
    writeU29(it->second << 1);
    return true;
}

// Low bits 01 mean an inline object whose traits are a reference, so traits index 2 is written as
// 9. On false the key has just been numbered and the caller must write the inline traits next,
// before any member can add traits of its own.
bool Amf3Writer::writeTraitsReference(TraitsKey key) {
    auto [it, inserted] = traits_.try_emplace(key, static_cast<uint32_t>(traits_.size()));
    if (inserted) return false;
    writeU29(it->second << 2 | 1);
    return true;
}

// Each branch writes the marker before trying a reference, because a reference too is preceded by
// its kind. Comparing class records matches the exact class only; subclasses fall through to the
// casts and the alias lookup below.
void Amf3Writer::writeObjectKind(const ObjectPtr& p) {
    const Object& o = *p;
    const ClassInfo& ci = o.classInfo();
    // The built-in kinds by their class record first: cheaper than a chain of casts.
    if (&ci == &Object::classInfoStatic()) {
        marker(Amf3Marker::Object);
        if (!writeReference(o)) writeAnonymous(o);
        return;
    }
    if (&ci == &Array::classInfoStatic()) {
        marker(Amf3Marker::Array);
        if (!writeReference(o)) writeArray(static_cast<const Array&>(o));
        return;
    }
    if (&ci == &UnknownAliasObject::classInfoStatic()) {
        marker(Amf3Marker::Object);
        if (!writeReference(o)) {
            const auto& unknown = static_cast<const UnknownAliasObject&>(o);
            writeUnknownAlias(*unknown.traits(), unknown.members());
        }
        return;
    }
    if (&ci == &Date::classInfoStatic()) {
        marker(Amf3Marker::Date);
        if (writeReference(o)) return;
        // A date has no length to carry, so its header is just the inline bit.
        put(0x01);
        putBig(std::bit_cast<uint64_t>(static_cast<const Date&>(o).time()), 8);
        return;
    }
    if (&ci == &ByteArray::classInfoStatic()) {
        marker(Amf3Marker::ByteArray);
        if (writeReference(o)) return;
        const auto& b = static_cast<const ByteArray&>(o).bytes();
        writeLength(b.size());
        out_.insert(out_.end(), b.begin(), b.end());
        return;
    }
    if (&ci == &Xml::classInfoStatic() || &ci == &XmlDocument::classInfoStatic()) {
        const bool doc = &ci == &XmlDocument::classInfoStatic();
        marker(doc ? Amf3Marker::XmlDocument : Amf3Marker::Xml);
        if (writeReference(o)) return;
        const Text& t = doc ? static_cast<const XmlDocument&>(o).text() : static_cast<const Xml&>(o).text();
        writeLength(t.size());
        out_.insert(out_.end(), t.data(), t.data() + t.size());
        return;
    }
    if (&ci == &VectorInt::classInfoStatic() || &ci == &VectorUint::classInfoStatic()) {
        const bool isInt = &ci == &VectorInt::classInfoStatic();
        marker(isInt ? Amf3Marker::VectorInt : Amf3Marker::VectorUint);
        if (writeReference(o)) return;
        auto body = [&](const auto& vec) {
            writeLength(vec.items().size());
            put(vec.fixed() ? 1 : 0);
            // The cast keeps the bit pattern, so -1 in a signed vector goes out as FF FF FF FF and
            // one body serves both kinds.
            for (auto x : vec.items()) putBig(static_cast<uint32_t>(x), 4);
        };
        if (isInt)
            body(static_cast<const VectorInt&>(o));
        else
            body(static_cast<const VectorUint&>(o));
        return;
    }
    if (&ci == &VectorDouble::classInfoStatic()) {
        marker(Amf3Marker::VectorDouble);
        if (writeReference(o)) return;
        const auto& vec = static_cast<const VectorDouble&>(o);
        writeLength(vec.items().size());
        put(vec.fixed() ? 1 : 0);
        for (double d : vec.items()) putBig(std::bit_cast<uint64_t>(d), 8);
        return;
    }
    if (&ci == &VectorObject::classInfoStatic()) {
        marker(Amf3Marker::VectorObject);
        if (writeReference(o)) return;
        const auto& vec = static_cast<const VectorObject&>(o);
        writeLength(vec.items().size());
        put(vec.fixed() ? 1 : 0);
        writeString(vec.typeName().isNull() ? Text("") : vec.typeName());
        for (const auto& item : vec.items()) writeNested(item);
        return;
    }
    if (&ci == &Dictionary::classInfoStatic()) {
        marker(Amf3Marker::Dictionary);
        if (writeReference(o)) return;
        const auto& dict = static_cast<const Dictionary&>(o);
        writeLength(dict.size());
        put(dict.weakKeys() ? 1 : 0);
        for (const auto& [k, v] : dict.entries()) {
            writeNested(k);
            writeNested(v);
        }
        return;
    }
    if (dynamic_cast<const Function*>(&o)) fail("a function cannot be written");
    // Subclasses of Array arrive here and travel as plain arrays; their alias and declared
    // properties are not sent.
    if (const auto* a = dynamic_cast<const Array*>(&o)) {
        marker(Amf3Marker::Array);
        if (!writeReference(o)) writeArray(*a);
        return;
    }
    const std::string_view alias = classes_.aliasForClass(ci);
    marker(Amf3Marker::Object);
    if (writeReference(o)) return;
    // The class says how it travels: a subclass of an externalizable class may go by its properties.
    if (ci.externalizable() && dynamic_cast<const IExternalizable*>(&o)) {
        if (alias.empty()) fail("externalizable class " + std::string(ci.qualifiedName()) + " has no alias");
        writeExternalizable(o, ci, alias);
        return;
    }
    // A class with no sealed properties of its own cannot describe the members it received. If the
    // object still holds its received traits, and their alias is the one now registered, those are
    // sent again; otherwise writeTyped sends the members as dynamic ones.
    if (sealedOf(ci).empty()) {
        const auto* keeps = dynamic_cast<const KeepsReceivedTraits*>(&o);
        if (keeps && keeps->receivedTraits() && keeps->receivedTraits()->alias.view() == alias) {
            writeUnknownAlias(*keeps->receivedTraits(), o.members());
            return;
        }
    }
    writeTyped(o, ci, alias);
}

void Amf3Writer::writeDynamicMembers(const MemberBag& bag) {
    for (const auto& [name, value] : bag.entries()) {
        if (name.empty()) continue;  // "" ends the list on the wire; no reader can have made one
        writeString(name);
        writeNested(value);
    }
    put(0x01);
}

// The traits key is the same one writeTyped uses for objects without an alias, so both share one
// table entry. Their inline headers must therefore stay identical.
void Amf3Writer::writeAnonymous(const Object& o) {
    if (!writeTraitsReference({&Object::classInfoStatic(), true})) {
        put(0x0B);  // inline traits, dynamic, no sealed members
        put(0x01);  // class name ""
    }
    writeDynamicMembers(o.members());
}

// The order is fixed by the format: count of dense items, then named members up to the empty name,
// then the items. The closing empty name is sent even when there are no named members.
void Amf3Writer::writeArray(const Array& a) {
    writeLength(a.items().size());
    writeDynamicMembers(a.members());
    for (const auto& v : a.items()) writeNested(v);
}

// Built once per class; its order sets both the names in the traits and the values after them.
// writeTyped holds the returned reference while nested writes may add other classes, so sealed_
// must not move its entries when it grows.
const std::vector<const PropertyInfo*>& Amf3Writer::sealedOf(const ClassInfo& cls) {
    auto [it, inserted] = sealed_.try_emplace(&cls);
    if (inserted) {
        for (const auto* p : cls.allProperties())
            if (p->readable() && p->writable() && !p->transient) it->second.push_back(p);
    }
    return it->second;
}

void Amf3Writer::writeTyped(const Object& o, const ClassInfo& cls, std::string_view alias) {
    const auto& sealed = sealedOf(cls);
    if (alias.empty()) {
        // No alias: the peer sees an anonymous object with the same public members.
        if (!writeTraitsReference({&Object::classInfoStatic(), true})) {
            put(0x0B);
            put(0x01);
        }
        // Declared properties become name and value pairs in the dynamic list, which
        // writeDynamicMembers then continues and closes.
        for (const auto* p : sealed) {
            writeStableString(p->name);
            writeNested(p->getter(o));
        }
        writeDynamicMembers(o.members());
        return;
    }
    // Members received beyond the declared ones go out again as dynamic members.
    const bool dynamic = cls.dynamic() || !o.members().empty();
    // dynamic is part of the key because two objects of one class can differ in it: one with extra
    // members needs other traits than one without.
    if (!writeTraitsReference({&cls, dynamic})) {
        // The count shares its U29 with four flag bits where a length has one, so its limit is
        // three bits smaller.
        if (sealed.size() > (kAmf3MaxLength >> 3)) fail("too many sealed members");
        // Two sealed members on a dynamic class give 0x20 | 0x08 | 0x03 = 0x2B.
        writeU29(static_cast<uint32_t>(sealed.size()) << 4 | (dynamic ? 0x08 : 0) | 0x03);
        writeStableString(alias);
        for (const auto* p : sealed) writeStableString(p->name);
    }
    for (const auto* p : sealed) writeNested(p->getter(o));
    if (dynamic) writeDynamicMembers(o.members());
}

// Writes members under traits that were received rather than declared: sealed values first, in the
// order of traits.sealed, then whatever else the bag holds. Objects sharing one traits record also
// share its table entry, since the key is the record's address.
void Amf3Writer::writeUnknownAlias(const Amf3Traits& traits, const MemberBag& bag) {
    // Sealed values are found by name; large traits get an index so this stays linear.
    std::unordered_map<std::string_view, const Value*> index;
    const bool indexed = traits.sealed.size() > 16;
    if (indexed)
        for (const auto& [name, value] : bag.entries()) index.try_emplace(name.view(), &value);
    auto findSealed = [&](std::string_view name) -> const Value* {
        if (!indexed) return bag.find(name);
        auto it = index.find(name);
        return it == index.end() ? nullptr : it->second;
    };
    std::unordered_map<std::string_view, bool> sealedNames;
    auto isSealed = [&](std::string_view name) {
        if (!indexed) {
            for (const auto& s : traits.sealed)
                if (s.view() == name) return true;
            return false;
        }
        // Filled on the first call only: indexed implies more than 16 sealed names, so the map
        // cannot be empty afterwards.
        if (sealedNames.empty())
            for (const auto& s : traits.sealed) sealedNames.emplace(s.view(), true);
        return sealedNames.count(name) != 0;
    };
    bool extra = false;
    for (const auto& e : bag.entries()) {
        if (!e.first.empty() && !isSealed(e.first.view())) {
            extra = true;
            break;
        }
    }
    // One named member outside the sealed list forces dynamic traits, or it would be lost. With
    // sealed "a" and a bag of "a" and "b", "b" follows as a dynamic member.
    const bool dynamic = traits.dynamic || extra;
    if (!writeTraitsReference({&traits, dynamic})) {
        if (traits.sealed.size() > (kAmf3MaxLength >> 3)) fail("too many sealed members");
        writeU29(static_cast<uint32_t>(traits.sealed.size()) << 4 | (dynamic ? 0x08 : 0) | 0x03);
        writeString(traits.alias.isNull() ? Text("") : traits.alias);
        for (const auto& s : traits.sealed) writeString(s);
    }
    for (const auto& s : traits.sealed) {
        const Value* v = findSealed(s.view());
        // Sealed values are matched to names by position, so a member missing from the bag still
        // needs a placeholder; skipping it would shift the ones after it.
        writeNested(v ? *v : Value());
    }
    // Without the dynamic flag a reader expects no name list, so not even the closing empty name
    // may be written.
    if (!dynamic) return;
    for (const auto& [name, value] : bag.entries()) {
        if (name.empty() || isSealed(name.view())) continue;
        writeString(name);
        writeNested(value);
    }
    put(0x01);
}

// After the traits come whatever bytes the class writes, with no length around them, so its
// reading side must consume exactly those. Passing this writer lets nested values share the
// tables.
void Amf3Writer::writeExternalizable(const Object& o, const ClassInfo& cls, std::string_view alias) {
    if (!writeTraitsReference({&cls, false})) {
        put(0x07);  // inline traits, externalizable
        writeStableString(alias);
    }
    dynamic_cast<const IExternalizable&>(o).writeExternal(*this);
}

void Amf3Writer::writeBoolean(bool v) {
    put(v ? 1 : 0);
}
// Keeps the low eight bits, so 300 is written as 44 and -1 as FF. writeShort does the same with
// sixteen.
void Amf3Writer::writeByte(int32_t v) {
    put(static_cast<uint8_t>(v));
}
void Amf3Writer::writeShort(int32_t v) {
    putBig(static_cast<uint16_t>(v), 2);
}
void Amf3Writer::writeInt(int32_t v) {
    putBig(static_cast<uint32_t>(v), 4);
}
void Amf3Writer::writeUnsignedInt(uint32_t v) {
    putBig(v, 4);
}
// Narrows to single precision, so a value such as 0.1 does not come back as the same double.
void Amf3Writer::writeFloat(double v) {
    putBig(std::bit_cast<uint32_t>(static_cast<float>(v)), 4);
}
void Amf3Writer::writeDouble(double v) {
    putBig(std::bit_cast<uint64_t>(v), 8);
}

// The prefix is a plain two-byte count of bytes, not a U29, and the text never enters the string
// table. The size is tested first, so a text that is too long leaves out_ unchanged.
void Amf3Writer::writeUTF(std::string_view s) {
    if (s.size() > 0xFFFF) fail("writeUTF: text longer than 65535 bytes");
    putBig(s.size(), 2);
    writeUTFBytes(s);
}

// No length is written; the reader has to learn it some other way.
void Amf3Writer::writeUTFBytes(std::string_view s) {
    out_.insert(out_.end(), s.begin(), s.end());
}
void Amf3Writer::writeBytes(std::span<const uint8_t> bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

// The writer is local, so if encoding throws, the partial bytes go with it and the caller gets
// only the exception.
std::vector<uint8_t> encodeAmf3(const Value& v, const ClassRegistry& classes) {
    Amf3Writer writer(classes);
    writer.writeValue(v);
    return writer.takeBytes();
}

}  // namespace kalvo::platform
