/*
 * Follows a log entry from a logger through the server log target into EmailLogService and out as
 * a "log" call on the EmailService stub. The target holds entries back until handOver gives it a
 * service, so the moment of that call decides whether a test sees buffered or immediate sending.
 * The recording manager keeps the calls, and recordOf checks how each was addressed before it
 * unpacks the record. The last two tests work without the target and check which stubs are
 * accepted and how a record is built and fed to a checksum.
 */
#include <gtest/gtest.h>

#include <string>

#include "callproxy/Contexts.gen.h"
#include "domain/Log.gen.h"
#include "domain/log/EmailLogService.h"
#include "domain/services/ServiceStubCache.h"
#include "domain/services/Services.gen.h"
#include "domain/support/ChecksumBuilder.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/logging/ServerLog.h"
#include "support/client/LogTestSupport.h"
#include "support/client/RecordingRPCManager.h"

namespace kalvo {
namespace {

using testing::RecordingRPCManager;

// The server log target as start-up configures it, with the log service that the remote-call
// manager hands it once its first service lookup has returned.
class EmailLogServiceTest : public ::testing::Test {
protected:
    EmailLogServiceTest() { testing::attachServerTarget(target); }

    // Before this runs no call goes out. Afterwards entries of sufficient severity are sent within
    // the logger call itself.
    void handOver() {
        target->setLogService(EmailLogService::forStub(stubs.getRemoteService("EmailService", manager)));
    }

    // The record that one call carried, after checking that it went out as the server expects.
    std::shared_ptr<LogMessage> recordOf(const RecordingRPCManager::Call& call) const {
        // These are EXPECT checks because the ASSERT forms return without a value and cannot stand
        // in a function that returns one. The empty argument list is therefore guarded by hand at
        // the return.
        EXPECT_EQ(call.destination, "EmailService");
        EXPECT_EQ(call.operation, "log");
        EXPECT_FALSE(call.interceptable);
        EXPECT_EQ(call.args.size(), 1u);
        return call.args.empty() ? nullptr : call.args[0].as<LogMessage>();
    }

    Runtime runtime;
    // Belongs to the ServerLog singleton and not to the fixture, so the same target serves
    // successive tests.
    std::shared_ptr<GreyLoggingTarget> target = ServerLog::instance().target();
    std::shared_ptr<RecordingRPCManager> manager = std::make_shared<RecordingRPCManager>();
    ServiceStubCache stubs;
    std::shared_ptr<IKalvoLogger> logger = LogUtil::getLogger("com.kalvo.world::RoomModel");
};

TEST_F(EmailLogServiceTest, RecordsHeldBackUntilTheServiceIsThereGoOutLastTenInOrderThenAtOnce) {
    // Fifteen entries meet a buffer of ten, so the oldest five are dropped. Index 0 then holds
    // "warning 6" and index 9 holds "warning 15", which is the i + 6 below.
    for (int i = 1; i <= 15; ++i) logger->warn("warning " + std::to_string(i));
    EXPECT_TRUE(manager->calls.empty());
    handOver();
    ASSERT_EQ(manager->calls.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        auto record = recordOf(manager->calls[i]);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->shortMessage().str(), "warning " + std::to_string(i + 6));
    }
    logger->error("later");
    ASSERT_EQ(manager->calls.size(), 11u);
    EXPECT_EQ(recordOf(manager->calls.back())->shortMessage(), "later");
}

TEST_F(EmailLogServiceTest, TheWireRecordCarriesShortMessageFaultCodeContextAndSeverity) {
    handOver();
    // Longer than the short message may be: of the 150 characters the short message keeps 100,
    // while the full message keeps them all.
    const std::string text(150, 'r');
    // The trailing ${...} block is cut from both texts, and its faultCode value moves to the field
    // of its own.
    logger->warn(text + "${\"faultCode\":\"IllegalState.CorruptRoom\",\"isrn\":\"1-3029-0\"}");
    logger->error("short");
    logger->fatal("fatal");
    ASSERT_EQ(manager->calls.size(), 3u);

    auto first = recordOf(manager->calls[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->shortMessage().str(), std::string(100, 'r'));
    // Built from the logger's name with "::" turned into a dot, the whole text, and a line about
    // the user.
    EXPECT_EQ(first->message().str(), "com.kalvo.world.RoomModel " + text + "\nuser is yet unknown or was kicked");
    EXPECT_EQ(first->faultCode(), "IllegalState.CorruptRoom");
    ASSERT_TRUE(first->logSeverity());
    EXPECT_EQ(first->logSeverity()->val(), LogSeverity::Warning_VALUE);

    auto second = recordOf(manager->calls[1]);
    EXPECT_EQ(second->shortMessage(), "short");
    // An entry without a ${...} block has an empty fault code.
    EXPECT_EQ(second->faultCode(), "");
    EXPECT_EQ(second->logSeverity()->val(), LogSeverity::Error_VALUE);
    // A fatal entry travels under the severity Critical.
    EXPECT_EQ(recordOf(manager->calls[2])->logSeverity()->val(), LogSeverity::Critical_VALUE);

    // Severity values of their own: nothing a record carries is the shared constant.
    EXPECT_NE(first->logSeverity(), LogSeverity::Warning);
    EXPECT_TRUE(first->logSeverity()->equals(Value(LogSeverity::Warning)));
}

TEST_F(EmailLogServiceTest, EntriesBelowWarningAndOfContextLoggersGiveNoRecord) {
    // The service is handed over first, so an empty call list means that the entries were filtered
    // out and not just held back.
    handOver();
    logger->info("info");
    // An error would be severe enough. It is the kind of logger that keeps it from becoming a
    // record.
    LogUtil::getLoggerForContextName(contexts::User)->error("a context logger");
    EXPECT_TRUE(manager->calls.empty());
}

TEST_F(EmailLogServiceTest, TheReplyAndTheFaultAreSilentlyTakenAndAFailedSendIsLost) {
    handOver();
    logger->warn("w");
    ASSERT_EQ(manager->calls.size(), 1u);
    const auto& responder = manager->calls[0].responder;
    ASSERT_TRUE(responder);
    EXPECT_NO_THROW(responder->result(Value(true)));
    // The fault is a plain text here and not a fault event, and the responder has to cope with
    // that too.
    EXPECT_NO_THROW(responder->fault(Value(Text("Channel.Call.Failed"))));

    // Without its manager the stub cannot send: the record is dropped, the caller goes on.
    manager.reset();
    // The responder reference above points into the manager's recorded calls, so it must not be
    // used from here on.
    EXPECT_NO_THROW(logger->warn("lost"));
}

TEST(EmailLogService, OnlyAnEmailServiceStubCanServe) {
    ServiceStubCache stubs;
    auto manager = std::make_shared<RecordingRPCManager>();
    // A stub of another service and a null stub both give null instead of a service, so callers
    // have to expect null.
    EXPECT_EQ(EmailLogService::forStub(stubs.getRemoteService("ShopService", manager)), nullptr);
    EXPECT_EQ(EmailLogService::forStub(nullptr), nullptr);
    EXPECT_NE(EmailLogService::forStub(stubs.getRemoteService("EmailService", manager)), nullptr);
}

TEST(LogMessageRecord, FieldsInOrderAndItsChecksum) {
    // The texts are the short message, the message, the fault code and the severity, in this
    // order. A null message stays null.
    auto record = EmailLogService::toLogMessage({Text("x"), Text(), Text(""), Text("Notice")});
    EXPECT_EQ(record->shortMessage(), "x");
    EXPECT_TRUE(record->message().isNull());
    EXPECT_EQ(record->logSeverity()->val(), "Notice");
    const auto& props = LogMessage::classInfoStatic().allProperties();
    // Stops the test before props is indexed if the count is wrong.
    ASSERT_EQ(props.size(), 4u);
    const char* names[] = {"shortMessage", "message", "faultCode", "logSeverity"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(props[i]->name, names[i]);
    // The four fields, in order, each fed as it is: "x", null, "", then the severity's text.
    record->setLogSeverity(std::make_shared<LogSeverity>(Text("Warning")));
    // The severity was changed from "Notice" to "Warning" just before, and the number below
    // belongs to that text. Changing the order or the form of a fed field changes the sum.
    ChecksumBuilder builder;
    record->buildChecksum(builder);
    EXPECT_EQ(builder.checksum(), -1467928811);
    EXPECT_EQ(LogMessage::ALIAS, "com.kalvo.domain.LogMessage");
}

}  // namespace
}  // namespace kalvo
