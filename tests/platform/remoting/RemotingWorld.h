/*
 * Gives remoting tests a client runtime, a world with two listeners and helpers that turn an
 * asynchronous call into a recorded answer. A test builds a remote object from lists of addresses
 * and sends through it; the responders fill an Answer while the loop runs, and the wait ends once
 * it is marked done. Log lines are captured for the length of each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/net/HttpClient.h"
#include "platform/remoting/ChannelSet.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/MessagingClasses.h"
#include "platform/remoting/RemoteObject.h"
#include "platform/remoting/RemotingSettings.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Runtime.h"
#include "support/world/TestWorld.h"

namespace kalvo::platform::remotingtest {

constexpr int64_t kWait = 10000;  // real milliseconds a loopback exchange may take at most

// Every log line of the runtime, as text.
class CapturingTarget : public LogTarget {
public:
    std::vector<std::string> lines;
    void logEvent(const LogEntry& e) override {
        lines.push_back(std::string(levelName(e.level)) + " " + std::string(e.category) + " " + e.message.str());
    }
    bool contains(std::string_view s) const {
        for (const auto& l : lines)
            if (l.find(s) != std::string::npos) return true;
        return false;
    }
};

// What one call heard.
struct Answer {
    // Set after the result or fault is stored, so whoever sees it true can read them.
    bool done = false;
    ResultEventPtr result;
    FaultEventPtr fault;
    // Empty on success, and also while there is no answer yet.
    std::string faultCode() const { return fault ? fault->fault->faultCode.str() : std::string(); }
};

// A client runtime on a manual clock (the network on real time) and a world of two servers.
class RemotingWorldTest : public ::testing::Test {
protected:
    RemotingWorldTest() {
        registerMessagingClasses(rt.classes());
        EventLoop::install(rt, loop);
        world.addListener("s1.kalvo.test");
        world.addListener("s2.kalvo.test");
        world.connect(HttpClient::of(rt));
        // Far below kWait, so a request that times out and its fail-over fit into one wait.
        RemotingSettings::of(rt).requestTimeoutMs = 500;
        log = std::make_shared<CapturingTarget>();
        Log::instance().addTarget(log);
    }
    // The log is shared by the whole process; a target left in it would go on collecting lines
    // from later tests.
    ~RemotingWorldTest() override { Log::instance().removeTarget(*log); }

    // A remote object over one channel per address list: the first address is the channel's own,
    // the rest its fail-over list.
    std::shared_ptr<RemoteObject> remote(const std::string& destination,
                                         const std::vector<std::vector<std::string>>& channels) {
        // For example, {{s1(), s2()}, {s2()}} gives channel1 at s1 with s2 to fall back on, and
        // channel2 at s2 alone. An inner list must not be empty, as at(0) throws.
        auto set = std::make_shared<ChannelSet>();
        int n = 0;
        for (const auto& uris : channels) {
            auto channel = std::make_shared<Channel>(Text("channel" + std::to_string(++n)), Text(uris.at(0)));
            std::vector<Text> failover;
            for (std::size_t i = 1; i < uris.size(); ++i) failover.emplace_back(uris[i]);
            channel->setFailoverURIs(failover);
            set->addChannel(channel);
        }
        auto ro = std::make_shared<RemoteObject>(Text(destination));
        ro->setChannelSet(set);
        return ro;
    }

    std::shared_ptr<Answer> send(RemoteObject& ro, const std::string& op, ValueList args = {}) {
        auto answer = std::make_shared<Answer>();
        auto token = ro.call(Text(op), std::move(args));
        // The responders share ownership of the answer, so one that arrives after the test has
        // dropped it still writes to a live object.
        token->addResponder(makeResponder(
            [answer](const Value& v) {
                answer->result = v.as<ResultEvent>();
                answer->done = true;
            },
            [answer](const Value& v) {
                answer->fault = v.as<FaultEvent>();
                answer->done = true;
            }));
        return answer;
    }

    bool wait(const std::shared_ptr<Answer>& a) {
        // False means that kWait passed without an answer.
        return loop->runUntil([&] { return a->done; }, kWait);
    }

    std::shared_ptr<Answer> call(RemoteObject& ro, const std::string& op, ValueList args = {}) {
        auto a = send(ro, op, std::move(args));
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        // After a timeout the answer holds neither result nor fault.
        EXPECT_TRUE(wait(a)) << op << " got no answer";
        return a;
    }

    std::string s1() const { return world.brokerUrl("s1.kalvo.test"); }
    std::string s2() const { return world.brokerUrl("s2.kalvo.test"); }

    kalvo::testing::TestWorld world;  // outlives the client, whose kept-alive connections close first
    Runtime rt;
    // The loop's own time stands still until a test advances it.
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 7);
    std::shared_ptr<CapturingTarget> log;
};

}  // namespace kalvo::platform::remotingtest
