#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "../CoreFixture.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Error.h"

namespace kalvo {
namespace {

// Only the four key holders can make the write key.
static_assert(!std::is_default_constructible_v<UserDataAccess>);

class UserDataTest : public ::testing::Test {
protected:
    UserDataTest() {
        EventLoop::install(runtime, std::make_shared<EventLoop>(clock, 1));
        for (const char* type :
             {"currentDomainChanged", "profileIdChanged", "profileChanged", "currentRoomChanged", "currentWorldChanged",
              "roomChangePendingChanged", "privilegesChanged", "balanceChanged", "rateChanged"}) {
            subs.push_back(user->addEventListener(Text(type), [this](Event& e) {
                events.push_back(e.type().str());
                EXPECT_EQ(e.target(), user.get());
            }));
        }
    }
    void advance(int64_t ms) { EventLoop::of(runtime).advance(ms); }
    std::vector<std::string> take() { return std::exchange(events, {}); }

    Runtime runtime;
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::vector<std::string> events;
    std::vector<Subscription> subs;
};

TEST_F(UserDataTest, EverySetOfTheEveryTimeFieldsRaisesItsEventOnTheUserData) {
    EXPECT_EQ(user->currentDomain(), 1);
    EXPECT_EQ(user->profileId(), 0);
    EXPECT_EQ(user->currentWorld(), -1);
    EXPECT_TRUE(user->currentRoom().isNull());
    EXPECT_FALSE(user->hasProfileData());

    const struct {
        std::function<void()> set;
        const char* event;
    } cases[] = {
        {[&] { record->setCurrentDomain(1); }, "currentDomainChanged"},  // unchanged still raises
        {[&] { record->setCurrentDomain(7); }, "currentDomainChanged"},
        {[&] { record->setProfileId(0); }, "profileIdChanged"},
        {[&] { record->setCurrentRoom(Text("1-3029-0")); }, "currentRoomChanged"},
        {[&] { record->setCurrentWorld(-1); }, "currentWorldChanged"},
        {[&] { record->setPrivileges(nullptr); }, "privilegesChanged"},
        {[&] { record->setProfile(nullptr); }, "profileChanged"},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 2; ++i) {
            c.set();
            EXPECT_EQ(take(), std::vector<std::string>{c.event}) << c.event;
        }
    }
    EXPECT_EQ(user->currentDomain(), 7);
    EXPECT_EQ(user->currentRoom().str(), "1-3029-0");
    EXPECT_EQ(UserData::CURRENTDOMAIN_CHANGED, "currentDomainChanged");
    EXPECT_EQ(UserDataEventTypes::PROFILE_ID_CHANGED, "profileIdChanged");
    EXPECT_EQ(UserDataEventTypes::PROFILE_CHANGED, "profileChanged");
}

TEST_F(UserDataTest, RoomChangeAndBalanceRaiseOnlyOnChange) {
    record->setRoomChangePending(true);
    record->setRoomChangePending(true);
    EXPECT_EQ(take(), std::vector<std::string>{"roomChangePendingChanged"});

    record->setBalance(100);
    record->setPendingBalanceDelta(-30);
    EXPECT_EQ(user->balance(), 70);
    EXPECT_EQ(take(), (std::vector<std::string>{"balanceChanged", "balanceChanged"}));
    record->setBalance(100);  // compared with the stored balance, not the shown one
    EXPECT_TRUE(take().empty());
    record->setPendingBalanceDelta(-150);
    EXPECT_EQ(user->balance(), 0);
    record->setBalance(2147483647);
    record->setPendingBalanceDelta(2147483647);  // must not wrap into a small balance
    EXPECT_EQ(user->balance(), 2147483647);
}

TEST_F(UserDataTest, RateCountdownTakesOneCoinPerPeriod) {
    record->setBalance(10);
    record->setRate(-2);  // one coin every 30 s
    EXPECT_TRUE(record->countdownRunning());
    advance(29999);
    EXPECT_EQ(user->balance(), 10);
    advance(1);
    EXPECT_EQ(user->balance(), 9);
    advance(10000);
    record->setRate(-3);  // 20 s from the change on
    advance(19999);
    EXPECT_EQ(user->balance(), 9);
    advance(1);
    EXPECT_EQ(user->balance(), 8);
    take();
    record->setRate(-3);
    EXPECT_TRUE(take().empty());
    record->setRate(0);
    EXPECT_FALSE(record->countdownRunning());
    advance(100000);
    EXPECT_EQ(user->balance(), 8);

    // A period of 8571.43 ms is not rounded tick by tick: the seventh coin goes within the minute.
    record->setRate(-7);
    advance(59990);
    EXPECT_EQ(user->balance(), 2);
    advance(11);
    EXPECT_EQ(user->balance(), 1);
    // At 0 the countdown keeps the shown balance at 0.
    advance(60000);
    EXPECT_EQ(user->balance(), 0);
    EXPECT_EQ(record->storedBalance(), -1);
}

TEST_F(UserDataTest, APositiveRateRunsNoCountdown) {
    record->setBalance(10);
    record->setRate(-1);
    record->setRate(5);
    EXPECT_EQ(user->rate(), 5);
    EXPECT_FALSE(record->countdownRunning());
    advance(120000);
    EXPECT_EQ(user->balance(), 10);
}

TEST_F(UserDataTest, ARecordOutlivingItsUserDataRaisesNothing) {
    subs.clear();
    user.reset();
    EXPECT_EQ(record->eventDispatcher(), nullptr);
    record->setCurrentDomain(3);  // would reach freed memory under ASan otherwise
    EXPECT_EQ(record->currentDomain(), 3);
}

TEST_F(UserDataTest, ReadsThatNeedAProfileOrAFacadeGiveNothingBefore) {
    EXPECT_TRUE(user->name().isNull());
    EXPECT_TRUE(user->affiliate().isNull());
    EXPECT_TRUE(user->environment().isNull());
    EXPECT_FALSE(user->hasPrivilege(Text("SHOW_DEBUG_INFO")));
    EXPECT_FALSE(user->isAdmin());
    try {
        user->profile();
        ADD_FAILURE() << "profile is not built yet";
    } catch (const Error& e) {
        EXPECT_EQ(e.message().str(), "accessing abstract method profile");
    }
}

class UserDataFacadeTest : public ::testing::Test {
protected:
    Runtime runtime;
    std::shared_ptr<testing::MapParameters> parameters = std::make_shared<testing::MapParameters>();
    ProxyRepository repository{&GeneratedCallProxy::make};
    std::shared_ptr<KalvoFacade> facade = std::make_shared<KalvoFacade>(parameters, Value(), 0);
};

TEST_F(UserDataFacadeTest, EnvironmentComesFromTheFacadeHeldWeakly) {
    auto user = std::make_shared<UserData>(std::make_shared<ProtectedUserData>());
    parameters->values["environment"] = "fixes";
    user->setFacade(facade);
    EXPECT_EQ(user->environment().str(), "fixes");
    facade->environment = Text("production");
    EXPECT_EQ(user->environment().str(), "production");
    facade.reset();
    EXPECT_TRUE(user->environment().isNull());
}

}  // namespace
}  // namespace kalvo
