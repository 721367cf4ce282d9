// The notification centre of a whole client in the small world: the stored notices load after the
// first room, and a notice pushed later under a stored key pops up as the kept envelope.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "callproxy/Contexts.gen.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/content/NotificationTarget.h"
#include "module/alert/MessagingData.h"
#include "module/alert/MessagingMediator.h"
#include "platform/remoting/AsyncMessage.h"
#include "runtime/context/Contexts.h"
#include "support/client/WorldClient.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/NotificationService.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;
using testing::typedObject;
using Target = NotificationTarget;

constexpr const char* kAlert = contexts::Alert.data();

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::shared_ptr<MessagingData> centreData() {
    auto context = Contexts::available(kAlert);
    if (!context || !context->facade()->initialized()) return nullptr;
    return std::dynamic_pointer_cast<MessagingData>(context->facade()->retrieveProxy(Text("MessagingData")));
}

std::shared_ptr<MessagingMediator> postOffice() {
    auto context = Contexts::available(kAlert);
    if (!context || !context->facade()->initialized()) return nullptr;
    return std::dynamic_pointer_cast<MessagingMediator>(context->facade()->retrieveMediator(Text("MessagingMediator")));
}

TEST(NotificationCentre, StoredNoticesLoadIntoThePanelAfterTheFirstRoomAndALivePushOfTheirKeyJoinsTheStack) {
    testing::TestWorld world;
    SmallWorld small(world, false, SmallWorld::savedLooksFolder());
    const double now = nowMs();
    small.notificationService().store(
        SmallWorld::kUserId, "FRIENDSHIP_1003",
        typedObject("com.kalvo.domain.FriendshipOfferMessage", {{"profileId", Value(1003)}}), now - 3600000);
    small.notificationService().store(SmallWorld::kUserId, "GN_57",
                                      typedObject("com.kalvo.domain.GenericUserNotification", {}), now - 86400000);

    WorldClient client(small, "ann");
    // The wait starts with the first room change, which shows "changing" at once; the entry
    // itself takes as long as the network, so the clock is read when the change starts.
    ASSERT_TRUE(client.settle([&] { return !client.roomStatus().empty(); }));
    const int64_t changeStarted = client.in([&] { return client.loop().getTimer(); });
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    auto loaded = [&] {
        auto office = postOffice();
        return office && office->notificationInitiallyLoaded();
    };
    // Nothing is asked for before 5000 ms have passed since the first room change.
    const int64_t almost = changeStarted + 4900 - client.in([&] { return client.loop().getTimer(); });
    if (almost > 0) {
        client.advance(almost);
        EXPECT_FALSE(client.in(loaded));
    }
    ASSERT_TRUE(client.settle(loaded));
    // The start is read up to one 20 ms settle step late.
    EXPECT_GE(client.in([&] { return client.loop().getTimer(); }), changeStarted + 5000 - 20);

    client.in([&] {
        auto data = centreData();
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->list(Target::FRIENDSHIP_NOTIFICATION_LIST)->hasKey(Text("FRIENDSHIP_1003")));
        EXPECT_TRUE(data->list(Target::MESSAGE_NOTIFICATION_LIST)->hasKey(Text("GN_57")));
        EXPECT_EQ(data->list(Target::ALERT_STACK)->length(), 0u) << "stored notices never pop up";
        EXPECT_EQ(data->friendshipNotificationListUnreadCount(), 1);
        EXPECT_EQ(data->alertStackUnreadCount(), 0);
    });

    // The server pushes the same offer again: the kept envelope enters the stack itself.
    auto message = std::make_shared<platform::AsyncMessage>();
    message->setHeader("KalvoType", Value("com.kalvo.service.notification.UserNotificationMessage"));
    message->body =
        typedObject("com.kalvo.domain.NotificationEnvelope",
                    {{"timestamp", Value(now)},
                     {"content", typedObject("com.kalvo.domain.FriendshipOfferMessage", {{"profileId", Value(1003)}})},
                     {"isRead", Value(false)},
                     {"key", Value(Text("FRIENDSHIP_1003"))}});
    ASSERT_TRUE(client.settleUserChannel(world, SmallWorld::kUserId));
    world.push("userMessagingDestination", "user." + std::to_string(SmallWorld::kUserId), Value(std::move(message)));
    ASSERT_TRUE(client.settle([&] {
        auto data = centreData();
        return data && data->list(Target::ALERT_STACK)->hasKey(Text("FRIENDSHIP_1003"));
    }));
    client.in([&] {
        auto data = centreData();
        EXPECT_EQ(data->list(Target::ALERT_STACK)->elementByKey(Text("FRIENDSHIP_1003")),
                  data->list(Target::FRIENDSHIP_NOTIFICATION_LIST)->elementByKey(Text("FRIENDSHIP_1003")))
            << "one envelope per key";
        EXPECT_EQ(data->list(Target::FRIENDSHIP_NOTIFICATION_LIST)->length(), 1u);
        EXPECT_EQ(data->friendshipNotificationListUnreadCount(), 1);
        EXPECT_EQ(data->alertStackUnreadCount(), 1);
    });
}

}  // namespace
}  // namespace kalvo::app
