/*
 * Encodes values to AMF3 and decodes them again, checking the type, the content and the identity
 * of what comes back, and in places the exact bytes. Most tests go through roundTrip() or call the
 * encoder and decoder themselves with the fixture's registry, which decides the class an alias is
 * read into and the alias a class is written under. Others build the wire bytes by hand to present
 * input that the writer would not produce by itself. Graphs with cycles are unlinked at the end of
 * the test that made them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/AmfDump.h"
#include "platform/amf/AmfError.h"
#include "platform/amf/UnknownAliasObject.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Date.h"
#include "platform/value/Dictionary.h"
#include "platform/value/Runtime.h"
#include "platform/value/VectorObject.h"
#include "support/amf/AmfTestClasses.h"

namespace kalvo::platform::amftest {
namespace {

class Amf3RoundTripTest : public ::testing::Test {
protected:
    // Both directions use the same registry, so an alias registered in a test applies to writing
    // and reading alike. Tests that need the two sides to differ call the functions directly.
    Value roundTrip(const Value& v) { return decodeAmf3(encodeAmf3(v, rt_.classes()), rt_.classes()); }
    Runtime rt_;
};

TEST_F(Amf3RoundTripTest, EdgeValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The size shows which form was chosen, since every value starts with a one-byte marker. The
    // integer edges take 4 more bytes, making 5, and a double takes 8, making 9. The non-BMP
    // string is a marker, a length byte, one byte for the letter and four for the emoji, making 7.
    struct Case {
        const char* name;
        Value in;
        std::size_t size;  // encoded bytes
        const char* tree;
    } cases[] = {
        {"int max", Value(kAmf3IntMax), 5, "268435455"},
        {"int min", Value(kAmf3IntMin), 5, "-268435456"},
        {"one above the range goes as double", Value(kAmf3IntMax + 1), 9, "268435456d"},
        {"one below the range goes as double", Value(kAmf3IntMin - 1), 9, "-268435457d"},
        {"int32 max", Value(std::numeric_limits<int32_t>::max()), 9, "2147483647d"},
        {"uint beyond int32", Value::fromUint(4000000000u), 9, "4000000000d"},
        {"an integral double stays a double", Value(2.0), 9, "2d"},
        {"-0", Value(-0.0), 9, "-0d"},
        {"NaN", Value(nan), 9, "NaNd"},
        {"empty string", Value(""), 2, "\"\""},
        {"non-BMP string", Value("a\xF0\x9F\x98\x80"), 7, "\"a\xF0\x9F\x98\x80\""},
        {"undefined", Value(), 1, "undefined"},
        {"null text is null", Value(Text()), 1, "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = encodeAmf3(c.in, rt_.classes());
        EXPECT_EQ(bytes.size(), c.size);
        Value out = decodeAmf3(bytes, rt_.classes());
        EXPECT_EQ(dumpAmfValue(out), c.tree);
    }
    // -0.0 == 0.0 is true, so an ordinary comparison would not notice a lost sign.
    EXPECT_TRUE(std::signbit(roundTrip(Value(-0.0)).asNumber()));
}

// The graph has a cycle between two objects, an array shared by both, and an array that contains
// itself.
TEST_F(Amf3RoundTripTest, CyclesAndSharedObjectsKeepTheirIdentity) {
    auto a = makeObject();
    auto b = makeObject();
    auto shared = makeArray({Value(1)});
    a->set("peer", Value(b));
    b->set("peer", Value(a));
    a->set("list", Value(shared));
    b->set("list", Value(shared));
    auto self = makeArray();
    self->push(Value(self));
    auto root = makeArray({Value(a), Value(self)});

    Value copy = roundTrip(Value(root));
    // Marks are numbered as objects are first met. a is &1; b is met once from outside itself and
    // stays unmarked; the shared list is first met inside b, so it is &2 there and *2 in a; self
    // is &3 and holds only *3.
    EXPECT_EQ(dumpAmfValue(copy), "[&1 {peer: {peer: *1, list: &2 [1]}, list: *2}, &3 [*3]]");
    auto ca = copy.as<Array>()->items()[0].asObject();
    EXPECT_NE(ca.get(), a.get());
    // Going from a's copy to its peer and back must end at the same copy, which also shows that
    // the cycle does not lead into the original graph.
    EXPECT_EQ(ca->get("peer").asObject()->get("peer").identity(), ca.get());
    unlinkGraph(copy);
    // The original holds the same cycles as the copy, so both need taking apart.
    unlinkGraph(Value(root));
}

// A list with one entry and an object whose only key is "0" look alike by index, but they must
// stay different kinds on the wire and after reading.
TEST_F(Amf3RoundTripTest, DenseArrayAndMapEncodeDifferently) {
    auto list = makeArray({Value(makeObject())});
    auto map = makeObject();
    map->set("0", Value(makeObject()));
    EXPECT_EQ(hex(encodeAmf3(Value(list), rt_.classes())), "09 03 01 0a 0b 01 01 ");
    // The inner object is written as 0a 01, a reference to the traits the outer object has just
    // defined, so its class description is not repeated.
    EXPECT_EQ(hex(encodeAmf3(Value(map), rt_.classes())), "0a 0b 01 03 30 0a 01 01 01 ");
    EXPECT_TRUE(roundTrip(Value(list)).as<Array>());
    EXPECT_FALSE(roundTrip(Value(map)).as<Array>());
}

// The registry looks up in two directions that can disagree: from alias to class the latest
// registration wins, and from class to alias the class's own last one wins.
TEST_F(Amf3RoundTripTest, ReadingTakesTheLatestClassAndWritingTheClassLastAlias) {
    auto& reg = rt_.classes();
    reg.registerAlias("test.Point", Point::classInfoStatic());
    auto p = std::make_shared<Point>();
    p->x = 1;
    const auto wire = encodeAmf3(Value(p), reg);
    // typeid on the dereferenced object gives its run-time class, so a Point cannot pass for a
    // PointImpl or the other way round.
    EXPECT_EQ(typeid(*decodeAmf3(wire, reg).asObject()), typeid(Point));

    // A client class registered again under the wire alias: reading now makes it; the wire class
    // still writes under the alias.
    reg.registerAlias("test.Point", PointImpl::classInfoStatic());
    EXPECT_EQ(typeid(*decodeAmf3(wire, reg).asObject()), typeid(PointImpl));
    EXPECT_EQ(encodeAmf3(Value(p), reg), wire);
    // Byte 0 is the object marker and byte 1 the traits header, so byte 2 is the name's length
    // header: 10 * 2 + 1 = 21, or 0x15. An anonymous object would have 0x01 here.
    EXPECT_EQ(encodeAmf3(Value(std::make_shared<PointImpl>()), reg)[2], 0x15);  // "test.Point", 10 bytes

    // One class under two aliases: both read into it, it writes under the last.
    reg.registerAlias("test.PointV2", Point::classInfoStatic());
    // Takes "test.Point" back from PointImpl for reading, which is why the old bytes decode to
    // Point again below. It also makes this the class's last alias, so "test.PointV2" has to be
    // registered once more to be written.
    reg.registerAlias("test.Point", Point::classInfoStatic());
    reg.registerAlias("test.PointV2", Point::classInfoStatic());
    const auto v2 = encodeAmf3(Value(p), reg);
    EXPECT_NE(std::string(v2.begin(), v2.end()).find("test.PointV2"), std::string::npos);
    EXPECT_EQ(typeid(*decodeAmf3(wire, reg).asObject()), typeid(Point));
    EXPECT_EQ(typeid(*decodeAmf3(v2, reg).asObject()), typeid(Point));
}

TEST_F(Amf3RoundTripTest, TransientAndReadOnlyPropertiesAreNotWritten) {
    rt_.classes().registerAlias("test.Point", Point::classInfoStatic());
    auto p = std::make_shared<Point>();
    p->x = 2;
    p->label = "L";
    p->cache = 7;
    auto bytes = encodeAmf3(Value(p), rt_.classes());
    const std::string text(bytes.begin(), bytes.end());
    // Property names stand in the bytes as plain text, so searching the encoded data shows
    // directly that a name was not sent.
    EXPECT_EQ(text.find("cache"), std::string::npos);
    EXPECT_EQ(text.find("length"), std::string::npos);
    auto q = decodeAmf3(bytes, rt_.classes()).as<Point>();
    ASSERT_TRUE(q);
    EXPECT_EQ(q->x, 2);
    EXPECT_EQ(q->label, "L");
    // The 7 set above was left out of the bytes, so the decoded object keeps its initial 0.
    EXPECT_EQ(q->cache, 0);
    // Names that match no writable property land in members(); an empty bag shows that every name
    // sent found its property.
    EXPECT_TRUE(q->members().empty());
}

TEST_F(Amf3RoundTripTest, UnknownAliasKeepsAliasAndMembersInReceivedOrder) {
    // sealed "b", "a" then dynamic "c" under "x.Gone"
    Bytes wire = bytes({0x0A, 0x2B, 0x0D});
    append(wire, "x.Gone");
    // The sealed names b and a come first, then their values 2 and 1 in that order, then the
    // dynamic pair c and "z". The final 0x01 is the empty name that ends the dynamic part.
    wire.insert(wire.end(), {0x03, 'b', 0x03, 'a', 0x04, 0x02, 0x04, 0x01, 0x03, 'c', 0x06, 0x03, 'z', 0x01});
    auto u = decodeAmf3(wire, rt_.classes()).as<UnknownAliasObject>();
    ASSERT_TRUE(u);
    EXPECT_EQ(u->alias(), "x.Gone");
    ASSERT_EQ(u->members().size(), 3u);
    // b before a shows that the order received is kept and not sorted.
    EXPECT_EQ(u->members().entries()[0].first, "b");
    EXPECT_EQ(u->members().entries()[1].first, "a");
    EXPECT_EQ(u->members().entries()[2].first, "c");
    // Equal bytes also mean that the object remembers which members were sealed and which were
    // dynamic.
    EXPECT_EQ(encodeAmf3(Value(u), rt_.classes()), wire);

    // A member added by the client makes a sealed-only object dynamic on the way out.
    Bytes sealedOnly = bytes({0x0A, 0x13, 0x0D});
    append(sealedOnly, "x.Gone");
    // One sealed member and no dynamic part, so no empty name closes the object. The member added
    // below has no place among the sealed ones and can travel only if the writer switches the
    // object to dynamic.
    sealedOnly.insert(sealedOnly.end(), {0x03, 'b', 0x04, 0x02});
    auto s = decodeAmf3(sealedOnly, rt_.classes()).asObject();
    s->set("added", Value(true));
    EXPECT_EQ(dumpAmfValue(roundTrip(Value(s))), "x.Gone{b: 2, added: true}");
}

TEST_F(Amf3RoundTripTest, MembersATypedObjectDoesNotDeclareAreKeptAndSentAgain) {
    rt_.classes().registerAlias("test.Point", Point::classInfoStatic());
    // sealed x, zeta (undeclared), length (read-only) and a dynamic "more"
    Bytes wire = bytes({0x0A, 0x3B, 0x15});
    append(wire, "test.Point");
    // Values follow the names in the same order: x is 5, zeta is "q" and length is 9. The dynamic
    // member more, with the value true, comes after them.
    wire.insert(wire.end(), {0x03, 'x',  0x09, 'z',  'e', 't',  'a',  0x0D, 'l', 'e', 'n', 'g', 't',  'h',
                             0x04, 0x05, 0x06, 0x03, 'q', 0x04, 0x09, 0x09, 'm', 'o', 'r', 'e', 0x03, 0x01});
    auto p = decodeAmf3(wire, rt_.classes()).as<Point>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, 5);
    // x went into its property. The bag takes the two names Point does not declare as well as
    // length, which it declares but cannot be assigned.
    ASSERT_EQ(p->members().size(), 3u);
    EXPECT_EQ(p->members().entries()[0].first, "zeta");
    EXPECT_EQ(p->members().entries()[1].first, "length");
    EXPECT_EQ(p->members().entries()[2].first, "more");

    // A peer that does not know the class sees every member.
    Runtime other;
    Value seen = decodeAmf3(encodeAmf3(Value(p), rt_.classes()), other.classes());
    // The writer sends the declared properties first, including y and label, which were not in the
    // bytes received, and then the bag. x arrived as the integer 5 but is shown as 5d because it
    // now passes through a double property, while length stayed in the bag and is still an
    // integer.
    EXPECT_EQ(dumpAmfValue(seen), "test.Point{x: 5d, y: 0d, label: null, zeta: \"q\", length: 9, more: true}");
}

TEST_F(Amf3RoundTripTest, ClassWithoutAliasGoesAsAnonymousObject) {
    auto n = std::make_shared<Node>();
    n->name = "n";
    // Adds a member outside the declared ones, to show that it follows name and next in the
    // output.
    n->members().set("extra", Value(1));
    Value out = roundTrip(Value(n));
    // With no alias there is no class name to send, so the reader can only make a plain Object.
    EXPECT_EQ(out.asObject()->classInfo().qualifiedName(), "Object");
    EXPECT_EQ(dumpAmfValue(out), "{name: \"n\", next: undefined, extra: 1}");
}

TEST_F(Amf3RoundTripTest, ReferenceTablesBelongToOneValue) {
    auto o = makeObject();
    o->set("k", Value("shared"));
    Amf3Writer w(rt_.classes());
    w.writeValue(Value(o));
    const auto first = w.bytes();
    w.writeValue(Value(o));  // tables reset: the same bytes again, no reference into the first value
    // Had the tables been kept, the second value would be a short reference to the first and the
    // total less than double.
    ASSERT_EQ(w.bytes().size(), 2 * first.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), w.bytes().begin() + static_cast<long>(first.size())));

    Amf3Reader r(w.bytes(), rt_.classes());
    Value a = r.readValue();
    Value b = r.readValue();
    // The reader starts afresh for each value too, so equal bytes give two separate objects.
    EXPECT_NE(a.identity(), b.identity());
    EXPECT_TRUE(r.atEnd());

    // A value that refers into the one before it is bad input.
    Bytes two = bytes({0x06, 0x03, 'x', 0x06, 0x00});
    // The second value's 0x00 is a string reference to entry 0. It would find "x" if the table
    // outlived the first value; since the table starts empty, reading must throw.
    Amf3Reader bad(two, rt_.classes());
    EXPECT_EQ(bad.readValue().asText(), "x");
    EXPECT_THROW(bad.readValue(), AmfError);
}

// Enough objects to make reference numbers of different lengths. The list is object 0 and the
// points are 1 to 16000; a reference is sent as twice its index, so it needs one byte below index
// 64, two below 8192 and three from there on.
TEST_F(Amf3RoundTripTest, ManyObjectsReferencedTwiceRoundTrip) {
    rt_.classes().registerAlias("test.Point", Point::classInfoStatic());
    auto list = makeArray();
    for (int i = 0; i < 16000; ++i) {
        auto p = std::make_shared<Point>();
        p->x = i;
        // Only 100 different labels occur, so repeated strings go through the string table as
        // well.
        p->label = Text("p" + std::to_string(i % 100));
        list->push(Value(p));
    }
    for (int i = 0; i < 16000; ++i) list->push(list->items()[static_cast<std::size_t>(i)]);
    auto copy = roundTrip(Value(list)).as<Array>();
    ASSERT_EQ(copy->length(), 32000u);
    // A sample is enough here: steps of 997 give 17 indexes from 0 to 15952, spread over the whole
    // list.
    for (std::size_t i = 0; i < 16000; i += 997) {
        EXPECT_EQ(copy->items()[i].identity(), copy->items()[i + 16000].identity());
        EXPECT_EQ(copy->items()[i].as<Point>()->x, static_cast<double>(i));
    }
}

TEST_F(Amf3RoundTripTest, ObjectsSharingTraitsKeepTheirOwnMembers) {
    // Objects of one traits record come with very different member counts (the reader sizes each
    // bag from the one before); a nested object of the same traits sits between members.
    const int counts[] = {20, 0, 3, 1, 12, 2};
    auto list = makeArray();
    for (int n : counts) {
        auto o = makeObject();
        // 7 and 20 share no factor, so up to 20 members get different names, in the unsorted order
        // m0, m7, m14, m1 and so on. That makes a change of member order visible.
        for (int k = 0; k < n; ++k) o->set(Text("m" + std::to_string((k * 7) % 20)), Value(k));
        // The nested object comes after three members and before one more, so the reader has to
        // finish it and then carry on with the outer object's members.
        if (n == 3) {
            auto inner = makeObject();
            inner->set("deep", Value(true));
            o->set("inner", Value(inner));
            o->set("after", Value("tail"));
        }
        list->push(Value(o));
    }
    auto copy = roundTrip(Value(list)).as<Array>();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->length(), std::size(counts));
    for (std::size_t i = 0; i < std::size(counts); ++i) {
        SCOPED_TRACE(i);
        const auto& want = list->items()[i].asObject()->members().entries();
        const auto& got = copy->items()[i].asObject()->members().entries();
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < want.size(); ++k) {
            EXPECT_EQ(got[k].first, want[k].first);
            // A nested object comes back as a new object, so a strict comparison with the original
            // cannot hold; its content is checked after the loop.
            if (!want[k].second.isObject()) {
                EXPECT_TRUE(strictEquals(got[k].second, want[k].second));
            }
        }
    }
    // Index 2 is the entry with count 3, the only one given a nested object.
    const auto inner = copy->items()[2].asObject()->get("inner").asObject();
    ASSERT_TRUE(inner);
    ASSERT_EQ(inner->members().size(), 1u);
    EXPECT_TRUE(inner->get("deep").asBool());
}

TEST_F(Amf3RoundTripTest, BuiltInKindsRoundTrip) {
    auto dict = std::make_shared<Dictionary>();
    auto key = makeObject();
    dict->set(Value(key), Value("by identity"));
    dict->set(Value(1), Value("one"));
    // 1 and 1.0 are one key, so this replaces the value and the dump shows a single entry, 1: "one
    // again".
    dict->set(Value(1.0), Value("one again"));  // the same key
    auto vec = std::make_shared<VectorObject>(Text("test.Point"), ValueList{Value(nullptr)}, true);
    // key is also a key of the dictionary, so it is &1 there and *1 here: one reference table
    // serves all kinds of container.
    auto coll = std::make_shared<ArrayCollection>(ValueList{Value(key), Value(std::make_shared<Date>(86400000.0))});
    auto bytesValue = std::make_shared<ByteArray>(std::vector<uint8_t>{0, 255});
    auto root = makeArray({Value(dict), Value(vec), Value(coll), Value(bytesValue)});
    EXPECT_EQ(dumpAmfValue(roundTrip(Value(root))),
              "[Dictionary{&1 {}: \"by identity\", 1: \"one again\"}, Vector<test.Point> fixed[null], "
              "ArrayCollection([*1, Date(86400000)]), Bytes(00 ff)]");
}

TEST_F(Amf3RoundTripTest, ValuesThatCannotBeWrittenAreErrors) {
    auto fn = std::make_shared<Function>([](Args) { return Value(); });
    EXPECT_THROW(encodeAmf3(Value(fn), rt_.classes()), AmfError);

    ClassRegistry empty;  // no aliases bound at all: an externalizable class cannot be named
    EXPECT_THROW(encodeAmf3(Value(std::make_shared<ArrayCollection>()), empty), AmfError);

    // deep keeps the outermost array while at moves inwards, giving 301 arrays inside one another,
    // well over the limit of 256.
    auto deep = makeArray();
    auto at = deep;
    for (int i = 0; i < 300; ++i) {
        auto next = makeArray();
        at->push(Value(next));
        at = next;
    }
    // A try block instead of EXPECT_THROW, because the message matters: an AmfError raised for
    // another reason must not pass as the depth limit.
    try {
        encodeAmf3(Value(deep), rt_.classes());
        FAIL() << "a graph deeper than the limit was written";
    } catch (const AmfError& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper than 256"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace kalvo::platform::amftest
