/*
 * Runs two complete clients, Ann and Bob, against one test world and follows friendship notices
 * from a request by one to the lists of the other. A notice comes over the user channel, where the
 * handler set up in connect passes its envelope to the post office, which files it and updates the
 * profile. Each test begins with connectBoth, since nothing arrives before the channel stands.
 * After that, in runs code within one client's runtime and run drives the clients until a
 * condition holds. What the server heard is read from the world, and what a client did from its
 * lists and its log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/profile/ProfileHost.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/rpc/RPCManager.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/content/NotificationTarget.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/alert/MessagingData.h"
#include "module/alert/MessagingMediator.h"
#include "platform/events/Event.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/value/Coerce.h"
#include "support/client/Clients.h"
#include "support/client/RecordingNeighbours.h"
#include "support/world/TestWorld.h"
#include "support/world/services/GiftService.h"
#include "support/world/services/NotificationService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RoomService.h"

namespace kalvo {
namespace {

using testing::Friendships;
using testing::TestWorld;

constexpr int32_t kAnn = 1001;
constexpr int32_t kBob = 1002;

// One client signed on as `id`, with the notification centre of the client in "com.kalvo::Alert"
// and the user channel's notices handed to it as the user session controller hands them.
struct Client : testing::RunningClient {
    Client(TestWorld& world, int32_t id) : RunningClient(world, id), id(id) {
        registerDomainTypeBridges(TypeBridges::of(runtime()));
        profile->setProfileId(static_cast<uint32_t>(id));
        // Any count above one will do, as some event notices are refused during a first session.
        profile->setSessionCount(5);
        profile->setSocialNetworkFriendInfos(std::make_shared<DictionaryCollection>(Text("profileId")));
        // The lists start empty and not null, because offeredBy and the blacklisting test use them
        // without asking.
        profile->setFriendshipOfferProfileIds(std::make_shared<ArrayCollection>());
        profile->setBlacklistedProfileIds(std::make_shared<ArrayCollection>());
        auto base = std::make_shared<BaseProfileInfo>();
        base->setProfileId(static_cast<uint32_t>(id));
        profile->setBaseProfileInfo(base);
        record->setProfile(profile);
        record->setProfileId(id);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade->createContext(Text(contexts::User), Text(), {}, {host});
        // Bus calls are written to log as text, which is what logged searches, for instance "bus
        // friendshipStatusChange 1002 APPLIED_BY_OTHER".
        usertest::recordBusCalls(*facade, log);
        facade->createContext(Text(contexts::UserTaskManager), Text(), {},
                              {std::make_shared<usertest::TaskManager>(log)});
        facade->createContext(contexts::AppRating, Text(), {}, {std::make_shared<usertest::AppRating>(log)});
        facade->createContext(Text(contexts::ErrorManager), Text(), {},
                              {std::make_shared<usertest::ErrorManager>(log)});
        rpc = RPCManager::create(Text(world.brokerUrls()), user, nullptr);
        facade->createContext(Text(contexts::RPCManager), Text(), {}, {rpc});
        rpc->setCredentials(Text(std::to_string(id)), Text("secret"));
        cache = ProfileHost::create(rpc, stage);
        facade->createContext(Text(contexts::ProfileManager), Text(), {}, {cache});
        // The context takes the lists and the post office that works on them. The handler in
        // connect finds the office through this context, so it has to exist before the channel is
        // opened.
        facade->createContext(Text(contexts::Alert), Text(), {data}, {office});
    }
    // The connection is shut down first, while the objects it may still call are alive. The cache
    // was made from rpc and is let go before it; the facade with its contexts follows.
    ~Client() override {
        if (rpc) rpc->disableRPC();
        cache.reset();
        rpc.reset();
        facade.reset();
        repository.reset();
    }

    // Connects the user channel; its notices go to the centre.
    void connect() {
        // Two clients live in one process, and Contexts::get is not told which one is meant. The
        // scope makes this client's runtime the current one for the length of the call.
        Runtime::Scope scope(runtime());
        // Anything that is not a message event with an envelope as its body is passed over: each
        // step yields null when the one before it did, and just a real envelope reaches the post
        // office.
        auto handler = std::make_shared<Function>([](Args args) {
            auto event = args.empty() ? nullptr : args[0].as<platform::MessageEvent>();
            auto envelope = event && event->message ? event->message->body.as<NotificationEnvelope>() : nullptr;
            if (envelope) IMessagingPostOffice::Stub(Contexts::get(contexts::Alert)).addNotificationEnvelope(envelope);
            return Value();
        });
        auto handlers = makeObject();
        handlers->set(Text(Friendships::notificationType), Value(std::make_shared<MessageHandlerDescriptor>(handler)));
        auto messaging = IMessagingManager::Stub(Contexts::get(contexts::RPCManager));
        // The handler is in place before the channel is connected, so a notice that follows at
        // once finds it.
        messaging.addUserHandlers(handlers);
        // The flag is set by the answer and not by the call, so connectBoth can wait for the
        // channel to stand.
        messaging.connectUser(makeResponder([this](const Value&) { connected = true; }));
    }
    // The lists holding the key, as letters in the order of allTargets.
    std::string listsOf(const std::string& key) {
        return in([&] {
            // The letters are matched to allTargets by position, so the two must keep the same
            // order and length. A key in the alert stack and the friendship list gives "AF", and
            // an empty string means that no list holds it.
            static constexpr const char* letters[] = {"A", "M", "H", "E", "F", "G", "T"};
            std::string out;
            for (std::size_t i = 0; i < NotificationTarget::allTargets.size(); ++i)
                if (auto list = data->list(NotificationTarget::allTargets[i]); list && list->hasKey(Text(key)))
                    out += letters[i];
            return out;
        });
    }
    bool offeredBy(int32_t other) {
        return in([&] {
            // The entries are untyped values, so each is turned into a number before it is
            // compared with the id.
            for (const Value& v : profile->friendshipOfferProfileIds()->items())
                if (platform::toNumber(v) == other) return true;
            return false;
        });
    }
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    int32_t id;
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    // Members are initialised in the order they are declared, so record has to stand above user,
    // which is built from it.
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<MessagingData> data = std::make_shared<MessagingData>();
    std::shared_ptr<MessagingMediator> office = std::make_shared<MessagingMediator>();
    // This and the cache stay null until the constructor body creates them, which is why the
    // destructor asks before it shuts the connection down.
    std::shared_ptr<RPCManager> rpc;
    std::shared_ptr<ProfileHost> cache;
    std::vector<std::string> log;
    bool connected = false;
};

class FriendshipNoticesEndToEndTest : public ::testing::Test {
protected:
    FriendshipNoticesEndToEndTest() : profiles(world), notifications(world), gifts(world), rooms(world) {
        world.addListener("s1.kalvo.test");
        service.addUser(kAnn, 12);
        service.addUser(kBob, 31);
        // The clients collection owns what it starts; ann and bob merely point into it. The
        // listener and both users are set up first, as a client begins to work against the world
        // from here on.
        ann = &clients.start<Client>(world, kAnn);
        bob = &clients.start<Client>(world, kBob);
    }
    // The hosts are stopped while both clients still exist, and the clock is then moved on in
    // three steps so that they can deal with the lost connection before the members are destroyed.
    ~FriendshipNoticesEndToEndTest() override {
        for (const auto& host : world.hosts()) world.stopListener(host);
        for (int i = 0; i < 3; ++i) clients.advance(1000);
    }
    bool run(const std::function<bool()>& pred) { return clients.runUntil(pred, 20000); }
    void connectBoth() {
        // A client has no channel to open until its service repository has arrived, so both are
        // waited for before either connects.
        ASSERT_TRUE(run([&] { return ann->rpc->serviceRepository() && bob->rpc->serviceRepository(); }));
        ann->connect();
        bob->connect();
        ASSERT_TRUE(run([&] { return ann->connected && bob->connected; }));
        // The stored notices load as after the first room entry; from then on the blacklist is heard.
        for (Client* c : {ann, bob}) c->in([&] { c->office->syncMessages(); });
        ASSERT_TRUE(run([&] {
            return ann->in([&] { return ann->office->notificationInitiallyLoaded(); }) &&
                   bob->in([&] { return bob->office->notificationInitiallyLoaded(); });
        }));
    }

    // The world is declared first and so destroyed last, after the services and clients that refer
    // to it. The reference to friendships likewise needs profiles above it.
    TestWorld world;
    testing::ProfileService profiles;
    testing::NotificationService notifications;
    testing::GiftService gifts;
    testing::RoomService rooms;
    Friendships& service = profiles.friendships();
    testing::Clients clients;
    Client* ann = nullptr;
    Client* bob = nullptr;
};

TEST_F(FriendshipNoticesEndToEndTest, AnOfferIsKeptCountedReadAndGoesWithItsBlacklistedSender) {
    connectBoth();
    bob->in([&] { bob->user->requestFriendship(kAnn, Text("hi")); });
    // A notice is keyed by the other party, so Bob's offer appears at Ann's as FRIENDSHIP_1002.
    const std::string key = "FRIENDSHIP_" + std::to_string(kBob);
    ASSERT_TRUE(run([&] { return !ann->listsOf(key).empty(); }));
    EXPECT_EQ(ann->listsOf(key), "AF");
    // One notice stands in two lists and counts as unread in each.
    EXPECT_EQ(ann->in([&] { return ann->data->friendshipNotificationListUnreadCount(); }), 1);
    EXPECT_EQ(ann->in([&] { return ann->data->alertStackUnreadCount(); }), 1);
    EXPECT_TRUE(ann->offeredBy(kBob));
    EXPECT_TRUE(ann->logged("bus friendshipStatusChange " + std::to_string(kBob) + " APPLIED_BY_OTHER"));

    // Reading it zeroes both counters; an offer's reading tells the server nothing.
    ann->in([&] { ann->office->markNotificationEnvelopeRead(Text(key), true); });
    EXPECT_EQ(ann->in([&] { return ann->data->friendshipNotificationListUnreadCount(); }), 0);
    EXPECT_EQ(ann->in([&] { return ann->data->alertStackUnreadCount(); }), 0);
    EXPECT_TRUE(world.calls("NotificationService", "markFriendshipNotificationAsRead").empty());

    // A private-message alert of Bob's beside it; blacklisting Bob takes both.
    ann->in([&] {
        auto chat = std::make_shared<PrivateChatMessage>();
        chat->setSenderId(kBob);
        // This alert is made within Ann's client and does not travel. The post office forms its
        // key from the sender id, which gives PRIVATECHATALERT_1002.
        ann->office->addNotificationEnvelope(ann->office->createNotificationEnvelope(chat));
    });
    EXPECT_EQ(ann->listsOf("PRIVATECHATALERT_" + std::to_string(kBob)), "A");
    ann->in([&] {
        // The id is added before the event goes out, since whoever hears the event reads the list
        // as it is then.
        ann->profile->blacklistedProfileIds()->addItem(Value(kBob));
        ann->user->dispatchEvent(std::make_shared<platform::Event>(Text(UserData::BLACKLISTED_PROFILE_IDS_CHANGED)));
    });
    // Gives the client time to act on the event; the lists are not expected to have changed by the
    // time dispatchEvent returns.
    clients.advance(100);
    EXPECT_EQ(ann->listsOf(key), "");
    EXPECT_EQ(ann->listsOf("PRIVATECHATALERT_" + std::to_string(kBob)), "");
    EXPECT_EQ(ann->in([&] { return ann->data->alertStackUnreadCount(); }), 0);
}

TEST_F(FriendshipNoticesEndToEndTest, AnAcceptanceReachesTheOffererAndACancellationTakesItsNotice) {
    connectBoth();
    bob->in([&] { bob->user->requestFriendship(kAnn, Text("hi")); });
    const std::string offerKey = "FRIENDSHIP_" + std::to_string(kBob);
    ASSERT_TRUE(run([&] { return !ann->listsOf(offerKey).empty(); }));

    // Ann accepts: her offer notice goes; Bob keeps the acceptance, at Ann's level.
    ann->in([&] { ann->user->acceptFriendship(kBob); });
    // The same friendship has a key of its own on each side: Ann holds FRIENDSHIP_1002 and Bob
    // FRIENDSHIP_1001.
    const std::string acceptedKey = "FRIENDSHIP_" + std::to_string(kAnn);
    ASSERT_TRUE(run([&] { return !bob->listsOf(acceptedKey).empty(); }));
    EXPECT_EQ(bob->listsOf(acceptedKey), "AF");
    EXPECT_TRUE(bob->logged("bus friendshipStatusChange " + std::to_string(kAnn) + " FRIENDS"));
    // The two clients learn of the acceptance independently, so Bob having his notice does not
    // mean that Ann's has gone yet, and it is waited for on its own.
    ASSERT_TRUE(run([&] { return ann->listsOf(offerKey).empty(); }));

    // Bob reads it with the server: the acceptor is reported.
    bob->in([&] { bob->office->markNotificationEnvelopeRead(Text(acceptedKey), true); });
    ASSERT_TRUE(run([&] { return !world.calls("NotificationService", "markFriendshipNotificationAsRead").empty(); }));
    // The world records arguments as text, so a call with the one id 1001 reads "[1001]".
    EXPECT_EQ(world.calls("NotificationService", "markFriendshipNotificationAsRead").front().arguments,
              "[" + std::to_string(kAnn) + "]");

    // Ann ends it: Bob's notice of her goes and the state is NONE.
    ann->in([&] { ann->user->cancelFriendship(kBob); });
    // The notice disappears although Bob has read it: the cancellation removes by key, whatever
    // the read mark says.
    ASSERT_TRUE(run([&] { return bob->listsOf(acceptedKey).empty(); }));
    EXPECT_TRUE(bob->logged("bus friendshipStatusChange " + std::to_string(kAnn) + " NONE"));
}

// The read marks and the membership news that the rules send reach their services.
TEST_F(FriendshipNoticesEndToEndTest, ReadRulesAndMembershipNewsReachTheirServices) {
    connectBoth();
    ann->in([&] {
        auto gift = std::make_shared<FunctionalRlpGift>();
        gift->setSenderProfileId(kBob);
        gift->setGiftProjectId(43);
        // This envelope is built by hand because a generic notice made by the post office ends in
        // a random number. The read rule takes its id from the key, so GN_57 is what makes 57 the
        // reported number.
        auto generic = std::make_shared<NotificationEnvelope>();
        generic->setContent(Value(std::static_pointer_cast<Object>(std::make_shared<GenericUserNotification>())));
        generic->setKey(Text("GN_57"));
        ann->office->addNotificationEnvelope(ann->office->createNotificationEnvelope(gift));
        ann->office->addNotificationEnvelope(generic);
        // The server flag is true for both readings, as without it neither would be reported. The
        // gift's key comes from its project id 43.
        ann->office->markNotificationEnvelopeRead(Text("GIFT_43"), true);
        ann->office->markNotificationEnvelopeRead(Text("GN_57"), true);
        // In a room, a change of the own membership is told to the room's users.
        ann->record->setCurrentRoom(Text("0-5-1"));
        auto change = std::make_shared<VipStatusChangedMessage>();
        change->setVipExpiryDelta(3600);
        ann->office->addNotificationEnvelope(ann->office->createNotificationEnvelope(change));
    });
    // The three calls go to different services and may arrive in any order, so the wait asks for
    // all of them before one is examined.
    ASSERT_TRUE(run([&] {
        return !gifts.readMarks().empty() &&
               !world.calls("NotificationService", "markGenericNotificationAsRead").empty() &&
               !world.calls("RoomService", "informUsersAboutVipChange").empty();
    }));
    EXPECT_EQ(gifts.readMarks().front().giftProjectId, 43);
    EXPECT_EQ(world.calls("NotificationService", "markGenericNotificationAsRead").front().arguments, "[57]");
    // The change envelope was not kept in a list, but its VIP time has reached the profile.
    EXPECT_EQ(ann->in([&] { return ann->user->profile()->vipExpiryDelta(); }), 3600);
}

// A client that publishes a notice of its own to another user's channel changes nothing there:
// the broker's stamp marks it as a client's, and notices come from the servers only.
TEST_F(FriendshipNoticesEndToEndTest, ANoticePublishedByAClientChangesNothing) {
    connectBoth();
    // The envelope has the class, key and message type of a genuine offer. What sets it apart is
    // that a client sends it, so a refusal can have no other cause.
    bob->in([&] {
        auto offer = std::make_shared<FriendshipOfferMessage>();
        offer->setProfileId(kBob);
        auto envelope = std::make_shared<NotificationEnvelope>();
        envelope->setContent(Value(std::static_pointer_cast<Object>(offer)));
        envelope->setKey(Text("FRIENDSHIP_" + std::to_string(kBob)));
        auto message = std::make_shared<platform::AsyncMessage>();
        message->setHeader("KalvoType", Value(Text(Friendships::notificationType)));
        message->body = Value(std::static_pointer_cast<Object>(envelope));
        IMessagingManager::Stub(Contexts::get(contexts::RPCManager)).sendToUser(kAnn, message);
    });
    // First the message must be known to have reached the broker. The further two seconds give it
    // time to arrive at Ann's, as otherwise finding nothing there would prove nothing.
    ASSERT_TRUE(run([&] { return !world.published().empty(); }));
    clients.advance(2000);
    // Three traces are checked, as an offer that got through would show in the lists, in the
    // offered state and on the bus.
    EXPECT_EQ(ann->listsOf("FRIENDSHIP_" + std::to_string(kBob)), "");
    EXPECT_FALSE(ann->offeredBy(kBob));
    EXPECT_FALSE(ann->logged("bus friendshipStatusChange " + std::to_string(kBob) + " APPLIED_BY_OTHER"));

    // The same offer made through the server arrives on that channel and is kept.
    bob->in([&] { bob->user->requestFriendship(kAnn, Text("hi")); });
    // Shows that the channel was working all along, so the silence before was a refusal and not a
    // lost connection.
    ASSERT_TRUE(run([&] { return !ann->listsOf("FRIENDSHIP_" + std::to_string(kBob)).empty(); }));
    EXPECT_TRUE(ann->offeredBy(kBob));
}

}  // namespace
}  // namespace kalvo
