/*
 * Runs two messaging clients against one test world and checks that a chat line said by one is
 * heard by the other, then ends them in both orders. The listener registers a handler map and
 * subscribes to the room; its handler appends message bodies to a list, and the responders set
 * flags and a counter. The test waits on those fields through runUntil, then checks through weak
 * pointers and the current runtime what each stop leaves behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/rpc/MessagingManager.h"
#include "core/rpc/channels/AMFChannel.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/ChannelSet.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/remoting/RemoteObject.h"
#include "platform/value/Responder.h"
#include "support/client/Clients.h"
#include "support/client/MessagingClient.h"
#include "support/world/TestWorld.h"

namespace kalvo {
namespace {

using testing::Clients;
using testing::TestWorld;

constexpr const char* kChat = "com.kalvo.service.chat.ChatMessage";
constexpr const char* kRoomId = "1-2345-0";

// A messaging client that joins the chat room, says lines there and keeps what it hears.
struct ChatClient : testing::MessagingClient {
    ChatClient(const TestWorld& world, int32_t seed) : MessagingClient(world, seed) {}
    // The callbacks made below hold a raw this. The body runs while the fields they write and the
    // base class still exist, so the connection is closed before either is destroyed.
    ~ChatClient() override { messaging->disconnectMessaging(true); }
    void join() {
        in([&] {
            auto handlers = makeObject();
            // A call without arguments, or with something other than a message event, leaves
            // received unchanged.
            auto heard = std::make_shared<Function>([this](Args args) {
                auto event = args.empty() ? nullptr : args[0].as<platform::MessageEvent>();
                if (event && event->message) received.push_back(event->message->body.asText().str());
                return Value();
            });
            handlers->set(Text(kChat), Value(std::make_shared<MessageHandlerDescriptor>(heard)));
            // The map goes in before the connection is made, so a message that follows the
            // subscription at once already finds its handler.
            messaging->addRoomHandlers(Text(kRoomId), handlers);
            // Success and fault set separate flags, so a waiting test can stop on either instead
            // of running into the time limit.
            messaging->connectRoom(Text(kRoomId), makeResponder([this](const Value&) { joined = true; },
                                                                [this](const Value&) { joinFailed = true; }));
        });
    }
    void say(const char* text) {
        in([&] {
            auto message = std::make_shared<platform::AsyncMessage>();
            // The header carries the same string that join() uses as the map key; that is how the
            // line finds its handler.
            message->setHeader("KalvoType", Value(kChat));
            message->body = Value(text);
            messaging->sendToRoom(Text(kRoomId), Text(std::string("publicChat.") + kRoomId), message,
                                  makeResponder([this](const Value&) { ++sent; }));
        });
    }

    std::vector<std::string> received;
    bool joined = false;
    bool joinFailed = false;
    // Counts acknowledged sends only. There is no fault callback, so a failed send leaves the
    // count as it was and the wait on it fails.
    int sent = 0;
};

// Two clients through the test world: a chat line from one reaches the other, and the clients end
// in either order, the other one running on until it ends too; then no runtime is current and each
// client's loop is gone (ASan reports a runtime used after its end).
TEST(ClientsEndToEndTest, AMessageFromOneClientReachesTheOtherAndEitherMayEndFirst) {
    for (const bool speakerEndsFirst : {true, false}) {
        SCOPED_TRACE(speakerEndsFirst ? "the speaker ends first" : "the listener ends first");
        {
            // Declared before the clients, so it is destroyed after them on every way out of the
            // block, including a failed ASSERT.
            TestWorld world;
            world.addListener("s1.kalvo.test");
            Clients clients;
            ChatClient& speaker = clients.start<ChatClient>(world, 1);
            ChatClient& listener = clients.start<ChatClient>(world, 2);
            ASSERT_NE(&speaker.runtime(), &listener.runtime());

            listener.join();
            ASSERT_TRUE(clients.runUntil([&] { return listener.joined || listener.joinFailed; }));
            ASSERT_FALSE(listener.joinFailed);
            speaker.say("hi");
            // The acknowledgement to the speaker and the delivery to the listener are separate
            // events, so both are awaited.
            ASSERT_TRUE(clients.runUntil([&] { return speaker.sent == 1 && !listener.received.empty(); }));
            EXPECT_EQ(listener.received, std::vector<std::string>{"hi"});
            EXPECT_TRUE(speaker.received.empty()) << "the speaker never joined the room";

            ChatClient& first = speakerEndsFirst ? speaker : listener;
            ChatClient& second = speakerEndsFirst ? listener : speaker;
            // Weak pointers watch the loops without keeping them alive. They and the survivor's
            // address are taken before the stop, while both clients can still be read.
            const std::weak_ptr<EventLoop> firstLoop = first.loop, secondLoop = second.loop;
            Runtime* const survivor = &second.runtime();
            clients.stop(first);
            EXPECT_TRUE(firstLoop.expired());
            EXPECT_FALSE(clients.running(first));
            EXPECT_EQ(Runtime::currentOrNull(), survivor);
            // The other client runs on in its own runtime.
            clients.advance(1000);
            EXPECT_EQ(clients.size(), 1u);
            // The survivor may have spoken already: the speaker starts here from 1 and must reach
            // 2, the listener from 0 and must reach 1.
            const int sentBefore = second.sent;
            second.say("still here");
            ASSERT_TRUE(clients.runUntil([&] { return second.sent == sentBefore + 1; }));

            for (const auto& host : world.hosts()) world.stopListener(host);
            clients.stop(second);
            EXPECT_TRUE(secondLoop.expired());
            EXPECT_EQ(clients.size(), 0u);
            EXPECT_EQ(Runtime::currentOrNull(), nullptr);
        }
        // Asked again outside the block, once the destructors of the clients and the world have
        // run too.
        EXPECT_EQ(Runtime::currentOrNull(), nullptr);
    }
}

}  // namespace
}  // namespace kalvo
