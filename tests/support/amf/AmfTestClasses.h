/*
 * Gives the AMF tests sample classes to encode and decode, and helpers that build, print and load
 * byte vectors. Each class describes itself through a ClassInfo, whose factory creates an empty
 * instance and whose property table reads and writes fields by name through plain Object
 * references. The byte helpers work on one growing buffer, to which text and U29 numbers are
 * appended in wire order.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/value/Coerce.h"
#include "platform/value/Object.h"

namespace kalvo::platform::amftest {

// A sealed wire class: two fields, a transient cache and a read-only derived value.
class Point : public Object {
public:
    double x = 0;
    double y = 0;
    Text label;
    // Marked transient in the table below, so it is no part of the encoded form: the sealed typed
    // object in the test vectors carries x, y and label, and its decoded tree shows cache as 0.
    int32_t cache = 0;  // transient
    static const ClassInfo& classInfoStatic() {
        // Static, so the table lives as long as the ClassInfo built from it. The casts in the
        // accessors are unchecked: they must be given a Point or a subclass of it.
        static const PropertyInfo props[] = {
            {.name = "x",
             .type = "Number",
             .getter = [](const Object& o) { return Value(static_cast<const Point&>(o).x); },
             .setter = [](Object& o, const Value& v) { static_cast<Point&>(o).x = toNumber(v); }},
            {.name = "y",
             .type = "Number",
             .getter = [](const Object& o) { return Value(static_cast<const Point&>(o).y); },
             .setter = [](Object& o, const Value& v) { static_cast<Point&>(o).y = toNumber(v); }},
            {.name = "label",
             .type = "String",
             .getter = [](const Object& o) { return Value(static_cast<const Point&>(o).label); },
             .setter = [](Object& o, const Value& v) { static_cast<Point&>(o).label = coerceText(v); }},
            {.name = "cache",
             .type = "int",
             .transient = true,
             .getter = [](const Object& o) { return Value(static_cast<const Point&>(o).cache); },
             .setter = [](Object& o, const Value& v) { static_cast<Point&>(o).cache = toInt32(v); }},
            {.name = "length",
             .type = "Number",
             .getter =
                 [](const Object& o) {
                     const auto& p = static_cast<const Point&>(o);
                     // A plain sum, not a distance: x 1.5 and y -2 give -0.5, the length shown in
                     // the decoded tree. There is no setter, so it can only be read.
                     return Value(p.x + p.y);
                 }},
        };
        static const ClassInfo info(
            {.qualifiedName = "test::Point",
             .alias = "test.Point",
             .base = &Object::classInfoStatic(),
             .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<Point>()); },
             .properties = props});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// A subclass a client registers again under the wire class's alias.
class PointImpl : public Point {
public:
    static const ClassInfo& classInfoStatic() {
        // No alias and no properties of its own are given here; the base link leads to those of
        // Point. The factory must build a PointImpl, or decoding through this class would yield
        // the plain base.
        static const ClassInfo info(
            {.qualifiedName = "test::PointImpl", .base = &Point::classInfoStatic(), .factory = [] {
                 return std::static_pointer_cast<Object>(std::make_shared<PointImpl>());
             }});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// A typed class with one object-valued field, for graphs.
class Node : public Object {
public:
    Text name;
    // Can hold any Value, including a reference back to this node, which makes cyclic graphs
    // possible.
    Value next;
    static const ClassInfo& classInfoStatic() {
        static const PropertyInfo props[] = {
            {.name = "name",
             .type = "String",
             .getter = [](const Object& o) { return Value(static_cast<const Node&>(o).name); },
             .setter = [](Object& o, const Value& v) { static_cast<Node&>(o).name = coerceText(v); }},
            {.name = "next",
             .type = "Object",
             .getter = [](const Object& o) { return static_cast<const Node&>(o).next; },
             .setter = [](Object& o, const Value& v) { static_cast<Node&>(o).next = v; }},
        };
        // No alias is set, unlike for Point.
        static const ClassInfo info(
            {.qualifiedName = "test::Node",
             .base = &Object::classInfoStatic(),
             .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<Node>()); },
             .properties = props});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    void unlink() override {
        // Clears the link first, so that nodes joined in a ring no longer refer to each other.
        next = Value();
        Object::unlink();
    }
};

using Bytes = std::vector<uint8_t>;

inline Bytes bytes(std::initializer_list<int> list) {
    Bytes b;
    // Taking ints lets callers mix hex numbers and characters in one list. Only the low 8 bits are
    // kept, so 256 would become 0.
    for (int v : list) b.push_back(static_cast<uint8_t>(v));
    return b;
}

inline void append(Bytes& b, std::string_view s) {
    // Adds the raw bytes alone; the caller writes the length prefix first.
    b.insert(b.end(), s.begin(), s.end());
}

// The U29 form of the published format: 7 bits per byte with a continuation bit, the fourth
// byte carrying 8 bits.
inline void appendU29(Bytes& b, uint32_t v) {
    // Each branch picks the shortest form: up to 127 in one byte, 16383 in two, 2097151 in three.
    if (v < 0x80) {
        b.push_back(static_cast<uint8_t>(v));
    } else if (v < 0x4000) {
        // The shift binds tighter than the OR. 128 gives 0x80 | 1 = 0x81, then 0x00.
        b.push_back(static_cast<uint8_t>(0x80 | v >> 7));
        b.push_back(static_cast<uint8_t>(v & 0x7F));
    } else if (v < 0x200000) {
        b.push_back(static_cast<uint8_t>(0x80 | v >> 14));
        b.push_back(static_cast<uint8_t>(0x80 | (v >> 7 & 0x7F)));
        b.push_back(static_cast<uint8_t>(v & 0x7F));
    } else {
        // Shifts are 22, 15 and 8, not 21, 14 and 7, because the last byte takes 8 bits. 2097152
        // becomes 80 C0 80 00. Bits above the 29th are lost, so -1 passed as 0xFFFFFFFF comes out
        // as FF FF FF FF.
        b.push_back(static_cast<uint8_t>(0x80 | v >> 22));
        b.push_back(static_cast<uint8_t>(0x80 | (v >> 15 & 0x7F)));
        b.push_back(static_cast<uint8_t>(0x80 | (v >> 8 & 0x7F)));
        b.push_back(static_cast<uint8_t>(v & 0xFF));
    }
}

inline std::string hex(const Bytes& b) {
    std::string s;
    // Room for two digits, the space and the terminating zero. The result keeps a trailing space:
    // 1 and 255 give "01 ff ".
    char buf[4];
    for (auto c : b) {
        std::snprintf(buf, sizeof buf, "%02x ", c);
        s += buf;
    }
    return s;
}

// The folder of bytes written by other codecs, or nothing when this checkout has none.
inline std::optional<std::filesystem::path> sharedFixtures() {
    // The first variable that is set decides, even if its folder does not exist; there is no
    // falling through to the next. Without either, the path climbs from this header's folder to
    // the source root and one level further, to a "shared" folder beside it.
    std::filesystem::path base;
    if (const char* dir = std::getenv("KALVO_SHARED_DIR"))
        base = dir;
    else if (const char* src = std::getenv("KALVO_SOURCE_DIR"))
        base = std::filesystem::path(src) / ".." / "shared";
    else
        base = std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / ".." / "shared";
    auto dir = base / "fixtures" / "amf";
    if (!std::filesystem::is_directory(dir)) return std::nullopt;
    return dir;
}

inline Bytes readFile(const std::filesystem::path& p) {
    // Binary mode keeps the bytes unchanged on every platform. A file that cannot be opened gives
    // an empty result, just like an empty file.
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace kalvo::platform::amftest
