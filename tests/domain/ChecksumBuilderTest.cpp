#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "domain/Log.gen.h"
#include "domain/World.gen.h"
#include "domain/fixtures/Observables.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/support/ChecksumBuilder.h"
#include "domain/support/Checksumable.h"
#include "domain/support/Md5.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/log/Log.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Date.h"
#include "platform/value/Dictionary.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

int32_t checksumOf(const Value& v) {
    ChecksumBuilder b;
    b.addUnknown(v);
    return b.checksum();
}

std::vector<int32_t> stepsOf(const Value& v) {
    ChecksumBuilder b;
    b.addUnknown(v);
    return b.checksumValues;
}

TEST(ChecksumNumberText, TruncatesToFiveDigitsAndPrintsLikeTheRuntime) {
    struct Case {
        double x;
        const char* text;
    };
    const Case cases[] = {
        {42, "42"},
        {-2.5, "-2.5"},
        {1.3, "1.3"},
        {0.29, "0.28999"},
        {123.456789, "123.45678"},
        {0.000019, "0.00001"},
        {2.000001, "2"},
        {-0.00001, "-0.00001"},
        {1300000000000, "1300000000000"},
        {4294967295.0, "4294967295"},
        {-0.0000001, "-0"},
        {-0.0, "0"},
        {0, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {1e21, "1e+21"},
        {1.005, "1.00499"},
    };
    for (const auto& c : cases) EXPECT_EQ(checksumNumberText(c.x), c.text) << c.x;
}

TEST(ChecksumBuilder, WorkedExamples) {
    EXPECT_EQ(Text("abc").hashUtf16(), 96354);
    EXPECT_EQ(Text("Error").hashUtf16(), 67232232);
    EXPECT_EQ(Text("1.5").hashUtf16(), 48568);
    EXPECT_EQ(checksumOf(Value("abc")), 96983);
    EXPECT_EQ(checksumOf(Value::null()), 629);
    EXPECT_EQ(checksumOf(Value(false)), 629);
    EXPECT_EQ(checksumOf(Value(true)), 630);
    EXPECT_EQ(checksumOf(Value(std::make_shared<LogSeverity>(Text("Error")))), 67232861);
    // A character outside the basic plane hashes as its two surrogate units.
    EXPECT_EQ(checksumOf(Value("\xF0\x9F\x98\x80")), 17 * 37 + 1772899);

    ChecksumBuilder eight;
    for (int i = 0; i < 8; ++i) eight.addString(Text("abc"));
    EXPECT_EQ(eight.checksum(), -356182047);

    auto p = std::make_shared<P2D>();
    EXPECT_EQ(checksumOf(Value(p)), 25097);  // "0" and "0"
    p->setX(1.5);
    EXPECT_EQ(checksumOf(Value(p)), 1820337);
    EXPECT_EQ(stepsOf(Value(p)), (std::vector<int32_t>{48568, 48}));
    EXPECT_EQ(checksumOf(Value(std::make_shared<Date>(1300000000000.0))), 1861932355);
}

TEST(ChecksumBuilder, EmptyAndNullValuesAreNullStepsButFalseRecordsZero) {
    const Value empties[] = {Value::null(),       Value(),
                             Value(""),           Value(makeArray()),
                             Value(makeObject()), Value(std::make_shared<ByteArray>())};
    for (const auto& v : empties) {
        EXPECT_EQ(checksumOf(v), 629);
        EXPECT_EQ(stepsOf(v), std::vector<int32_t>{-1});
    }
    EXPECT_EQ(stepsOf(Value(false)), std::vector<int32_t>{0});
    EXPECT_EQ(stepsOf(Value(std::numeric_limits<double>::quiet_NaN())), std::vector<int32_t>{48});
}

TEST(ChecksumBuilder, MapsFeedKeysInUtf16OrderThenValues) {
    auto m = makeObject();
    m->set(Text("b"), Value(1));
    m->set(Text("a"), Value(true));
    ChecksumBuilder b;
    b.addUnknown(Value(m));
    EXPECT_EQ(b.checksumValues, (std::vector<int32_t>{97, 1, 98, 49}));
    EXPECT_EQ(b.checksum(), 36779122);

    auto d = std::make_shared<Dictionary>();
    d->set(Value("9"), Value::null());
    d->set(Value("a"), Value(1));
    d->set(Value("10"), Value(2));
    d->set(Value("B"), Value(3));
    d->set(Value(""), Value(4));
    EXPECT_EQ(stepsOf(Value(d)), (std::vector<int32_t>{-1, 52, Text("10").hashUtf16(), 50, 57, -1, 66, 51, 97, 49}));
}

TEST(ChecksumBuilder, ByteArraysFeedTheirLowerCaseDigestText) {
    EXPECT_EQ(md5Hex(std::vector<uint8_t>{'a', 'b', 'c'}), "900150983cd24fb0d6963f7d28e17f72");
    auto bytes = std::make_shared<ByteArray>(std::vector<uint8_t>{'a', 'b', 'c'});
    EXPECT_EQ(stepsOf(Value(bytes)), std::vector<int32_t>{-195536357});
}

TEST(ChecksumBuilder, CollectionsFeedTheirUnderlyingList) {
    auto c = std::make_shared<ArrayCollection>(ValueList{Value("x"), Value(2)});
    EXPECT_EQ(stepsOf(Value(c)), (std::vector<int32_t>{120, 50}));
    EXPECT_EQ(stepsOf(Value(makeArray({Value("x"), Value(2)}))), (std::vector<int32_t>{120, 50}));
}

TEST(ChecksumBuilder, SubclassFeedsBaseFirstAndSkipsTransients) {
    auto child = std::make_shared<BindableChild>();
    child->setIsRead(true);
    child->setTimestamp(5);
    child->setExtra(Text("e"));
    const auto before = stepsOf(Value(child));
    EXPECT_EQ(before, (std::vector<int32_t>{1, 53, -1, 101}));
    child->setOwner(Text("someone"));
    EXPECT_EQ(stepsOf(Value(child)), before);
}

// Remoting messages, as the checksum knows them by their class names.
class TestMessage : public Object {
public:
    explicit TestMessage(const ClassInfo& cls) : cls_(cls) {}
    const ClassInfo& classInfo() const override { return cls_; }

private:
    const ClassInfo& cls_;
};

const ClassInfo& abstractMessageClass() {
    static const ClassInfo c({.qualifiedName = kChecksumAbstractMessageClass});
    return c;
}
const ClassInfo& asyncMessageClass() {
    static const ClassInfo c({.qualifiedName = kChecksumAsyncMessageClass, .base = &abstractMessageClass()});
    return c;
}
const ClassInfo& errorMessageClass() {
    static const ClassInfo c({.qualifiedName = kChecksumErrorMessageClass, .base = &asyncMessageClass()});
    return c;
}

class DomainAndRecord : public WireObject, public Checksumable {
public:
    ChecksumBuilder& buildChecksum(ChecksumBuilder& b) const override { return b.addString(Text("domain")); }
    void addChecksum(ChecksumBuilder& b) const override { b.addString(Text("record")); }
};

class OnlyRecord : public Object, public Checksumable {
public:
    void addChecksum(ChecksumBuilder& b) const override { b.addBoolean(true).addBoolean(false); }
};

TEST(ChecksumBuilder, DispatchOrderDecidesOverlappingKinds) {
    auto fill = [](const std::shared_ptr<TestMessage>& m) {
        m->set(Text("body"), Value("b"));
        m->set(Text("messageId"), Value("m"));
        m->set(Text("destination"), Value("d"));
        m->set(Text("timestamp"), Value(3));
        m->set(Text("timeToLive"), Value(0));
        m->set(Text("correlationId"), Value("c"));
        m->set(Text("faultCode"), Value("f"));
    };
    auto error = std::make_shared<TestMessage>(errorMessageClass());
    fill(error);
    // faultCode, faultString, faultDetail, rootCause, extendedData, then correlationId and the base.
    EXPECT_EQ(stepsOf(Value(error)), (std::vector<int32_t>{102, -1, -1, -1, -1, 99, 98, 109, 100, -1, 51, 48}));
    auto async = std::make_shared<TestMessage>(asyncMessageClass());
    fill(async);
    EXPECT_EQ(stepsOf(Value(async)), (std::vector<int32_t>{99, 98, 109, 100, -1, 51, 48}));
    auto base = std::make_shared<TestMessage>(abstractMessageClass());
    fill(base);
    EXPECT_EQ(stepsOf(Value(base)), (std::vector<int32_t>{98, 109, 100, -1, 51, 48}));

    EXPECT_EQ(stepsOf(Value(std::make_shared<DomainAndRecord>())), std::vector<int32_t>{Text("domain").hashUtf16()});
    EXPECT_EQ(stepsOf(Value(std::make_shared<OnlyRecord>())), (std::vector<int32_t>{1, 0}));
}

TEST(ChecksumBuilder, UnknownKindRecordsAnUnknownStepThenThrows) {
    static const ClassInfo matrix({.qualifiedName = "kalvo.platform.geom::Matrix"});
    ChecksumBuilder b;
    b.addString(Text("abc"));
    try {
        b.addUnknown(Value(std::make_shared<TestMessage>(matrix)));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Unknown object type: kalvo.platform.geom::Matrix");
    }
    EXPECT_EQ(b.checksumValues, (std::vector<int32_t>{96354, -2}));
    EXPECT_EQ(b.checksum(), 96983 * 37);
}

TEST(ChecksumBuilder, AValueOnTheWalksPathIsAnUnknownStepAndSharedValuesFeedAtEachPlace) {
    Runtime rt;
    const int32_t children = Text("children").hashUtf16(), parent = Text("parent").hashUtf16();
    struct Case {
        const char* name;
        std::function<Value()> make;
        std::vector<int32_t> steps;
    };
    const Case cases[] = {
        {"an array holding itself, as 5 bytes decode",
         [&] {
             return decodeAmf3(std::vector<uint8_t>{0x09, 0x03, 0x01, 0x09, 0x00}, rt.classes());
         },
         {-2}},
        {"children whose parent is the root",
         [] {
             auto root = makeObject();
             auto kids = makeArray();
             for (int i = 0; i < 2; ++i) {
                 auto kid = makeObject();
                 kid->set(Text("children"), Value(makeArray()));
                 kid->set(Text("parent"), Value(root));
                 kids->push(Value(kid));
             }
             root->set(Text("children"), Value(kids));
             root->set(Text("parent"), Value::null());
             return Value(root);
         },
         {children, children, -1, parent, -2, children, -1, parent, -2, parent, -1}},
        {"a collection holding itself",
         [] {
             auto c = std::make_shared<ArrayCollection>();
             c->addItem(Value("x"));
             c->addItem(Value(c));
             return Value(c);
         },
         {120, -2}},
        {"one object in two places",
         [] {
             auto shared = makeObject();
             shared->set(Text("a"), Value(1));
             return Value(makeArray({Value(shared), Value(makeArray({Value(shared)}))}));
         },
         {97, 49, 97, 49}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Value v = c.make();
        EXPECT_EQ(stepsOf(v), c.steps);
        platform::unlinkGraph(v);
    }
}

// Arrays nested `depth` deep around an empty one.
Value nestedArrays(std::size_t depth) {
    Value v(makeArray());
    for (std::size_t i = 1; i < depth; ++i) v = Value(makeArray({v}));
    return v;
}

TEST(ChecksumBuilder, DeepOrExplodingWalksStopAtOnceWithALimitError) {
    EXPECT_EQ(stepsOf(nestedArrays(ChecksumBuilder::kMaxDepth)), std::vector<int32_t>{-1});

    // Each level is one array holding the next one twice: 2^40 steps, in a value of a few bytes.
    std::vector<uint8_t> shared;
    constexpr uint8_t kLevels = 40;
    for (uint8_t i = 0; i < kLevels; ++i) shared.insert(shared.end(), {0x09, 0x05, 0x01});
    shared.insert(shared.end(), {0x09, 0x01, 0x01});
    for (uint8_t i = kLevels; i > 0; --i) shared.insert(shared.end(), {0x09, static_cast<uint8_t>(i << 1)});
    Runtime rt;
    const Value exploding = decodeAmf3(shared, rt.classes());

    struct Case {
        const char* name;
        Value value;
        std::string message;
    };
    const Case cases[] = {
        {"nested one level too deep", nestedArrays(ChecksumBuilder::kMaxDepth + 1),
         "checksum: values nested deeper than " + std::to_string(ChecksumBuilder::kMaxDepth)},
        {"shared references nested 40 deep", exploding,
         "checksum: more than " + std::to_string(ChecksumBuilder::kMaxSteps) + " steps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChecksumBuilder b;
        try {
            b.addUnknown(c.value);
            ADD_FAILURE() << "no error";
        } catch (const ChecksumLimitError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_LE(b.checksumValues.size(), ChecksumBuilder::kMaxSteps);
    }
}

TEST(ChecksumBuilder, ReportsEachDifferenceFromTheExpectedValuesAndHidesSecrets) {
    Runtime rt;
    std::vector<std::string> lines;
    auto sub = Log::instance().onTrace([&](const Text& line) { lines.push_back(line.str()); });
    ChecksumBuilder b({96354, 5});
    b.addString(Text("abc")).addString(Text("Error")).addBoolean(true);
    b.addSecret(Value("hunter2"));
    EXPECT_EQ(b.checksumValues.size(), 4u);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Checksum value mismatch: client: 67232232 server: 5, index: 1, raw: Error");
    EXPECT_EQ(lines[1], "Checksum value mismatch: client: 1 server: , index: 2, raw: null");
    EXPECT_EQ(lines[2], "Checksum value mismatch: client: " + std::to_string(Text("hunter2").hashUtf16()) +
                            " server: , index: 3");
}

}  // namespace
}  // namespace kalvo
