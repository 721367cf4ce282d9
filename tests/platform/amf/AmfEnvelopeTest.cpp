#include <gtest/gtest.h>

#include "platform/amf/AmfDump.h"
#include "platform/amf/AmfEnvelope.h"
#include "platform/amf/AmfError.h"
#include "platform/value/Runtime.h"
#include "support/amf/AmfTestClasses.h"

namespace kalvo::platform::amftest {
namespace {

// version 3; one header "h" = "v"; three bodies to "null":
//   /1: ["ab"]       an AMF0 strict array holding an AMF0 string
//   /2: [o, o]       two switches into AMF3 in one body: the second is an AMF3 object reference
//   /3: [o]          a new body: o is written again in full, no reference into body /2
const Bytes kRequest = bytes({
    0x00, 0x03, 0x00, 0x01,                                                 // version, header count
    0x00, 0x01, 'h',  0x00, 0x00, 0x00, 0x00, 0x04, 0x02, 0x00, 0x01, 'v',  // name, must-understand, length, value
    0x00, 0x03,                                                             // body count
    0x00, 0x04, 'n',  'u',  'l',  'l',  0x00, 0x02, '/',  '1',  0x00, 0x00, 0x00, 0x0A,  //
    0x0A, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x02, 'a',  'b',                           //
    0x00, 0x04, 'n',  'u',  'l',  'l',  0x00, 0x02, '/',  '2',  0x00, 0x00, 0x00, 0x0D,  //
    0x0A, 0x00, 0x00, 0x00, 0x02, 0x11, 0x0A, 0x0B, 0x01, 0x01, 0x11, 0x0A, 0x00,        //
    0x00, 0x04, 'n',  'u',  'l',  'l',  0x00, 0x02, '/',  '3',  0x00, 0x00, 0x00, 0x0A,  //
    0x0A, 0x00, 0x00, 0x00, 0x01, 0x11, 0x0A, 0x0B, 0x01, 0x01,                          //
});

TEST(AmfEnvelopeTest, WritesHeadersAndBodiesWithTablesResetPerBody) {
    Runtime rt;
    auto o = makeObject();
    AmfEnvelope env;
    env.headers.push_back({Text("h"), false, Value("v")});
    env.bodies.push_back({Text("null"), Text("/1"), Value(makeArray({Value("ab")}))});
    env.bodies.push_back({Text("null"), Text("/2"), Value(makeArray({Value(o), Value(o)}))});
    env.bodies.push_back({Text("null"), Text("/3"), Value(makeArray({Value(o)}))});
    EXPECT_EQ(hex(writeAmfEnvelope(env, rt.classes())), hex(kRequest));

    AmfEnvelope back = readAmfEnvelope(kRequest, rt.classes());
    EXPECT_EQ(back.version, 3);
    ASSERT_EQ(back.headers.size(), 1u);
    EXPECT_EQ(back.headers[0].name, "h");
    EXPECT_EQ(back.headers[0].value.asText(), "v");
    ASSERT_EQ(back.bodies.size(), 3u);
    EXPECT_EQ(back.bodies[1].response, "/2");
    EXPECT_EQ(dumpAmfValue(back.bodies[1].value), "[&1 {}, *1]");
    EXPECT_NE(back.bodies[2].value.as<Array>()->items()[0].identity(),
              back.bodies[1].value.as<Array>()->items()[0].identity());
}

TEST(AmfEnvelopeTest, ReadsOtherBrokersEnvelopes) {
    auto dir = sharedFixtures();
    if (!dir) GTEST_SKIP() << "the shared fixtures folder (../shared/fixtures/amf) is not present in this checkout";
    Runtime rt;

    auto request = readAmfEnvelope(readFile(*dir / "envelope-remotingMessage.bin"), rt.classes());
    ASSERT_EQ(request.bodies.size(), 1u);
    EXPECT_TRUE(request.headers.empty());
    EXPECT_EQ(request.bodies[0].target, "null");
    auto message = request.bodies[0].value.as<Array>()->items().at(0).asObject();
    EXPECT_EQ(message->get("messageId").asText(), "FE4AF2BC-DD3C-5470-05D8-9971D51FF89D");
    EXPECT_EQ(dumpAmfValue(message->get("body")), "[true]");

    auto command = readAmfEnvelope(readFile(*dir / "envelope-commandMessage.bin"), rt.classes());
    auto cmd = command.bodies.at(0).value.as<Array>()->items().at(0).asObject();
    EXPECT_EQ(cmd->get("messageId").asText(), "7B0ACE15-8D57-6AE5-B9D4-99C2D32C8246");
    EXPECT_EQ(dumpAmfValue(cmd->get("body")), "{}");

    // The length 0xFFFFFFFF is a placeholder: the body is read by its content.
    auto ack = readAmfEnvelope(readFile(*dir / "envelope-acknowledge-response.bin"), rt.classes());
    EXPECT_EQ(ack.version, 3);
    ASSERT_EQ(ack.bodies.size(), 1u);
    EXPECT_EQ(ack.bodies[0].target, "/1/onResult");
    EXPECT_EQ(ack.bodies[0].response, "");
    EXPECT_EQ(
        dumpAmfValue(ack.bodies[0].value),
        "flex.messaging.messages.AcknowledgeMessage{body: null, clientId: \"7B0ACE15-8D57-6AE5-B9D4-99C2D32C8246\", "
        "correlationId: null, destination: null, headers: {}, messageId: \"7B0ACE15-8D57-6AE5-B9D4-99C2D32C8246\", "
        "timeToLive: 0, timestamp: 0}");

    // The small acknowledgement form ("DSK") belongs to the messaging classes; without them the
    // codec refuses it clearly instead of guessing its length.
    try {
        readAmfEnvelope(readFile(*dir / "envelope-blaze-response.bin"), rt.classes());
        ADD_FAILURE() << "an unregistered externalizable class was read";
    } catch (const AmfError& e) {
        EXPECT_NE(std::string(e.what()).find("unknown externalizable class \"DSK\""), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace kalvo::platform::amftest
