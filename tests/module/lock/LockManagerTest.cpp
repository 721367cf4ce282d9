/*
 * Runs a LockManager through its context proxy while the test itself plays the lock server.
 * Requests to the lock service land in a recording list, and none is answered until a test calls
 * the responder kept with it, so the state between request and reply can be checked. Time moves
 * only when a test advances the loop. Answers to callers and texts shown to the user collect in
 * two string lists. Call indices count from the last clear of the recording list, so a call has to
 * be answered before it is cleared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "core/user/UserHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/lock/LockManager.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Responder.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingRPCManager.h"

namespace kalvo {
namespace {

// The manager takes a lock as its own only when the reply names this profile id: holder 7 gives a
// result, holder 99 a fault.
constexpr int32_t kOwnId = 7;

// "com.kalvo::RPCManager": hands out one lock service stub whose calls are recorded.
class RpcMember : public ControllerMediator, public IRPCManager::Unbuilt {
public:
    // The stub gets only a weak pointer to the recorder, so calls_ holds a strong one beside it.
    explicit RpcMember(std::shared_ptr<testing::RecordingRPCManager> calls) : calls_(std::move(calls)) {
        service_->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls_));
    }
    Text getMediatorName() const override { return Text("RPCManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IRPCManager::desc}; }
    // Each request for the lock service gets the same stub; any other name gets null.
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        return name == "LockService" ? service_ : nullptr;
    }

private:
    std::shared_ptr<testing::RecordingRPCManager> calls_;
    std::shared_ptr<LockService> service_ = std::make_shared<LockService>();
};

class ErrorRecorder : public ControllerMediator, public IErrorManager::Unbuilt {
public:
    explicit ErrorRecorder(std::vector<std::string>& shown) : shown_(shown) {}
    Text getMediatorName() const override { return Text("ErrorManagerMediator"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IErrorManager::desc}; }
    // Keeps only level and text, joined by a space, so level 0 with "x" is stored as "0 x".
    void showErrorText(int32_t level, Text text, Text, bool, Text, Text, std::shared_ptr<Function>) override {
        shown_.push_back(std::to_string(level) + " " + text.str());
    }

private:
    std::vector<std::string>& shown_;
};

class OwnUser : public IUserData::Unbuilt {
public:
    int32_t profileId() override { return kOwnId; }
};

// The lock manager in its context on a manual clock, with the signed-on user, a recording error
// manager and a lock service whose calls the test answers.
class LockManagerTest : public testing::CoreTest {
protected:
    // The members declared below are already built when this body runs. The loop and type bridges
    // are set up first, and the lock manager's context comes last, after those for remote calls,
    // errors and the user.
    LockManagerTest() {
        EventLoop::install(runtime, loop);
        registerServiceTypeBridges(TypeBridges::of(runtime));
        facade->createContext(contexts::RPCManager, Text(), {}, {std::make_shared<RpcMember>(rpc)});
        facade->createContext(contexts::ErrorManager, Text(), {}, {std::make_shared<ErrorRecorder>(shown)});
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(std::make_shared<OwnUser>());
        facade->createContext(contexts::User, Text(), {}, {host});
        facade->createContext(contexts::LockManager, Text(), {}, {manager});
    }
    ILockManager::Stub locks() { return Contexts::get(contexts::LockManager)->as<ILockManager>(); }
    // A responder for one caller that records "result" or "fault <fault string>".
    std::shared_ptr<IResponder> caller(const std::string& who) {
        // The name is captured by value because the responder is called long after this function
        // has returned.
        return std::make_shared<Responder>(
            [this, who](const Value&) { answers.push_back(who + " result"); },
            [this, who](const Value& info) {
                // The quotes make an empty fault string visible as "fault ''"; a fault value that
                // is no FaultEvent is recorded as "other".
                auto event = info.as<FaultEvent>();
                answers.push_back(who + " fault " + (event ? "'" + event->fault->faultString.str() + "'" : "other"));
            });
    }
    // The calls sent so far as "operation name", then forgotten.
    std::vector<std::string> sent() {
        // Reading leaves the recorded calls in place, so their indices stay valid for a later
        // answer.
        std::vector<std::string> out;
        for (const auto& call : rpc->calls)
            out.push_back(call.operation + " " + platform::toDisplayText(call.args[0]).str());
        return out;
    }
    // Gives a successful reply even when the holder is someone else; the manager has to compare
    // the id. An index with no recorded call throws from at().
    void answerLock(std::size_t call, int32_t holder, const char* nick) {
        auto info = std::make_shared<LockInfo>();
        info->setLockingProfileId(holder);
        info->setLockingNick(Text(nick));
        rpc->calls.at(call).responder->result(Value(info));
    }

    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<ManualClock>(), 1);
    std::shared_ptr<testing::RecordingRPCManager> rpc = std::make_shared<testing::RecordingRPCManager>();
    std::shared_ptr<LockManager> manager = std::make_shared<LockManager>();
    std::vector<std::string> shown, answers;
};

// The name is taken locally as soon as the request goes out. Refused callers are not queued:
// "second" and "third" never get an answer, only the false return.
TEST_F(LockManagerTest, ASecondAcquireBeforeTheReplyOrOfAHeldNameGivesFalseAndSendsNothing) {
    EXPECT_TRUE(locks().aquireLock(Text("room/1"), caller("first")));
    EXPECT_FALSE(locks().aquireLock(Text("room/1"), caller("second")));
    EXPECT_EQ(sent(), std::vector<std::string>{"lock room/1"});

    answerLock(0, kOwnId, "me");
    EXPECT_EQ(answers, std::vector<std::string>{"first result"});
    EXPECT_FALSE(locks().aquireLock(Text("room/1"), caller("third")));
    EXPECT_EQ(rpc->calls.size(), 1u);
    EXPECT_TRUE(shown.empty());
}

TEST_F(LockManagerTest, AnotherHolderGivesAFaultAndTheEscapedInfoTextAndTheNameIsFreeAgain) {
    ASSERT_TRUE(locks().aquireLock(Text("item"), caller("a")));
    // The remote call succeeds, but 99 is not 7, so the manager itself makes the fault, with an
    // empty string.
    answerLock(0, 99, "<b>Ann</b>");
    EXPECT_EQ(answers, std::vector<std::string>{"a fault ''"});
    EXPECT_EQ(shown, std::vector<std::string>{
                         "0 could not aquire lock item because &lt;b&gt;Ann&lt;/b&gt; already holds the lock"});
    EXPECT_FALSE(manager->refreshRunning());

    // A transport fault reaches the caller as it came; the name is free again either way.
    ASSERT_TRUE(locks().aquireLock(Text("item"), caller("b")));
    auto fault =
        std::make_shared<FaultEvent>(std::make_shared<Fault>(Text("Server.Down"), Text("down")), nullptr, nullptr);
    // Index 1, because the list still holds the first request at 0.
    rpc->calls.at(1).responder->fault(Value(fault));
    EXPECT_EQ(answers.back(), "b fault 'down'");
    EXPECT_TRUE(locks().aquireLock(Text("item"), caller("c")));
}

TEST_F(LockManagerTest, HeldLocksAreRefreshedEveryTwoMinutesUntilTheLastRelease) {
    locks().aquireLock(Text("a"), caller("a"));
    locks().aquireLock(Text("b"), caller("b"));
    answerLock(0, kOwnId, "me");
    answerLock(1, kOwnId, "me");
    // From here the indices count refresh calls, not the two lock requests.
    rpc->calls.clear();

    // Both locks were taken at the same clock time, so one millisecond short of the interval
    // nothing may go out, and the next millisecond sends both refreshes.
    loop->advance(LockManager::REFRESH_INTERVAL_MS - 1);
    EXPECT_TRUE(rpc->calls.empty());
    loop->advance(1);
    EXPECT_EQ(sent(), (std::vector<std::string>{"refresh a", "refresh b"}));
    rpc->calls.at(0).responder->fault(Value(Text("lost")));  // a failed refresh keeps the lock
    rpc->calls.clear();
    loop->advance(LockManager::REFRESH_INTERVAL_MS);
    EXPECT_EQ(sent(), (std::vector<std::string>{"refresh a", "refresh b"}));
    rpc->calls.clear();

    // A second release while the first is under way sends nothing and lowers nothing.
    locks().releaseLock(Text("a"));
    locks().releaseLock(Text("a"));
    EXPECT_EQ(sent(), std::vector<std::string>{"unlock a"});
    rpc->calls.at(0).responder->result(Value());
    // Two locks less one. Had the repeated release counted as well, this would be 0 and the
    // refresh of b would stop.
    EXPECT_EQ(manager->heldCount(), 1u);
    EXPECT_TRUE(manager->refreshRunning()) << "b is still held";
    rpc->calls.clear();
    loop->advance(LockManager::REFRESH_INTERVAL_MS);
    EXPECT_EQ(sent(), std::vector<std::string>{"refresh b"});
    rpc->calls.clear();

    // An unlock that fails still drops the lock, and says so with the escaped fault text.
    locks().releaseLock(Text("b"));
    auto fault = std::make_shared<FaultEvent>(std::make_shared<Fault>(Text("x"), Text("a<b")), nullptr, nullptr);
    rpc->calls.at(0).responder->fault(Value(fault));
    EXPECT_EQ(shown, std::vector<std::string>{"0 could not release lock b no idea why. maybe this helps: a&lt;b"});
    EXPECT_FALSE(manager->refreshRunning());
    rpc->calls.clear();
    // Three whole intervals pass, so a timer left running would show up as recorded calls.
    loop->advance(3 * LockManager::REFRESH_INTERVAL_MS);
    EXPECT_TRUE(rpc->calls.empty());

    // The error is thrown straight from the call, not passed to a responder; ADD_FAILURE catches
    // the case where nothing is thrown.
    try {
        locks().releaseLock(Text("b"));
        ADD_FAILURE() << "releasing a lock not held must throw";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "trying to release lock b but i am not holding the lock");
    }
}

}  // namespace
}  // namespace kalvo
