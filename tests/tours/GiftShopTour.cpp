#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/GiftShops.h"
#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/WorldReply.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/PaymentService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/SearchService.h"

namespace kalvo::tour {

using testing::GiftShops;
using testing::SmallWorld;

// Smalla, a VIP of level 30 with her coins, is proposed Carl and Bobba in the side bar.
struct GiftShopWorld {
    GiftShopWorld() : gifts(tour.addServiceWith<GiftShops>(tour.world(), tour.small())) {
        tour.small().profileService().setUser({.id = 1003, .name = "Carl"});
        tour.small().searchService().setMatches({1003, SmallWorld::kBobbaId});
    }
    // Resting on Bobba's row shows his action bubble, whose "Send gift" opens the gift shop for him.
    TourClient& openForBobba() {
        TourClient& smalla = tour.signOn();
        smalla.waitForTextOf("currentBalance", std::to_string(GiftShops::kCoins));
        smalla.hover("Bobba");
        smalla.press("Send gift");
        smalla.waitForText("Your gift to Bobba");
        return smalla;
    }
    Tour tour{{.streamBar = true}};
    GiftShops& gifts;
};

TEST(GiftShopTour, ARoseForBobbaGoesOutAfterARefusalWithHerMessageAndTheCoinsGo) {
    GiftShopWorld w;
    w.tour.world().script("GiftService", "sendGift", 1,
                          testing::WorldReply::failure("IllegalState.GiftServiceDown", "down"));
    TourClient& smalla = w.openForBobba();
    GiftShops& gifts = w.gifts;

    // The rose's tile, pressed where it shows, takes the gift to the message.
    smalla.press(std::string("product_") + GiftShops::kRose);
    smalla.waitForText("Your message to Bobba");
    smalla.press("field_descriptionClient");
    smalla.type("Happy new year, Bobba!");
    smalla.waitForTextOf("charactersLeftLabel", "228 characters available");
    smalla.press("Send Gift");
    smalla.waitForCall("GiftService", "sendGift");
    // The server could not take it: the user reads so, closes the notice and sends again.
    smalla.waitForText("Something went wrong. Please try again later.");
    EXPECT_EQ(smalla.textOf("currentBalance"), std::to_string(GiftShops::kCoins));
    EXPECT_TRUE(gifts.giftService().sent().empty());
    smalla.press("OK");
    smalla.waitForTextGone("Something went wrong.");
    smalla.waitForText("Your message to Bobba");
    smalla.press("Send Gift");
    smalla.waitForCall("GiftService", "sendGift", 2);
    smalla.waitForText("Your gift is on its way! Bobba is sure to love it!");
    smalla.waitForTextOf("currentBalance", std::to_string(GiftShops::kCoins - GiftShops::kRosePrice));
    ASSERT_EQ(gifts.giftService().sent().size(), 1u);
    const auto gift = gifts.giftService().sent().front();
    EXPECT_EQ(gift.recipientProfileId, SmallWorld::kBobbaId);
    EXPECT_EQ(gift.sku, GiftShops::kRose);
    EXPECT_EQ(gift.message, "Happy new year, Bobba!");
    smalla.press("confirmationButton");
    smalla.waitForTextGone("Your gift to Bobba");
}

// The shop's last tab transfers coins. Over what the day's limit leaves, the server refuses and
// Smalla reads what she can still transfer; within it, the coins go to Bobba.
TEST(GiftShopTour, CoinsTransferredToBobbaWithinTheDaysLimitAfterARefusalOverIt) {
    GiftShopWorld w;
    w.tour.small().accountingService().setGrantLimit(SmallWorld::kUserId, 250);
    TourClient& smalla = w.openForBobba();
    smalla.press("Transfer Coins");
    smalla.press("amount");
    smalla.type("300");
    smalla.press("Transfer");
    smalla.waitForCall("ProfileService", "grantFromVip");
    smalla.waitForText("You can still transfer 250 Coins today.");
    EXPECT_EQ(smalla.textOf("currentBalance"), std::to_string(GiftShops::kCoins));
    smalla.press("OK");
    smalla.waitForTextGone("You can still transfer 250 Coins today.");
    smalla.press("amount");
    for (int i = 0; i < 3; ++i) smalla.key(Key::Backspace);
    smalla.type("100");
    smalla.press("Transfer");
    smalla.waitForText("Bobba has received 100 Coins from you");
    smalla.waitForTextOf("currentBalance", std::to_string(GiftShops::kCoins - 100));
    EXPECT_EQ(w.tour.small().paymentService().balance(SmallWorld::kBobbaId), GiftShops::kBobbaCoins + 100);
    EXPECT_EQ(w.tour.world().callCount("ProfileService", "grantFromVip"), 2);
}

// Bobba's action bubble stands left of his row, inside the screen: each of its entries shows whole
// and takes a press.
TEST(GiftShopTour, EveryEntryOfBobbasActionBubbleShowsWholeAndCanBePressed) {
    GiftShopWorld w;
    TourClient& smalla = w.tour.signOn();
    smalla.hover("Bobba");
    smalla.waitFor("actionBubble");
    for (const char* entry : {"View profile", "Send Message", "Send gift", "Play Now"}) {
        smalla.waitForWholeText(entry);
        EXPECT_EQ(smalla.whyUnpressable(entry), "") << entry;
    }
}

}  // namespace kalvo::tour
