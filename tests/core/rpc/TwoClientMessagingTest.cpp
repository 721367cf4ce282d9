#include "callproxy/Contexts.gen.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/rpc/MessagingManager.h"
#include "core/rpc/channels/AMFChannel.h"
#include "platform/remoting/ChannelSet.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/remoting/MessagingClasses.h"
#include "platform/remoting/RemoteObject.h"
#include "support/client/Clients.h"
#include "support/client/MessagingClient.h"
#include "support/client/RPCTestFixture.h"

namespace kalvo {
namespace {

using namespace rpctest;
using platform::MessageEvent;

constexpr const char* kChat = "com.kalvo.service.chat.ChatMessage";
constexpr const char* kRoomId = "1-2345-0";

// A second client: a runtime of its own (its own loop, HTTP client, cookies and client id) with
// only a messaging manager.
using SecondClient = testing::MessagingClient;

class TwoClientMessagingTest : public RPCManagerTest {
protected:
    void SetUp() override {
        real = RPCManager::create(Text(world.brokerUrls()), nullptr, nullptr);
        client.context(contexts::RPCManager, real);
        {
            // The second runtime makes itself current; the first stays current for the test.
            Runtime::Scope keep(runtime);
            second = &others.start<SecondClient>(world, 7);
        }
        ASSERT_EQ(&Runtime::current(), &runtime);
        ASSERT_TRUE(advance([&] { return real->serviceRepository() != nullptr; }));
    }
    void TearDown() override {
        real->disableRPC();
        second->in([&] { second->messaging->disconnectMessaging(true); });
        for (const auto& host : world.hosts()) world.stopListener(host);
        for (int i = 0; i < 10; ++i) advance([] { return false; }, 1000);
    }
    // Runs both clients' loops, each under its own runtime, moving both clocks together.
    bool advance(const std::function<bool()>& pred, int64_t maxMs = 20000) {
        for (int64_t t = 0; t <= maxMs; t += 100) {
            if (loop->runUntil(pred, 10)) return true;
            if (others.runUntil(pred, 0)) return true;
            loop->advance(100);
        }
        return pred();
    }
    MessagingManager& mine() { return dynamic_cast<MessagingManager&>(*real->messagingMember()); }
    std::shared_ptr<Object> handlers(const std::string& label, std::vector<std::string> types) {
        auto map = makeObject();
        for (const auto& type : types) {
            auto fn = std::make_shared<Function>([this, label, type](Args args) {
                auto event = args.empty() ? nullptr : args[0].as<MessageEvent>();
                std::string body = event && event->message ? event->message->body.asText().str() : "";
                received.push_back(label + " " + type + (body.empty() ? "" : " " + body));
                return Value();
            });
            map->set(Text(type), Value(std::make_shared<MessageHandlerDescriptor>(fn)));
        }
        return map;
    }
    static std::shared_ptr<AsyncMessage> message(const char* type, const char* body) {
        auto m = std::make_shared<AsyncMessage>();
        m->setHeader("KalvoType", Value(type));
        m->body = Value(body);
        return m;
    }

    std::shared_ptr<RPCManager> real;
    // The second client, in a runtime of its own; the fixture's runtime is the first.
    testing::Clients others{false};
    SecondClient* second = nullptr;
    std::vector<std::string> received;
};

TEST_F(TwoClientMessagingTest, ARoomMessagePublishedByOneClientReachesTheOtherClientInItsOwnRuntime) {
    bool joined = false;
    std::shared_ptr<FaultEvent> joinFault;
    second->in([&] {
        second->messaging->addRoomHandlers(Text(kRoomId), handlers("second", {kChat}));
        second->messaging->addRoomHandlers(Text("9-9-9"), handlers("elsewhere", {kChat}));
        second->messaging->connectRoom(Text(kRoomId),
                                       makeResponder([&](const Value&) { joined = true; },
                                                     [&](const Value& v) { joinFault = v.as<FaultEvent>(); }));
    });
    ASSERT_TRUE(advance([&] { return joined || joinFault; }));
    ASSERT_FALSE(joinFault) << joinFault->fault->faultCode.str();

    // The first client never joined the room: it only publishes there.
    mine().addRoomHandlers(Text(kRoomId), handlers("first", {kChat}));
    bool sent = false;
    mine().sendToRoom(Text(kRoomId), Text(std::string("publicChat.") + kRoomId), message(kChat, "hi"),
                      makeResponder([&](const Value&) { sent = true; }));
    ASSERT_TRUE(advance([&] { return sent && !received.empty(); }));
    advance([] { return false; }, 1000);
    EXPECT_EQ(received, std::vector<std::string>{"second " + std::string(kChat) + " hi"});

    // Two clients at the world: each has a client id of its own.
    std::set<std::string> clients;
    for (const auto& c : world.calls()) clients.insert(c.flexClientId);
    EXPECT_GE(clients.size(), 2u);
}

}  // namespace
}  // namespace kalvo
