/*
 * Reads user and pet profile bundles over one client's profile cache and checks what a read
 * fetches, when the request goes out and which event tells of the arrival. A first read returns
 * null and has the cache ask the scripted world; the reply lands in the cache, and the bundle
 * takes the record and announces it. Compact profiles and online states are gathered until the
 * stage's next frame, while full profiles are requested at once. The tests therefore tick the
 * stage to release gathered requests and turn the loop to let replies in.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/profile/PetProfileData.h"
#include "core/profile/ProfileHost.h"
#include "core/profile/UserProfileData.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "platform/display/Stage.h"
#include "platform/events/PropertyChangeEvent.h"
#include "support/client/RPCTestFixture.h"
#include "support/client/RecordingNeighbours.h"
#include "support/world/WorldValues.h"

namespace kalvo::rpctest {
namespace {

using kalvo::testing::typedObject;

// Builds a reply of compact profiles as the service would send it. Ids go in as doubles, and an
// empty list stands for a reply that leaves the asked id out.
Value compacts(std::vector<std::pair<int32_t, const char*>> users) {
    auto list = std::make_shared<platform::ArrayCollection>();
    for (auto [id, name] : users)
        list->addItem(typedObject("com.kalvo.domain.BaseProfileInfo",
                                  {{"profileId", Value(static_cast<double>(id))}, {"name", Value(Text(name))}}));
    return Value(std::static_pointer_cast<Object>(list));
}

// The bundles over the profile cache of one client: the world answers the cache's requests as
// each test scripts them; the stage gives frames when the test says.
class ProfileBundleTest : public RPCManagerTest {
protected:
    // The id of the client's own user; a bundle with this id takes the profile from the user data
    // and does not fetch it.
    static constexpr int32_t kOwnId = 1000;

    // The user's profile is complete before the client gets the user, and the service class and
    // type bridges are registered before the start. The cache comes last, built on the manager and
    // the stage.
    ProfileBundleTest() {
        // The client's own stub, in place of the fixture's stand-in.
        runtime.classes().registerClass(ProfileService::classInfoStatic());
        registerCoreTypeBridges(TypeBridges::of(runtime));
        auto profile = std::make_shared<MyProfileInfoImpl>();
        profile->setProfileId(kOwnId);
        profile->setSocialNetworkFriendInfos(std::make_shared<DictionaryCollection>(Text("profileId")));
        record->setProfile(profile);
        record->setProfileId(kOwnId);
        client.user(user);
        usertest::recordBusCalls(*facade, bus);
        start(user);
        host = ProfileHost::create(manager, stage);
        client.context(contexts::ProfileManager, host);
    }
    // Requests still in flight would outlive the runtime's HTTP client: end the remote calls, stop
    // the servers and let every request come back first.
    void TearDown() override {
        manager->disableRPC();
        for (const auto& h : world.hosts()) world.stopListener(h);
        // The condition is never true, so each round runs the loop for its whole time; advancing
        // the clock as well lets timers that are due fire.
        for (int i = 0; i < 5; ++i) {
            loop->runUntil([] { return false; }, 20);
            loop->advance(1000);
        }
    }
    // Ticks before waiting, as gathered requests leave only on a frame; waiting alone would time
    // out.
    bool frameThen(const std::function<bool()>& cond) {
        stage->tick();
        return wait(cond);
    }
    // A few frames and turns of the loop, for checks that nothing more goes out.
    void settle() {
        // Several rounds, so that a request set off by an earlier frame or reply would also show
        // up in the call count.
        for (int i = 0; i < 3; ++i) {
            stage->tick();
            loop->runUntil([] { return false; }, 30);
        }
    }
    int calls(const char* operation) const { return world.callCount("ProfileService", operation); }
    template <class Bundle>
    std::shared_ptr<std::vector<std::string>> listenTo(Bundle& bundle, std::vector<const char*> types) {
        // Shared between the handlers and the caller, so the list stays valid as long as either
        // holds it. The subscriptions go into subs, which keeps them until the fixture ends.
        auto heard = std::make_shared<std::vector<std::string>>();
        for (const char* type : types)
            subs.push_back(bundle.addEventListener(Text(type), [heard](Event& e) {
                // Property changes share one event type, so the property's name is added to tell
                // them apart, as in "propertyChange onlineStatus".
                auto* change = dynamic_cast<PropertyChangeEvent*>(&e);
                heard->push_back(change ? "propertyChange " + change->property().str() : e.type().str());
            }));
        return heard;
    }
    // Returns the message of a thrown Error, or the fixed text "no error", which lets a test check
    // for some error without knowing its wording. Other exception types pass through and fail the
    // test.
    static std::string errorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const Error& e) {
            return e.message().str();
        }
        return "no error";
    }

    // Declared before user, which is built from it; members are initialized in this order.
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<ProfileHost> host;
    std::vector<std::string> bus;
    std::vector<Subscription> subs;
};

TEST_F(ProfileBundleTest, ARecordIsFetchedOnceOnFirstReadAndAnnouncedWhenItArrives) {
    world.script("ProfileService", "getBaseProfileInfos", 1, WorldReply::ok(compacts({{42, "Kim"}})));
    auto bundle = std::make_shared<UserProfileData>(42);
    // propertyChange is listened to as well, to show that a compact profile is announced by its
    // own event alone.
    auto heard = listenTo(*bundle, {"baseProfileInfoChanged", "propertyChange"});

    EXPECT_EQ(bundle->baseProfileInfo(), nullptr);
    EXPECT_EQ(bundle->baseProfileInfo(), nullptr);  // waiting: asks nothing more
    settle();
    EXPECT_EQ(calls("getBaseProfileInfos"), 1) << "one request, in the cache's next frame";
    ASSERT_TRUE(wait([&] { return bundle->baseProfileInfo() != nullptr; }));
    EXPECT_EQ(bundle->baseProfileInfo()->name().str(), "Kim");
    EXPECT_EQ(bundle->baseProfileInfo(), host->getBaseProfileInfo(42)) << "the cache's record itself";
    EXPECT_EQ(*heard, std::vector<std::string>{"baseProfileInfoChanged"});

    // A record the cache holds already is taken at once and announced by no event.
    auto second = std::make_shared<UserProfileData>(42);
    auto quiet = listenTo(*second, {"baseProfileInfoChanged"});
    EXPECT_EQ(second->baseProfileInfo(), bundle->baseProfileInfo());
    EXPECT_TRUE(quiet->empty());
    settle();
    EXPECT_EQ(calls("getBaseProfileInfos"), 1);
}

TEST_F(ProfileBundleTest, TheCacheHandsOutOneBundlePerIdAndTheOwnOneNeverFetchesItsProfile) {
    auto bundle = host->getUserProfileData(42);
    EXPECT_EQ(host->getUserProfileData(42), bundle);
    EXPECT_NE(host->getUserProfileData(43), bundle);
    // The call through the context's stub reaches the same cache and gives the same object, not a
    // copy.
    auto viaContext = IProfileHost::Stub(Contexts::get(contexts::ProfileManager)).getUserProfileData(42);
    EXPECT_EQ(viaContext, bundle);
    auto pet = host->getPetProfileData(Text("42-1"));
    EXPECT_EQ(host->getPetProfileData(Text("42-1")), pet);
    EXPECT_NE(host->getPetProfileData(Text("42-2")), pet);

    auto own = host->getUserProfileData(kOwnId);
    EXPECT_EQ(own->profileInfo(), user->profile());
    settle();
    EXPECT_EQ(calls("getProfileInfo"), 0);
}

TEST_F(ProfileBundleTest, AFailedFetchAsksAgainOnlyAfterTheNextPoll) {
    // The first reply leaves 43 out, which fails the wait of its readers.
    world.script("ProfileService", "getBaseProfileInfos", 1, WorldReply::ok(compacts({})));
    // The third argument counts the calls: the first request gets the empty list, the second the
    // one with 43.
    world.script("ProfileService", "getBaseProfileInfos", 2, WorldReply::ok(compacts({{43, "Lou"}})));
    auto bundle = std::make_shared<UserProfileData>(43);
    auto heard = listenTo(*bundle, {"baseProfileInfoChanged"});
    EXPECT_EQ(bundle->baseProfileInfo(), nullptr);
    ASSERT_TRUE(frameThen([&] { return calls("getBaseProfileInfos") == 1; }));
    settle();
    // By now the wait has failed. Reading again returns null without a new request, since the
    // failure holds until the poll.
    EXPECT_EQ(bundle->baseProfileInfo(), nullptr);
    settle();
    EXPECT_EQ(calls("getBaseProfileInfos"), 1) << "no retry before the poll";

    // Stops one second short of the poll, to show that the failed state lasts the full interval.
    loop->advance(ProfileHost::pollingInterval - 1000);
    EXPECT_EQ(bundle->baseProfileInfo(), nullptr);
    settle();
    EXPECT_EQ(calls("getBaseProfileInfos"), 1);

    loop->advance(1000);  // "pollNotification"
    EXPECT_EQ(calls("getBaseProfileInfos"), 1) << "the poll itself asks nothing";
    // The poll only lifts the block; this read is what asks again, and the frame below sends it.
    EXPECT_EQ(bundle->baseProfileInfo(), nullptr);
    ASSERT_TRUE(frameThen([&] { return bundle->baseProfileInfo() != nullptr; }));
    EXPECT_EQ(calls("getBaseProfileInfos"), 2);
    EXPECT_EQ(bundle->baseProfileInfo()->name().str(), "Lou");
    EXPECT_EQ(*heard, std::vector<std::string>{"baseProfileInfoChanged"});
}

TEST_F(ProfileBundleTest, OnlineStateAndFullProfileArriveWithTheirEvents) {
    auto states = makeObject();
    // The reply maps the id, as a string key, to the state's text, which comes back as isrn().
    states->set(Text("44"), Value(Text("1-25-0")));
    world.script("ProfileService", "getOnlineStates", 1, WorldReply::ok(Value(states)));
    world.script("ProfileService", "getProfileInfo", 1,
                 WorldReply::ok(typedObject("com.kalvo.domain.ExternalProfileInfo",
                                            {{"profileId", Value(44.0)}, {"name", Value(Text("Mo"))}})));
    auto bundle = std::make_shared<UserProfileData>(44);
    auto heard = listenTo(*bundle, {"propertyChange", "profileInfoChanged"});
    EXPECT_EQ(bundle->profileInfo(), nullptr);
    EXPECT_EQ(bundle->onlineStatus(), nullptr);
    ASSERT_TRUE(wait([&] { return calls("getProfileInfo") == 1; })) << "a full profile goes out at once";
    EXPECT_EQ(calls("getOnlineStates"), 0) << "an online state waits for the frame";
    ASSERT_TRUE(frameThen([&] { return bundle->onlineStatus() && bundle->profileInfo(); }));
    EXPECT_EQ(bundle->onlineStatus()->isrn().str(), "1-25-0");
    EXPECT_EQ(bundle->profileInfo()->name().str(), "Mo");
    // The two replies come from separate requests, so their order is not fixed and the list is
    // sorted before comparing.
    std::sort(heard->begin(), heard->end());
    EXPECT_EQ(*heard, (std::vector<std::string>{"profileInfoChanged", "propertyChange onlineStatus"}));
}

TEST_F(ProfileBundleTest, RecordsEnterOnlyByAFetchAndTheOwnProfileIsNeverFetched) {
    auto bundle = std::make_shared<UserProfileData>(45);
    // The setters for fetched records refuse outside values by throwing, and the message names the
    // cache method to use instead.
    EXPECT_EQ(errorOf([&] { bundle->setBaseProfileInfo(std::make_shared<BaseProfileInfo>()); }),
              "use updateBaseProfileInfo method in profileHost to update the baseProfileInfo");
    EXPECT_EQ(errorOf([&] { bundle->setOnlineStatus(std::make_shared<OnlineStatus>()); }),
              "use updateOnlineStatus method in profileHost to update the onlineStatus");
    EXPECT_NE(errorOf([&] { bundle->setProfileInfo(std::make_shared<ExternalProfileInfo>()); }), "no error");
    auto pet = std::make_shared<PetProfileData>(Text("45-7"));
    EXPECT_EQ(errorOf([&] { pet->setBaseProfileInfo(std::make_shared<BasePetProfile>()); }),
              "use updateBaseProfileInfo method in profileHost to update the baseProfileInfo");
    EXPECT_NE(errorOf([&] { pet->setProfileInfo(std::make_shared<PetProfile>()); }), "no error");
    EXPECT_EQ(bundle->baseProfileInfo(), nullptr) << "the failed sets left nothing";

    auto own = std::make_shared<UserProfileData>(kOwnId);
    auto view = user->profile();
    // The own profile has its own way in: this internal call hands over the user's view, and reads
    // then return it without a request.
    UserProfileData::kalvo_internal::setMyProfileInfo(*own, view);
    EXPECT_EQ(own->profileInfo(), view);
    settle();
    EXPECT_EQ(calls("getProfileInfo"), 0);
}

TEST_F(ProfileBundleTest, APetBundleFetchesItsCompactProfileInTheFrameAndItsFullProfileAtOnce) {
    world.script("ProfileService", "getBasePetProfiles", 1,
                 WorldReply::ok(Value(std::static_pointer_cast<Object>(
                     makeArray({typedObject("com.kalvo.domain.BasePetProfile", {{"profileId", Value(Text("123-456"))},
                                                                                {"name", Value(Text("Rex"))}})})))));
    world.script("ProfileService", "getPetProfile", 1,
                 WorldReply::ok(typedObject("com.kalvo.domain.PetProfile",
                                            {{"profileId", Value(Text("123-456"))}, {"level", Value(4)}})));
    auto pet = std::make_shared<PetProfileData>(Text("123-456"));
    auto heard = listenTo(*pet, {"baseProfileInfoChanged", "profileInfoChanged"});
    EXPECT_EQ(pet->profileId().str(), "123-456");
    EXPECT_EQ(pet->baseProfileInfo(), nullptr);
    EXPECT_EQ(pet->profileInfo(), nullptr);
    // Waits without a tick: the full profile needs no frame, while the compact one is still held
    // back. That fixes the order of the two events below.
    ASSERT_TRUE(wait([&] { return pet->profileInfo() != nullptr; }));
    EXPECT_EQ(calls("getBasePetProfiles"), 0);
    ASSERT_TRUE(frameThen([&] { return pet->baseProfileInfo() != nullptr; }));
    EXPECT_EQ(pet->baseProfileInfo()->name().str(), "Rex");
    // The owner comes out of the pet id, the number before the dash: 123-456 gives 123.
    EXPECT_EQ(pet->baseProfileInfo()->owner(), 123);
    EXPECT_EQ(pet->profileInfo()->level(), 4);
    EXPECT_EQ(*heard, (std::vector<std::string>{"profileInfoChanged", "baseProfileInfoChanged"}));
}

TEST_F(ProfileBundleTest, PositionAndPrivateChatFlagsAnnounceWhatTheyPromise) {
    auto bundle = std::make_shared<UserProfileData>(46);
    auto pet = std::make_shared<PetProfileData>(Text("46-1"));
    auto heard = listenTo(*bundle, {"avatarScreenPositionChanged", "privateChatMessagingPendingChanged",
                                    "isPrivateChatAllowedChanged", "propertyChange"});
    auto petHeard = listenTo(*pet, {"avatarScreenPositionChanged"});
    auto point = std::make_shared<P2D>();
    bundle->setAvatarScreenPosition(point);
    bundle->setAvatarScreenPosition(point);                    // the same object: nothing
    bundle->setAvatarScreenPosition(std::make_shared<P2D>());  // equal but another: announced
    bundle->setAvatarScreenPosition(nullptr);                  // left the room
    bundle->setAvatarScreenPosition(nullptr);
    pet->setAvatarScreenPosition(point);
    // The pending flag is announced on a change only, the allowed flag on each set, so the second
    // pair of calls gives two events.
    bundle->setPrivateChatMessagePending(true);
    bundle->setPrivateChatMessagePending(true);
    bundle->setIsPrivateChatAllowed(true);
    bundle->setIsPrivateChatAllowed(true);
    bundle->setProfileId(46);
    bundle->setProfileId(47);
    // Positions are compared by object, giving three events for five calls: the first point, the
    // other point and the null that follows. Setting the profile id to its old 46 gives none,
    // setting 47 gives one.
    EXPECT_EQ(*heard, (std::vector<std::string>{"avatarScreenPositionChanged", "avatarScreenPositionChanged",
                                                "avatarScreenPositionChanged", "privateChatMessagingPendingChanged",
                                                "isPrivateChatAllowedChanged", "isPrivateChatAllowedChanged",
                                                "propertyChange profileId"}));
    EXPECT_EQ(*petHeard, std::vector<std::string>{"avatarScreenPositionChanged"});
    const IAvatarPositionDispatcher& follower = *pet;
    EXPECT_EQ(follower.avatarScreenPosition(), point);
}

TEST_F(ProfileBundleTest, TheCachedFullProfileOfAUserFollowsTheFriendshipChanges) {
    world.script("ProfileService", "getProfileInfo", 1,
                 WorldReply::ok(typedObject("com.kalvo.domain.ExternalProfileInfo",
                                            {{"profileId", Value(48.0)}, {"name", Value(Text("Noa"))}})));
    // On the cache itself a missing record throws ItemPendingError, where a bundle would return
    // null. The same call starts the request, which needs no frame.
    EXPECT_THROW(host->getExternalProfileInfo(48), ItemPendingError);
    ASSERT_TRUE(wait([&] { return host->hasExternalProfileInfo(48); }));
    auto full = host->getExternalProfileInfo(48);
    EXPECT_EQ(full->friendshipStatus()->val().str(), "NONE");

    // The test keeps the pointer in full across these changes, so the cached record has to be
    // updated in place and not replaced.
    UserData::kalvo_internal::setFriendshipStatus(*user, 48, FriendshipStatus::APPLIED_BY_OTHER);
    EXPECT_EQ(full->friendshipStatus()->val().str(), "APPLIED_BY_OTHER");
    auto friends = std::make_shared<platform::ArrayCollection>();
    auto info = std::make_shared<FriendInfo>();
    info->setId(48);
    info->setLevel(6);
    friends->addItem(Value(std::static_pointer_cast<Object>(info)));
    // Being in the friend list is enough: the entry for 48 turns the status from APPLIED_BY_OTHER
    // to FRIENDS without a status call.
    UserData::kalvo_internal::setFriendsInfos(*user, friends, nullptr);
    EXPECT_EQ(full->friendshipStatus()->val().str(), "FRIENDS");

    // A confirmed friendship asks for the friend's online state in the cache's next frame.
    UserData::kalvo_internal::setFriendshipStatus(*user, 48, FriendshipStatus::FRIENDS, 6);
    EXPECT_EQ(calls("getOnlineStates"), 0);
    ASSERT_TRUE(frameThen([&] { return calls("getOnlineStates") == 1; }));
    EXPECT_NE(world.calls("ProfileService", "getOnlineStates").front().arguments.find("48"), std::string::npos);
}

}  // namespace
}  // namespace kalvo::rpctest
