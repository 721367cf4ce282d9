/*
 * Checks what the RPC manager reports when calls fail: a log entry sent to the server through
 * EmailService, and a warning in the local log. The tests script the answers of a fake world, make
 * a call, and move a manual clock until the call is done. They then read the calls the world
 * received or the warnings a log target collected.
 */
#include <algorithm>
#include <memory>

#include "platform/log/Log.h"
#include "support/client/RPCTestFixture.h"

namespace kalvo {
namespace {

using namespace rpctest;

// Keeps the warnings of the log while it lives.
class WarningCapture : public platform::LogTarget {
public:
    void logEvent(const platform::LogEntry& entry) override {
        // The threshold takes in levels above WARN too, so errors land in the same list.
        if (entry.level >= platform::LogEventLevel::WARN) warnings.push_back(entry.message.str());
    }
    std::vector<std::string> warnings;
};

class RPCFaultReportingTest : public RPCManagerTest {
protected:
    // Alternates between letting the loop work and moving the clock by 50, since pending answers
    // need the first and timers the second. With maxMs 10000 that is at most 201 rounds.
    bool advanceUntil(const std::function<bool()>& pred, int64_t maxMs = 10000) {
        for (int64_t t = 0; t <= maxMs; t += 50) {
            if (loop->runUntil(pred, 30)) return true;
            loop->advance(50);
        }
        // The last advance may have made the condition true, so it is checked once more.
        return pred();
    }
    // Moves the clock 4000 in all, with a predicate that never holds, so that late or unwanted
    // calls have time to show up before they are counted.
    void settle() {
        for (int i = 0; i < 8; ++i) {
            loop->runUntil([] { return false; }, 20);
            loop->advance(500);
        }
    }
};

// A call that fails on the transport without a replay is reported to the server only for
// every thousandth profile.
TEST_F(RPCFaultReportingTest, ANeverReplayedCallFailureIsLoggedToTheServerForEveryThousandthProfile) {
    struct Case {
        int32_t profileId;
        bool logged;
    };
    // The user is read when the fault arrives, so one manager serves every case.
    auto user = std::make_shared<FakeUserData>(0, Text("Tester"));
    world.script("ProfileService", "load", 0, WorldReply::dropped());
    world.script("EmailService", "log", 0, WorldReply::ok());
    start(user);
    // Multiples of 1000 are logged, their neighbours 3001 and 999 are not.
    for (const Case c : {Case{3000, true}, Case{3001, false}, Case{1000, true}, Case{999, false}}) {
        SCOPED_TRACE(c.profileId);
        user->setProfileId(c.profileId);
        // The world keeps its calls across the cases, so each case compares against the count
        // before it: 0, 1, 1, 2.
        const int before = world.callCount("EmailService", "log");
        auto load = call("ProfileService", "load");
        ASSERT_TRUE(advanceUntil([&] { return load->done(); }));
        settle();
        EXPECT_EQ(load->faultCode(), "Channel.Call.Failed");
        const auto logs = world.calls("EmailService", "log");
        ASSERT_EQ(static_cast<int>(logs.size()), before + (c.logged ? 1 : 0));
        // Without an entry of its own, a case would read the previous one here: 3001 would see
        // that of 3000.
        if (!c.logged) continue;
        const std::string& entry = logs.back().arguments;
        EXPECT_NE(entry.find("MODMARK Channel.Call.Failed HTTP Error fails without replay"), std::string::npos)
            << entry;
        EXPECT_NE(entry.find("IllegalStage.ChannelCallFailed"), std::string::npos) << entry;
        EXPECT_NE(entry.find(" Tester (" + std::to_string(c.profileId) + ")"), std::string::npos) << entry;
        EXPECT_NE(entry.find("RPCManager::interceptingFault for 'load"), std::string::npos) << entry;
    }
}

TEST_F(RPCFaultReportingTest, ADuplicateSessionIsWarnedWithTheCallAndServiceNames) {
    auto capture = std::make_shared<WarningCapture>();
    Log::instance().addTarget(capture);
    world.script("ProfileService", "save", 1,
                 WorldReply::failure("Server.Processing.DuplicateSessionDetected", "twice"));
    world.script("ProfileService", "save", 2, WorldReply::ok(Value(1)));
    start();
    auto saved = call("ProfileService", "save");
    const bool done = advanceUntil([&] { return saved->done(); });
    // Removed before the assertion, which leaves the test on failure and would otherwise keep the
    // target registered in the shared log.
    Log::instance().removeTarget(*capture);
    ASSERT_TRUE(done);
    EXPECT_TRUE(saved->result) << saved->faultCode();
    EXPECT_EQ(world.callCount("ProfileService", "save"), 2);
    // Compares whole messages, so any change to the wording fails the test.
    EXPECT_NE(std::find(capture->warnings.begin(), capture->warnings.end(),
                        "duplicate session detected [26863] calling 'save' on 'ProfileService'"),
              capture->warnings.end())
        << ::testing::PrintToString(capture->warnings);
}

}  // namespace
}  // namespace kalvo
