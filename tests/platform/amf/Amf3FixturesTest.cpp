// Bytes that other AMF3 codecs wrote, read from the shared fixtures folder at run time.
#include <gtest/gtest.h>

#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/AmfDump.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Runtime.h"
#include "support/amf/AmfTestClasses.h"

namespace kalvo::platform::amftest {
namespace {

// One row pairs a file with the text that dumpAmfValue must give for it. In that text a trailing d
// marks a double, &1 marks an object that is met again later, and *1 is that later meeting.
// Objects met once carry no mark.
struct Fixture {
    const char* file;
    const char* tree;
};

// There must be one row for each amf3-* file in the folder, since the test compares the counts.
// The number rows sit on the edges of AMF3's 29-bit signed integer: 268435455 still goes as an
// integer, while 268435456 is one too large and is carried as a double, hence the d.
const Fixture kFixtures[] = {
    {"amf3-null.bin", "null"},
    {"amf3-false.bin", "false"},
    {"amf3-true.bin", "true"},
    {"amf3-0.bin", "0"},
    {"amf3-max.bin", "268435455"},
    {"amf3-min.bin", "-268435456"},
    {"amf3-large-max.bin", "268435456d"},
    {"amf3-large-min.bin", "-268435457d"},
    {"amf3-float.bin", "3.5d"},
    {"amf3-string.bin", "\"String . String\""},
    {"amf3-string-ref.bin", "[\"foo\", \"str\", \"foo\", \"str\", \"foo\", {str: \"foo\"}]"},
    {"amf3-empty-string-ref.bin", "[\"\", \"\"]"},
    {"amf3-date.bin", "Date(0)"},
    {"amf3-date-ref.bin", "[&1 Date(0), *1]"},
    {"amf3-xml-doc.bin", "XmlDocument(\"<parent><child prop=\\\"test\\\" /></parent>\")"},
    {"amf3-xml.bin", "Xml(\"<parent><child prop=\\\"test\\\"/></parent>\")"},
    {"amf3-dynamic-object.bin",
     "{another_public_property: \"a_public_value\", nil_property: null, property_one: \"foo\"}"},
    {"amf3-typed-object.bin", "org.amf.ASClass{baz: null, foo: \"bar\"}"},
    {"amf3-hash.bin", "{answer: 42, foo: \"bar\"}"},
    {"amf3-empty-array.bin", "[]"},
    {"amf3-primitive-array.bin", "[1, 2, 3, 4, 5]"},
    {"amf3-associative-array.bin", "[\"bar1\", \"bar2\", \"bar3\", asdf: \"fdsa\", foo: \"bar\", 42: \"bar\"]"},
    {"amf3-mixed-array.bin",
     "[&1 {foo_one: \"bar_one\"}, &2 {foo_two: \"\"}, &3 {foo_three: 42}, {}, [*1, *2, *3], [], 42, \"\", [], \"\", "
     "{}, \"bar_one\", *3]"},
    {"amf3-array-collection.bin", "ArrayCollection([\"foo\", \"bar\"])"},
    {"amf3-complex-array-collection.bin",
     "[ArrayCollection([\"foo\", \"bar\"]), &1 ArrayCollection([org.amf.ASClass{baz: null, foo: \"bar\"}, "
     "org.amf.ASClass{baz: null, foo: \"asdf\"}]), *1]"},
    {"amf3-byte-array.bin", "Bytes(00 03 e3 81 93 e3 82 8c 74 65 73 74 40)"},
    {"amf3-empty-dictionary.bin", "Dictionary{}"},
    {"amf3-dictionary.bin", "Dictionary{\"bar\": \"asdf1\", org.amf.ASClass{baz: null, foo: \"baz\"}: \"asdf2\"}"},
    {"amf3-vector-int.bin", "Vector<int>[4, -20, 12]"},
    {"amf3-vector-uint.bin", "Vector<uint>[4, 20, 12]"},
    {"amf3-vector-double.bin", "Vector<double>[4.3, -20.6]"},
    // The README's shorthand names only the middle element's class; all three carry the alias.
    {"amf3-vector-object.bin",
     "Vector<org.amf.ASClass>[org.amf.ASClass{baz: null, foo: \"foo\"}, org.amf.ASClass{baz: null, foo: \"bar\"}, "
     "org.amf.ASClass{baz: null, foo: \"baz\"}]"},
    {"amf3-object-ref.bin", "[[&1 {foo: \"bar\"}, &2 {foo: \"bar\"}], \"bar\", [*1, *2]]"},
    {"amf3-trait-ref.bin", "[org.amf.ASClass{baz: null, foo: \"foo\"}, org.amf.ASClass{baz: null, foo: \"bar\"}]"},
    {"amf3-array-ref.bin", "[&1 [1, 2, 3], &2 [\"a\", \"b\", \"c\"], *1, *2]"},
    {"amf3-empty-array-ref.bin", "[&1 [], &2 [], *1, *2]"},
    {"amf3-graph-member.bin", "&1 {children: [{children: [], parent: *1}, {children: [], parent: *1}], parent: null}"},
};

TEST(Amf3FixturesTest, OtherCodecsBytesDecodeAsDescribedAndRecodeUnchanged) {
    // The folder lies outside the test's own sources and may be absent, in which case the test is
    // skipped rather than failed.
    auto dir = sharedFixtures();
    if (!dir) GTEST_SKIP() << "the shared fixtures folder (../shared/fixtures/amf) is not present in this checkout";
    Runtime rt;
    std::size_t seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(*dir)) {
        const std::string name = entry.path().filename().string();
        // Other files in the folder are passed over, so only names with this prefix need a row.
        if (name.starts_with("amf3-")) ++seen;
    }
    // An EXPECT, so the rows that do exist are still checked after a wrong count.
    EXPECT_EQ(seen, std::size(kFixtures)) << "an amf3-* fixture is not in the table";
    for (const auto& f : kFixtures) {
        SCOPED_TRACE(f.file);
        Bytes data = readFile(*dir / f.file);
        // An ASSERT ends the whole test, so the rows after an empty file are not tried.
        ASSERT_FALSE(data.empty());
        // The test registers no class for org.amf.ASClass, so the alias in the expected text has
        // to come from the bytes and be carried through to the encoder.
        Value v = decodeAmf3(data, rt.classes());
        EXPECT_EQ(dumpAmfValue(v), f.tree);
        // Equal bytes ask for more than equal values: member order, back references and the choice
        // between integer and double must all come out as the other codec wrote them. Comparing as
        // hex makes a mismatch readable.
        EXPECT_EQ(hex(encodeAmf3(v, rt.classes())), hex(data));
        // Some graphs point back at their own root, as the parent members in amf3-graph-member.bin
        // do. Objects that hold each other by shared pointer are not freed until such a cycle is
        // broken.
        unlinkGraph(v);
    }
}

// Compares addresses in the decoded graph itself, so it does not depend on the dump's &n and *n
// marks being right.
TEST(Amf3FixturesTest, IdentitiesSurviveInTheDecodedGraph) {
    auto dir = sharedFixtures();
    if (!dir) GTEST_SKIP() << "the shared fixtures folder (../shared/fixtures/amf) is not present in this checkout";
    Runtime rt;
    auto root = decodeAmf3(readFile(*dir / "amf3-graph-member.bin"), rt.classes()).asObject();
    auto children = root->get("children").as<Array>();
    ASSERT_EQ(children->length(), 2u);
    // Both children must name the very object that holds them, not an equal copy of it.
    for (const auto& c : children->items()) EXPECT_EQ(c.asObject()->get("parent").identity(), root.get());
    // Must come after the last use of children, because the graph is taken apart here.
    unlinkGraph(Value(root));

    auto list = decodeAmf3(readFile(*dir / "amf3-complex-array-collection.bin"), rt.classes()).as<Array>();
    auto second = list->items()[1].as<ArrayCollection>();
    ASSERT_TRUE(second);
    // Entry 2 is written as a reference to entry 1, so both must be one collection; decoding it
    // twice would give two equal ones and fail here.
    EXPECT_EQ(list->items()[2].identity(), second.get());
    EXPECT_EQ(second->length(), 2u);
}

}  // namespace
}  // namespace kalvo::platform::amftest
