/*
 * Drives remote calls from a client runtime through a channel set to a test world of two servers,
 * and checks results, faults, fail-over, login and clean release. Most tests install a handler or
 * a script in the world, build a remote object over lists of addresses, and then either make a
 * call that runs the loop until an answer is recorded, or send and run the loop themselves. What
 * the client really did is then read from the world's counters and recorded calls, so a repeated
 * connect or a doubled request shows up. The credentials test stands apart: it needs no server and
 * only puts URLs to a static rule.
 */
#include "RemotingWorld.h"
#include "platform/amf/AmfDump.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/CommandMessage.h"

namespace kalvo::platform::remotingtest {
namespace {

using kalvo::testing::WorldCall;
using kalvo::testing::WorldReply;

TEST_F(RemotingWorldTest, CallConnectsOnceThenSendsWithTheBrokersClientId) {
    world.setHandler("EchoService", "echo", [](const WorldCall& c) {
        auto piggy = std::make_shared<AsyncMessage>();
        piggy->setHeader("KalvoType", Value("com.kalvo.Test"));
        return WorldReply::ok(c.arguments.at(0)).withPiggyback({Value(piggy)});
    });
    auto ro = remote("EchoService", {{s1()}});
    auto first = call(*ro, "echo", {Value("hello"), Value(3)});
    ASSERT_TRUE(first->result);
    EXPECT_EQ(first->result->result.asText(), "hello");
    // The reply's headers reach the responder with the result.
    auto piggy = first->result->message->header("KalvoPiggy").as<Array>();
    ASSERT_TRUE(piggy);
    EXPECT_EQ(piggy->items().at(0).as<AsyncMessage>()->header("KalvoType").asText(), "com.kalvo.Test");

    auto second = call(*ro, "echo", {Value("again")});
    ASSERT_TRUE(second->result);
    // One ping for two calls: the connect command precedes the first call, and the second goes out
    // over the connection already made.
    EXPECT_EQ(world.commandCount("s1.kalvo.test", CommandMessage::CLIENT_PING_OPERATION), 1);
    auto calls = world.calls("EchoService", "echo");
    ASSERT_EQ(calls.size(), 2u);
    // The world records arguments as dumped text, so the string is quoted and the number is not.
    EXPECT_EQ(calls[0].arguments, "[\"hello\", 3]");
    // Checked before the comparison below, because two missing ids would also be equal.
    EXPECT_FALSE(calls[0].flexClientId.empty());
    EXPECT_EQ(calls[0].flexClientId, calls[1].flexClientId);
    EXPECT_EQ(ro->channelSet()->currentChannel()->flexClientId().str(), calls[0].flexClientId);
}

// The request as it goes over the wire, read with the published layout rather than the codec:
// version 3, no headers, one body to "null" answered at "/n", an AMF0 strict array of one value
// that switches to AMF3 for the remoting message.
TEST_F(RemotingWorldTest, RequestEnvelopeHasTheBrokersLayout) {
    world.setHandler("EchoService", "echo", [](const WorldCall&) { return WorldReply::ok(); });
    auto ro = remote("EchoService", {{s1()}});
    call(*ro, "echo", {Value(true)});
    // The last request is the call itself, since the connect command had to be answered before the
    // call could go out.
    const std::string b = world.lastRequestBody("s1.kalvo.test");
    ASSERT_GT(b.size(), 30u);
    // char may be signed; without the cast a byte from 0x80 up would turn negative and spoil the
    // shifts that build the length below.
    auto u8 = [&](std::size_t i) { return static_cast<uint8_t>(b[i]); };
    // The explicit lengths matter: built from the literal alone, the expected string would end at
    // its first zero byte.
    EXPECT_EQ(std::string(b, 0, 4), std::string("\x00\x03\x00\x00", 4));
    EXPECT_EQ(std::string(b, 4, 8), std::string("\x00\x01\x00\x04null", 8));
    // The response target's length takes two bytes, at 12 and 13. With the high byte required to
    // be zero, the low byte alone is the length.
    ASSERT_EQ(u8(12), 0);
    const std::size_t responseLength = u8(13);
    EXPECT_EQ(b[14], '/');
    // The body's length field follows the response target. For a target of two characters, such as
    // "/2", it starts at 14 + 2 = 16, takes bytes 16 to 19, and the body starts at 20.
    const std::size_t lengthAt = 14 + responseLength;
    const uint32_t declared =
        (u8(lengthAt) << 24) | (u8(lengthAt + 1) << 16) | (u8(lengthAt + 2) << 8) | u8(lengthAt + 3);
    // The declared length counts only what follows its own four bytes, hence the extra 4.
    EXPECT_EQ(declared, b.size() - lengthAt - 4);
    EXPECT_EQ(std::string(b, lengthAt + 4, 6), std::string("\x0A\x00\x00\x00\x01\x11", 6));
    // This follows the switch to AMF3, where 0x0A marks an object; the same byte six places
    // earlier was AMF0's strict array.
    EXPECT_EQ(u8(lengthAt + 10), 0x0A);
    EXPECT_NE(b.find("flex.messaging.messages.RemotingMessage"), std::string::npos);
}

TEST_F(RemotingWorldTest, FaultsAndSmallFormAnswersReachTheResponder) {
    auto extended = makeObject();
    extended->set(Text("comment"), Value("bye"));
    auto kicked = WorldReply::failure("Fatal.Kicked", "kicked", "detail");
    kicked.fault.extendedData = Value(extended);
    // The number says which call gets the reply: 1 the first call of the operation, 2 the second.
    // Both calls below go through the same remote object, so the fault must leave it usable.
    world.script("S", "op", 1, kicked);
    auto small = WorldReply::ok(Value("small"));
    small.smallForm = true;
    world.script("S", "op", 2, small);

    auto ro = remote("S", {{s1()}});
    auto fault = call(*ro, "op");
    ASSERT_TRUE(fault->fault);
    EXPECT_EQ(fault->faultCode(), "Fatal.Kicked");
    EXPECT_EQ(fault->fault->fault->faultDetail, "detail");
    ASSERT_TRUE(fault->fault->errorMessage());
    EXPECT_EQ(fault->fault->errorMessage()->extendedData.asObject()->get("comment").asText(), "bye");

    auto ok = call(*ro, "op");
    ASSERT_TRUE(ok->result);
    EXPECT_EQ(ok->result->result.asText(), "small");

    // A destination the broker does not know answers with its own fault.
    auto unknown = call(*remote("Nowhere", {{s1()}}), "op");
    EXPECT_EQ(unknown->faultCode(), "Server.Processing");
    // The expected prefix is 23 characters long, including the space at its end; what follows it
    // is left open.
    EXPECT_EQ(unknown->fault->fault->faultString.view().substr(0, 23), "No destination with id ");
}

TEST_F(RemotingWorldTest, StoppedServerFailsOverToTheNextAddressWithoutLosingTheCall) {
    // Answering with the listener's name lets the result itself tell which server handled the
    // call.
    world.setHandler("S", "op", [](const WorldCall& c) { return WorldReply::ok(Value(c.listener)); });
    // One inner list is one channel: s1 is its own address, s2 and again s1 are its fail-over
    // list.
    auto ro = remote("S", {{s1(), s2(), s1()}});
    EXPECT_EQ(call(*ro, "op")->result->result.asText(), "s1.kalvo.test");
    world.stopListener("s1.kalvo.test");
    // The request never reached a broker, so it goes again once s2 answered the connect.
    auto moved = call(*ro, "op");
    ASSERT_TRUE(moved->result) << moved->faultCode();
    EXPECT_EQ(moved->result->result.asText(), "s2.kalvo.test");
    EXPECT_EQ(ro->channelSet()->currentChannel()->endpoint().str(), s2());
    // One call was handled at s1 and one at s2, so sending the request again did not make it run
    // twice.
    EXPECT_EQ(world.callCount("S", "op"), 2);
}

TEST_F(RemotingWorldTest, UnresponsiveServerFailsOverAfterTheRequestTimeout) {
    world.setHandler("S", "op", [](const WorldCall& c) { return WorldReply::ok(Value(c.listener)); });

    // While connecting: the connect command times out and the next address is tried.
    world.setUnresponsive("s1.kalvo.test", true);
    auto ro = remote("S", {{s1(), s2()}});
    auto a = call(*ro, "op");
    // The request timeout is 500 ms, so losing one connect attempt to s1 still fits well within
    // the time the fixture waits for an answer.
    ASSERT_TRUE(a->result) << a->faultCode();
    EXPECT_EQ(a->result->result.asText(), "s2.kalvo.test");
    world.setUnresponsive("s1.kalvo.test", false);

    // While connected: the call may have been handled, so it fails; the next call connects anew
    // and moves on.
    auto other = remote("S", {{s1(), s2()}});
    EXPECT_EQ(call(*other, "op")->result->result.asText(), "s1.kalvo.test");
    world.setUnresponsive("s1.kalvo.test", true);
    EXPECT_EQ(call(*other, "op")->faultCode(), "Channel.Call.Failed");
    auto after = call(*other, "op");
    ASSERT_TRUE(after->result) << after->faultCode();
    EXPECT_EQ(after->result->result.asText(), "s2.kalvo.test");
    world.setUnresponsive("s1.kalvo.test", false);
}

TEST_F(RemotingWorldTest, DroppedConnectionFailsTheCallAndNoServerFailsTheSend) {
    world.script("S", "op", 1, WorldReply::dropped());
    // Number 0 answers the calls that have no numbered reply of their own, here the second one.
    world.script("S", "op", 0, WorldReply::ok(Value("fine")));
    auto ro = remote("S", {{s1()}});
    EXPECT_EQ(call(*ro, "op")->faultCode(), "Channel.Call.Failed");
    EXPECT_EQ(call(*ro, "op")->result->result.asText(), "fine");
    // Two pings, where two successful calls need just one: the dropped connection made the second
    // call connect again.
    EXPECT_EQ(world.commandCount("s1.kalvo.test", CommandMessage::CLIENT_PING_OPERATION), 2);

    world.stopListener("s1.kalvo.test");
    world.stopListener("s2.kalvo.test");
    // Two channels: the first tries s1 and then s2, the second has s2 alone. With both servers
    // stopped, neither the fail-over list nor the next channel can help, so the send itself fails.
    auto none = call(*remote("S", {{s1(), s2()}, {s2()}}), "op");
    EXPECT_EQ(none->faultCode(), "Client.Error.MessageSend");
    EXPECT_EQ(none->fault->fault->faultString, "Send failed");
}

// A channel set that cannot send fails inside the call, before its caller has added a responder
// to the token: the caller hears the fault all the same, in a later turn, and each call once.
TEST_F(RemotingWorldTest, ASendThatCannotGoOutAnswersItsCallerInALaterTurn) {
    // Gives a channel set something to hold and still nothing to send over; all other behaviour is
    // inherited from Channel.
    class NoTransportChannel : public Channel {
    public:
        using Channel::Channel;
        bool supportsTransport() const override { return false; }
    };
    auto withoutTransport = std::make_shared<ChannelSet>();
    withoutTransport->addChannel(std::make_shared<NoTransportChannel>(Text("stream"), Text("rtmp://s1.kalvo.test/")));
    const std::vector<std::pair<std::string, std::shared_ptr<ChannelSet>>> cases = {
        {"no channels", std::make_shared<ChannelSet>()},
        {"only a channel without transport", withoutTransport},
    };
    for (const auto& [name, set] : cases) {
        SCOPED_TRACE(name);
        auto ro = std::make_shared<RemoteObject>(Text("S"));
        ro->setChannelSet(set);
        // Both go out before the loop runs, so two failures are pending together and each has to
        // find its own responder.
        auto first = send(*ro, "op");
        auto second = send(*ro, "op");
        // Sending does not run the loop, so an answer present here could only have come from
        // inside the call.
        EXPECT_FALSE(first->done) << "not inside the call";
        ASSERT_TRUE(wait(first));
        ASSERT_TRUE(wait(second));
        ASSERT_TRUE(first->fault);
        ASSERT_TRUE(second->fault);
        EXPECT_EQ(first->fault->fault->faultCode, "Client.Error.MessageSend");
        EXPECT_EQ(second->fault->fault->faultCode, "Client.Error.MessageSend");
    }
    EXPECT_EQ(world.calls("S", "op").size(), 0u);
}

TEST_F(RemotingWorldTest, HeldReplyArrivesWhenReleased) {
    world.script("S", "op", 0, WorldReply::ok(Value("late")).held("gate"));
    auto ro = remote("S", {{s1()}});
    auto a = send(*ro, "op");
    // Waiting until the world holds the reply proves that the request has arrived. Without this,
    // the check below would pass merely because nothing had been sent yet.
    ASSERT_TRUE(loop->runUntil([&] { return world.waitingCount("gate") == 1; }, kWait));
    // One more turn gives a reply that was wrongly let through the chance to show itself.
    loop->runOnce(5);
    EXPECT_FALSE(a->done);
    world.release("gate");
    ASSERT_TRUE(wait(a));
    EXPECT_EQ(a->result->result.asText(), "late");
}

TEST(ChannelSetCredentialsTest, CredentialsGoOnlyOverHttpsOrToLoopback) {
    Runtime rt;
    EventLoop loop(std::make_shared<ManualClock>(), 1);
    HttpClient http(loop);
    http.addConnectTo("s1.kalvo.test", 8080, "127.0.0.1", 41000);
    http.addConnectTo("far.kalvo.test", 80, "192.0.2.7", 80);
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://www.kalvo.example/kalvo-services/messagebroker/amf", true},
        {"http://127.0.0.1:5000/kalvo-services/messagebroker/amf", true},
        {"http://localhost/kalvo-services/messagebroker/amf", true},
        {"http://s1.kalvo.test:8080/kalvo-services/messagebroker/amf", true},
        {"http://s1.kalvo.test:8081/kalvo-services/messagebroker/amf", false},
        {"http://far.kalvo.test/kalvo-services/messagebroker/amf", false},
        {"http://www.kalvo.example/kalvo-services/messagebroker/amf", false},
        {"http://127.0.0.1.example.com/x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ChannelSet::credentialsAllowed(c.url, http), c.allowed) << c.url;
}

TEST_F(RemotingWorldTest, LoginPrecedesTheFirstMessageAndTheSecretsStayOutOfTheLog) {
    world.addAccount("anna", "pa55word");
    world.setHandler("S", "who", [](const WorldCall& c) { return WorldReply::ok(Value(c.loggedInUser)); });
    auto ro = std::make_shared<RemoteObject>(Text("S"));
    // The credentials are set before the remote object has a channel set, and the login must still
    // go out with the first call.
    ro->setCredentials(Text("anna"), Text("pa55word"), Text("UTF-8"));
    auto set = std::make_shared<ChannelSet>();
    set->addChannel(std::make_shared<Channel>(Text("c"), Text(s1())));
    ro->setChannelSet(set);
    EXPECT_EQ(call(*ro, "who")->result->result.asText(), "anna");
    EXPECT_TRUE(set->authenticated());
    EXPECT_EQ(world.logins("s1.kalvo.test"), std::vector<std::string>{"anna"});

    ro->logout();
    // The loop runs until the broker has counted the logout, so that the next call comes after it
    // and the handler finds no user.
    loop->runUntil([&] { return world.commandCount("s1.kalvo.test", CommandMessage::LOGOUT_OPERATION) == 1; }, kWait);
    EXPECT_EQ(call(*ro, "who")->result->result.asText(), "");

    // A wrong password fails the waiting message with the broker's fault.
    ro->setCredentials(Text("anna"), Text("wrong"), Text("UTF-8"));
    EXPECT_EQ(call(*ro, "who")->faultCode(), "Client.Authentication");

    // Plain HTTP to a host that is not loopback: no login goes out, the refusal is logged.
    auto far = remote("S", {{"http://192.0.2.1:9/kalvo-services/messagebroker/amf"}});
    far->setCredentials(Text("anna"), Text("pa55word"), Text("UTF-8"));
    auto refused = call(*far, "who");
    EXPECT_TRUE(refused->fault);
    EXPECT_TRUE(log->contains("login refused")) << "the refusal is logged";
    // The target has collected lines since the fixture was built, so this covers the successful
    // and the failed login as well as the refused one.
    for (const auto& line : log->lines) {
        EXPECT_EQ(line.find("pa55word"), std::string::npos) << line;
        EXPECT_EQ(line.find("YW5uYTpwYTU1d29yZA"), std::string::npos) << line;
    }
}

TEST_F(RemotingWorldTest, AClientThatGoesWhileConnectingLeavesNothingBehind) {
    world.setUnresponsive("s1.kalvo.test", true);
    auto ro = remote("S", {{s1()}});
    // Weak pointers watch both objects without keeping them alive.
    std::weak_ptr<ChannelSet> set = ro->channelSet();
    std::weak_ptr<Channel> channel = ro->channelSet()->channels().at(0);
    auto token = ro->call(Text("op"), {});
    // The request must have reached the server first, so that the connect is truly under way when
    // the owner lets go.
    ASSERT_TRUE(loop->runUntil(
        [&] { return world.requestCount("s1.kalvo.test", kalvo::testing::TestWorld::brokerPath) > 0; }, kWait));
    // The connect command never gets an answer; the owner lets go.
    token.reset();
    ro.reset();
    // Checked without another turn of the loop: neither the open request nor its pending timeout
    // may own the channel set or the channel.
    EXPECT_TRUE(set.expired());
    EXPECT_TRUE(channel.expired());
    world.setUnresponsive("s1.kalvo.test", false);
}

}  // namespace
}  // namespace kalvo::platform::remotingtest
