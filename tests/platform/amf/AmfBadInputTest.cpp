// Bad input never crashes, hangs or allocates without bound: each case is an AmfError that names
// the problem and its offset.
#include <gtest/gtest.h>

#include "platform/amf/Amf0Reader.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/AmfDump.h"
#include "platform/amf/AmfEnvelope.h"
#include "platform/amf/AmfError.h"
#include "platform/value/Runtime.h"
#include "support/amf/AmfTestClasses.h"

namespace kalvo::platform::amftest {
namespace {

// Each level is three bytes: array marker, 0x03 for a count of one (1 << 1 | 1), and 0x01 for the
// empty key that ends the named part. The innermost value is null, so nested(depth) holds depth +
// 1 values, and level k starts at offset 3 * k.
Bytes nested(int depth) {
    Bytes b;
    for (int i = 0; i < depth; ++i) b.insert(b.end(), {0x09, 0x03, 0x01});  // [ [ [ ...
    b.push_back(0x01);
    return b;
}

// Lengths and counts are U29 values with a flag in the low bit: string header 0x0B is 5 << 1 | 1,
// so five bytes are wanted and one is there. Counts are checked against the bytes left before any
// element is read. The dictionary case claims 3 entries with 3 bytes left, too few since an entry
// needs both a key and a value.
TEST(AmfBadInputTest, Amf3CasesGiveClearErrors) {
    // In the object reference case the outer array is itself object 0, so the table has one entry
    // when reference 4 >> 1 = 2 is looked up. In the sealed member case 0xFF 0x73 decodes to
    // 16371, and the count sits above four flag bits: 16371 >> 4 = 1023.
    struct Case {
        const char* name;
        Bytes data;
        const char* message;
    } cases[] = {
        {"empty input", {}, "AMF3: value marker needs 1 bytes, 0 left at offset 0"},
        {"truncated double", bytes({0x05, 0x40}), "number needs 8 bytes, 1 left at offset 1"},
        {"truncated U29", bytes({0x04, 0x80}), "U29 integer needs 1 bytes, 0 left at offset 2"},
        {"string longer than the input", bytes({0x06, 0x0B, 'a'}), "string needs 5 bytes, 1 left at offset 2"},
        {"string reference out of range", bytes({0x06, 0x02}),
         "string reference 1 out of range (0 strings) at offset 1"},
        {"object reference out of range", bytes({0x09, 0x03, 0x01, 0x0A, 0x04}),
         "object reference 2 out of range (1 objects) at offset 4"},
        {"traits reference out of range", bytes({0x0A, 0x05}),
         "traits reference 1 out of range (0 traits) at offset 2"},
        {"array count beyond the input", bytes({0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}),
         "array element count 268435455 exceeds the 0 bytes left at offset 6"},
        {"vector count beyond the input", bytes({0x0F, 0x09, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}),
         "vector element count 4 exceeds the 8 bytes left at offset 3"},
        {"dictionary count beyond the input", bytes({0x11, 0x07, 0x00, 0x01, 0x01, 0x01}),
         "dictionary entry count 3 exceeds the 3 bytes left at offset 3"},
        {"sealed member count beyond the input", bytes({0x0A, 0xFF, 0x73, 0x01}),
         "sealed member name count 1023 exceeds the 0 bytes left at offset 4"},
        {"byte array longer than the input", bytes({0x0C, 0x81, 0x01, 0x00}), "byte array needs 64 bytes, 1 left"},
        {"unknown externalizable class", bytes({0x0A, 0x07, 0x07, 'D', 'S', 'X', 0x00}),
         "unknown externalizable class \"DSX\": its length is not on the wire, so it cannot be skipped at offset 2"},
        {"unknown marker", bytes({0x12}), "unknown value marker 0x12 at offset 0"},
        {"nesting deeper than the limit", nested(300), "values nested deeper than 256 at offset 768"},
        {"bytes after the value", bytes({0x01, 0x01}), "1 bytes after the value at offset 1"},
        {"a cycle, then bytes after it (the given-up graph must not leak)", bytes({0x09, 0x03, 0x01, 0x09, 0x00, 0x01}),
         "1 bytes after the value at offset 5"},
        {"a cycle, then truncated", bytes({0x09, 0x05, 0x01, 0x09, 0x00}),
         "value marker needs 1 bytes, 0 left at offset 5"},
    };
    // One Runtime serves all cases, but the reference tables must start empty for each decode:
    // messages such as "0 strings" depend on it.
    Runtime rt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Value v = decodeAmf3(c.data, rt.classes());
            // Reached only when nothing was thrown. It records the failure and lets the loop go on
            // to the next case.
            ADD_FAILURE() << "decoded without an error";
        } catch (const AmfError& e) {
            // A substring match, so a case may leave out the "AMF3:" prefix or the offset. The
            // full text is printed on a mismatch.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // The near side of the limit: 255 arrays and the null inside make 256 nested values, which
    // still decode. With nested(300) the 257th value starts at 256 * 3 = 768, the offset in the
    // table.
    EXPECT_NO_THROW(decodeAmf3(nested(255), rt.classes()));
}

// Cuts one valid value at every byte position, so each kind of read meets the end of the input at
// least once: markers, lengths, names, doubles and raw bytes.
TEST(AmfBadInputTest, EveryTruncationOfAValidValueIsAnError) {
    Runtime rt;
    rt.classes().registerAlias("test.Point", Point::classInfoStatic());
    // An array with a named entry "k" (a byte array) and two items: a test.Point with three sealed
    // members, since 0x33 >> 4 = 3, and a dictionary. The label 0x06 0x00 refers back to string 0,
    // "k", and the dictionary's key 0x06 0x02 to string 1, the class name.
    Bytes whole = bytes({0x09, 0x05, 0x03, 'k', 0x0C, 0x03, 0x07, 0x01, 0x0A, 0x33, 0x15});
    append(whole, "test.Point");
    whole.insert(whole.end(),
                 {0x03, 'x', 0x03, 'y',  0x0B, 'l',  'a',  'b',  'e',  'l',  0x04, 0x01, 0x05, 0x3F, 0xF8, 0, 0, 0,
                  0,    0,   0,    0x06, 0x00, 0x11, 0x03, 0x00, 0x06, 0x02, 0x0D, 0x03, 0x00, 0,    0,    0, 1});
    // Without this a mistake in the bytes themselves would make every cut below fail for the wrong
    // reason and the test would still pass.
    ASSERT_NO_THROW(decodeAmf3(whole, rt.classes()));
    // Starts at 0, the empty input, and stops one byte short of the whole, which must decode.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(decodeAmf3(std::span(whole).first(n), rt.classes()), AmfError);
    }
}

// Invalid UTF-8 is repaired where it is read, so references, keys and re-encoding all see the
// same text: each maximal invalid subsequence is one U+FFFD.
TEST(AmfBadInputTest, InvalidUtf8TextIsReadAsReplacementCharacters) {
    const std::string two = "\uFFFD\uFFFD";
    // How many replacement characters appear depends on where a sequence stops being possible.
    // 0xC0 can never start one, so C0 80 gives two. ED A0 80 gives three, because A0 may not
    // follow ED. E2 82 is a correct start that is merely cut short, so it gives one.
    struct Case {
        const char* name;
        Bytes data;
        bool amf0;
        const char* tree;
    } cases[] = {
        {"AMF3 overlong NUL and its reference", bytes({0x09, 0x05, 0x01, 0x06, 0x05, 0xC0, 0x80, 0x06, 0x00}), false,
         "[\"\uFFFD\uFFFD\", \"\uFFFD\uFFFD\"]"},
        {"AMF3 member name", bytes({0x0A, 0x0B, 0x01, 0x05, 0xC0, 0x80, 0x04, 0x01, 0x01}), false,
         "{\"\uFFFD\uFFFD\": 1}"},
        {"AMF3 beyond U+10FFFF", bytes({0x06, 0x09, 0xF4, 0x90, 0x80, 0x80}), false, "\"\uFFFD\uFFFD\uFFFD\uFFFD\""},
        {"AMF3 XML", bytes({0x0B, 0x07, '<', 0xE0, 0x80}), false, "Xml(\"<\uFFFD\uFFFD\")"},
        {"AMF0 encoded surrogate", bytes({0x02, 0x00, 0x03, 0xED, 0xA0, 0x80}), true, "\"\uFFFD\uFFFD\uFFFD\""},
        {"AMF0 long string cut short", bytes({0x0C, 0, 0, 0, 3, 'a', 0xE2, 0x82}), true, "\"a\uFFFD\""},
    };
    Runtime rt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value v;
        if (c.amf0) {
            // AMF0 cases use the reader directly and take a single value from it.
            Amf0Reader r(c.data, rt.classes());
            v = r.readValue();
        } else {
            v = decodeAmf3(c.data, rt.classes());
        }
        EXPECT_EQ(dumpAmfValue(v), c.tree);
    }
    const Value s = decodeAmf3(bytes({0x06, 0x05, 0xC0, 0x80}), rt.classes());
    EXPECT_EQ(s.asText().view(), two);
    // Each U+FFFD takes three bytes in UTF-8, so the two bytes read become six and the length
    // header grows from 0x05 to 6 << 1 | 1 = 0x0D.
    EXPECT_EQ(hex(encodeAmf3(s, rt.classes())), "06 0d ef bf bd ef bf bd ");
}

// An envelope is a u16 version, a counted list of headers and a counted list of bodies, each body
// having target, response, u32 length and value. With both strings empty the first body's value
// starts at 2 + 2 + 2 + 2 + 2 + 4 = 14. Offsets count from the start of the envelope even inside
// AMF3: the bad string reference after the 0x11 switch is reported at 16.
TEST(AmfBadInputTest, EnvelopeCasesGiveClearErrors) {
    struct Case {
        const char* name;
        Bytes data;
        const char* message;
    } cases[] = {
        {"no version", bytes({0x00}), "AMF0: u16 needs 2 bytes, 1 left at offset 0"},
        {"header count beyond the input", bytes({0x00, 0x03, 0xFF, 0xFF, 0x00, 0x00}), "header count 65535 exceeds"},
        {"body count beyond the input", bytes({0x00, 0x03, 0x00, 0x00, 0x00, 0x09}), "body count 9 exceeds"},
        {"strict array count beyond the input",
         bytes({0, 3, 0, 0, 0, 1, 0, 1, 'a', 0, 0, 0, 0, 0, 0, 0x0A, 0x7F, 0xFF, 0xFF, 0xFF}),
         "array count 2147483647 exceeds the 0 bytes left at offset 16"},
        {"AMF0 reference out of range", bytes({0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x07, 0x00, 0x00}),
         "AMF0: object reference 0 out of range (0 objects) at offset 14"},
        {"unsupported AMF0 marker", bytes({0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x04}),
         "unsupported value marker 0x04 at offset 14"},
        {"bad AMF3 inside the switch", bytes({0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0x06, 0x04}),
         "AMF3: string reference 2 out of range (0 strings) at offset 16"},
        {"bytes after the last body", bytes({0, 3, 0, 0, 0, 0, 0x05}), "1 bytes after the last body at offset 6"},
    };
    Runtime rt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readAmfEnvelope(c.data, rt.classes());
            ADD_FAILURE() << "read without an error";
        } catch (const AmfError& e) {
            // The count cases give only the start of their message, which the substring match
            // allows.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace kalvo::platform::amftest
