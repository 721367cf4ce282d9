/*
 * Runs two signed-on clients against one test world and follows a friendship from offer through
 * acceptance to its end, then the refusals. A call on one client's user data goes to the world's
 * profile service, which pushes a notification to the other client over its user channel. There a
 * handler passes it to setFriendshipStatus, which updates the friend and offer lists. Side effects
 * such as tasks, alerts and bus events end up in each client's log as text lines, which the tests
 * search. Both clients must be logged in and connected before an offer is made, or the push has no
 * listener.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/external/AppRatingCondition.h"
#include "core/profile/ProfileHost.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/rpc/RPCManager.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "platform/display/Stage.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/remoting/MessagingClasses.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "support/client/Clients.h"
#include "support/client/RecordingNeighbours.h"
#include "support/world/TestWorld.h"
#include "support/world/services/ProfileService.h"

namespace kalvo {
namespace {

using testing::Friendships;
using testing::ProfileService;
using testing::TestWorld;
using namespace usertest;

// One client, signed on as `id`: its user data with an own profile, the remote-call manager logged
// in under the id, the profile cache on its stage, the user channel, and recording neighbours. In
// place of the notification centre a handler applies the pushed friendship notifications through
// setFriendshipStatus.
struct Client : testing::RunningClient {
    // Builds the client from the inside out: the profile first, then the contexts that answer with
    // recorders, and last the remote-call manager and the profile cache, which is created with
    // that manager.
    Client(TestWorld& world, int32_t id) : RunningClient(world, id), id(id) {
        profile = std::make_shared<MyProfileInfoImpl>();
        profile->setProfileId(static_cast<uint32_t>(id));
        // Keyed by profileId, which is what lets the test fetch a single friend with itemByKey.
        profile->setSocialNetworkFriendInfos(std::make_shared<DictionaryCollection>(Text("profileId")));
        profile->setFriendshipOfferProfileIds(std::make_shared<ArrayCollection>());
        // The record behind the user data shares this profile object, so the test sees the changes
        // made by UserData directly in its own pointer.
        record->setProfile(profile);
        record->setProfileId(id);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade->createContext(contexts::User, Text(), {}, {host});

        // The bus and the recording neighbours write into the same log, so one search covers them
        // all.
        recordBusCalls(*facade, log);
        facade->createContext(contexts::Alert, Text(), {}, {std::make_shared<PostOffice>(log)});
        facade->createContext(contexts::UserTaskManager, Text(), {}, {std::make_shared<TaskManager>(log)});
        facade->createContext(contexts::AppRating, Text(), {}, {std::make_shared<AppRating>(log)});
        facade->createContext(contexts::ErrorManager, Text(), {}, {std::make_shared<ErrorManager>(log)});

        rpc = RPCManager::create(Text(world.brokerUrls()), user, nullptr);
        facade->createContext(contexts::RPCManager, Text(), {}, {rpc});
        // The login name is the profile id as text, which ties this client's connection to its
        // user in the world.
        rpc->setCredentials(Text(std::to_string(id)), Text("secret"));
        cache = ProfileHost::create(rpc, stage);
        facade->createContext(contexts::ProfileManager, Text(), {}, {cache});
    }
    ~Client() override {
        // Remote calls are switched off before anything is let go. The cache goes before the
        // manager it was created with, and the facade holding the contexts goes after both.
        if (rpc) rpc->disableRPC();
        cache.reset();
        rpc.reset();
        facade.reset();
        repository.reset();
    }

    // Connects the user channel with the stand-in for the notification centre.
    void listenForFriendships() {
        // Two clients live side by side, so this one's runtime has to be current while the handler
        // is made and the manager is looked up.
        Runtime::Scope scope(runtime());
        auto handler = std::make_shared<Function>([this](Args args) {
            // Each step gives null when the one before it did or when the type does not fit, so a
            // message that is no notification envelope ends at the check for content without any
            // change.
            auto event = args.empty() ? nullptr : args[0].as<platform::MessageEvent>();
            auto envelope = event && event->message ? event->message->body.as<NotificationEnvelope>() : nullptr;
            auto content = envelope ? envelope->content().asObject() : nullptr;
            if (!content) return Value();
            const int32_t other = platform::toInt32(content->get("profileId"));
            const std::string type(content->classInfo().qualifiedName());
            // The three names are searched as substrings and none contains another:
            // "FriendshipOfferAcceptanceMessage" does not include "FriendshipOfferMessage". Only
            // the acceptance carries a level to pass on; any other type is ignored.
            if (type.find("FriendshipOfferAcceptanceMessage") != std::string::npos)
                UserData::kalvo_internal::setFriendshipStatus(*user, other, FriendshipStatus::FRIENDS,
                                                              platform::toInt32(content->get("level")));
            else if (type.find("FriendshipOfferMessage") != std::string::npos)
                UserData::kalvo_internal::setFriendshipStatus(*user, other, FriendshipStatus::APPLIED_BY_OTHER);
            else if (type.find("FriendshipCanceledMessage") != std::string::npos)
                UserData::kalvo_internal::setFriendshipStatus(*user, other, FriendshipStatus::NONE);
            return Value();
        });
        auto handlers = makeObject();
        handlers->set(Text(Friendships::notificationType), Value(std::make_shared<MessageHandlerDescriptor>(handler)));
        auto messaging = IMessagingManager::Stub(Contexts::get(contexts::RPCManager));
        // Added before connecting, so a notification that arrives as soon as the channel is up
        // already finds its handler.
        messaging.addUserHandlers(handlers);
        // Set only by a result; a failed connection leaves it false, and the wait in the test runs
        // out.
        messaging.connectUser(makeResponder([this](const Value&) { connected = true; }));
    }

    // Takes only entries with the Kalvo friend flag, so an entry that is merely a social network
    // friend does not count.
    std::vector<int32_t> friendIds() const {
        std::vector<int32_t> ids;
        for (const Value& v : profile->socialNetworkFriendInfos()->items())
            if (auto f = v.as<SocialNetworkFriendInfo>(); f && f->isKalvoFriend()) ids.push_back(f->profileId());
        return ids;
    }
    // The offer list holds plain values, not typed entries, so they are compared as numbers.
    std::vector<double> offers() const {
        std::vector<double> ids;
        for (const Value& v : profile->friendshipOfferProfileIds()->items()) ids.push_back(platform::toNumber(v));
        return ids;
    }
    // Needs the whole line to match; where only part of a line is known, the tests search the log
    // themselves.
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    int32_t id;
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    // Built from the record above, so the two members must stay in this order.
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile;
    std::shared_ptr<RPCManager> rpc;
    std::shared_ptr<ProfileHost> cache;
    std::vector<std::string> log;
    bool connected = false;
};

class FriendshipEndToEndTest : public ::testing::Test {
protected:
    static constexpr int32_t kA = 1234567;
    static constexpr int32_t kB = 7654321;

    FriendshipEndToEndTest() : profile(world) {
        world.addListener("s1.kalvo.test");
        // The levels 12 and 31 differ so that the test can tell whose level ended up in whose
        // list.
        service.addUser(kA, 12);
        service.addUser(kB, 31);
        // The clients stay owned by the collection; these are only pointers into it.
        a = &clients.start<Client>(world, kA);
        b = &clients.start<Client>(world, kB);
    }
    ~FriendshipEndToEndTest() override {
        // The listeners stop while the clients still exist, and three steps of 1000 let them work
        // through what follows from that before the members are destroyed.
        for (const auto& host : world.hosts()) world.stopListener(host);
        for (int i = 0; i < 3; ++i) clients.advance(1000);
    }
    bool run(const std::function<bool()>& pred, int64_t maxMs = 20000) { return clients.runUntil(pred, maxMs); }
    std::vector<std::string> onlineRequestsOf(const Client& c) const {
        // Keeps only the calls that carry this client's id, since both clients ask the same
        // service.
        std::vector<std::string> out;
        for (const auto& call : world.calls("ProfileService", "getOnlineStates"))
            if (call.flexClientId == flexClientOf(c)) out.push_back(call.arguments);
        return out;
    }
    // The client id the world gave a client: the one its friendship calls carried.
    std::string flexClientOf(const Client& c) const {
        // A client is recognised by whom it asked: a call naming kB came from A, and one naming kA
        // from B. Until the client has made such a call the result is empty, so this is of use
        // only after an offer or an acceptance.
        for (const auto& call : world.calls("ProfileService", "requestFriendship"))
            if (call.arguments.find(std::to_string(c.id == kA ? kB : kA)) != std::string::npos)
                return call.flexClientId;
        return {};
    }

    TestWorld world;
    ProfileService profile;
    // Refers into the profile service above, so it must be declared after it.
    Friendships& service = profile.friendships();
    testing::Clients clients;
    Client* a = nullptr;
    Client* b = nullptr;
};

TEST_F(FriendshipEndToEndTest, AnOfferAndItsAcceptanceReachBothFriendListsOverTheUserChannels) {
    // A service repository on both sides shows that the login is through; the user channels are
    // opened only after that.
    ASSERT_TRUE(run([&] { return a->rpc->serviceRepository() && b->rpc->serviceRepository(); }));
    a->listenForFriendships();
    b->listenForFriendships();
    // Both channels must be up before the offer, because each side learns of the other's step only
    // by a push.
    ASSERT_TRUE(run([&] { return a->connected && b->connected; }));

    // A offers: B's stand-in for the notification centre applies the pushed offer.
    a->in([&] { a->user->requestFriendship(kB, Text("hello")); });
    ASSERT_TRUE(run([&] { return !b->offers().empty(); }));
    // The offer is listed at B under the id of the one who made it, and it does not make a friend
    // yet.
    EXPECT_EQ(b->offers(), std::vector<double>{kA});
    EXPECT_TRUE(b->friendIds().empty());
    EXPECT_TRUE(service.hasOffer(kA, kB));
    EXPECT_TRUE(b->logged("bus friendshipStatusChange " + std::to_string(kA) + " APPLIED_BY_OTHER"));
    // Waited for separately: the reply to A and the push to B travel on different connections and
    // may arrive in either order.
    ASSERT_TRUE(run([&] { return a->logged("bus friendshipStatusChange " + std::to_string(kB) + " APPLIED_BY_ME"); }));
    EXPECT_TRUE(a->logged("taskCompleted triggerMakeAFriend"));
    EXPECT_TRUE(a->logged("triggerAppRating AppRatingCondition.FRIENDSHIP_REQUESTS 1"));
    EXPECT_TRUE(a->friendIds().empty());

    // B accepts: B's list gains A at A's level, the offer and A's notification go.
    b->in([&] {
        auto texts = std::make_shared<ResourceBundle>(Text("en_US"), Text("prfile"));
        texts->set(Text("friendshipRequestDefaultMessageText"), Value(Text("Be my friend")));
        // Registered before accepting, since acceptFriendship takes no message and sends this text
        // in its place. The bundle name has to be spelled exactly as it is here for the lookup to
        // succeed.
        ResourceManager::getInstance().addResourceBundle(texts);
        b->user->acceptFriendship(kA);
    });
    ASSERT_TRUE(run([&] { return !b->friendIds().empty(); }));
    EXPECT_EQ(b->friendIds(), std::vector<int32_t>{kA});
    EXPECT_TRUE(b->offers().empty());
    EXPECT_TRUE(b->logged("removeNotificationEnvelope FRIENDSHIP_" + std::to_string(kA)));
    EXPECT_FALSE(b->logged("taskCompleted triggerMakeAFriend")) << "an acceptance is no new friend task";
    // Looks an entry up by its key and expects it to exist; the waits before each use make sure of
    // that, as a missing one would give null.
    auto entryOf = [](Client& c, int32_t id) {
        return std::dynamic_pointer_cast<DictionaryCollection>(c.profile->socialNetworkFriendInfos())
            ->itemByKey(Value(id))
            .as<SocialNetworkFriendInfo>();
    };
    // A's level of 12, stored in B's list.
    EXPECT_EQ(entryOf(*b, kA)->level(), 12);
    EXPECT_TRUE(service.areFriends(kA, kB));
    // An acceptance is itself a requestFriendship call in the other direction, so there are two:
    // A's with "hello" and B's with the default text.
    const auto requests = world.calls("ProfileService", "requestFriendship");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].arguments.find("hello"), std::string::npos) << requests[0].arguments;
    EXPECT_NE(requests[1].arguments.find("Be my friend"), std::string::npos) << "the locale's default text";

    // The acceptance reaches A: A's list gains B at the level it carries, and A asks for B's
    // online state again at its next frame.
    ASSERT_TRUE(run([&] { return !a->friendIds().empty(); }));
    EXPECT_EQ(a->friendIds(), std::vector<int32_t>{kB});
    // The 31 travels in the acceptance message, and the handler passes it on to
    // setFriendshipStatus.
    EXPECT_EQ(entryOf(*a, kB)->level(), 31);
    EXPECT_TRUE(a->logged("bus friendshipStatusChange " + std::to_string(kB) + " FRIENDS"));
    // This request follows at A's next frame, later than the list entry, so it needs its own wait.
    ASSERT_TRUE(run([&] { return !onlineRequestsOf(*a).empty(); }));
    EXPECT_NE(onlineRequestsOf(*a).front().find(std::to_string(kB)), std::string::npos) << onlineRequestsOf(*a).front();

    // A ends it: both lists lose the other, and A's notification of B goes.
    a->in([&] { a->user->cancelFriendship(kB); });
    // A ended it itself, while B hears of it by a push, so the two lists may empty at different
    // moments.
    ASSERT_TRUE(run([&] { return a->friendIds().empty() && b->friendIds().empty(); }));
    EXPECT_TRUE(a->logged("removeNotificationEnvelope FRIENDSHIP_" + std::to_string(kB)));
    EXPECT_TRUE(b->logged("bus friendshipStatusChange " + std::to_string(kA) + " NONE"));
    EXPECT_FALSE(service.areFriends(kA, kB));
}

TEST_F(FriendshipEndToEndTest, RefusalsShowTheirTextAndChangeNothing) {
    // User 555 exists but refuses requests; 999 is never added, so the world does not know it.
    service.addUser(555, 3, /*closedDomain=*/true);
    a->in([&] {
        a->user->requestFriendship(555, Text(), true);
        a->user->requestFriendship(999, Text(), true);
        a->user->cancelFriendship(999);
    });
    // Three calls were made and each must end in an error text. Waiting for all three also means
    // that nothing is still under way when the checks for no change run.
    ASSERT_TRUE(run([&] {
        return std::count_if(a->log.begin(), a->log.end(),
                             [](const std::string& l) { return l.rfind("showErrorText", 0) == 0; }) == 3;
    }));
    EXPECT_TRUE(a->logged("showErrorText 500 You are not allowed to perform this action!"));
    EXPECT_TRUE(a->logged("showErrorText 500 This user cannot be found"));
    // The text for the failed cancel is matched by its start and by the fault code inside it,
    // because the rest of the line is not fixed here.
    EXPECT_TRUE(std::any_of(a->log.begin(), a->log.end(), [](const std::string& l) {
        return l.rfind("showErrorText 500 onFriendshipResignFault", 0) == 0 &&
               l.find("IllegalState.UnknownUser") != std::string::npos;
    })) << ::testing::PrintToString(a->log);
    EXPECT_FALSE(a->logged("taskCompleted triggerMakeAFriend"));
    EXPECT_TRUE(a->friendIds().empty());
    // Only the two requests count; the cancel goes out as a different operation.
    const auto requests = world.calls("ProfileService", "requestFriendship");
    ASSERT_EQ(requests.size(), 2u);
    // The call carries just the id and the message. The third argument, true, stays in the client.
    EXPECT_EQ(requests[0].arguments, "[555, \"\"]") << "without a locale text, the empty text";
    EXPECT_TRUE(a->offers().empty());
}

}  // namespace
}  // namespace kalvo
