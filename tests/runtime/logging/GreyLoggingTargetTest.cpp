/*
 * Follows log entries from a class logger through the server target to a fake log service and
 * checks the records that arrive. Until a service is set, the target holds records in a pool of
 * limited size; setting one sends what is held, and later entries go out as they are logged.
 * ServerLog's own send feeds the same pool, so both routes share its limit. Other tests cover the
 * record's text, which entries are refused, and the lines about the user and the application
 * version.
 */
#include <gtest/gtest.h>

#include <string>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/logging/ServerLog.h"
#include "runtime/logging/Trazer.h"
#include "support/client/CoreTest.h"
#include "support/client/LogTestSupport.h"

namespace kalvo {
namespace {

using testing::FakeLogService;

class GreyLoggingTargetTest : public ::testing::Test {
protected:
    GreyLoggingTargetTest() { testing::attachServerTarget(target); }

    // Must stay the first member: members are initialised in order, and the target and logger
    // below are obtained from singletons that belong to the runtime.
    Runtime runtime;
    std::shared_ptr<GreyLoggingTarget> target = ServerLog::instance().target();
    std::shared_ptr<FakeLogService> service = std::make_shared<FakeLogService>();
    std::shared_ptr<IKalvoLogger> logger = LogUtil::getLogger("com.kalvo.t::Cls");
};

TEST_F(GreyLoggingTargetTest, HeldRecordsAreTheLastTenOldestFirstThenEachIsSentAtOnce) {
    for (int i = 1; i <= 15; ++i) logger->warn("w" + std::to_string(i));
    EXPECT_EQ(target->pool().size(), 10u);
    target->setLogService(service);
    ASSERT_EQ(service->sent.size(), 10u);
    // Of w1 to w15 the pool keeps the last ten, so the first one sent is w6 and index i holds w(i
    // + 6).
    for (int i = 0; i < 10; ++i) EXPECT_EQ(service->sent[i].shortMessage.str(), "w" + std::to_string(i + 6));
    EXPECT_TRUE(target->pool().empty());
    logger->warn("w16");
    ASSERT_EQ(service->sent.size(), 11u);
    EXPECT_EQ(service->sent.back().shortMessage, "w16");
    // A second service (after a change of domain) with nothing held sends nothing, and
    // setting none keeps the service.
    auto second = std::make_shared<FakeLogService>();
    target->setLogService(second);
    target->setLogService(nullptr);
    EXPECT_TRUE(second->sent.empty());
    // Only the second service counts this entry, which shows that the null call before it did not
    // detach the service.
    logger->error("e");
    EXPECT_EQ(second->sent.size(), 1u);
}

TEST_F(GreyLoggingTargetTest, RecordLayout) {
    target->setLogService(service);
    const std::string longText(250, 'x');
    logger->warn(longText);
    logger->errorWithFault("x", "client.verify.error");
    logger->fatal("boom");
    // A level that has no name of its own; it is reported as "Notice".
    logger->log(LogEventLevel(7), "between levels");
    logger->warn("a broken ${token");
    ASSERT_EQ(service->sent.size(), 5u);
    // No user context exists in this fixture, so every record ends with this line.
    const std::string tail = "\nuser is yet unknown or was kicked";

    // The short message is cut to 100 characters, while the full message keeps all 250. The
    // category prefix is written with a dot in place of "::".
    EXPECT_EQ(service->sent[0].shortMessage.str(), std::string(100, 'x'));
    EXPECT_EQ(service->sent[0].message.str(), "com.kalvo.t.Cls " + longText + tail);
    EXPECT_EQ(service->sent[0].faultCode, "");
    EXPECT_EQ(service->sent[0].logSeverity, "Warning");

    EXPECT_EQ(service->sent[1].shortMessage, "x");
    EXPECT_EQ(service->sent[1].message.str(), "com.kalvo.t.Cls x" + tail);
    EXPECT_EQ(service->sent[1].faultCode, "client.verify.error");
    EXPECT_EQ(service->sent[1].logSeverity, "Error");

    EXPECT_EQ(service->sent[2].logSeverity, "Critical");
    EXPECT_EQ(service->sent[3].logSeverity, "Notice");

    // Not a JSON object after "${": the text is cut there and no code is read, without failing.
    EXPECT_EQ(service->sent[4].shortMessage, "a broken ");
    EXPECT_EQ(service->sent[4].faultCode, "");
}

TEST_F(GreyLoggingTargetTest, ShortMessageCountsUtf16UnitsAndNeverSplitsACharacter) {
    target->setLogService(service);
    std::string text(99, 'a');
    // 99 units plus 2 make 101, one over the limit of 100. The whole character is dropped, so the
    // result has 99 units and no half of a pair.
    text += "\xF0\x9F\x98\x80";  // one character of two UTF-16 units: it does not fit
    logger->warn(text);
    ASSERT_EQ(service->sent.size(), 1u);
    EXPECT_EQ(service->sent[0].shortMessage.str(), std::string(99, 'a'));
}

TEST_F(GreyLoggingTargetTest, OnlyWarningsOfTheClientsOwnClassesReachTheServer) {
    target->setLogService(service);
    // Refused for its level; the entries after it are refused for where they come from, even those
    // logged as errors.
    logger->info("info of a class logger");
    LogUtil::getLoggerForContextName(contexts::User)->warn("context");
    LogUtil::getLoggerForAdoptableMovieClip("clip")->error("clip");
    Trazer::traze(Value("s"), {Value("tracer")});
    LogUtil::getLoggerForCategory("platform.ui.List")->error("framework");
    LogUtil::getLoggerForCategory("other.Lib")->error("foreign");
    EXPECT_TRUE(service->sent.empty());
    // Entries whose level passed but whose category is the framework's are refused by the target itself.
    target->setFilters({"*"});
    LogUtil::getLoggerForCategory("platform.ui.List")->error("framework");
    EXPECT_TRUE(service->sent.empty());
}

TEST_F(GreyLoggingTargetTest, LoggingWhileSendingNeverFeedsItself) {
    int nested = 0;
    // Logs from inside the send. Were that entry sent as well, it would call this hook again
    // without end; the count of 1 shows that it is not.
    service->onLog = [&](const ServerLogRecord&) {
        ++nested;
        logger->warn("the send itself warned");
    };
    target->setLogService(service);
    logger->warn("first");
    EXPECT_EQ(nested, 1);
    ASSERT_EQ(service->sent.size(), 1u);
    EXPECT_EQ(service->sent[0].shortMessage, "first");
    // A service that throws is fire-and-forget too: the caller's log call does not fail.
    service->onLog = [](const ServerLogRecord&) { throw Error("network down"); };
    EXPECT_NO_THROW(logger->warn("second"));
}

TEST_F(GreyLoggingTargetTest, TheInstalledApplicationsVersionLineFollowsTheUserLine) {
    Text version("unset");
    // The source is asked for each record, not once at the start. While it returns an empty text
    // the line is left out, so the version may become known later.
    target->setRuntimeVersionSource([&] { return version == "unset" ? Text("") : version; });
    target->setLogService(service);
    logger->warn("a");
    version = Text("3.1.4");
    logger->warn("b");
    ASSERT_EQ(service->sent.size(), 2u);
    EXPECT_EQ(service->sent[0].message, "com.kalvo.t.Cls a\nuser is yet unknown or was kicked");
    EXPECT_EQ(service->sent[1].message, "com.kalvo.t.Cls b\nuser is yet unknown or was kicked\nruntimeVersion: 3.1.4");
}

TEST_F(GreyLoggingTargetTest, RecordsBuiltByTheirCallersShareThePoolAndMaskSecrets) {
    Log::instance().setSecret("signOnToken", "tok-9876");
    // Twelve records go into a pool of ten, so s0 and s1 are dropped and s2 is the oldest left.
    // The secret was set beforehand and is replaced by asterisks in the message.
    for (int i = 0; i < 12; ++i)
        ServerLog::instance().send({Text("s" + std::to_string(i)), Text("m tok-9876"), Text("F"), Text("Warning")});
    EXPECT_EQ(ServerLog::instance().pending().size(), 10u);
    ServerLog::instance().setLogService(service);
    ASSERT_EQ(service->sent.size(), 10u);
    EXPECT_EQ(service->sent.front().shortMessage, "s2");
    EXPECT_EQ(service->sent.front().message, "m ********");
    EXPECT_EQ(service->sent.front().faultCode, "F");
}

// The user context as the record reads it: authUser of IUserHost.
class FakeUserData : public IUserData::Unbuilt {
public:
    Text currentRoom() override { return Text("room-7"); }
    int32_t currentWorld() override { return 57; }
    int32_t currentDomain() override { return 1; }
};

class FakeUserHost : public ControllerMediator, public IUserHost {
public:
    // Null until a test signs the user on, which is the state the first record is built in.
    std::shared_ptr<IUserData> user;
    Text getMediatorName() const override { return Text("UserHost"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserHost::desc}; }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<IUserData> authUser() override { return user; }
};

class UserLinesTest : public testing::CoreTest {};

TEST_F(UserLinesTest, RoomWorldAndDomainOfTheSignedOnUser) {
    auto target = testing::attachServerTarget(ServerLog::instance().target());
    auto service = std::make_shared<FakeLogService>();
    target->setLogService(service);
    auto host = std::make_shared<FakeUserHost>();
    facade->createContext(contexts::User, Text(), {}, {host});
    auto logger = LogUtil::getLogger("com.kalvo.t::Cls");
    logger->warn("before sign-on");
    // The user is read when a record is built, so the same logger changes its lines from here on:
    // room, world and domain take the place of the "yet unknown" line.
    host->user = std::make_shared<FakeUserData>();
    logger->warn("signed on");
    ASSERT_EQ(service->sent.size(), 2u);
    EXPECT_EQ(service->sent[0].message, "com.kalvo.t.Cls before sign-on\nuser is yet unknown or was kicked");
    EXPECT_EQ(service->sent[1].message,
              "com.kalvo.t.Cls signed on\ncurrentRoom: room-7\ncurrentWorld: 57\ncurrentDomain: 1");
}

}  // namespace
}  // namespace kalvo
