// The "Do you know ..." sub-view: the pool of suggested users, the ten shown, reloads, rotation per
// room entry, friends and deleted users left out, online states and the retry of a failing server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/userStreamBar/controller/MatchesController.h"
#include "module/userStreamBar/controller/MatchesViewMediator.h"
#include "module/userStreamBar/events/UserStreamBarItemEvent.h"
#include "module/userStreamBar/model/MatchesData.h"
#include "module/userStreamBar/model/MatchesDataProxy.h"
#include "module/userStreamBar/model/UserStreamBarSubViewDescriptor.h"
#include "module/userStreamBar/view/IActionBubbleOwner.h"
#include "module/userStreamBar/view/UserStreamBarSubViewCanvas.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/controls/List.h"
#include "platform/value/ArrayCollection.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"
#include "support/client/RecordingRPCManager.h"
#include "support/client/RpcMember.h"

namespace kalvo::testing {
namespace {

// Takes the place of the bubble's owner. It always claims that a bubble is open and counts the
// requests to hide it.
class Bubble : public ControllerMediator, public IActionBubbleOwner {
public:
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }
    void initialize() override {}
    void dispose() override {}
    void showActionBubble(std::shared_ptr<UserStreamBarItemWrapper>,
                          std::shared_ptr<platform::DisplayObject>) override {}
    void hideActionBubble() override { ++hidden; }
    bool isBubbleShown() const override { return true; }
    int hidden = 0;
};

// The profile id is the one value these tests need to recognise a friend among the suggestions.
std::shared_ptr<SocialNetworkFriendInfo> friendOf(int32_t id) {
    auto info = std::make_shared<SocialNetworkFriendInfo>();
    info->setProfileId(id);
    return info;
}

// Sets up the user and the services but leaves the stream bar out, so a test can add friends
// before the first request goes out in start().
class MatchesControllerTest : public CoreTest {
protected:
    MatchesControllerTest() {
        EventLoop::install(runtime, loop);
        registerPlatformTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerDomainTypeBridges(TypeBridges::of(runtime));
        // The profile keeps this collection, and tests add to it later to make a new friend while
        // the view is running.
        profile->setSocialNetworkFriendInfos(friends);
        record->setProfile(profile);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade->createContext(contexts::User, Text(), {}, {host});
        facade->createContext(contexts::RPCManager, Text(), {},
                              {std::make_shared<testing::RpcMember<SearchService>>(rpc)});
        facade->createContext(contexts::ProfileManager, Text(), {}, {profiles});
    }
    // Creating the context already sends the first request, so a test can answer index 0 right
    // after this. The controller belongs to the mediator and is null before.
    void start() {
        facade->createContext(contexts::UserStreamBar, Text(), {}, {bubble, mediator});
        controller = mediator->controller();
    }
    // Requests are numbered from 0 over the whole test, retries and reloads included. An index
    // that has not been sent yet throws.
    const RecordingRPCManager::Call& call(std::size_t index) const { return rpc->calls.at(index); }
    // Answers request `index` with the ids given and the next token.
    void answer(std::size_t index, const std::vector<int32_t>& ids, const char* next = "t") {
        ValueList list;
        for (int32_t id : ids) list.push_back(Value(id));
        // The server's answer is a plain object with two fields, the token for the next request
        // and the ids. An empty list still brings a token.
        auto result = makeObject();
        result->set(Text("nextToken"), Value(Text(next)));
        result->set(Text("profileIds"), Value(std::make_shared<ArrayCollection>(list)));
        call(index).responder->result(Value(std::make_shared<ResultEvent>(Value(result), nullptr, nullptr)));
    }
    // The counterpart of answer(): the same request ends in a fault, with no ids and no new token.
    void fail(std::size_t index) {
        auto fault = std::make_shared<FaultEvent>(std::make_shared<Fault>(Text("x"), Text("down")), nullptr, nullptr);
        call(index).responder->fault(Value(fault));
    }
    // Both ends are included, so range(1, 100) gives 100 ids.
    static std::vector<int32_t> range(int32_t from, int32_t to) {
        std::vector<int32_t> ids;
        for (int32_t i = from; i <= to; ++i) ids.push_back(i);
        return ids;
    }
    // Listed from the top row down, so the newest addition is in front and the next one to be
    // dropped is at the back.
    std::vector<int32_t> shown() const { return mediator->shownNonFriendProfileIds(); }
    // The ids waiting to be shown, with the next one in front: after a first answer of 1 to 100
    // the front is 11, and that is the id the next room entry shows.
    std::vector<int32_t> pool() const {
        std::vector<int32_t> ids;
        for (const Value& v : mediator->data()->data()->matchesCollection()->items())
            ids.push_back(static_cast<int32_t>(v.as<MatchesItemWrapper>()->profileId()));
        return ids;
    }
    bool loading() const { return mediator->description()->isLoading(); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(clock, 1);
    std::shared_ptr<RecordingRPCManager> rpc = std::make_shared<RecordingRPCManager>();
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<RecordingMember<IProfileHost>> profiles =
        std::make_shared<RecordingMember<IProfileHost>>("ProfileHost", log);
    std::shared_ptr<ArrayCollection> friends = std::make_shared<ArrayCollection>();
    // Declared before the user, whose initialiser takes it.
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<Bubble> bubble = std::make_shared<Bubble>();
    std::shared_ptr<MatchesViewMediator> mediator = std::make_shared<MatchesViewMediator>();
    std::shared_ptr<MatchesController> controller;
};

TEST_F(MatchesControllerTest, AHundredNewIdsShowTenWithTheTenthOnTopAndPoolTheRest) {
    start();
    ASSERT_EQ(rpc->calls.size(), 1u);
    EXPECT_EQ(call(0).destination, "SearchService");
    EXPECT_EQ(call(0).operation, "getProfileMatches");
    // There is no token yet, so the first request carries an empty one. The second argument is how
    // many ids are wanted.
    EXPECT_EQ(call(0).args.at(0).asText(), "");
    EXPECT_EQ(call(0).args.at(1).asNumber(), 100);
    EXPECT_TRUE(loading());
    EXPECT_EQ(mediator->description()->defaultItemCount(), 10);
    answer(0, range(1, 100), "page2");
    // Each id is put on top of those before it, so 1 ends at the bottom and 10 at the top.
    EXPECT_EQ(shown(), (std::vector<int32_t>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(pool().size(), 90u);
    EXPECT_EQ(pool().front(), 11);
    // 90 ids in the pool are plenty. A further request would follow if fewer than 20 were left.
    EXPECT_EQ(rpc->calls.size(), 1u);
    EXPECT_FALSE(loading());
    EXPECT_EQ(controller->token(), "page2");
    // The newly shown have their online states refreshed in one call.
    EXPECT_EQ(log->count("invalidateOnlineStates"), 1u);
    // The view lists the shown matches.
    EXPECT_EQ(mediator->view()->list()->dataProvider(), mediator->data()->data()->shownMatchesCollection());
}

TEST_F(MatchesControllerTest, AServerWithoutMatchesIsAskedExactlyTwice) {
    start();
    answer(0, {});
    ASSERT_EQ(rpc->calls.size(), 2u);
    // The second request passes on the token from the first answer, although that answer held no
    // ids.
    EXPECT_EQ(call(1).args.at(0).asText(), "t");
    answer(1, {});
    // A second empty answer ends it. Without that stop a server with nothing to offer would be
    // asked again after each reply.
    EXPECT_EQ(rpc->calls.size(), 2u);
    EXPECT_TRUE(shown().empty());
    // A room entry with nothing shown changes nothing.
    controller->enterRoom(Text("1-2"));
    // The last request was answered here, if only with an empty list. After a request that failed
    // for good a room entry does ask again, as the last test of this suite shows.
    EXPECT_EQ(rpc->calls.size(), 2u);
}

TEST_F(MatchesControllerTest, FriendsDuplicatesAndDeletedUsersAreLeftOut) {
    // Added before start(), so 3 is already a friend when the first ids arrive.
    friends->addItem(Value(friendOf(3)));
    start();
    // Friends are dropped and an id twice in one result is one row.
    answer(0, {1, 2, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25});
    // The 26 entries shrink to 24 without the friend 3 and the second 2. The first ten of them, 1,
    // 2 and 4 to 11, are shown and 12 to 25 stay in the pool.
    EXPECT_EQ(shown(), (std::vector<int32_t>{11, 10, 9, 8, 7, 6, 5, 4, 2, 1}));
    // Fewer than 20 left in the pool: one more request, and no further one from its answer.
    EXPECT_EQ(pool().size(), 14u);
    ASSERT_EQ(rpc->calls.size(), 2u);
    answer(1, {});
    EXPECT_EQ(rpc->calls.size(), 2u);
    // A deleted user's row leaves and the gap is filled from the pool, without a reload.
    auto row = mediator->data()->data()->shownMatchesCollection()->getItemAt(0).as<MatchesItemWrapper>();
    // Sent through the view, the way a row reports that its user is gone. The row is the top one,
    // 11, and 12 comes up from the pool in its place.
    mediator->view()->dispatchEvent(
        std::make_shared<UserStreamBarItemEvent>(Text(UserStreamBarItemEvent::USER_DELETED), row));
    EXPECT_EQ(shown(), (std::vector<int32_t>{12, 10, 9, 8, 7, 6, 5, 4, 2, 1}));
    // The pool is down to 13, well under 20, and still no request follows from filling this gap.
    EXPECT_EQ(rpc->calls.size(), 2u);
    // A wrapper that is not shown changes nothing.
    controller->removeItemWrapperFromList(std::make_shared<MatchesItemWrapper>(99));
    EXPECT_EQ(shown().size(), 10u);
    // A new friend leaves both lists; the gap is filled.
    friends->addItem(Value(friendOf(12)));
    // 12 is the top row and 13 is next in the pool, so the first one left that is not a friend is
    // 14. It takes the top, and the nine rows below stay as they were.
    friends->addItem(Value(friendOf(13)));
    EXPECT_EQ(shown(), (std::vector<int32_t>{14, 10, 9, 8, 7, 6, 5, 4, 2, 1}));
    const auto pooled = pool();
    EXPECT_EQ(std::count(pooled.begin(), pooled.end(), 13), 0);
    // The pool is under 20: the fill after the friend change reloads once.
    ASSERT_EQ(rpc->calls.size(), 3u);
    // The deleted id proposed again enters the pool but is never shown.
    answer(2, {11, 40});
    // New ids go to the end of the pool, behind those already waiting.
    EXPECT_EQ(pool().back(), 40);
    controller->refreshMatches();
    const auto now = shown();
    EXPECT_EQ(std::count(now.begin(), now.end(), 11), 0);
}

TEST_F(MatchesControllerTest, EachRoomEntryDropsTheBottomRowAndFillsFromThePool) {
    start();
    answer(0, range(1, 100));
    controller->enterRoom(Text("1-2"));
    // 1 leaves at the bottom and 11 comes in on top, so the number of rows stays at ten.
    EXPECT_EQ(shown(), (std::vector<int32_t>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    // With the entry above this makes 71, and each takes one id: 90 - 71 = 19. After 70 entries
    // the pool holds 20, which is not yet below the limit, so the last entry is the one that
    // causes the reload.
    for (int i = 0; i < 70; ++i) controller->enterRoom(Text("1-2"));
    EXPECT_EQ(pool().size(), 19u);
    // Below 20 in the pool: one reload, and no second while it is out.
    ASSERT_EQ(rpc->calls.size(), 2u);
    controller->enterRoom(Text("1-2"));
    controller->refreshMatches();
    EXPECT_EQ(rpc->calls.size(), 2u);
    // The rotation goes on from the pool while the reload is still unanswered.
    EXPECT_EQ(shown().size(), 10u);
}

TEST_F(MatchesControllerTest, ShownMatchesFollowTheirOnlineStatesAndScrollingHidesTheBubble) {
    start();
    answer(0, range(1, 100));
    auto state = std::make_shared<OnlineStatus>();
    log->answer("getOnlineStatus", Value(std::static_pointer_cast<Object>(state)));
    // 5 is among the ten shown and 50 is still in the pool, so one id of each kind is reported as
    // changed.
    auto ids = std::make_shared<Array>(ValueList{Value(5), Value(50)});
    controller->onlineStatusUpdated(ids);
    auto five = mediator->data()->data()->shownMatchesCollection()->itemByKey(Value(5)).as<MatchesItemWrapper>();
    ASSERT_TRUE(five);
    // Both sides are cast to Object because their static types differ. The comparison is for the
    // same object, not for equal content.
    EXPECT_EQ(std::dynamic_pointer_cast<Object>(five->onlineState()), std::static_pointer_cast<Object>(state));
    // The pool's ids are not asked for.
    EXPECT_EQ(log->count("getOnlineStatus"), 1u);
    mediator->view()->list()->dispatchEvent(std::make_shared<platform::Event>(Text("scroll")));
    EXPECT_EQ(bubble->hidden, 1);
}

TEST_F(MatchesControllerTest, AFailingServerIsAskedAgainWithGrowingPausesFiveTimesInARow) {
    start();
    fail(0);
    EXPECT_FALSE(loading());
    // The failure does not lead to a new request at once; the next one waits for the clock.
    EXPECT_EQ(rpc->calls.size(), 1u);
    // The pauses of this loop are 5, 10, 20, 40 and 80 seconds. The upper limit of 300000 ms is
    // not reached within five retries.
    int64_t wait = 5000;
    for (std::size_t attempt = 1; attempt <= 5; ++attempt) {
        SCOPED_TRACE(attempt);
        // One millisecond short of the pause nothing may have gone out, and the next millisecond
        // brings exactly one request.
        loop->advance(wait - 1);
        EXPECT_EQ(rpc->calls.size(), attempt);
        loop->advance(1);
        ASSERT_EQ(rpc->calls.size(), attempt + 1);
        fail(attempt);
        wait = std::min<int64_t>(wait * 2, 300000);
    }
    loop->advance(3600 * 1000);
    // The first request and five retries make six. A whole hour later there is still no seventh.
    EXPECT_EQ(rpc->calls.size(), 6u);
    // The next room entry starts afresh; an answer ends the chain.
    controller->enterRoom(Text("1-2"));
    controller->refreshMatches();
    // The room entry and the refresh together lead to a single request, since one is already out
    // when the second of them runs.
    ASSERT_EQ(rpc->calls.size(), 7u);
    // Ten of the 30 ids are shown and 20 stay in the pool, which is just enough to need no reload.
    answer(6, range(1, 30));
    EXPECT_EQ(shown().size(), 10u);
}

// With nothing shown, a room entry after the retries gave up asks the server again by itself.
TEST_F(MatchesControllerTest, TheFirstRoomEntryAfterTheRetriesGaveUpAsksAgain) {
    start();
    fail(0);
    for (std::size_t attempt = 1; attempt <= 5; ++attempt) {
        // Longer than any of the five pauses, so one step covers each of them. It still brings
        // just one request, because the next retry waits for this one to fail.
        loop->advance(300000);
        ASSERT_EQ(rpc->calls.size(), attempt + 1);
        fail(attempt);
    }
    loop->advance(3600 * 1000);
    ASSERT_EQ(rpc->calls.size(), 6u);
    // The condition for this case: no row is on screen that a room entry could rotate out.
    ASSERT_TRUE(shown().empty());
    controller->enterRoom(Text("1-2"));
    // The request comes from the room entry alone; refreshMatches is not called here as it is in
    // the test before.
    ASSERT_EQ(rpc->calls.size(), 7u);
    answer(6, range(1, 30));
    EXPECT_EQ(shown().size(), 10u);
}

}  // namespace
}  // namespace kalvo::testing
