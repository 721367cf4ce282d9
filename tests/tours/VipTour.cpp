#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/WorldReply.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/PaymentService.h"

namespace kalvo::tour {

using testing::SmallWorld;

// The toolbar's VIP button opens the VIP window over the room: its offers and the balance show,
// and nothing under it takes a press until its close button closes it.
TEST(VipTour, TheToolbarOpensTheVipWindowWhichCoversTheRoomUntilItCloses) {
    Tour tour;
    TourClient& smalla = tour.signOn();
    smalla.waitForText(SmallWorld::kWelcomeLine);
    smalla.press("VIP");
    smalla.waitForText("A VIP sign beside your name");
    smalla.waitForText("Your balance: 0 Coins");
    const std::string covered = smalla.whyUnpressable("wave");
    EXPECT_NE(covered.find("reaches"), std::string::npos) << covered;

    smalla.press("PremiumMembershipPanelClose");
    smalla.waitForTextGone("A VIP sign beside your name");
    EXPECT_EQ(smalla.whyUnpressable("wave"), "");
    smalla.press("wave");
    smalla.waitForPublished("com.kalvo.service.chat.Emote");
}

// Smalla has 300 coins on the server; the toolbar's VIP button opens the offer with its deals.
TourClient& openVipOffer(Tour& tour) {
    tour.small().paymentService().setBalance(SmallWorld::kUserId, 300);
    // What the session reads at its start.
    tour.world().script(testing::AccountingService::destination, testing::AccountingService::transientBalanceOperation,
                        1, testing::WorldReply::ok(testing::AccountingService::transientBalance(300, 0, 1)));
    TourClient& smalla = tour.signOn();
    smalla.waitForTextOf("currentBalance", "300");
    smalla.press("vipIcon");
    smalla.waitFor("dealBox1");
    smalla.waitFor("dealBox3");
    return smalla;
}

// A month of VIP bought for coins: the deal asks to confirm, the server books it once, the window
// congratulates, the top bar shows the coins the server left her, and the window closes.
TEST(VipTour, AMonthOfVipBoughtForCoinsIsCongratulatedAndTheCoinsGo) {
    Tour tour;
    TourClient& smalla = openVipOffer(tour);
    smalla.press("dealBox1");
    smalla.press("okButtonConfirmation");
    smalla.waitForCall("AccountingService", "buyVipStatus");
    smalla.waitFor("vipCongratulationsCanvas");
    smalla.waitForTextOf("currentBalance", "0");
    smalla.press("okButton");
    smalla.waitGone("dealBox1");
    EXPECT_EQ(tour.world().callCount("AccountingService", "buyVipStatus"), 1);
}

// The server has fewer coins than the client showed and refuses: a refused purchase of VIP ends
// the session, so Smalla reads that it has ended and confirms; the purchase is never sent again
// and the server keeps her coins.
TEST(VipTour, ARefusedPurchaseEndsTheSessionOnceAndKeepsTheCoins) {
    Tour tour;
    TourClient& smalla = openVipOffer(tour);
    smalla.press("dealBox1");
    tour.small().paymentService().setBalance(SmallWorld::kUserId, 100);
    smalla.press("okButtonConfirmation");
    smalla.waitForCall("AccountingService", "buyVipStatus");
    smalla.waitForText("Your session has ended. Please log in again. (#29)");
    smalla.waitGone("dealBox1");
    smalla.press("OK");
    smalla.waitForTextGone("Your session has ended.");
    EXPECT_EQ(tour.world().callCount("AccountingService", "buyVipStatus"), 1);
    EXPECT_EQ(tour.small().paymentService().balance(SmallWorld::kUserId), 100);
}

}  // namespace kalvo::tour
