/*
 * Decodes AMF3 from a borrowed byte span: readNested answers scalars itself and hands other
 * markers to readContainer, whose container branches recurse through readNested. Strings, objects
 * and traits each have a table that later bytes refer to by index, so entries must be added in
 * wire order, containers before their contents. open_ runs beside objects_ and marks what is still
 * being filled, which is how a cycle is noticed. readValue clears the tables around one value,
 * while readValueSharedTables keeps them for an enclosing AMF0 reader.
 */
#include "platform/amf/Amf3Reader.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>

#include "platform/amf/AmfError.h"
#include "platform/amf/KeepsReceivedTraits.h"
#include "platform/amf/MemberAdder.h"
#include "platform/amf/Orphans.h"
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

constexpr std::string_view kFormat = "AMF3";

std::string num(std::size_t n) {
    return std::to_string(n);
}

// Holds one nesting level for the length of a scope, also when an exception leaves it. Copying is
// deleted because a copy would give back a level it never took.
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

// Table storage kept per thread, so that one reader after another reuses the capacity instead of
// allocating it again. lent is true while a reader holds it.
struct Amf3Reader::Tables {
    bool lent = false;
    std::vector<Text> strings;
    std::vector<ObjectPtr> objects;
    std::vector<uint8_t> open;
    std::vector<TraitsSlot> traits;
};

Amf3Reader::Tables& Amf3Reader::spareTables() noexcept {
    thread_local Tables spare;
    return spare;
}

Amf3Reader::Amf3Reader(std::span<const uint8_t> data, const ClassRegistry& classes) : data_(data), classes_(classes) {
    // A reader nested in another (an envelope's, an externalizable's) grows its own.
    Tables& spare = spareTables();
    // Another reader on this thread holds the storage. borrowed_ is not set, so the destructor
    // will leave the spare alone.
    if (spare.lent) return;
    spare.lent = true;
    borrowed_ = true;
    // The swap leaves this reader's empty vectors in the spare and takes over the ones with
    // capacity; the last borrower cleared them before giving them back.
    strings_.swap(spare.strings);
    objects_.swap(spare.objects);
    open_.swap(spare.open);
    traits_.swap(spare.traits);
}

// Clearing comes first, so the spare never keeps decoded objects alive. The spare belongs to the
// thread, so a reader must be destroyed on the thread that built it.
Amf3Reader::~Amf3Reader() {
    resetTables();
    if (!borrowed_) return;
    // Never keeps a table grown past what replies need.
    constexpr std::size_t kKeep = 1 << 15;
    Tables& spare = spareTables();
    spare.lent = false;
    // A table with a capacity above 32768 entries is not handed back; it is freed with the reader,
    // and the spare starts again from an empty one.
    if (strings_.capacity() <= kKeep) strings_.swap(spare.strings);
    if (objects_.capacity() <= kKeep) objects_.swap(spare.objects);
    if (open_.capacity() <= kKeep) open_.swap(spare.open);
    if (traits_.capacity() <= kKeep) traits_.swap(spare.traits);
}

void Amf3Reader::fail(std::string_view what, std::size_t at) const {
    throw AmfError(kFormat, what, at);
}

void Amf3Reader::failTake(std::size_t n, std::string_view what) const {
    failHere(std::string(what) + " needs " + num(n) + " bytes, " + num(bytesAvailable()) + " left");
}

void Amf3Reader::failCount(uint64_t count, std::string_view what) const {
    failHere(std::string(what) + " count " + num(count) + " exceeds the " + num(bytesAvailable()) + " bytes left");
}

// Builds the number from its highest byte down: 01 02 gives 258. n may be at most 8, since further
// bytes would push the first ones out.
uint64_t Amf3Reader::readBig(std::size_t n) {
    const uint8_t* p = take(n, "number");
    uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

// Up to three bytes give seven bits each, with the high bit saying that another follows; a fourth
// gives all eight, which makes 29. So 81 00 is 128, and FF FF FF FF is 536870911.
uint32_t Amf3Reader::readLongU29() {
    uint32_t v = 0;
    for (int i = 0; i < 3; ++i) {
        const uint8_t b = *take(1, "U29 integer");
        v = (v << 7) | (b & 0x7F);
        if (!(b & 0x80)) return v;
    }
    return (v << 8) | *take(1, "U29 integer");
}

// Returns a copy, so unlike the result of readKey it stays valid while further strings are read.
Text Amf3Reader::readString() {
    return readKey();
}

// A set low bit means the text follows and the rest is its length; a clear one means the rest is
// an index. So 07 announces three bytes of text and 02 names string 1. The result may point into
// strings_, which moves when it grows: copy it before reading on.
const Text& Amf3Reader::readKey() {
    const std::size_t at = pos_;
    const uint32_t h = readU29();
    if (h & 1) return readInlineString(h >> 1);
    const uint32_t idx = h >> 1;
    if (idx >= strings_.size()) [[unlikely]]
        failReference("string", "strings", idx, strings_.size(), at);
    return strings_[idx];
}

void Amf3Reader::failReference(std::string_view table, std::string_view entries, uint32_t idx, std::size_t size,
                               std::size_t at) const {
    // "string reference 1 out of range (0 strings)"
    fail(std::string(table) + " reference " + num(idx) + " out of range (" + num(size) + " " + std::string(entries) +
             ")",
         at);
}

const Text& Amf3Reader::readInlineString(uint32_t len) {
    // An entry for it would shift the index of each string after it.
    if (len == 0) return empty_;  // "" is never put in the table
    const uint8_t* p = take(len, "string");
    return strings_.emplace_back(Text::decodeUtf8(std::string_view(reinterpret_cast<const char*>(p), len)));
}

void Amf3Reader::resetTables() {
    strings_.clear();
    // Newest first: those are the ones still in the cache. Each release touches the object's
    // count, which a large reply has long pushed out of the cache: ask for it a few ahead.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = objects_.size(); i-- > 0;) {
        if (i >= kAhead)
            if (const Object* ahead = objects_[i - kAhead].get())
                __builtin_prefetch(reinterpret_cast<const char*>(ahead) - 16, 1);
        objects_.pop_back();
    }
    open_.clear();
    traits_.clear();
    cyclic_ = false;
}

// The first reset keeps old entries out of reach of this value's references, and the last lets go
// of the objects the table still holds. releaseOrphans works from objects_, so it has to run
// between the two.
Value Amf3Reader::readValue() {
    resetTables();
    Value v = readValueSharedTables();
    if (cyclic_) releaseOrphans(v);
    resetTables();
    return v;
}

void Amf3Reader::releaseOrphans(const Value& result) noexcept {
    releaseUnreachable(result, std::span<ObjectPtr>(objects_));
}

// Depth restarts, but the tables carry over, so references may reach into earlier values. After a
// failure the tables are empty, and those earlier entries can no longer be named.
Value Amf3Reader::readValueSharedTables() {
    depth_ = 0;
    try {
        return readNested();
    } catch (...) {
        // What was built so far may hold cycles: break them, or a failed read leaks.
        abandonTables();
        throw;
    }
}

// Unlinking must come before the reset: once the table is gone, nothing leads to objects that only
// hold each other.
void Amf3Reader::abandonTables() noexcept {
    for (auto& o : objects_)
        if (o) o->unlink();
    resetTables();
}

// Resets neither the depth nor the tables, unlike readValue. A readExternal that calls it is still
// inside the outer value, whose indices must go on counting.
Value Amf3Reader::readObject() {
    return readNested();
}

Value Amf3Reader::readNested() {
    const std::size_t at = pos_;
    const uint8_t marker = *take(1, "value marker");
    switch (static_cast<Amf3Marker>(marker)) {
        // Scalars nest nothing: they skip the depth count, and most values of a graph are scalars.
        case Amf3Marker::Undefined:
            return Value();
        case Amf3Marker::Null:
            return Value(nullptr);
        case Amf3Marker::False:
            return Value(false);
        case Amf3Marker::True:
            return Value(true);
        case Amf3Marker::Integer:
            return readInteger();
        case Amf3Marker::Double:
            return Value(std::bit_cast<double>(readBig8()));
        case Amf3Marker::String:
            return Value(readKey());
        default:
            return readContainer(at, marker);
    }
}

// at is the position of the marker, already consumed, and serves the error texts. The level is
// counted before the check, so a limit of 256 lets 256 containers nest and refuses the next.
// Unknown markers come here too and fall out of the switch.
Value Amf3Reader::readContainer(std::size_t at, uint8_t marker) {
    DepthGuard guard(depth_);
    if (depth_ > maxDepth_) [[unlikely]]
        fail("values nested deeper than " + num(maxDepth_), at);
    switch (static_cast<Amf3Marker>(marker)) {
        case Amf3Marker::Object:
            return readObjectValue();
        case Amf3Marker::Array:
            return readArray();
        case Amf3Marker::XmlDocument:
            return readXml(true);
        case Amf3Marker::Date:
            return readDate();
        case Amf3Marker::Xml:
            return readXml(false);
        case Amf3Marker::ByteArray:
            return readByteArray();
        case Amf3Marker::VectorInt:
            return readNumberVector<VectorInt, int32_t>(4);
        case Amf3Marker::VectorUint:
            return readNumberVector<VectorUint, uint32_t>(4);
        case Amf3Marker::VectorDouble:
            return readNumberVector<VectorDouble, double>(8);
        case Amf3Marker::VectorObject:
            return readObjectVector();
        case Amf3Marker::Dictionary:
            return readDictionary();
        default:
            break;
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", marker);
    fail(std::string("unknown value marker ") + buf, at);
}

// A reference to a finished object merely shares it. One to an object still open closes a loop, as
// when the first element of an array names the array itself, and sets cyclic_ so that the release
// pass runs.
void Amf3Reader::referTo(uint32_t idx, std::size_t at, Value& ref) {
    if (idx >= objects_.size()) [[unlikely]]
        failReference("object", "objects", idx, objects_.size(), at);
    ref = objects_[idx];
    if (open_[idx]) cyclic_ = true;
}

// Bit 2 of the object header says that the traits follow; otherwise the bits above it are an
// index, so 01 names traits 0 and 05 names traits 1. The result is a slot and not a reference,
// because the table may move.
std::size_t Amf3Reader::readTraits(uint32_t header) {
    if (header & 2) return readInlineTraits(header);
    const uint32_t idx = header >> 2;
    if (idx >= traits_.size()) [[unlikely]]
        failReference("traits", "traits", idx, traits_.size(), pos_);
    return idx;
}

// Bit 4 of the header means externalizable and bit 8 dynamic; the rest counts the sealed members.
// So 2B describes a dynamic, not externalizable object with two sealed names.
std::size_t Amf3Reader::readInlineTraits(uint32_t header) {
    auto t = std::make_shared<Amf3Traits>();
    t->externalizable = (header & 4) != 0;
    t->alias = readKey();
    if (!t->externalizable) {
        // Externalizable traits carry no member names; their other bits mean nothing.
        t->dynamic = (header & 8) != 0;
        const uint32_t count = header >> 4;
        // A name takes at least one byte, so a count beyond the input is refused before memory is
        // reserved for it.
        needElements(count, 1, "sealed member name");
        t->sealed.reserve(count);
        for (uint32_t i = 0; i < count; ++i) t->sealed.push_back(readKey());
    }
    if (!t->alias.empty()) t->cls = classes_.classForAlias(t->alias.view());
    // Starts at the number of sealed members and drops for each one that has a setter. With five
    // sealed and three setters it ends at 2, the number that will land in the bag.
    t->unset = t->sealed.size();
    // setters lines up with sealed by index and holds null where no setter exists. readMembers
    // indexes it without a check, so it must be filled for each typed object that is not
    // externalizable.
    if (t->cls && !t->externalizable) {
        t->setters.reserve(t->sealed.size());
        for (const auto& name : t->sealed) {
            const PropertyInfo* p = t->cls->findProperty(name.view());
            t->setters.push_back(p && p->setter ? p : nullptr);
            if (t->setters.back()) --t->unset;
        }
    }
    // Worked out before the next line moves t away.
    const bool keeps = t->cls && t->cls->allProperties().empty();
    traits_.push_back({.traits = std::move(t), .keepsTraits = keeps});
    return traits_.size() - 1;
}

// The slot must have a class. A class that cannot be created is an error here, whereas Amf0Reader
// falls back to an untyped object.
ObjectPtr Amf3Reader::createTyped(std::size_t slot, std::size_t at) {
    const Amf3Traits& traits = *traits_[slot].traits;
    if (!traits.cls->factory())
        fail("class " + std::string(traits.cls->qualifiedName()) + " bound to alias \"" + traits.alias.str() +
                 "\" cannot be created",
             at);
    ObjectPtr obj = traits.cls->create();
    if (!obj) fail("the factory of class " + std::string(traits.cls->qualifiedName()) + " made nothing", at);
    // A class that declares no members remembers how they came, to send them out the same way.
    if (traits_[slot].keepsTraits)
        if (auto* keeps = dynamic_cast<KeepsReceivedTraits*>(obj.get())) keeps->setReceivedTraits(traits_[slot].traits);
    return obj;
}

// obj is null when the alias has no class. The body has no length of its own, so only the class
// can tell where it ends. The object is entered as open before it reads itself, because its body
// may refer back to it.
Value Amf3Reader::readExternalizable(ObjectPtr obj, std::size_t slot, std::size_t at) {
    const Amf3Traits& traits = *traits_[slot].traits;
    if (!obj)
        fail("unknown externalizable class \"" + traits.alias.str() +
                 "\": its length is not on the wire, so it cannot be skipped",
             at);
    auto* ext = dynamic_cast<IExternalizable*>(obj.get());
    if (!ext)
        fail("class " + std::string(traits.cls->qualifiedName()) + " read as externalizable \"" + traits.alias.str() +
                 "\" does not read itself",
             at);
    const std::size_t index = addObject(obj, true);
    ext->readExternal(*this);
    close(index);
    return Value(std::move(obj));
}

// readObjectHeader returns false once ref holds an object from the table. Otherwise the order is
// fixed: traits, the object, its table entry, its members, then close. Entering it later would
// give objects inside it the wrong indices.
Value Amf3Reader::readObjectValue() {
    uint32_t h;
    Value ref;
    if (!readObjectHeader(h, ref)) return ref;
    const std::size_t at = pos_;
    const std::size_t slot = readTraits(h);
    // Nested reads may add traits and move the table: hold the record itself, not a reference into it.
    const Amf3Traits& traits = *traits_[slot].traits;
    ObjectPtr obj;
    if (traits.cls) obj = createTyped(slot, at);
    if (traits.externalizable) [[unlikely]]
        return readExternalizable(std::move(obj), slot, at);
    // Only an object with no alias, no sealed members and the dynamic bit becomes a plain one.
    // Anything else keeps its traits record, so that the alias and the split into sealed and
    // dynamic members are not lost.
    if (!obj) {
        if (traits.alias.empty() && traits.sealed.empty() && traits.dynamic)
            obj = makeObject();
        else
            obj = std::make_shared<UnknownAliasObject>(traits_[slot].traits);
    }
    const std::size_t index = addObject(obj, true);
    readMembers(*obj, slot);
    close(index);
    return Value(std::move(obj));
}

void Amf3Reader::reserveMembers(MemberBag& bag, std::size_t count) {
    bag.entries().reserve(count);
}

void Amf3Reader::readMembers(Object& target, std::size_t slot) {
    // The traits record is shared and never moves; the table entry may, so it is looked up again below.
    const Amf3Traits& traits = *traits_[slot].traits;
    auto& entries = target.members().entries();
    const bool typed = traits.cls != nullptr;
    {
        // Sealed members that no setter takes all land in the bag; the dynamic ones are guessed from
        // the last object of these traits, capped so a forged hint cannot make many tiny objects
        // reserve much.
        constexpr uint32_t kMaxHint = 8;
        // With two members for the bag and a last object that had 20 dynamic ones, this reserves 2
        // + 8 = 10.
        const std::size_t want = traits.unset + std::min(traits_[slot].memberHint, kMaxHint);
        if (want > entries.capacity()) reserveMembers(target.members(), want);
    }
    MemberAdder adder(target.members());
    const std::size_t sealedCount = traits.sealed.size();
    // Sealed values come without names, in the order of traits.sealed, so a value must be read for
    // each one before it is decided where it goes.
    if (typed) {
        for (std::size_t i = 0; i < sealedCount; ++i) {
            const PropertyInfo* p = traits.setters[i];
            Value v = readNested();
            if (p)
                p->setter(target, v);
            else
                adder.add(traits.sealed[i], std::move(v));
        }
    } else {
        for (std::size_t i = 0; i < sealedCount; ++i) adder.add(traits.sealed[i], readNested());
    }
    if (!traits.dynamic) return;
    // Taken after the sealed members, so that the subtraction at the end leaves the dynamic ones
    // alone.
    const std::size_t sealedInBag = entries.size();
    for (;;) {
        // Copied: reading the value may add strings and move the table.
        Text key = readKey();
        if (key.empty()) break;
        Value v = readNested();
        // Dynamic names are known only now, so the class is asked each time instead of once per
        // traits record.
        const PropertyInfo* p = typed ? traits.cls->findProperty(key.view()) : nullptr;
        if (p && p->setter)
            p->setter(target, v);
        else
            adder.add(std::move(key), std::move(v));
    }
    traits_[slot].memberHint = static_cast<uint32_t>(entries.size() - sealedInBag);
}

// first is a copy, as is each later key, because reading the value may add strings and move the
// table. An empty name ends the run.
void Amf3Reader::readAssociative(Array& array, Text first) {
    // Apart from the dense path: most arrays have no named members.
    MemberAdder adder(array.members());
    for (Text key = std::move(first); !key.empty(); key = readKey()) adder.add(std::move(key), readNested());
}

// On the wire come the dense count, the named members up to an empty name, then the dense
// elements. 09 05 01 04 07 04 08 is the array [7, 8]: 05 counts two, and 01 is the empty name.
Value Amf3Reader::readArray() {
    uint32_t h;
    Value ref;
    if (!readObjectHeader(h, ref)) return ref;
    const uint32_t dense = h >> 1;
    auto made = makeNode<Array>();
    Array& array = *made;
    // Held as the base type from the start: each conversion would cost a count up and down.
    ObjectPtr object = std::move(made);
    const std::size_t index = addObject(object, true);
    if (const Text& key = readKey(); !key.empty()) readAssociative(array, key);
    // Checked after the named members, when the bytes left are those that the dense elements have
    // to come from.
    needElements(dense, 1, "array element");
    auto& items = array.items();
    items.reserve(dense);
    for (uint32_t i = 0; i < dense; ++i) items.push_back(readNested());
    close(index);
    return Value(std::move(object));
}

// Both XML kinds share one layout and differ only in the class built. The text does not enter the
// string table. Nothing nests inside, so the object can be entered once it is complete.
Value Amf3Reader::readXml(bool document) {
    uint32_t h;
    Value ref;
    if (!readObjectHeader(h, ref)) return ref;
    const uint32_t len = h >> 1;
    const uint8_t* p = take(len, "XML text");
    Text text = Text::decodeUtf8(std::string_view(reinterpret_cast<const char*>(p), len));
    Value v = document ? Value(std::make_shared<XmlDocument>(std::move(text)))
                       : Value(std::make_shared<Xml>(std::move(text)));
    addObject(v.asObject());
    return v;
}

Value Amf3Reader::readDate() {
    uint32_t h;
    Value ref;
    if (!readObjectHeader(h, ref)) return ref;
    Value v(std::make_shared<Date>(std::bit_cast<double>(readBig8())));
    addObject(v.asObject());
    return v;
}

Value Amf3Reader::readByteArray() {
    uint32_t h;
    Value ref;
    if (!readObjectHeader(h, ref)) return ref;
    const uint32_t len = h >> 1;
    const uint8_t* p = take(len, "byte array");
    // The bytes are copied, so the result does not depend on the input span.
    Value v(std::make_shared<ByteArray>(std::vector<uint8_t>(p, p + len)));
    addObject(v.asObject());
    return v;
}

// width must be the wire size of Elem, since needElements and readBig both rely on it: three
// doubles need 24 bytes. Elements are plain big-endian numbers, not U29, and FF FF FF FF in an int
// vector becomes -1.
template <class Vec, class Elem>
Value Amf3Reader::readNumberVector(std::size_t width) {
    uint32_t h;
    Value ref;
    if (!readObjectHeader(h, ref)) return ref;
    const uint32_t count = h >> 1;
    const bool fixed = *take(1, "vector fixed flag") != 0;
    needElements(count, width, "vector element");
    std::vector<Elem> items(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t bits = readBig(width);
        if constexpr (std::is_same_v<Elem, double>)
            items[i] = std::bit_cast<double>(bits);
        else
            items[i] = static_cast<Elem>(static_cast<uint32_t>(bits));
    }
    Value v(std::make_shared<Vec>(std::move(items), fixed));
    addObject(v.asObject());
    return v;
}

Value Amf3Reader::readObjectVector() {
    uint32_t h;
    Value ref;
    if (!readObjectHeader(h, ref)) return ref;
    const uint32_t count = h >> 1;
    const bool fixed = *take(1, "vector fixed flag") != 0;
    Text typeName = readString();
    // The vector is made and entered before its elements are read, so an element may refer to it.
    // The type name read above went only to the string table and does not disturb the object
    // indices.
    auto vec = std::make_shared<VectorObject>(typeName, ValueList{}, fixed);
    if (!typeName.empty()) vec->setElementClass(classes_.classForAlias(typeName.view()));
    const std::size_t index = addObject(vec, true);
    needElements(count, 1, "vector element");
    auto& items = vec->items();
    items.reserve(count);
    for (uint32_t i = 0; i < count; ++i) items.push_back(readNested());
    close(index);
    return vec;
}

Value Amf3Reader::readDictionary() {
    uint32_t h;
    Value ref;
    if (!readObjectHeader(h, ref)) return ref;
    const uint32_t count = h >> 1;
    const bool weak = *take(1, "dictionary weak-keys flag") != 0;
    auto dict = std::make_shared<Dictionary>(weak);
    const std::size_t index = addObject(dict, true);
    // A key and a value take at least one marker byte each, hence two per entry.
    needElements(count, 2, "dictionary entry");
    for (uint32_t i = 0; i < count; ++i) {
        // Separate statements fix the order: as arguments of a single call, the value could be
        // read before the key.
        Value key = readNested();
        Value value = readNested();
        dict->set(key, std::move(value));
    }
    close(index);
    return dict;
}

// This and the following reads up to readBytes take raw fields with no marker and no table, as a
// readExternal needs them. Numbers have a fixed width, highest byte first.
bool Amf3Reader::readBoolean() {
    return *take(1, "boolean") != 0;
}
int8_t Amf3Reader::readByte() {
    return static_cast<int8_t>(*take(1, "byte"));
}
uint8_t Amf3Reader::readUnsignedByte() {
    return *take(1, "byte");
}
int16_t Amf3Reader::readShort() {
    // The two bytes are reinterpreted as signed: FF FE gives -2.
    return static_cast<int16_t>(readBig(2));
}
uint16_t Amf3Reader::readUnsignedShort() {
    return static_cast<uint16_t>(readBig(2));
}
int32_t Amf3Reader::readInt() {
    return static_cast<int32_t>(readBig(4));
}
uint32_t Amf3Reader::readUnsignedInt() {
    return static_cast<uint32_t>(readBig(4));
}
double Amf3Reader::readFloat() {
    return std::bit_cast<float>(static_cast<uint32_t>(readBig(4)));
}
double Amf3Reader::readDouble() {
    return std::bit_cast<double>(readBig8());
}

// A two-byte length, then the text. It bypasses strings_, so no later string reference can name
// it.
Text Amf3Reader::readUTF() {
    return readUTFBytes(readUnsignedShort());
}

Text Amf3Reader::readUTFBytes(uint32_t length) {
    const uint8_t* p = take(length, "UTF-8 text");
    return Text::decodeUtf8(std::string_view(reinterpret_cast<const char*>(p), length));
}

// Appends to out and keeps what it already holds; a length of 0 changes nothing.
void Amf3Reader::readBytes(std::vector<uint8_t>& out, uint32_t length) {
    const uint8_t* p = take(length, "bytes");
    out.insert(out.end(), p, p + length);
}

// The input must hold exactly one value: 01 01 reads a null and then fails on the byte after it.
// readValue has emptied the tables by then, so v is the only way left to reach the objects that
// need unlinking.
Value decodeAmf3(std::span<const uint8_t> data, const ClassRegistry& classes) {
    Amf3Reader reader(data, classes);
    Value v = reader.readValue();
    if (!reader.atEnd()) {
        unlinkGraph(v);  // it is given up, and may hold cycles
        throw AmfError(kFormat, num(reader.bytesAvailable()) + " bytes after the value", reader.position());
    }
    return v;
}

}  // namespace kalvo::platform
