#pragma once

// Hand-built AMF3 byte vectors, each written from the published format, with the tree each
// decodes to. The codec's tests and amfdump's tests both run them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/amf/AmfTestClasses.h"

namespace kalvo::platform::amftest {

struct Vector {
    const char* name;
    Bytes data;
    const char* tree;
};

inline Bytes withText(Bytes head, std::string_view text, Bytes tail = {}) {
    append(head, text);
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

inline std::vector<Vector> vectors() {
    return {
        {"undefined", bytes({0x00}), "undefined"},
        {"null", bytes({0x01}), "null"},
        {"false", bytes({0x02}), "false"},
        {"true", bytes({0x03}), "true"},
        // integer: U29 in 1 to 4 bytes, 29-bit two's complement
        {"int 0", bytes({0x04, 0x00}), "0"},
        {"int 127 (1 byte)", bytes({0x04, 0x7F}), "127"},
        {"int 128 (2 bytes)", bytes({0x04, 0x81, 0x00}), "128"},
        {"int 16383", bytes({0x04, 0xFF, 0x7F}), "16383"},
        {"int 16384 (3 bytes)", bytes({0x04, 0x81, 0x80, 0x00}), "16384"},
        {"int 2097151", bytes({0x04, 0xFF, 0xFF, 0x7F}), "2097151"},
        {"int 2097152 (4 bytes, last of 8 bits)", bytes({0x04, 0x80, 0xC0, 0x80, 0x00}), "2097152"},
        {"int max 2^28-1", bytes({0x04, 0xBF, 0xFF, 0xFF, 0xFF}), "268435455"},
        {"int -1", bytes({0x04, 0xFF, 0xFF, 0xFF, 0xFF}), "-1"},
        {"int min -2^28", bytes({0x04, 0xC0, 0x80, 0x80, 0x00}), "-268435456"},
        // double: 8 bytes IEEE 754 big-endian
        {"double 3.5", bytes({0x05, 0x40, 0x0C, 0, 0, 0, 0, 0, 0}), "3.5d"},
        {"double 2^28 (beyond the integer range)", bytes({0x05, 0x41, 0xB0, 0, 0, 0, 0, 0, 0}), "268435456d"},
        {"double -0", bytes({0x05, 0x80, 0, 0, 0, 0, 0, 0, 0}), "-0d"},
        {"double NaN", bytes({0x05, 0x7F, 0xF8, 0, 0, 0, 0, 0, 0}), "NaNd"},
        // string: U29S = length << 1 | 1, UTF-8; "" is 0x01 and never a reference
        {"string", withText(bytes({0x06, 0x0B}), "hello"), "\"hello\""},
        {"empty string", bytes({0x06, 0x01}), "\"\""},
        {"non-BMP string", bytes({0x06, 0x09, 0xF0, 0x9F, 0x98, 0x80}), "\"\xF0\x9F\x98\x80\""},
        {"string reference; empty strings stay inline",
         bytes({0x09, 0x09, 0x01, 0x06, 0x03, 'a', 0x06, 0x00, 0x06, 0x01, 0x06, 0x01}), "[\"a\", \"a\", \"\", \"\"]"},
        // XML document and XML: U29X = byte length << 1 | 1; they take object-table slots
        {"xml document", withText(bytes({0x07, 0x09}), "<a/>"), "XmlDocument(\"<a/>\")"},
        {"xml", withText(bytes({0x0B, 0x09}), "<a/>"), "Xml(\"<a/>\")"},
        // date: U29D = 0x01, then milliseconds as a double
        {"date", bytes({0x08, 0x01, 0x42, 0x71, 0xF7, 0x1F, 0xB0, 0x45, 0x00, 0x00}), "Date(1234567890000)"},
        {"date reference (array is object 0, date 1)",
         bytes({0x09, 0x05, 0x01, 0x08, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x08, 0x02}), "[&1 Date(0), *1]"},
        // array: U29A = dense count << 1 | 1, associative name/value pairs up to "", then dense values
        {"dense array", bytes({0x09, 0x05, 0x01, 0x04, 0x01, 0x04, 0x02}), "[1, 2]"},
        {"dense and associative parts", bytes({0x09, 0x03, 0x03, 'k', 0x04, 0x01, 0x01, 0x06, 0x03, 'x'}),
         "[\"x\", k: 1]"},
        {"[{}]: a dense array of one object", bytes({0x09, 0x03, 0x01, 0x0A, 0x0B, 0x01, 0x01}), "[{}]"},
        // object: U29O-traits = sealed count << 4 | dynamic << 3 | externalizable << 2 | 0b11
        {"{0: {}}: an object with member \"0\", the inner one by traits reference",
         bytes({0x0A, 0x0B, 0x01, 0x03, '0', 0x0A, 0x01, 0x01, 0x01}), "{0: {}}"},
        {"anonymous dynamic object", bytes({0x0A, 0x0B, 0x01, 0x03, 'a', 0x04, 0x01, 0x03, 'b', 0x01, 0x01}),
         "{a: 1, b: null}"},
        {"sealed typed object",
         withText(bytes({0x0A, 0x33, 0x15}), "test.Point",
                  bytes({0x03, 'x', 0x03, 'y',  0x0B, 'l', 'a', 'b', 'e', 'l', 0x05, 0x3F, 0xF8, 0,    0,  0,
                         0,    0,   0,    0x05, 0xC0, 0,   0,   0,   0,   0,   0,    0,    0x06, 0x03, 'p'})),
         "test::Point{x: 1.5d, y: -2d, label: \"p\", cache: 0, length: -0.5d}"},
        {"traits reference (U29O-traits-ref = index << 2 | 0b01)",
         withText(bytes({0x09, 0x05, 0x01, 0x0A, 0x13, 0x0B}), "my.Pt",
                  bytes({0x03, 'v', 0x04, 0x01, 0x0A, 0x01, 0x04, 0x02})),
         "[my.Pt{v: 1}, my.Pt{v: 2}]"},
        {"sealed and dynamic members under an unknown alias",
         withText(bytes({0x0A, 0x1B, 0x0B}), "my.Pt", bytes({0x03, 'v', 0x04, 0x01, 0x03, 'w', 0x04, 0x02, 0x01})),
         "my.Pt{v: 1, w: 2}"},
        {"externalizable ArrayCollection (U29O-traits-ext = 0x07)",
         withText(bytes({0x0A, 0x07, 0x43}), "flex.messaging.io.ArrayCollection",
                  bytes({0x09, 0x03, 0x01, 0x06, 0x03, 'a'})),
         "ArrayCollection([\"a\"])"},
        {"externalizable ObjectProxy",
         withText(bytes({0x0A, 0x07, 0x3B}), "flex.messaging.io.ObjectProxy",
                  bytes({0x0A, 0x0B, 0x01, 0x03, 'a', 0x04, 0x01, 0x01})),
         "ObjectProxy({a: 1})"},
        {"object containing itself", bytes({0x0A, 0x0B, 0x01, 0x09, 's', 'e', 'l', 'f', 0x0A, 0x00, 0x01}),
         "&1 {self: *1}"},
        // byte array: U29B = length << 1 | 1, raw bytes
        {"byte array", bytes({0x0C, 0x07, 0x01, 0x02, 0xFF}), "Bytes(01 02 ff)"},
        // vectors: U29V = count << 1 | 1, fixed flag byte, then elements (object vector: type name first)
        {"int vector", bytes({0x0D, 0x05, 0x00, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}), "Vector<int>[1, -1]"},
        {"fixed uint vector", bytes({0x0E, 0x03, 0x01, 0xEE, 0x6B, 0x28, 0x00}), "Vector<uint> fixed[4000000000]"},
        {"double vector", bytes({0x0F, 0x03, 0x00, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0}), "Vector<double>[0.5]"},
        {"untyped object vector", bytes({0x10, 0x05, 0x00, 0x01, 0x01, 0x04, 0x01}), "Vector<>[null, 1]"},
        // dictionary: U29Dict = count << 1 | 1, weak-keys byte, then key/value pairs
        {"dictionary", bytes({0x11, 0x05, 0x00, 0x06, 0x03, 'k', 0x04, 0x01, 0x03, 0x04, 0x02}),
         "Dictionary{\"k\": 1, true: 2}"},
        {"weak dictionary keyed by an object", bytes({0x11, 0x03, 0x01, 0x0A, 0x0B, 0x01, 0x01, 0x06, 0x03, 'v'}),
         "Dictionary weak{{}: \"v\"}"},
    };
}

// Reference indices cross the U29 byte boundaries at 64 (strings and objects: index << 1) and
// at 32 / 64 (traits: index << 2); a one-byte writer corrupts everything from there.
inline Bytes stringsThenReference(uint32_t index) {
    Bytes b{0x09};
    appendU29(b, (index + 2) << 1 | 1);
    b.push_back(0x01);
    for (uint32_t i = 0; i <= index; ++i) {
        const std::string s = "s" + std::to_string(i);
        b.push_back(0x06);
        appendU29(b, static_cast<uint32_t>(s.size()) << 1 | 1);
        append(b, s);
    }
    b.push_back(0x06);
    appendU29(b, index << 1);
    return b;
}

inline Bytes objectsThenReference(uint32_t index) {
    // The array is object 0, so index - 1 anonymous objects come before the referenced one... the
    // referenced object is object `index`.
    Bytes b{0x09};
    appendU29(b, (index + 1) << 1 | 1);
    b.push_back(0x01);
    for (uint32_t i = 1; i <= index; ++i) {
        if (i == 1)
            b.insert(b.end(), {0x0A, 0x0B, 0x01, 0x01});
        else
            b.insert(b.end(), {0x0A, 0x01, 0x01});
    }
    b.push_back(0x0A);
    appendU29(b, index << 1);
    return b;
}

inline Bytes traitsThenReference(uint32_t index) {
    Bytes b{0x09};
    appendU29(b, (index + 2) << 1 | 1);
    b.push_back(0x01);
    for (uint32_t i = 0; i <= index; ++i) {
        const std::string alias = "c" + std::to_string(i);
        b.insert(b.end(), {0x0A, 0x03});  // inline traits, no members, sealed
        appendU29(b, static_cast<uint32_t>(alias.size()) << 1 | 1);
        append(b, alias);
    }
    b.push_back(0x0A);
    appendU29(b, index << 2 | 1);
    return b;
}

}  // namespace kalvo::platform::amftest
