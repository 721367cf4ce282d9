/*
 * Writes to a user record through its setters and checks what comes out of the UserData built on
 * it: values read back, events raised, and coins taken by a countdown on a hand-moved clock. The
 * record is the writing side and the UserData the reading side, so listeners sit on the UserData
 * while the tests write to the record. A second fixture adds a facade for the environment name. A
 * third builds a friend list, open friendship offers and a recorded world bus to follow friendship
 * changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "core/user/ViewPort.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/Privilege.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/Error.h"
#include "runtime/context/ContextLoader.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingNeighbours.h"

namespace kalvo {
namespace {

// Only the four key holders can make the write key.
static_assert(!std::is_default_constructible_v<UserDataAccess>);

// Time stands still unless a test calls advance(), so the countdown tests can stop one millisecond
// before a coin is due. Members are initialised in declaration order, which puts clock and record
// in place before the user and the constructor body need them.
class UserDataTest : public ::testing::Test {
protected:
    UserDataTest() {
        EventLoop::install(runtime, std::make_shared<EventLoop>(clock, 1));
        // One handler serves all nine types and writes them down in order of arrival, so a test
        // can compare both the order and the number of events. A type that is not listed here
        // stays invisible to take(); viewportChanged is one, and its test adds a listener of its
        // own.
        for (const char* type :
             {"currentDomainChanged", "profileIdChanged", "profileChanged", "currentRoomChanged", "currentWorldChanged",
              "roomChangePendingChanged", "privilegesChanged", "balanceChanged", "rateChanged"}) {
            subs.push_back(user->addEventListener(Text(type), [this](Event& e) {
                events.push_back(e.type().str());
                // The setters are called on the record, yet the event has to name the UserData,
                // the object that the listeners registered with.
                EXPECT_EQ(e.target(), user.get());
            }));
        }
    }
    void advance(int64_t ms) { EventLoop::of(runtime).advance(ms); }
    // Hands over the events gathered so far and leaves the list empty, so two calls in a row never
    // report the same event twice.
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

    // Pairs a setter call with the one event it must raise. Several rows write a value equal to
    // the starting one, such as domain 1, profile id 0 and world -1, to show that these fields do
    // not compare before they announce.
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
        // The second pass writes what the first pass has just stored, so rows that start with a
        // real change are tested without a change as well.
        for (int i = 0; i < 2; ++i) {
            c.set();
            EXPECT_EQ(take(), std::vector<std::string>{c.event}) << c.event;
        }
    }
    // The table runs in order, so the domain left behind is the 7 of the second row and not the 1
    // of the first.
    EXPECT_EQ(user->currentDomain(), 7);
    EXPECT_EQ(user->currentRoom().str(), "1-3029-0");
    EXPECT_EQ(UserData::CURRENTDOMAIN_CHANGED, "currentDomainChanged");
    EXPECT_EQ(UserDataEventTypes::PROFILE_ID_CHANGED, "profileIdChanged");
    EXPECT_EQ(UserDataEventTypes::PROFILE_CHANGED, "profileChanged");
}

TEST_F(UserDataTest, RoomChangeAndBalanceRaiseOnlyOnChange) {
    // Unlike the fields of the test above, this flag is compared first: two equal sets give one
    // event.
    record->setRoomChangePending(true);
    record->setRoomChangePending(true);
    EXPECT_EQ(take(), std::vector<std::string>{"roomChangePendingChanged"});

    record->setBalance(100);
    record->setPendingBalanceDelta(-30);
    // The shown balance is the stored one plus the pending delta: 100 - 30 = 70.
    EXPECT_EQ(user->balance(), 70);
    // A change of the stored balance and a change of the delta raise the same event type, one
    // each.
    EXPECT_EQ(take(), (std::vector<std::string>{"balanceChanged", "balanceChanged"}));
    record->setBalance(100);  // compared with the stored balance, not the shown one
    EXPECT_TRUE(take().empty());
    record->setPendingBalanceDelta(-150);
    // 100 - 150 would be -50, but the shown balance stops at 0.
    EXPECT_EQ(user->balance(), 0);
    record->setBalance(2147483647);
    record->setPendingBalanceDelta(2147483647);  // must not wrap into a small balance
    // The sum is 4294967294, beyond the range of int32_t, so the shown balance has to stay at the
    // largest int32_t.
    EXPECT_EQ(user->balance(), 2147483647);
}

TEST_F(UserDataTest, RateCountdownTakesOneCoinPerPeriod) {
    record->setBalance(10);
    // The rate is in coins per minute and a negative one takes coins away, so -2 gives a period of
    // 60000 / 2 = 30000 ms.
    record->setRate(-2);  // one coin every 30 s
    EXPECT_TRUE(record->countdownRunning());
    advance(29999);
    EXPECT_EQ(user->balance(), 10);
    advance(1);
    EXPECT_EQ(user->balance(), 9);
    advance(10000);
    // The 10000 ms already waited at the old rate are dropped: the new period of 60000 / 3 = 20000
    // ms starts here. Had they been counted, the coin would go after 10000 ms more and the check
    // at 19999 would see 8.
    record->setRate(-3);  // 20 s from the change on
    advance(19999);
    EXPECT_EQ(user->balance(), 9);
    advance(1);
    EXPECT_EQ(user->balance(), 8);
    // Throws away the events raised up to here, so the next check sees only what setting an equal
    // rate does.
    take();
    record->setRate(-3);
    EXPECT_TRUE(take().empty());
    record->setRate(0);
    EXPECT_FALSE(record->countdownRunning());
    advance(100000);
    EXPECT_EQ(user->balance(), 8);

    // A period of 8571.43 ms is not rounded tick by tick: the seventh coin goes within the minute.
    record->setRate(-7);
    // Six periods of 60000 / 7 ms end at about 51429 ms and the seventh at 60000 ms. At 59990 six
    // coins are gone, 8 - 6 = 2, and at 60001 the seventh is too. Periods rounded up to 8572 ms
    // would put the seventh coin at 60004 ms, and the check after the 11 ms would still read 2.
    advance(59990);
    EXPECT_EQ(user->balance(), 2);
    advance(11);
    EXPECT_EQ(user->balance(), 1);
    // At 0 the countdown keeps the stored balance at 0.
    advance(60000);
    // Another minute at -7 holds seven periods but only one coin is left, so the later ticks must
    // not push the stored balance below 0.
    EXPECT_EQ(user->balance(), 0);
    EXPECT_EQ(record->storedBalance(), 0);
}

TEST_F(UserDataTest, ATickTakesOneStoredCoinAndLeavesThePendingDeltaAlone) {
    // In the first row the stored 100 becomes 99 and the shown balance 99 - 30 = 69. A tick that
    // took its coin from the shown 70 and stored the resulting 69 would count the delta twice and
    // show 39.
    const struct {
        int32_t stored, delta;
        int32_t storedAfter, shownAfter;
    } cases[] = {
        {100, -30, 99, 69},  // the shown balance drops by one, not by 31
        {100, -150, 99, 0},  // shown 0 before and after
        {0, 5, 0, 5},        // the stored balance never goes below 0
        {1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Rate 0 stops the countdown of the row before, so balance and delta are set while nothing
        // is running and the -1 below starts a fresh period of 60000 ms.
        record->setRate(0);
        record->setBalance(c.stored);
        record->setPendingBalanceDelta(c.delta);
        record->setRate(-1);
        advance(60000);
        EXPECT_EQ(record->storedBalance(), c.storedAfter) << c.stored << " " << c.delta;
        // The delta is kept apart from the stored balance, and a tick has to leave it as it was
        // set.
        EXPECT_EQ(record->pendingBalanceDelta(), c.delta);
        EXPECT_EQ(user->balance(), c.shownAfter) << c.stored << " " << c.delta;
    }
}

TEST_F(UserDataTest, APositiveRateRunsNoCountdown) {
    record->setBalance(10);
    // Starts a countdown first, so that the positive rate has one to stop. The 120000 ms below
    // would otherwise cost two coins.
    record->setRate(-1);
    record->setRate(5);
    EXPECT_EQ(user->rate(), 5);
    EXPECT_FALSE(record->countdownRunning());
    advance(120000);
    EXPECT_EQ(user->balance(), 10);
}

TEST_F(UserDataTest, ARecordOutlivingItsUserDataRaisesNothing) {
    // The subscriptions go before the UserData they belong to. The fixture holds the only owning
    // pointer to that UserData, so the reset destroys it while the record lives on.
    subs.clear();
    user.reset();
    // The record must forget its dispatcher when the UserData goes. The setter below then stores
    // its value and has nobody to tell.
    EXPECT_EQ(record->eventDispatcher(), nullptr);
    record->setCurrentDomain(3);  // would reach freed memory under ASan otherwise
    EXPECT_EQ(record->currentDomain(), 3);
}

// Nothing has set a profile, privileges or a facade here, so the getters must cope with their
// absence: null texts and pointers, age 0 and no privilege, without throwing.
TEST_F(UserDataTest, ReadsThatNeedAProfileOrAFacadeGiveNothingBefore) {
    EXPECT_TRUE(user->name().isNull());
    EXPECT_TRUE(user->affiliate().isNull());
    EXPECT_TRUE(user->environment().isNull());
    EXPECT_FALSE(user->hasPrivilege(Text("SHOW_DEBUG_INFO")));
    EXPECT_FALSE(user->isAdmin());
    EXPECT_EQ(user->age(), 0u);
    EXPECT_EQ(user->profile(), nullptr);
    EXPECT_EQ(user->getProfileProxy(), nullptr);
}

TEST_F(UserDataTest, TheViewPortStartsUnscaledAndEverySetIsAnnounced) {
    auto first = user->viewport();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x(), 0);
    // NaN means that no scale has been set. It has to be tested with isnan, since NaN compares
    // unequal even to itself.
    EXPECT_TRUE(std::isnan(first->scaleX()) && std::isnan(first->scaleY()));
    int announced = 0;
    auto sub = user->addEventListener(Text("viewportChanged"), [&](Event&) { ++announced; });
    auto published = std::make_shared<ViewPort>();
    user->setViewport(published);
    // The same object set again must still be announced, because its contents may have changed
    // while the pointer did not.
    user->setViewport(published);  // the room view sets its one object again at each change
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(user->viewport(), published);
}

TEST_F(UserDataTest, TheOwnProfileIsSeenThroughOneViewAndNewProxies) {
    auto profile = std::make_shared<MyProfileInfoImpl>();
    profile->setName(Text("Ann"));
    profile->setAge(33);
    record->setProfile(profile);
    // Repeated calls of profile() return one and the same view as long as the record keeps its
    // profile, whereas getProfileProxy() makes a new object at each call.
    auto view = user->profile();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(user->profile(), view);
    EXPECT_EQ(view->name().str(), "Ann");
    EXPECT_EQ(user->age(), 33u);
    // The view passes reads on to the profile but refuses writes with an Error, so the profile can
    // be changed only through the object that was given to the record.
    EXPECT_THROW(view->setProfileId(9), Error);  // read-only
    auto first = user->getProfileProxy();
    auto second = user->getProfileProxy();
    EXPECT_NE(first, second);
    EXPECT_NE(first, view);

    std::vector<std::string> heard;
    std::vector<Subscription> listening;
    // The loop variables end with each pass, so every listener takes its own copy of the label.
    for (auto [label, target] : {std::pair{"view", view}, std::pair{"first", first}, std::pair{"second", second}})
        listening.push_back(std::dynamic_pointer_cast<EventDispatcher>(target)->addEventListener(
            Text("thumbChanged"), [&heard, label = std::string(label)](Event&) { heard.push_back(label); }));
    profile->setAvatarThumb(Text("thumb-2"));
    // One change at the profile reaches the view and both proxies, in the order in which they were
    // made.
    EXPECT_EQ(heard, (std::vector<std::string>{"view", "first", "second"}));
    heard.clear();
    profile->setCity(Text("Oslo"));
    EXPECT_TRUE(heard.empty()) << "only the thumbnail is announced";

    // A new profile (a new sign-on) gets a new view; the old profile is no longer followed.
    auto next = std::make_shared<MyProfileInfoImpl>();
    record->setProfile(next);
    // The test still holds the old view, so the new one cannot sit at the same address and the
    // comparison is meaningful.
    EXPECT_NE(user->profile(), view);
    // The old view and proxies are still alive and listened to, but after the profile was replaced
    // a change of the old one must not reach them.
    profile->setAvatarThumb(Text("thumb-3"));
    EXPECT_TRUE(heard.empty());
}

// The facade is built on the parameters that the test fills in, and the fixture holds the facade's
// owning pointer, so a test can end its life with a reset.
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
    // A value set on the facade itself wins over the parameter and is seen at once, so the user
    // data asks the facade at every read and keeps no copy.
    facade->environment = Text("production");
    EXPECT_EQ(user->environment().str(), "production");
    // The user data does not keep the facade alive: once it is gone, the environment reads as null
    // instead of failing.
    facade.reset();
    EXPECT_TRUE(user->environment().isNull());
}

// The friend list of the own profile, keyed by profile id, with the open friendship offers, and
// a world bus that records what it relays.
class FriendListTest : public testing::CoreTest {
protected:
    // The three entries cover the combinations of friend here and friend on a social network that
    // decide whether an entry stays when a friendship ends. List and offers are attached to the
    // profile before the record gets it, and the tests keep looking at those same two collections.
    FriendListTest() {
        EventLoop::install(runtime, std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 1));
        usertest::recordBusCalls(*facade, bus, {"friendshipStatusChange"});
        friends->addItem(Value(entry(1, true, false)));  // a friend here
        friends->addItem(Value(entry(2, true, true)));   // here and on a social network
        friends->addItem(Value(entry(3, false, true)));  // on a social network only
        profile->setSocialNetworkFriendInfos(friends);
        profile->setFriendshipOfferProfileIds(offers);
        record->setProfile(profile);
    }
    // Level 1 and online are fixed starting values; the tests tell by them whether an update has
    // overwritten an entry or left it alone.
    static std::shared_ptr<SocialNetworkFriendInfo> entry(int32_t id, bool here, bool network) {
        auto f = std::make_shared<SocialNetworkFriendInfo>();
        f->setProfileId(id);
        f->setLevel(1);
        f->setIsKalvoFriend(here);
        f->setIsSocialNetworkFriend(network);
        f->setIsOnline(true);
        return f;
    }
    // Looks an entry up through the key index and gives null for an unknown id, so it also shows
    // whether a removed entry has left the index.
    std::shared_ptr<SocialNetworkFriendInfo> at(int32_t id) {
        return friends->itemByKey(Value(id)).as<SocialNetworkFriendInfo>();
    }
    std::vector<double> offerIds() const {
        std::vector<double> ids;
        for (const Value& v : offers->items()) ids.push_back(platform::toNumber(v));
        return ids;
    }
    // Builds a sign-on list from pairs of id and level. Repeated ids are kept, which the merge
    // test needs.
    static std::shared_ptr<ArrayCollection> infos(std::vector<std::pair<int32_t, int32_t>> idsAndLevels) {
        auto list = std::make_shared<ArrayCollection>();
        for (auto [id, level] : idsAndLevels) {
            auto info = std::make_shared<FriendInfo>();
            info->setId(id);
            info->setLevel(level);
            list->addItem(Value(std::static_pointer_cast<Object>(info)));
        }
        return list;
    }
    // The level counts only when the call creates a new entry; an entry that is already listed
    // keeps its own.
    void set(int32_t id, const std::shared_ptr<FriendshipStatus>& status, int32_t level = 0) {
        UserData::kalvo_internal::setFriendshipStatus(*user, id, status, level);
    }

    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<DictionaryCollection> friends = std::make_shared<DictionaryCollection>(Text("profileId"));
    std::shared_ptr<ArrayCollection> offers = std::make_shared<ArrayCollection>();
    std::vector<std::string> bus;
};

TEST_F(FriendListTest, AFriendshipStatusUpdatesTheFriendListAndTheOffersAndIsAlwaysRelayed) {
    set(9, FriendshipStatus::APPLIED_BY_OTHER);
    set(9, FriendshipStatus::APPLIED_BY_OTHER);
    EXPECT_EQ(offerIds(), std::vector<double>{9}) << "an offer is listed once";
    // An offer alone makes no friend entry.
    EXPECT_EQ(at(9), nullptr);

    set(9, FriendshipStatus::FRIENDS, 40);  // the offer is accepted
    ASSERT_NE(at(9), nullptr);
    EXPECT_EQ(at(9)->level(), 40);
    EXPECT_TRUE(at(9)->isKalvoFriend());
    EXPECT_TRUE(offerIds().empty());

    set(3, FriendshipStatus::FRIENDS, 77);  // a known entry keeps its level
    EXPECT_TRUE(at(3)->isKalvoFriend());
    EXPECT_EQ(at(3)->level(), 1);

    set(2, FriendshipStatus::NONE);  // still a social-network friend: stays, no friend here, not online
    ASSERT_NE(at(2), nullptr);
    EXPECT_FALSE(at(2)->isKalvoFriend());
    EXPECT_FALSE(at(2)->isOnline());
    set(1, FriendshipStatus::NONE);  // any other entry leaves the list and its index
    EXPECT_EQ(at(1), nullptr);
    // Three entries at the start, plus 9, minus 1, makes three. Entry 2 is still counted, since it
    // only lost its friendship here.
    EXPECT_EQ(friends->length(), 3u);
    set(1, FriendshipStatus::FRIENDS, 5);  // and may come back without a duplicate key
    // The entry was removed before, so this one is new and takes the level 5 of the call instead
    // of the old 1.
    EXPECT_EQ(at(1)->level(), 5);

    offers->addItem(Value(8));
    set(8, FriendshipStatus::APPLIED_BY_ME);
    // Any open offer of a user goes when the own side applies, just as it does when the offer is
    // accepted.
    EXPECT_TRUE(offerIds().empty());
    set(9, FriendshipStatus::APPLIED_BY_OTHER);  // an offer again ends the friendship here
    EXPECT_EQ(at(9), nullptr);
    set(9, nullptr);  // no status: nothing changes, the bus still hears it

    // Ten calls give ten lines, including the repeated offer and the null status, so relaying does
    // not depend on whether the list changed.
    EXPECT_EQ(bus, (std::vector<std::string>{
                       "bus friendshipStatusChange 9 APPLIED_BY_OTHER", "bus friendshipStatusChange 9 APPLIED_BY_OTHER",
                       "bus friendshipStatusChange 9 FRIENDS", "bus friendshipStatusChange 3 FRIENDS",
                       "bus friendshipStatusChange 2 NONE", "bus friendshipStatusChange 1 NONE",
                       "bus friendshipStatusChange 1 FRIENDS", "bus friendshipStatusChange 8 APPLIED_BY_ME",
                       "bus friendshipStatusChange 9 APPLIED_BY_OTHER", "bus friendshipStatusChange 9 null"}));
}

TEST_F(FriendListTest, SignOnFriendListsAreMergedWithEachNewIdAddedOnce) {
    // An empty friends list changes nothing, whatever the online list holds.
    UserData::kalvo_internal::setFriendsInfos(*user, infos({}), infos({{50, 1}}));
    EXPECT_EQ(friends->length(), 3u);

    // Entry 3 is missing from the online list below. Setting it offline first shows that the merge
    // does not turn it online.
    at(3)->setIsOnline(false);
    UserData::kalvo_internal::setFriendsInfos(*user, infos({{3, 20}, {60, 2}, {60, 2}, {61, 4}}),
                                              infos({{61, 4}, {62, 9}, {62, 9}}));
    // Three entries plus the new ids 60, 61 and 62. Id 60 stands twice in the friends list, 61 in
    // both lists and 62 twice in the online list, yet each is added once.
    EXPECT_EQ(friends->length(), 6u);
    EXPECT_TRUE(at(3)->isKalvoFriend());
    // The merge takes over the level of the sign-on list for a known entry, whereas a single
    // friendship status leaves it as it is.
    EXPECT_EQ(at(3)->level(), 20);
    EXPECT_FALSE(at(3)->isOnline());
    EXPECT_TRUE(at(60)->isKalvoFriend());
    // A new id counts as online only if the online list has it: 60 does not, 61 does. Id 62 stands
    // in the online list alone and still becomes a friend.
    EXPECT_FALSE(at(60)->isOnline());
    EXPECT_TRUE(at(61)->isOnline());
    EXPECT_EQ(at(62)->level(), 9);
    EXPECT_TRUE(at(62)->isOnline() && at(62)->isKalvoFriend());
    EXPECT_TRUE(bus.empty());
}

TEST_F(FriendListTest, AUserWhoMaySeeDebugOutputGetsTheDeveloperLoggerLoadedAtSignOn) {
    auto host = std::make_shared<UserHost>();
    host->setAuthUser(user);
    facade->createContext(contexts::User, Text(), {}, {host});
    std::vector<std::string> asked;
    // Writes down the name of a requested context in place of supplying it, so the test sees the
    // request and nothing is loaded.
    manager().setDefinitionSource([&](ContextLoader& loader) { asked.push_back(loader.contextName().str()); });

    record->setProfile(std::make_shared<MyProfileInfoImpl>());
    EXPECT_TRUE(asked.empty());
    record->setPrivileges(
        std::make_shared<ArrayCollection>(ValueList{Value(std::make_shared<Privilege>(Text("SHOW_DEBUG_INFO")))}));
    // A new profile while the privilege is held is what a sign-on looks like to the record.
    // Privilege and profile together must lead to exactly one request.
    record->setProfile(std::make_shared<MyProfileInfoImpl>());
    EXPECT_EQ(asked, std::vector<std::string>{std::string(contexts::DeveloperLogger)});
}

}  // namespace
}  // namespace kalvo
