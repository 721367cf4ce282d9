#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/WorldValues.h"
#include "support/world/services/NotificationService.h"
#include "support/world/services/ProfileService.h"

namespace kalvo::tour {

using testing::SmallWorld;
using testing::typedObject;

namespace {

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

constexpr int32_t kCarl = 1003;

// Smalla's stored notices, as the run command's world holds them: Carl's friendship offer and
// Bobba's message.
void storeNotices(Tour& tour) {
    const double now = nowMs();
    tour.small().profileService().setUser({.id = kCarl, .name = "Carl"});
    auto& notices = tour.small().notificationService();
    notices.store(SmallWorld::kUserId, "FRIENDSHIP_1003",
                  typedObject("com.kalvo.domain.FriendshipOfferMessage", {{"profileId", Value(kCarl)}}), now - 3600000);
    notices.store(SmallWorld::kUserId, "CONVERSATION_1002",
                  typedObject("com.kalvo.domain.MessageNotification",
                              {{"profileId", Value(SmallWorld::kBobbaId)}, {"lastReadId", Value(0)}}),
                  now - 600000);
}

}  // namespace

// The toolbar opens the centre on Bobba's stored message, whose "Reply" opens the chat with him;
// the friendships tab holds Carl's offer, whose "Accept" the world records; an offer the world
// pushes while the centre is open joins the tab.
TEST(NotificationCentreTour, TheStoredNoticesActAndAPushedOfferJoinsThem) {
    Tour tour;
    storeNotices(tour);
    TourClient& smalla = tour.signOn();
    smalla.waitForCall("NotificationService", "getNotifications");
    smalla.press("toolbarNotifications");
    smalla.waitFor("notificationPanel");
    smalla.waitForText("Bobba sent you a message.");
    smalla.press("Reply");
    // The chat with Bobba takes the place of the centre.
    smalla.waitFor("chatModuleComponent");
    smalla.waitGone("notificationPanel");
    smalla.press("profileWindowCloseButton");
    smalla.waitGone("profileWindow");

    smalla.press("toolbarNotifications");
    smalla.press("notification_friendshipsTabTooltip");
    smalla.waitForText("Carl wants to be your friend.");
    smalla.press("Accept");
    const auto accepted = smalla.waitForCall("ProfileService", "requestFriendship");
    EXPECT_NE(accepted.front().arguments.find(std::to_string(kCarl)), std::string::npos) << accepted.front().arguments;

    smalla.waitForSubscription("userMessagingDestination", "user." + std::to_string(SmallWorld::kUserId));
    tour.small().notificationService().push(
        SmallWorld::kUserId, "FRIENDSHIP_" + std::to_string(SmallWorld::kAliceId),
        typedObject("com.kalvo.domain.FriendshipOfferMessage", {{"profileId", Value(SmallWorld::kAliceId)}}), nowMs());
    smalla.waitForText("Alice wants to be your friend.");
}

// The world refuses to delete Bobba's message: the notice stays in the list and the centre goes on
// answering (the friendships tab shows Carl's offer).
TEST(NotificationCentreTour, ARefusedDeletionLeavesTheNoticeAndTheCentreGoesOn) {
    Tour tour;
    storeNotices(tour);
    tour.small().notificationService().fail("deletePrivateChatNotification", "Server.Processing");
    TourClient& smalla = tour.signOn();
    smalla.waitForCall("NotificationService", "getNotifications");
    smalla.press("toolbarNotifications");
    smalla.waitForText("Bobba sent you a message.");
    smalla.press("deleteButton");
    const auto asked = smalla.waitForCall("NotificationService", "deletePrivateChatNotification");
    EXPECT_NE(asked.front().arguments.find(std::to_string(SmallWorld::kBobbaId)), std::string::npos)
        << asked.front().arguments;
    smalla.press("notification_friendshipsTabTooltip");
    smalla.waitForText("Carl wants to be your friend.");
    smalla.press("notification_messagesTabTooltip");
    smalla.waitForText("Bobba sent you a message.");
    smalla.waitFor("deleteButton");
}

}  // namespace kalvo::tour
