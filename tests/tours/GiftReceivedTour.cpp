#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/GiftShops.h"
#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SearchService.h"

namespace kalvo::tour {

using testing::GiftShops;
using testing::SmallWorld;

// Smalla sends Dora a rose from the side bar while Dora is in the start room too: the server tells
// Dora's client of it, and the gift stands in her messages.
TEST(GiftReceivedTour, DoraIsToldOfSmallasRoseAndFindsItInHerMessages) {
    Tour tour({.streamBar = true});
    GiftShops& gifts = tour.addServiceWith<GiftShops>(tour.world(), tour.small());
    tour.small().plantSecondUser();
    gifts.giftService().addReceiver(SmallWorld::kSecondUserId);
    gifts.giftService().announceToReceivers();
    tour.small().profileService().setUser({.id = 1003, .name = "Carl"});
    tour.small().searchService().setMatches({1003, SmallWorld::kSecondUserId});
    TourClient& dora = tour.signOn("dora", SmallWorld::kSecondSignOnToken);
    TourClient& smalla = tour.signOn();
    smalla.hover(SmallWorld::kSecondUserName);
    smalla.press("Send gift");
    smalla.press(std::string("product_") + GiftShops::kRose);
    smalla.press("Send Gift");
    smalla.waitForText("Your gift is on its way!");

    ASSERT_EQ(gifts.giftService().sent().size(), 1u);
    const std::string notice = "GIFT_" + std::to_string(gifts.giftService().sent().front().giftProjectId);

    // The toolbar's notifications open on her messages, where the gift stands unread; its "Show"
    // marks it read: the toolbar's counter of unread notices goes.
    dora.waitForText("Smalla sent you a gift!");
    dora.press("toolbarNotifications");
    dora.press("notification_messagesTabTooltip");
    dora.waitFor(notice);
    dora.waitForTextOf("toolbarNotificationsCounter", "1");
    dora.press("Show");
    dora.waitGone("toolbarNotificationsCounter");
    dora.waitFor(notice);
}

}  // namespace kalvo::tour
