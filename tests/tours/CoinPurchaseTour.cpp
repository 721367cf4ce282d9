#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/smallworld/LivingRoom.h"
#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/RoomVisitor.h"
#include "support/world/services/PaymentService.h"

namespace kalvo::tour {

using testing::LivingRoom;
using testing::SmallWorld;

constexpr const char* kPaySafe = "getCoinsBundlesForPaySafeCard";

// The run's start room with its coin machine; the client is the partner edition, whose users in
// Greece are offered PaySafe first, with two bundles.
class CoinPurchaseTour : public ::testing::Test {
protected:
    CoinPurchaseTour() {
        tour.small().useClientEdition();
        tour.small().paymentService().setBundles(
            kPaySafe, {{.id = 31, .coins = 400, .price = 899}, {.id = 32, .coins = 100, .price = 299}});
    }
    // A press on the coin machine opens the coin purchase window, which asks for the bundles.
    TourClient& openAtTheMachine() {
        TourClient& smalla = tour.signOn();
        smalla.waitForText(SmallWorld::kWelcomeLine);
        smalla.press(std::string("item_") + SmallWorld::kCoinMachine);
        smalla.waitFor("teaserView");
        smalla.waitForCall("PaymentService", kPaySafe);
        return smalla;
    }
    Tour tour;
    std::unique_ptr<testing::RoomVisitor> visitor = LivingRoom::plant(tour.world(), tour.small());
};

// Smalla picks the bundle of 100 coins and goes on to the provider's page; the server's top-up,
// once the provider took her money, closes the window, and the top bar shows her new coins.
TEST_F(CoinPurchaseTour, ABundleChosenAtTheCoinMachineIsPaidAndItsCoinsShow) {
    TourClient& smalla = openAtTheMachine();
    smalla.waitForText("100 Coins");
    smalla.waitForText("2,99 €");
    smalla.waitForText("8,99 €");
    smalla.press("100 Coins");
    smalla.press("Continue");
    smalla.waitFor("Open again");
    smalla.waitForSubscription("userMessagingDestination", "user." + std::to_string(SmallWorld::kUserId));
    // The top-up comes on her channel.
    ASSERT_TRUE(tour.small().paymentService().completePayment(SmallWorld::kUserId, 32));
    smalla.waitGone("teaserView");
    smalla.waitForTextOf("currentBalance", "100");
}

// The server cannot give the method's bundles: the window offers none to choose, and Smalla closes
// it; once the server answers again, the coin machine's window shows the bundles.
TEST_F(CoinPurchaseTour, BundlesTheServerCannotGiveAreFetchedAgainAtTheNextOpening) {
    tour.small().paymentService().fail(kPaySafe, "Server.Processing");
    TourClient& smalla = openAtTheMachine();
    smalla.waitFor("Choose your coin bundle:");
    EXPECT_FALSE(smalla.showsText("Coins"));
    // The server answers again; the window closes on the first method, whose bundles it asks for
    // anew, and the coin machine shows them.
    tour.small().paymentService().fail(kPaySafe, "");
    const int fetched = tour.world().callCount("PaymentService", kPaySafe);
    smalla.press("closeButton");
    smalla.waitGone("teaserView");
    smalla.waitForCall("PaymentService", kPaySafe, fetched + 1);
    smalla.press(std::string("item_") + SmallWorld::kCoinMachine);
    smalla.waitForText("100 Coins");
    smalla.waitForText("2,99 €");
}

}  // namespace kalvo::tour
