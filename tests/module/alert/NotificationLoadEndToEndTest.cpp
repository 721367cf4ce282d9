/*
 * Runs the real post office against a test notification service over the RPC client, to show that
 * stored notices travel from the server into the panel lists and that a read mark travels back.
 * The fixture signs on one user, registers two envelope processors and stores one notice for each
 * before a test starts. Each test then calls syncMessages and waits for the initial load to end,
 * since requests and answers cross asynchronously. The second test makes the service fail, to show
 * that live notices survive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Shared.gen.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/content/NotificationTarget.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/alert/MessagingData.h"
#include "module/alert/MessagingMediator.h"
#include "module/alert/NotificationEnvelopeProcessor.h"
#include "platform/value/Coerce.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/WorldValues.h"
#include "support/world/services/NotificationService.h"

namespace kalvo {
namespace {

using Target = NotificationTarget;
constexpr int32_t kOwnId = 1001;

// A user whose base profile exists from the start. The post office holds back its load until there
// is one, so without it syncMessages would send nothing.
class OwnUser : public rpctest::FakeUserData {
public:
    OwnUser() : FakeUserData(kOwnId, Text("Ann")) {
        own->setProfileId(static_cast<uint32_t>(kOwnId));
        own->setBlacklistedProfileIds(std::make_shared<ArrayCollection>());
        own->setBaseProfileInfo(std::make_shared<BaseProfileInfo>());
    }
    std::shared_ptr<IMyProfileInfo> profile() override { return own; }
    std::shared_ptr<MyProfileInfoImpl> own = std::make_shared<MyProfileInfoImpl>();
};

// The post office of Ann (1001) against the test world's notification service, with a table of
// two classes: friendship offers (friendships and stack) and generic notices (messages and stack,
// read at the server).
class NotificationLoadEndToEndTest : public rpctest::RPCManagerTest {
protected:
    // The context and both processors must be in place before a test syncs, because an envelope
    // whose class has no processor is not kept.
    NotificationLoadEndToEndTest() : service(world) {
        registerDomainTypeBridges(TypeBridges::of(runtime));
        start(user);
        manager->setCredentials(Text(std::to_string(kOwnId)), Text("secret"));
        client.user(user);
        facade->createContext(contexts::Alert, Text(), {data}, {office});
        using P = NotificationEnvelopeProcessor;
        office->registerEnvelopeProcessor(std::make_shared<P>(
            FriendshipOfferMessage::classInfoStatic(), std::vector<P::PreProcessor>{},
            std::vector<std::string_view>{Target::FRIENDSHIP_NOTIFICATION_LIST, Target::ALERT_STACK}, Text("profileId"),
            Text("FRIENDSHIP_")));
        office->registerEnvelopeProcessor(std::make_shared<P>(
            GenericUserNotification::classInfoStatic(), std::vector<P::PreProcessor>{},
            std::vector<std::string_view>{Target::MESSAGE_NOTIFICATION_LIST, Target::ALERT_STACK}, Text(), Text("GN_"),
            nullptr, [o = std::weak_ptr<MessagingMediator>(office)](const P::Envelope& e) {
                // The office keeps its processors, so a strong pointer captured here would form a
                // cycle and neither would be freed. The lock also makes a late call harmless once
                // the office is gone.
                if (auto office = o.lock()) office->markGenericUserNotificationRead(e);
            }));
        const double now = loop->wallTimeMs();
        // The storing order counts: the first test reads the generic notice back as the second
        // stored entry, index 1.
        service.store(kOwnId, "FRIENDSHIP_1002",
                      testing::typedObject("com.kalvo.domain.FriendshipOfferMessage", {{"profileId", Value(1002)}}),
                      now - 60000);
        service.store(kOwnId, "GN_57", testing::typedObject("com.kalvo.domain.GenericUserNotification", {}),
                      now - 1000);
    }
    ~NotificationLoadEndToEndTest() override {
        // Transfers must finish before RPC is disabled and the context shut down, or an answer
        // could arrive for an office already taken apart.
        wait([&] { return HttpClient::of(runtime).activeTransfers() == 0; });
        manager->disableRPC();
        facade->getContextManager().shutdown();
    }
    bool serviceHeard(const std::string& line) {
        // The call reaches the service some time after the office sends it, so its log is polled
        // until the exact line appears. The result is false if the wait gives up.
        return wait([&] {
            auto calls = service.calls(kOwnId);
            return std::find(calls.begin(), calls.end(), line) != calls.end();
        });
    }
    std::vector<std::string> keys(std::string_view target) const {
        std::vector<std::string> out;
        for (const Value& v : data->list(target)->items()) out.push_back(EnvelopeDictionaryCollection::keyOf(v).str());
        return out;
    }

    testing::NotificationService service;
    std::shared_ptr<OwnUser> user = std::make_shared<OwnUser>();
    std::shared_ptr<MessagingData> data = std::make_shared<MessagingData>();
    std::shared_ptr<MessagingMediator> office = std::make_shared<MessagingMediator>();
};

TEST_F(NotificationLoadEndToEndTest, TheStoredNoticesLoadIntoThePanelListsAndAReadMarkReachesTheServer) {
    office->syncMessages();
    ASSERT_TRUE(wait([&] { return office->notificationInitiallyLoaded(); }));
    EXPECT_EQ(keys(Target::FRIENDSHIP_NOTIFICATION_LIST), std::vector<std::string>{"FRIENDSHIP_1002"});
    EXPECT_EQ(keys(Target::MESSAGE_NOTIFICATION_LIST), std::vector<std::string>{"GN_57"});
    // Both processors name the stack, yet loaded notices stay off it: the panel shows them without
    // raising alerts for old news.
    EXPECT_TRUE(keys(Target::ALERT_STACK).empty());
    auto offer = office->retrieveNotificationEnvelope(Text("FRIENDSHIP_1002"))->content().as<FriendshipOfferMessage>();
    // The cast succeeds only if the answer was decoded into the registered message class rather
    // than a plain object.
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->profileId(), 1002);
    EXPECT_EQ(data->friendshipNotificationListUnreadCount(), 1);

    // With true the office calls the generic notice's server read function, which takes 57 from
    // the key GN_57 and sends it.
    office->markNotificationEnvelopeRead(Text("GN_57"), true);
    EXPECT_TRUE(serviceHeard("markGenericNotificationAsRead 57"));
    EXPECT_EQ(data->messageNotificationListUnreadCount(), 0);
    // Checks the service's stored entry as well, so the mark has changed the server's state and
    // not just its call log.
    EXPECT_TRUE(toBoolean(testing::memberOf(service.stored(kOwnId)[1], "isRead")));
}

TEST_F(NotificationLoadEndToEndTest, AFailedLoadEndsTheLoadAndKeepsTheLiveNotices) {
    service.fail("getNotifications", "Server.Processing");
    auto live = std::make_shared<NotificationEnvelope>();
    live->setKey(Text("FRIENDSHIP_1003"));
    auto content = std::make_shared<FriendshipOfferMessage>();
    content->setProfileId(1003);
    live->setContent(Value(content));
    // Added before the sync with the default argument, so it goes to the friendship list and the
    // stack like a pushed notice.
    office->addNotificationEnvelope(live);
    office->syncMessages();
    ASSERT_TRUE(wait([&] { return office->notificationInitiallyLoaded(); }));
    // The stored FRIENDSHIP_1002 is absent because its load failed. The failure ends the load
    // without clearing what was already filed.
    EXPECT_EQ(keys(Target::FRIENDSHIP_NOTIFICATION_LIST), std::vector<std::string>{"FRIENDSHIP_1003"});
    EXPECT_EQ(keys(Target::ALERT_STACK), std::vector<std::string>{"FRIENDSHIP_1003"});
}

}  // namespace
}  // namespace kalvo
