#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "domain/DomainTypeBridges.h"
#include "module/lock/LockManager.h"
#include "platform/value/Responder.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/services/LockService.h"

namespace kalvo::rpctest {
namespace {

using kalvo::testing::LockService;

constexpr int32_t kOwnId = 7;
constexpr int32_t kOtherId = 8;

// The lock manager of a client signed on as user 7, over the remote-call manager to the test
// world's lock service; user 8 ("<i>Bo</i>") is another client's user.
class LockServiceEndToEndTest : public RPCManagerTest {
protected:
    LockServiceEndToEndTest() : service(world) {
        registerServiceTypeBridges(TypeBridges::of(runtime));
        service.addUser(kOwnId, "Al");
        service.addUser(kOtherId, "<i>Bo</i>");
        auto user = std::make_shared<FakeUserData>(kOwnId, Text("Al"));
        start(user);
        manager->setCredentials(Text(std::to_string(kOwnId)), Text("secret"));
        client.user(user);
        client.context(contexts::LockManager, locks);
    }
    ILockManager::Stub proxy() { return Contexts::get(contexts::LockManager)->as<ILockManager>(); }
    // A caller that records "<who> result" or "<who> fault".
    std::shared_ptr<IResponder> caller(const std::string& who) {
        return std::make_shared<Responder>([this, who](const Value&) { answers.push_back(who + " result"); },
                                           [this, who](const Value&) { answers.push_back(who + " fault"); });
    }
    bool answered(std::size_t count) {
        return wait([&] { return answers.size() >= count; });
    }

    LockService service;
    std::shared_ptr<LockManager> locks = std::make_shared<LockManager>();
    std::vector<std::string> answers;
};

TEST_F(LockServiceEndToEndTest, ANameIsTheCallersOnlyWhenTheServerNamesTheCallerAsItsHolder) {
    service.holdLock(1, "first");
    ASSERT_TRUE(proxy().aquireLock(Text("room/1"), caller("first")));
    EXPECT_FALSE(proxy().aquireLock(Text("room/1"), caller("again"))) << "a request is under way";
    ASSERT_TRUE(wait([&] { return world.waitingCount("first") == 1; }));
    world.release("first");
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(answers, std::vector<std::string>{"first result"});
    EXPECT_EQ(service.holder("room/1"), kOwnId);
    EXPECT_FALSE(proxy().aquireLock(Text("room/1"), caller("held"))) << "the name is held";
    EXPECT_EQ(world.callCount("LockService", "lock"), 1);

    // Another user's lock: the caller hears a fault, the user reads who holds it, and the name
    // may be asked for again.
    service.setHolder("item/5", kOtherId);
    ASSERT_TRUE(proxy().aquireLock(Text("item/5"), caller("other")));
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(answers.back(), "other fault");
    ASSERT_EQ(errors->texts.size(), 1u);
    EXPECT_EQ(errors->texts[0],
              (std::pair<int32_t, std::string>{
                  0, "could not aquire lock item/5 because &lt;i&gt;Bo&lt;/i&gt; already holds the lock"}));
    EXPECT_EQ(locks->heldCount(), 1u);
    EXPECT_TRUE(proxy().aquireLock(Text("item/5"), caller("retry")));
    ASSERT_TRUE(answered(3));
}

TEST_F(LockServiceEndToEndTest, TwoHeldLocksAreRefreshedTogetherUntilTheLastIsReleased) {
    ASSERT_TRUE(proxy().aquireLock(Text("a"), caller("a")));
    ASSERT_TRUE(proxy().aquireLock(Text("b"), caller("b")));
    ASSERT_TRUE(answered(2));
    ASSERT_EQ(answers, (std::vector<std::string>{"a result", "b result"}));

    for (int tick = 1; tick <= 2; ++tick) {
        loop->advance(LockManager::REFRESH_INTERVAL_MS);
        ASSERT_TRUE(wait([&] { return service.refreshes().size() == std::size_t(2 * tick); })) << tick;
    }
    // Each tick refreshes both, in whatever order the two requests arrive.
    auto refreshed = service.refreshes();
    std::sort(refreshed.begin(), refreshed.end());
    EXPECT_EQ(refreshed, (std::vector<std::string>{"a", "a", "b", "b"}));

    proxy().releaseLock(Text("a"));
    proxy().releaseLock(Text("a"));  // while the first release is under way: nothing more is sent
    ASSERT_TRUE(wait([&] { return locks->heldCount() == 1; }));
    EXPECT_EQ(world.callCount("LockService", "unlock"), 1);
    EXPECT_EQ(service.holder("a"), 0);
    EXPECT_TRUE(locks->refreshRunning()) << "b is still held";
    loop->advance(LockManager::REFRESH_INTERVAL_MS);
    ASSERT_TRUE(wait([&] { return service.refreshes().size() == 5; }));
    EXPECT_EQ(service.refreshes().back(), "b");

    proxy().releaseLock(Text("b"));
    ASSERT_TRUE(wait([&] { return locks->heldCount() == 0; }));
    EXPECT_FALSE(locks->refreshRunning());
    EXPECT_EQ(service.holder("b"), 0);
    loop->advance(3 * LockManager::REFRESH_INTERVAL_MS);
    // A lock asked for after those ticks has its answer after anything they would have sent.
    ASSERT_TRUE(proxy().aquireLock(Text("probe"), caller("probe")));
    ASSERT_TRUE(answered(3));
    EXPECT_EQ(world.callCount("LockService", "refresh"), 5);
    EXPECT_TRUE(errors->texts.empty());
}

}  // namespace
}  // namespace kalvo::rpctest
