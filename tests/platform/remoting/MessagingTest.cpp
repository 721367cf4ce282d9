#include "RemotingWorld.h"
#include "platform/remoting/CommandMessage.h"
#include "platform/remoting/Consumer.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/remoting/MultiTopicConsumer.h"
#include "platform/remoting/Producer.h"

namespace kalvo::platform::remotingtest {
namespace {

constexpr const char* kDestination = "serviceMessagingDestination";

class MessagingTest : public RemotingWorldTest {
protected:
    ChannelSetPtr pollingSet() {
        auto set = std::make_shared<ChannelSet>();
        auto channel = std::make_shared<PollingChannel>(Text("poll"), Text(world.pollingUrl("s1.kalvo.test")));
        channel->setPollingIntervalMs(1000);
        set->addChannel(channel);
        return set;
    }
    template <class Agent>
    std::shared_ptr<Agent> agent(const ChannelSetPtr& set) {
        auto a = std::make_shared<Agent>();
        a->setDestination(Text(kDestination));
        a->setChannelSet(set);
        return a;
    }
    // Bodies of the messages an agent received, in order.
    Subscription record(AbstractConsumer& c, std::vector<std::string>& into) {
        return c.addEventListener(Text(MessageEvent::MESSAGE), [&into](Event& e) {
            into.push_back(static_cast<MessageEvent&>(e).message->body.asText().str());
        });
    }
    void publish(Producer& p, const std::string& subtopic, const std::string& body) {
        auto m = std::make_shared<AsyncMessage>();
        m->body = Value(body);
        m->setHeader(AsyncMessage::SUBTOPIC_HEADER, Value(subtopic));
        bool acked = false;
        p.send(m, {[&](const AcknowledgeMessagePtr&) { acked = true; }, nullptr});
        ASSERT_TRUE(loop->runUntil([&] { return acked; }, kWait));
    }
    // Polls run on the loop's clock: nothing arrives until it has moved on.
    void pollOnce(const std::function<bool()>& until) {
        loop->advance(1000);
        ASSERT_TRUE(loop->runUntil(until, kWait));
    }
};

TEST_F(MessagingTest, PublishedAndPushedMessagesReachSubscribersOfTheirSubtopicByPolling) {
    auto single = agent<Consumer>(pollingSet());
    single->setSubtopic(Text("room.1"));
    auto multi = agent<MultiTopicConsumer>(pollingSet());
    multi->addSubscription(Text("room.1"));
    multi->addSubscription(Text("publicChat.1"));
    std::vector<std::string> a, b;
    auto subA = record(*single, a);
    auto subB = record(*multi, b);
    single->subscribe();
    multi->subscribe();
    ASSERT_TRUE(loop->runUntil([&] { return single->subscribed() && multi->subscribed(); }, kWait));
    EXPECT_EQ(world.subscriberCount(kDestination, "room.1"), 2);

    auto producer = agent<Producer>(std::make_shared<ChannelSet>());
    producer->channelSet()->addChannel(std::make_shared<Channel>(Text("send"), Text(s2())));
    publish(*producer, "room.2", "elsewhere");
    publish(*producer, "room.1", "hello");
    publish(*producer, "publicChat.1", "chat");
    auto pushed = std::make_shared<AsyncMessage>();
    pushed->body = Value("pushed");
    world.push(kDestination, "room.1", Value(pushed));

    loop->runOnce(20);
    EXPECT_TRUE(a.empty() && b.empty()) << "no poll before the interval has passed on the loop's clock";
    pollOnce([&] { return a.size() == 2 && b.size() == 3; });
    EXPECT_EQ(a, (std::vector<std::string>{"hello", "pushed"}));
    EXPECT_EQ(b, (std::vector<std::string>{"hello", "chat", "pushed"}));

    // A subtopic taken away while subscribed leaves the broker's subscription at once.
    bool removedAck = false;
    auto ackSub = multi->addEventListener(Text(MessageEvent::ACKNOWLEDGE), [&](Event&) { removedAck = true; });
    multi->removeSubscription(Text("room.1"));
    ASSERT_TRUE(loop->runUntil([&] { return removedAck; }, kWait));
    // The clock moves on below: an unsubscribe still on its way then would time out.
    bool unsubscribedAck = false;
    auto unsubSub = single->addEventListener(Text(MessageEvent::ACKNOWLEDGE), [&](Event&) { unsubscribedAck = true; });
    single->unsubscribe();
    ASSERT_TRUE(loop->runUntil([&] { return unsubscribedAck; }, kWait));
    publish(*producer, "room.1", "late");
    publish(*producer, "publicChat.1", "chat 2");
    pollOnce([&] { return b.size() == 4; });
    EXPECT_EQ(b.back(), "chat 2");
    EXPECT_EQ(a.size(), 2u) << "an unsubscribed consumer hears nothing more";
    EXPECT_EQ(world.subscriberCount(kDestination, "room.1"), 0);
}

// Clients draw their consumers' ids at random, so two clients may draw the same one (tests run
// clients on one seed): the broker keeps each client's subscription apart.
TEST_F(MessagingTest, TwoClientsWhoseConsumersShareAnIdEachKeepTheirOwnSubscription) {
    loop->random().reseed(7);
    auto first = agent<MultiTopicConsumer>(pollingSet());
    const Text id = first->clientId();
    loop->random().reseed(7);
    auto second = agent<MultiTopicConsumer>(pollingSet());
    ASSERT_EQ(second->clientId(), id);
    first->addSubscription(Text("room.1"));
    second->addSubscription(Text("room.1"));
    std::vector<std::string> a, b;
    auto subA = record(*first, a);
    auto subB = record(*second, b);
    first->subscribe();
    second->subscribe();
    ASSERT_TRUE(loop->runUntil([&] { return first->subscribed() && second->subscribed(); }, kWait));
    EXPECT_EQ(world.subscriberCount(kDestination, "room.1"), 2);

    auto producer = agent<Producer>(std::make_shared<ChannelSet>());
    producer->channelSet()->addChannel(std::make_shared<Channel>(Text("send"), Text(s2())));
    publish(*producer, "room.1", "hello");
    pollOnce([&] { return a.size() == 1 && b.size() == 1; });

    // One client leaving takes only its own subscription away.
    second->unsubscribe();
    ASSERT_TRUE(loop->runUntil([&] { return world.subscriberCount(kDestination, "room.1") == 1; }, kWait));
    publish(*producer, "room.1", "again");
    pollOnce([&] { return a.size() == 2; });
    EXPECT_EQ(b.size(), 1u);
}

TEST_F(MessagingTest, LongPollingHoldsAPollUntilAMessageArrivesOrTheWaitPasses) {
    // The wait stays below the client's request time-out, as a broker's must.
    RemotingSettings::of(rt).requestTimeoutMs = 5000;
    world.setLongPolling(1000);
    auto consumer = agent<Consumer>(pollingSet());
    consumer->setSubtopic(Text("room.1"));
    std::vector<std::string> got;
    auto sub = record(*consumer, got);
    consumer->subscribe();
    ASSERT_TRUE(loop->runUntil([&] { return consumer->subscribed(); }, kWait));
    const int polls = world.commandCount("s1.kalvo.test", CommandMessage::POLL_OPERATION);
    const int connects = world.commandCount("s1.kalvo.test", CommandMessage::CLIENT_PING_OPERATION);

    // A message pushed while the poll is held comes back in that poll, with the clock standing.
    loop->advance(1000);
    ASSERT_TRUE(loop->runUntil([&] { return world.heldPollCount() == 1; }, kWait));
    auto pushed = std::make_shared<AsyncMessage>();
    pushed->body = Value("during the poll");
    world.push(kDestination, "room.1", Value(pushed));
    ASSERT_TRUE(loop->runUntil([&] { return !got.empty(); }, kWait));
    EXPECT_EQ(got, std::vector<std::string>{"during the poll"});

    // With nothing to bring, the held poll is answered empty when the wait passes, and the client
    // polls again at its interval.
    // (Counted by arrivals: a held poll may already be answered when a busy machine looks.)
    auto pollsSeen = [&] { return world.commandCount("s1.kalvo.test", CommandMessage::POLL_OPERATION); };
    loop->advance(1000);
    ASSERT_TRUE(loop->runUntil([&] { return pollsSeen() >= polls + 2; }, kWait));
    // The empty answer comes in real time; the next poll waits for the client's clock.
    for (int i = 0; i < 400 && pollsSeen() < polls + 3; ++i) {
        loop->advance(100);
        loop->runUntil([&] { return pollsSeen() >= polls + 3; }, 25);
    }
    EXPECT_EQ(pollsSeen(), polls + 3);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(world.commandCount("s1.kalvo.test", CommandMessage::CLIENT_PING_OPERATION), connects)
        << "an empty answer after the wait is no failure: the channel stayed connected";
}

}  // namespace
}  // namespace kalvo::platform::remotingtest
