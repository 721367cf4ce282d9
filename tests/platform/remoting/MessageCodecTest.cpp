/*
 * Checks how remoting messages turn into AMF3 bytes and back, in the full form with named fields
 * and in the small form with flag bytes. Expected bytes are assembled by hand with a chain of
 * small appending calls, so reader and writer are each held to the format and not merely to one
 * another. The fixture registers the messaging classes first, since both directions are given that
 * registry. The last test reads stored envelopes from the shared fixtures folder and is skipped
 * when the folder is absent.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>

#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/amf/AmfDump.h"
#include "platform/amf/AmfEnvelope.h"
#include "platform/remoting/ErrorMessage.h"
#include "platform/remoting/MessageExt.h"
#include "platform/remoting/MessagingClasses.h"
#include "platform/remoting/RemotingMessage.h"
#include "platform/value/Runtime.h"
#include "support/amf/AmfTestClasses.h"

namespace kalvo::platform {
namespace {

using amftest::Bytes;
using amftest::hex;

// AMF3 bytes written by hand from the published format, independent of the project's writer.
struct Hand {
    Bytes b;
    Hand& u8(int v) {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Hand& u29(uint32_t v) {
        amftest::appendU29(b, v);
        return *this;
    }
    Hand& name(std::string_view s) {  // an inline string without marker
        // The low bit marks a string written in place, not a reference to an earlier one. DSK has
        // 3 characters, so its length goes as 3 << 1 | 1 = 7.
        u29(static_cast<uint32_t>(s.size()) << 1 | 1);
        amftest::append(b, s);
        return *this;
    }
    Hand& text(std::string_view s) { return u8(0x06).name(s); }
    Hand& integer(uint32_t v) { return u8(0x04).u29(v); }
    Hand& number(double d) {
        u8(0x05);
        const uint64_t bits = std::bit_cast<uint64_t>(d);
        // AMF3 doubles go high byte first on any machine: 1.5 is 0x3FF8000000000000 and so follows
        // the marker as 3F F8 and six zero bytes.
        for (int i = 7; i >= 0; --i) u8(static_cast<int>((bits >> (8 * i)) & 0xFF));
        return *this;
    }
    Hand& null() { return u8(0x01); }
    // A sealed typed object's inline traits.
    Hand& traits(std::string_view alias, std::initializer_list<std::string_view> names) {
        u8(0x0A).u29(static_cast<uint32_t>(names.size()) << 4 | 0x03).name(alias);
        for (auto n : names) name(n);
        return *this;
    }
    // An anonymous dynamic object with one member, or none.
    Hand& headers(std::string_view key = {}, std::string_view value = {}) {
        // 0x0B says that object and traits are in place and that the object is dynamic with no
        // sealed members; the 0x01 after it is an empty class name. Members follow as name and
        // value until an empty name, which is why the closing 0x01 is written with or without a
        // member.
        u8(0x0A).u8(0x0B).u8(0x01);
        if (!key.empty()) name(key).text(value);
        return u8(0x01);
    }
    // 0x07 announces a class that reads its own body, so no member names follow and the caller
    // appends the flag bytes directly.
    Hand& externalizable(std::string_view alias) { return u8(0x0A).u8(0x07).name(alias); }
    // Sixteen rising bytes in a ByteArray, with the length going as 16 << 1 | 1 = 33. Starting at
    // 0x10 they must read back as the id 10111213-1415-1617-1819-1a1b1c1d1e1f.
    Hand& uidBytes(uint8_t first) {
        u8(0x0C).u29(16 << 1 | 1);
        for (int i = 0; i < 16; ++i) u8(first + i);
        return *this;
    }
};

// The order here is the order of the values in abstractValues(). Sealed values carry no names of
// their own, so the two have to change together.
constexpr std::string_view kAbstractNames[] = {"body",      "clientId",  "destination", "headers",
                                               "messageId", "timestamp", "timeToLive"};

Hand abstractValues(Hand h) {
    // body 7, no client id, destination "d", headers {DSId: "x"}, message id "m", times 1.5 and 0
    return h.integer(7).null().text("d").headers("DSId", "x").text("m").number(1.5).number(0);
}

// Builds the object that abstractValues() spells out in bytes. clientId and timeToLive keep their
// defaults, which have to be written as null and 0.
template <class M>
std::shared_ptr<M> filled() {
    auto m = std::make_shared<M>();
    m->body = Value(7);
    m->destination = Text("d");
    m->setHeader("DSId", Value("x"));
    m->messageId = Text("m");
    m->timestamp = 1.5;
    return m;
}

class MessageCodecTest : public ::testing::Test {
protected:
    MessageCodecTest() { registerMessagingClasses(rt.classes()); }
    Value read(const Bytes& b) { return decodeAmf3(b, rt.classes()); }
    Bytes write(const Value& v) { return encodeAmf3(v, rt.classes()); }
    Runtime rt;
};

// Each full message kind as the broker writes it: sealed traits under the wire alias, the base
// class's fields first, in the order of the published classes.
TEST_F(MessageCodecTest, FullMessageKindsMatchHandBuiltBytes) {
    struct Case {
        const char* kind;
        std::function<Value()> make;
        Bytes expected;
        std::function<void(const Value&)> check;
    };
    auto traitsOf = [](std::string_view alias, std::initializer_list<std::string_view> own) {
        Hand h;
        // The member count sits above four flag bits, of which 0x03 says object and traits in
        // place, neither externalizable nor dynamic. RemotingMessage has 7 + 2 = 9 members, giving
        // 0x93, which takes two bytes as a U29: 81 13.
        h.u8(0x0A).u29(static_cast<uint32_t>(7 + own.size()) << 4 | 0x03).name(alias);
        for (auto n : kAbstractNames) h.name(n);
        for (auto n : own) h.name(n);
        return h;
    };
    const Case cases[] = {
        {"remoting",
         [] {
             auto m = filled<RemotingMessage>();
             m->operation = Text("op");
             return Value(m);
         },
         abstractValues(traitsOf("flex.messaging.messages.RemotingMessage", {"operation", "source"}))
             .text("op")
             .null()
             .b,
         [](const Value& v) { EXPECT_EQ(v.as<RemotingMessage>()->operation, "op"); }},
        {"async",
         [] {
             auto m = filled<AsyncMessage>();
             m->correlationId = Text("c");
             return Value(m);
         },
         abstractValues(traitsOf("flex.messaging.messages.AsyncMessage", {"correlationId"})).text("c").b,
         [](const Value& v) { EXPECT_EQ(v.as<AsyncMessage>()->correlationId, "c"); }},
        {"command",
         [] {
             auto m = filled<CommandMessage>();
             m->operation = CommandMessage::LOGIN_OPERATION;
             return Value(m);
         },
         abstractValues(traitsOf("flex.messaging.messages.CommandMessage", {"correlationId", "operation"}))
             .null()
             .integer(8)
             .b,
         [](const Value& v) { EXPECT_EQ(v.as<CommandMessage>()->operation, 8); }},
        {"acknowledge", [] { return Value(filled<AcknowledgeMessage>()); },
         abstractValues(traitsOf("flex.messaging.messages.AcknowledgeMessage", {"correlationId"})).null().b,
         [](const Value& v) { EXPECT_TRUE(v.as<AcknowledgeMessage>()); }},
        {"error",
         [] {
             auto m = filled<ErrorMessage>();
             m->faultCode = Text("Fatal.Kicked");
             m->faultString = Text("s");
             return Value(m);
         },
         abstractValues(traitsOf("flex.messaging.messages.ErrorMessage", {"correlationId", "extendedData", "faultCode",
                                                                          "faultDetail", "faultString", "rootCause"}))
             .null()
             .null()
             .text("Fatal.Kicked")
             .null()
             .text("s")
             .null()
             .b,
         [](const Value& v) {
             auto e = v.as<ErrorMessage>();
             ASSERT_TRUE(e);
             EXPECT_EQ(e->faultCode, "Fatal.Kicked");
             EXPECT_EQ(e->faultString, "s");
             EXPECT_TRUE(e->faultDetail.isNull());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(hex(write(c.make())), hex(c.expected));
        // Reads the hand-built bytes, not the writer's output, so an error shared by reader and
        // writer cannot cancel out.
        Value back = read(c.expected);
        auto m = back.as<AbstractMessage>();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->body.asInt(), 7);
        EXPECT_TRUE(m->clientId.isNull());
        EXPECT_EQ(m->destination, "d");
        EXPECT_EQ(m->header("DSId").asText(), "x");
        EXPECT_EQ(m->messageId, "m");
        EXPECT_EQ(m->timestamp, 1.5);
        c.check(back);
    }
}

// The small forms: flag bytes chained by their high bit; bits a level does not know name values
// that are read and dropped.
TEST_F(MessageCodecTest, SmallFormsReadWithOneTwoAndThreeFlagBytesAndUnknownBits) {
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(const AcknowledgeMessage&)> check;
    };
    // Each level, first the common fields, then async, then acknowledge, has all its flag bytes
    // and then one value per set bit below the high one, lowest bit first. In the third case 0x84
    // is the destination plus a further byte, 0x80 is just a further byte, and 0x05 sets two
    // unknown bits, so the integers 1 and 2 must be read past to reach the two empty levels.
    const Case cases[] = {
        {"one flag byte per level", Hand().externalizable("DSK").u8(0x10).text("m").u8(0x01).text("c").u8(0x00).b,
         [](const AcknowledgeMessage& m) {
             EXPECT_EQ(m.messageId, "m");
             EXPECT_EQ(m.correlationId, "c");
         }},
        {"two flag bytes: ids as bytes",
         Hand()
             .externalizable("DSK")
             .u8(0x81)
             .u8(0x03)
             .text("b")
             .uidBytes(0x10)
             .uidBytes(0x20)
             .u8(0x02)
             .uidBytes(0x30)
             .u8(0)
             .b,
         [](const AcknowledgeMessage& m) {
             // 0x81 is the body and a second flag byte; 0x03 there says that client id and message
             // id come as 16 bytes each. On the async level 0x02 is the byte form of the
             // correlation id, where 0x01 would be text.
             EXPECT_EQ(m.body.asText(), "b");
             EXPECT_EQ(m.clientId, "10111213-1415-1617-1819-1a1b1c1d1e1f");
             EXPECT_EQ(m.messageId, "20212223-2425-2627-2829-2a2b2c2d2e2f");
             EXPECT_EQ(m.correlationId, "30313233-3435-3637-3839-3a3b3c3d3e3f");
         }},
        {"three flag bytes, the third unknown",
         Hand().externalizable("DSK").u8(0x84).u8(0x80).u8(0x05).text("d").integer(1).integer(2).u8(0x00).u8(0x00).b,
         [](const AcknowledgeMessage& m) { EXPECT_EQ(m.destination, "d"); }},
        {"unknown bits on every level",
         Hand()
             .externalizable("DSK")
             .u8(0x80 | 0x08)
             .u8(0x04)  // second byte: bit 2 is not known
             .headers("h", "v")
             .text("dropped")
             .u8(0x08)  // async level: bit 3 is not known
             .text("dropped too")
             .u8(0x41)  // acknowledge level: bits 0 and 6, neither known
             .integer(3)
             .integer(4)
             .b,
         [](const AcknowledgeMessage& m) {
             // Four values have to be dropped on the way: one for the second flag byte, one for
             // the async level and two for 0x41. A reader that ignored the bits but left their
             // values would take those for the next flags.
             EXPECT_EQ(m.header("h").asText(), "v");
             EXPECT_TRUE(m.correlationId.isNull());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Value v;
        ASSERT_NO_THROW(v = read(c.bytes));  // every byte consumed, none left over
        auto m = v.as<AcknowledgeMessageExt>();
        ASSERT_TRUE(m);
        c.check(*m);
    }

    // A command in the small form carries its operation on a level of its own.
    Value cmd = read(Hand().externalizable("DSC").u8(0x10).text("m").u8(0x00).u8(0x01).integer(5).b);
    // 0x10 is the message id, the async level is empty, and 0x01 on the command level is the
    // operation.
    ASSERT_TRUE(cmd.as<CommandMessage>());
    EXPECT_EQ(cmd.as<CommandMessage>()->operation, 5);
    Value async = read(Hand().externalizable("DSA").u8(0x01).text("pushed").u8(0x00).b);
    ASSERT_TRUE(async.as<AsyncMessage>());
    EXPECT_EQ(async.as<AsyncMessage>()->body.asText(), "pushed");
}

TEST_F(MessageCodecTest, SmallFormsRoundTripIdsAsBytes) {
    auto m = std::make_shared<AcknowledgeMessageExt>();
    // Has the shape of an id and so can shrink to 16 bytes; the correlation id below does not and
    // has to survive as text.
    m->clientId = Text("8814A067-FE0D-3A9C-A274-4AAED9BD7B0B");
    m->correlationId = Text("not an id");
    m->body = Value("b");
    m->timeToLive = 5;
    Bytes bytes = write(Value(m));
    // The client id went as 16 bytes (second flag byte), the other id as text.
    EXPECT_EQ(bytes[0], 0x0A);
    // Index 6 is the first flag byte: marker, traits byte, name length and the letters DSK fill 0
    // to 5. The bits are a further byte, timeToLive and the body; fields left unset have none.
    EXPECT_EQ(bytes[6], 0x80 | 0x40 | 0x01);
    EXPECT_EQ(bytes[7], 0x01);
    auto back = read(bytes).as<AcknowledgeMessageExt>();
    ASSERT_TRUE(back);
    // Ids read from bytes come out in lower case while this one was set in upper case, so the two
    // are compared as ids and not as text.
    EXPECT_TRUE(sameUID(back->clientId, m->clientId));
    EXPECT_EQ(back->correlationId, "not an id");
    EXPECT_EQ(back->timeToLive, 5);
    EXPECT_EQ(back->body.asText(), "b");
}

TEST_F(MessageCodecTest, BrokerEnvelopesOfOtherImplementationsDecode) {
    auto dir = amftest::sharedFixtures();
    if (!dir) GTEST_SKIP() << "the shared fixtures folder (../shared/fixtures/amf) is not present in this checkout";

    auto blaze = readAmfEnvelope(amftest::readFile(*dir / "envelope-blaze-response.bin"), rt.classes());
    ASSERT_EQ(blaze.bodies.size(), 1u);
    EXPECT_EQ(blaze.bodies[0].target, "/33/onResult");
    auto ack = blaze.bodies[0].value.as<AcknowledgeMessageExt>();
    ASSERT_TRUE(ack) << "the small acknowledgement form reads as an acknowledgement";
    EXPECT_EQ(ack->clientId, "8814a067-fe0d-3a9c-a274-4aaed9bd7b0b");
    ASSERT_TRUE(ack->body.isText());
    EXPECT_EQ(ack->body.asText().view().substr(0, 14), "<env:Envelope ");
    EXPECT_NE(ack->body.asText().view().find("<result>48</result>"), std::string_view::npos);
    EXPECT_FALSE(ack->messageId.isNull());
    EXPECT_FALSE(ack->correlationId.isNull());

    auto full = readAmfEnvelope(amftest::readFile(*dir / "envelope-acknowledge-response.bin"), rt.classes());
    auto plain = full.bodies.at(0).value.as<AcknowledgeMessage>();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->clientId, "7B0ACE15-8D57-6AE5-B9D4-99C2D32C8246");
    EXPECT_EQ(plain->messageId, "7B0ACE15-8D57-6AE5-B9D4-99C2D32C8246");
    EXPECT_TRUE(plain->correlationId.isNull());
    EXPECT_TRUE(plain->body.isNullish());

    auto remoting = readAmfEnvelope(amftest::readFile(*dir / "envelope-remotingMessage.bin"), rt.classes());
    // A request's body is an array with the message as its first item, unlike the replies above,
    // whose body is the message itself.
    auto call = remoting.bodies.at(0).value.as<Array>()->items().at(0).as<RemotingMessage>();
    ASSERT_TRUE(call);
    EXPECT_EQ(call->messageId, "FE4AF2BC-DD3C-5470-05D8-9971D51FF89D");
    EXPECT_EQ(dumpAmfValue(call->body), "[true]");

    auto command = readAmfEnvelope(amftest::readFile(*dir / "envelope-commandMessage.bin"), rt.classes());
    auto ping = command.bodies.at(0).value.as<Array>()->items().at(0).as<CommandMessage>();
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->messageId, "7B0ACE15-8D57-6AE5-B9D4-99C2D32C8246");
    EXPECT_EQ(dumpAmfValue(ping->body), "{}");
}

}  // namespace
}  // namespace kalvo::platform
