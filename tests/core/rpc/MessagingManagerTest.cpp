/*
 * Drives a real messaging manager over the test world's broker and checks which handler maps hear
 * a message, in what order, and when they stop hearing it. Handler maps turn each dispatched
 * message into a text line in one shared list, and connection or send responders fill an Answer. A
 * test starts the manager, adds maps, connects, lets messages flow through the world, and compares
 * the list. Network steps are awaited by running the loop and advancing its clock in turns; local
 * messages are checked straight after the call.
 */
#include "callproxy/Contexts.gen.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/rpc/MessagingManager.h"
#include "platform/remoting/CommandMessage.h"
#include "platform/remoting/MessageEvent.h"
#include "support/client/RPCTestFixture.h"

namespace kalvo {
namespace {

using namespace rpctest;
using platform::MessageEvent;

constexpr const char* kChat = "com.kalvo.service.chat.ChatMessage";
constexpr const char* kRoomId = "1-2345-0";

// The real messaging manager of the remote-call manager, over the world's polling broker.
class MessagingManagerTest : public RPCManagerTest {
protected:
    // Has to come first in each test: mine() dereferences real, and messaging() reaches whatever
    // is stored under contexts::RPCManager. A failed wait leaves only this helper, with the
    // failure recorded.
    void startReal() {
        real = RPCManager::create(Text(world.brokerUrls()), nullptr, nullptr);
        client.context(contexts::RPCManager, real);
        ASSERT_TRUE(wait([&] { return real->serviceRepository() != nullptr; }));
    }
    // Requests still in flight at the end would outlive the runtime's HTTP client: end the
    // messaging, stop the servers and let every request come back first.
    void TearDown() override {
        // Either pointer may still be null: other is set by a single test, and real stays null if
        // creation was not reached.
        if (real) real->disableRPC();
        if (other) other->disconnectMessaging(true);
        for (const auto& host : world.hosts()) world.stopListener(host);
        // The predicate is never true, so each round just runs the loop for its full limit. Ten
        // rounds move the clock on by 10000, which lets timers that are still due fire as well.
        for (int i = 0; i < 10; ++i) {
            loop->runUntil([] { return false; }, 20);
            loop->advance(1000);
        }
    }
    // The member itself, for the operations with message arguments (the generated call stub
    // cannot pack a message yet).
    MessagingManager& mine() { return dynamic_cast<MessagingManager&>(*real->messagingMember()); }
    IMessagingManager::Stub messaging() { return IMessagingManager::Stub(Contexts::get(contexts::RPCManager)); }

    // Alternates between running the loop and moving the clock, since a reply needs the first and
    // a poll or delay the second. With the default limit t goes from 0 to 20000 in steps of 100,
    // which makes 201 rounds.
    bool advanceUntil(const std::function<bool()>& pred, int64_t maxMs = 20000) {
        for (int64_t t = 0; t <= maxMs; t += 100) {
            if (loop->runUntil(pred, 20)) return true;
            loop->advance(100);
        }
        // The last advance comes after the last check inside the loop, so the condition gets one
        // more look.
        return pred();
    }
    // A handler map whose entries record "<label> <type> <body>" for each message.
    std::shared_ptr<Object> handlers(const std::string& label, std::vector<std::string> types) {
        auto map = makeObject();
        for (const auto& type : types) {
            auto fn = std::make_shared<Function>([this, label, type](Args args) {
                auto event = args.empty() ? nullptr : args[0].as<MessageEvent>();
                // A missing event or message counts as an empty body, and an empty body adds no
                // trailing space. That is why a disconnect notice is recorded as just "first
                // ChannelDisconnect".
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
        // Handler maps are keyed by this header's value, so the type given here decides which
        // entry hears the message.
        m->setHeader("KalvoType", Value(type));
        m->body = Value(body);
        return m;
    }
    // What a messaging responder heard: an acknowledgement (any value) or a fault event.
    struct Answer {
        bool acked = false;
        std::shared_ptr<FaultEvent> fault;
        // A fault value that is not a FaultEvent leaves both fields unset, so the answer does not
        // count as done and the wait fails.
        bool done() const { return acked || fault; }
        std::string faultCode() const { return fault ? fault->fault->faultCode.str() : std::string(); }
    };
    // The callbacks share ownership of the answer, so a reply that arrives after the test body has
    // ended still writes to a live object.
    std::shared_ptr<Answer> connect(const std::function<void(std::shared_ptr<IResponder>)>& fn) {
        auto answer = std::make_shared<Answer>();
        fn(makeResponder([answer](const Value&) { answer->acked = true; },
                         [answer](const Value& v) { answer->fault = v.as<FaultEvent>(); }));
        return answer;
    }
    bool has(const std::string& entry) const {
        return std::find(received.begin(), received.end(), entry) != received.end();
    }

    std::shared_ptr<RPCManager> real;
    std::shared_ptr<MessagingManager> other;
    std::vector<std::string> received;
};

TEST_F(MessagingManagerTest, UserChannelPushesReachEveryMapAndItsLossIsTold) {
    startReal();
    auto first = handlers("first", {kChat, MessagingManager::CHANNEL_DISCONNECT});
    auto second = handlers("second", {kChat});
    messaging().addUserHandlers(first);
    messaging().addUserHandlers(second);
    auto connected = connect([&](auto r) { messaging().connectUser(r); });
    ASSERT_TRUE(advanceUntil([&] { return connected->done(); }))
        << world.callCount("ServiceRepository", "getServiceInfos") << " lookups, "
        << world.commandCount("s1.kalvo.test", 11) + world.commandCount("s2.kalvo.test", 11) << " subscribes";
    ASSERT_FALSE(connected->fault) << connected->faultCode();
    // Two maps are registered, yet the broker sees one subscriber: the maps share the
    // subscription, and the message is spread to them on the client's side.
    EXPECT_EQ(world.subscriberCount("userMessagingDestination", "user.0"), 1);

    world.push("userMessagingDestination", "user.0", Value(message(kChat, "hello")));
    ASSERT_TRUE(advanceUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received, (std::vector<std::string>{"first " + std::string(kChat) + " hello",
                                                  "second " + std::string(kChat) + " hello"}));

    // One map removed: the other still hears; a local message goes the same way.
    messaging().removeUserHandlers(second);
    received.clear();
    // The list is compared without running the loop, so a local message must be dispatched before
    // this call returns.
    mine().receiveLocalUserMessage(message(kChat, "local"));
    EXPECT_EQ(received, std::vector<std::string>{"first " + std::string(kChat) + " local"});

    received.clear();
    world.dropSubscribers("userMessagingDestination");
    ASSERT_TRUE(advanceUntil([&] { return has("first ChannelDisconnect"); }));
    // The wait above ends at the first notice; the size shows that nothing else was recorded up to
    // then.
    EXPECT_EQ(received.size(), 1u) << "told once";
}

TEST_F(MessagingManagerTest, ARoomMessageOfOneClientReachesTheOtherClientsMapForThatRoom) {
    startReal();
    // The second client: a messaging manager of its own, with its own channels and client id.
    other = std::make_shared<MessagingManager>(real->serviceRepository(), nullptr);
    // The map listens for the cookie type as well, so a forged message that got through would be
    // recorded and fail the comparison. Without that entry it would go unnoticed.
    other->addRoomHandlers(Text(kRoomId), handlers("room", {kChat, "com.kalvo.auth.AuthCookieChangedMessage"}));
    other->addRoomHandlers(Text("9-9-9"), handlers("elsewhere", {kChat}));
    // An empty room id registers a map for every room. It is added last, but the expected list has
    // its entry before the room's own.
    other->addRoomHandlers(Text(), handlers("any", {kChat}));
    auto joined = connect([&](auto r) { other->connectRoom(Text(kRoomId), r); });
    ASSERT_TRUE(advanceUntil([&] { return joined->done(); }));
    ASSERT_FALSE(joined->fault) << joined->faultCode();
    EXPECT_TRUE(other->roomConnected(kRoomId));

    const std::string chat = std::string("publicChat.") + kRoomId;
    auto sent = connect([&](auto r) { mine().sendToRoom(Text(kRoomId), Text(chat), message(kChat, "hi"), r); });
    // A forged server message on a room subtopic is dropped.
    mine().sendToRoom(Text(kRoomId), Text(chat), message("com.kalvo.auth.AuthCookieChangedMessage", "ac"));
    // At least two, not exactly two: a surplus entry should show up in the comparison below
    // instead of stalling the wait.
    ASSERT_TRUE(advanceUntil([&] { return sent->done() && received.size() >= 2; }));
    EXPECT_FALSE(sent->fault) << sent->faultCode();
    // Nothing is awaited here; the extra time gives the forged message, or one for the wrong room,
    // a chance to appear before the list is compared.
    advanceUntil([] { return false; }, 1000);
    EXPECT_EQ(received,
              (std::vector<std::string>{"any " + std::string(kChat) + " hi", "room " + std::string(kChat) + " hi"}));
    other->disconnectRoom(Text(kRoomId));
    // The room counts as disconnected as soon as the call returns, without a turn of the loop.
    EXPECT_FALSE(other->roomConnected(kRoomId));
}

// Messages sent in one turn reach the broker in the order they were sent: each is its own request,
// so the next goes out once the one before is answered.
TEST_F(MessagingManagerTest, MessagesSentTogetherReachTheBrokerInTheirOrder) {
    startReal();
    const std::string chat = std::string("publicChat.") + kRoomId;
    const std::vector<std::string> lines{"one", "two", "three", "four", "five"};
    std::vector<std::shared_ptr<Answer>> answers;
    // The loop is not run between the sends, so all five are handed over before any of them can be
    // answered.
    for (const auto& line : lines)
        answers.push_back(
            connect([&](auto r) { mine().sendToRoom(Text(kRoomId), Text(chat), message(kChat, line.c_str()), r); }));
    ASSERT_TRUE(advanceUntil(
        [&] { return std::all_of(answers.begin(), answers.end(), [](const auto& a) { return a->done(); }); }));
    // Rebuilt from the broker's own record, in its order. None of the five words contains another,
    // so a search for one does not match the text of another, and a line published twice would
    // appear twice.
    std::vector<std::string> arrived;
    for (const auto& p : world.published())
        if (p.subtopic == chat)
            for (const auto& line : lines)
                if (p.message.find(line) != std::string::npos) arrived.push_back(line);
    EXPECT_EQ(arrived, lines);
    for (const auto& a : answers) EXPECT_FALSE(a->fault) << a->faultCode();
}

// A subtopic added for a room (the video screen's, named by its server) need not carry the room
// id after a "."; its messages go to the room whose subscription heard them.
TEST_F(MessagingManagerTest, AMessageOnASubtopicAddedForARoomReachesThatRoomsMaps) {
    startReal();
    messaging().addRoomHandlers(Text(kRoomId), handlers("room", {kChat}));
    messaging().addRoomHandlers(Text("9-9-9"), handlers("elsewhere", {kChat}));
    auto joined = connect([&](auto r) { messaging().connectRoom(Text(kRoomId), r); });
    ASSERT_TRUE(advanceUntil([&] { return joined->done(); }));
    ASSERT_FALSE(joined->fault) << joined->faultCode();

    // The first name has no "." at all, and the other two end in the id of the other room.
    // Choosing the room from the text after the "." would lose the first and send the others to
    // "elsewhere", while the expected entry is always "room".
    for (const char* subtopic : {"videoscreen7", "video.9-9-9", "room.9-9-9"}) {
        SCOPED_TRACE(subtopic);
        bool acknowledged = false;
        messaging().addRoomSubtopic(Text(kRoomId), Text(subtopic), std::make_shared<Function>([&](Args) {
                                        acknowledged = true;
                                        return Value();
                                    }));
        // The push must wait for the acknowledgement, since a message sent before the subscription
        // stands could miss it.
        ASSERT_TRUE(advanceUntil([&] { return acknowledged; }));
        received.clear();
        world.push("serviceMessagingDestination", subtopic, Value(message(kChat, subtopic)));
        ASSERT_TRUE(advanceUntil([&] { return !received.empty(); }));
        // Time for a wrong second delivery to "elsewhere" to show up; the wait above already ends
        // at the first entry.
        advanceUntil([] { return false; }, 500);
        EXPECT_EQ(received, std::vector<std::string>{"room " + std::string(kChat) + " " + subtopic});
    }
}

TEST_F(MessagingManagerTest, PiggyBackedMessagesAreDispatchedInOrderAfterTheResponder) {
    auto piggy = [](const char* body) { return Value(message(kChat, body)); };
    // The three messages travel inside the reply to an ordinary remote call. The user map hears
    // them although this test never calls connectUser.
    world.script("ProfileService", "get", 0,
                 WorldReply::ok(Value(1)).withPiggyback({piggy("1"), piggy("2"), piggy("3")}));
    startReal();
    messaging().addUserHandlers(handlers("user", {kChat}));
    // The responder writes to the same list as the handlers, so one comparison covers its place
    // before the messages. The wait is for 4 entries: one from the responder and three messages.
    auto r = makeResponder([&](const Value&) { received.push_back("responder"); });
    IRPCManager::Stub(Contexts::get(contexts::RPCManager)).callRemoteMethod(Text("ProfileService"), Text("get"), r, {});
    ASSERT_TRUE(advanceUntil([&] { return received.size() == 4; }));
    const std::string t = std::string("user ") + kChat;
    EXPECT_EQ(received, (std::vector<std::string>{"responder", t + " 1", t + " 2", t + " 3"}));
}

TEST_F(MessagingManagerTest, AUserSubtopicIsHeardOnceAddedAndNoLongerOnceRemoved) {
    startReal();
    messaging().addUserHandlers(handlers("user", {kChat}));
    auto connected = connect([&](auto r) { messaging().connectUser(r); });
    ASSERT_TRUE(advanceUntil([&] { return connected->done(); }));
    ASSERT_FALSE(connected->fault) << connected->faultCode();

    bool acknowledged = false;
    messaging().addUserSubtopic(Text("friends.7"), std::make_shared<Function>([&](Args) {
                                    acknowledged = true;
                                    return Value();
                                }));
    ASSERT_TRUE(advanceUntil([&] { return acknowledged; }));
    EXPECT_EQ(world.subscriberCount("userMessagingDestination", "friends.7"), 1);
    // Adding a subtopic must not replace the subscription that connectUser made.
    EXPECT_EQ(world.subscriberCount("userMessagingDestination", "user.0"), 1) << "the user subtopic stays";
    world.push("userMessagingDestination", "friends.7", Value(message(kChat, "friend")));
    ASSERT_TRUE(advanceUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received, std::vector<std::string>{"user " + std::string(kChat) + " friend"});

    messaging().removeUserSubtopic(Text("friends.7"));
    // The removal has to reach the broker first; otherwise "gone" could still be delivered and the
    // test would depend on timing.
    ASSERT_TRUE(advanceUntil([&] { return world.subscriberCount("userMessagingDestination", "friends.7") == 0; }));
    received.clear();
    world.push("userMessagingDestination", "friends.7", Value(message(kChat, "gone")));
    // This second push is the marker: once "still" has arrived the connection is known to work, so
    // the absence of "gone" comes from the removal and not from a dead channel.
    world.push("userMessagingDestination", "user.0", Value(message(kChat, "still")));
    ASSERT_TRUE(advanceUntil([&] { return !received.empty(); }));
    advanceUntil([] { return false; }, 1000);
    EXPECT_EQ(received, std::vector<std::string>{"user " + std::string(kChat) + " still"});
}

TEST_F(MessagingManagerTest, ALocalRoomMessageGoesToThatRoomsMapsAndTheMapsOfEveryRoom) {
    startReal();
    messaging().addRoomHandlers(Text(kRoomId), handlers("room", {kChat}));
    messaging().addRoomHandlers(Text("9-9-9"), handlers("elsewhere", {kChat}));
    messaging().addRoomHandlers(Text(), handlers("any", {kChat}));
    // No room is connected in this test: local messages go straight to the maps, and before the
    // call returns. The map for "9-9-9" must stay silent.
    mine().receiveLocalRoomMessage(Text(kRoomId), message(kChat, "local"));
    // Not an asynchronous message: nothing to dispatch.
    mine().receiveLocalRoomMessage(Text(kRoomId), std::make_shared<platform::CommandMessage>());
    EXPECT_EQ(received, (std::vector<std::string>{"any " + std::string(kChat) + " local",
                                                  "room " + std::string(kChat) + " local"}));
}

}  // namespace
}  // namespace kalvo
