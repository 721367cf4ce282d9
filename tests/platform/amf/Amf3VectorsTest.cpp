// Hand-built AMF3 byte vectors decoded to the expected tree and re-encoded byte for byte.
#include <gtest/gtest.h>

#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/AmfDump.h"
#include "platform/value/Runtime.h"
#include "support/amf/Amf3Vectors.h"
#include "support/amf/AmfTestClasses.h"

namespace kalvo::platform::amftest {
namespace {

class Amf3VectorsTest : public ::testing::Test {
protected:
    // Runs before each test, as gtest builds a new fixture for each one, so every test starts with
    // its own registry that already knows test.Point.
    Amf3VectorsTest() { rt_.classes().registerAlias("test.Point", Point::classInfoStatic()); }
    Runtime rt_;
};

TEST_F(Amf3VectorsTest, EachDecodesToItsTreeAndRecodesByteForByte) {
    for (const auto& v : vectors()) {
        SCOPED_TRACE(v.name);
        Value decoded = decodeAmf3(v.data, rt_.classes());
        EXPECT_EQ(dumpAmfValue(decoded), v.tree);
        Bytes again = encodeAmf3(decoded, rt_.classes());
        EXPECT_EQ(hex(again), hex(v.data));
        // Comes last in the loop body, because both the dump and the re-encoding above still read
        // the decoded graph.
        unlinkGraph(decoded);
    }
}

TEST_F(Amf3VectorsTest, ReferenceIndicesAcrossU29ByteBoundaries) {
    // A string reference is index << 1, a traits reference is index << 2 | 1. U29 bytes carry
    // seven bits each, so string index 63 gives 126, which fits in 0x7E, while 64 gives 128 and
    // needs 0x81 0x00. Traits index 63 already gives 253, hence 0x81 0x7D.
    struct Case {
        uint32_t index;
        Bytes stringRef;  // U29S-ref bytes
        Bytes traitsRef;  // U29O-traits-ref bytes
    } cases[] = {
        {63, bytes({0x7E}), bytes({0x81, 0x7D})},
        {64, bytes({0x81, 0x00}), bytes({0x82, 0x01})},
        {127, bytes({0x81, 0x7E}), bytes({0x83, 0x7D})},
        {128, bytes({0x82, 0x00}), bytes({0x84, 0x01})},
        {16383, bytes({0x81, 0xFF, 0x7E}), bytes({0x83, 0xFF, 0x7D})},
        {16384, bytes({0x82, 0x80, 0x00}), bytes({0x84, 0x80, 0x01})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Bytes s = stringsThenReference(c.index);
        // Compares from the back: the reference must be the last bytes of the input, whatever
        // comes before it.
        ASSERT_TRUE(std::equal(c.stringRef.rbegin(), c.stringRef.rend(), s.rbegin()));
        auto strings = decodeAmf3(s, rt_.classes()).as<Array>();
        EXPECT_EQ(strings->items().back().asText().str(), "s" + std::to_string(c.index));
        EXPECT_EQ(encodeAmf3(Value(strings), rt_.classes()), s);

        Bytes o = objectsThenReference(c.index);
        ASSERT_TRUE(std::equal(c.stringRef.rbegin(), c.stringRef.rend(), o.rbegin()));  // same U29 as strings
        auto objects = decodeAmf3(o, rt_.classes()).as<Array>();
        // The outer array takes object index 0, so table index n is item n - 1. The check on its
        // neighbour below catches an index that is off by one.
        EXPECT_EQ(objects->items().back().identity(), objects->items()[c.index - 1].identity());
        EXPECT_NE(objects->items()[c.index - 2].identity(), objects->items()[c.index - 1].identity());
        EXPECT_EQ(encodeAmf3(Value(objects), rt_.classes()), o);

        Bytes t = traitsThenReference(c.index);
        ASSERT_TRUE(std::equal(c.traitsRef.rbegin(), c.traitsRef.rend(), t.rbegin()));
        auto typed = decodeAmf3(t, rt_.classes()).as<Array>();
        // Arrays have no traits, so here table index n is class "c" + n without a shift.
        EXPECT_EQ(dumpAmfValue(typed->items().back()), "c" + std::to_string(c.index) + "{}");
        EXPECT_EQ(encodeAmf3(Value(typed), rt_.classes()), t);
    }
}

}  // namespace
}  // namespace kalvo::platform::amftest
