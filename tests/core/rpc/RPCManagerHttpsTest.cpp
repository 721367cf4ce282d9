#include "callproxy/Contexts.gen.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/rpc/MessagingManager.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/remoting/RemotingSettings.h"
#include "support/client/RPCTestFixture.h"

namespace kalvo {
namespace {

using namespace rpctest;
using platform::MessageEvent;

constexpr const char* kRoomId = "1-2345-0";
constexpr const char* kChat = "com.kalvo.service.chat.ChatMessage";

// The remote-call manager that start-up makes, against a world whose servers speak HTTPS only.
class RPCManagerHttpsTest : public WorldFirst, public ::testing::Test {
protected:
    RPCManagerHttpsTest() {
        DefaultClassMappings::registerDefaultClassMappings(runtime.classes());
        runtime.classes().registerClass(TestStub<kProfile>::classInfoStatic());
        world.addHttpsListener("h1.kalvo.test");
        world.addHttpsListener("h2.kalvo.test");
        client.world(world);
        manager = RPCManager::create(Text(world.brokerUrls()), nullptr, nullptr);
        client.context(contexts::RPCManager, manager);
    }
    ~RPCManagerHttpsTest() override {
        manager->disableRPC();
        for (const auto& host : world.hosts()) world.stopListener(host);
        loop->runUntil([] { return false; }, 50);
    }
    bool wait(const std::function<bool()>& until) { return loop->runUntil(until, kWait); }
    MessagingManager& messaging() { return dynamic_cast<MessagingManager&>(*manager->messagingMember()); }

    testing::ClientUnderTest client{11};
    Runtime& runtime = client.runtime();
    EventLoop* loop = &client.loop();
    std::shared_ptr<RPCManager> manager;
};

TEST_F(RPCManagerHttpsTest, LookupLoginAndCallsGoToTheServersOverVerifiedHttps) {
    ASSERT_EQ(world.brokerUrls().substr(0, 8), "https://");
    world.addAccount("anna", "secret");
    world.setHandler("ProfileService", "whoAmI",
                     [](const WorldCall& c) { return WorldReply::ok(Value(c.loggedInUser)); });
    manager->setCredentials(Text("anna"), Text("secret"));
    Heard heard;
    IRPCManager::Stub(Contexts::get(contexts::RPCManager))
        .callRemoteMethod(Text("ProfileService"), Text("whoAmI"),
                          makeResponder([&](const Value& v) { heard.result = v.as<ResultEvent>(); },
                                        [&](const Value& v) { heard.fault = v.as<FaultEvent>(); }),
                          {});
    ASSERT_TRUE(wait([&] { return heard.done(); }));
    ASSERT_TRUE(heard.result) << heard.faultCode();
    EXPECT_EQ(heard.result->result.asText(), "anna") << "the call ran in the session the login made";

    const auto calls = world.calls("ProfileService", "whoAmI");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(world.logins(calls[0].listener), std::vector<std::string>{"anna"});
    // The lookup returned the servers' HTTPS addresses, and the remote object uses them.
    auto ro = manager->remoteObjectFor("ProfileService");
    ASSERT_TRUE(ro && ro->channelSet()->currentChannel());
    EXPECT_EQ(ro->channelSet()->currentChannel()->endpoint().str().substr(0, 8), "https://");
    EXPECT_EQ(world.requestCount(calls[0].listener, "/crossdomain.xml"), 1);
}

TEST_F(RPCManagerHttpsTest, ARoomMessageArrivesInThePollTheBrokerHolds) {
    world.setLongPolling(5000);
    ASSERT_TRUE(wait([&] { return manager->messagingMember() != nullptr; }));
    std::vector<std::string> received;
    auto handlers = makeObject();
    handlers->set(Text(kChat),
                  Value(std::make_shared<MessageHandlerDescriptor>(std::make_shared<Function>([&](Args args) {
                      auto event = args.empty() ? nullptr : args[0].as<MessageEvent>();
                      if (event && event->message) received.push_back(event->message->body.asText().str());
                      return Value();
                  }))));
    messaging().addRoomHandlers(Text(kRoomId), handlers);
    bool joined = false;
    std::shared_ptr<FaultEvent> joinFault;
    messaging().connectRoom(Text(kRoomId), makeResponder([&](const Value&) { joined = true; },
                                                         [&](const Value& v) { joinFault = v.as<FaultEvent>(); }));
    ASSERT_TRUE(wait([&] { return joined || joinFault; }));
    ASSERT_FALSE(joinFault) << joinFault->fault->faultCode.str();

    // The client polls at its interval on the loop's clock; the broker holds the poll.
    loop->advance(RemotingSettings::of(runtime).pollingIntervalMs);
    ASSERT_TRUE(wait([&] { return world.heldPollCount() == 1; }));
    auto m = std::make_shared<AsyncMessage>();
    m->setHeader("KalvoType", Value(kChat));
    m->body = Value("while held");
    world.push("serviceMessagingDestination", std::string("publicChat.") + kRoomId, Value(m));
    // No further poll is due on the loop's clock: the held one brings the message.
    ASSERT_TRUE(wait([&] { return !received.empty(); }));
    EXPECT_EQ(received, std::vector<std::string>{"while held"});
    EXPECT_EQ(world.heldPollCount(), 0);
}

}  // namespace
}  // namespace kalvo
