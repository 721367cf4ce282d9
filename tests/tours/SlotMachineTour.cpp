#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/LivingRoom.h"
#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/TestWorld.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/GamingService.h"
#include "support/world/services/PaymentService.h"

namespace kalvo::tour {

using testing::GamingService;
using testing::SmallWorld;

// A press on the room's slot machine opens it; BET MAX and the spin button spin for three coins,
// the world's reels win ten and the top bar shows 107 of 100. A spin the world refuses for want
// of coins (it holds fewer than the screen shows) tells the user so in the machine; after "OK"
// the next spin goes through, and EXIT closes the machine.
TEST(SlotMachineTour, ASpinWinsOnTheBalanceARefusalForWantOfCoinsSaysSoAndTheNextSpinGoesThrough) {
    Tour tour;
    const auto visitor = testing::LivingRoom::plant(tour.world(), tour.small());
    TourClient& smalla = tour.signOn();
    smalla.waitForSubscription("userMessagingDestination", "user." + std::to_string(SmallWorld::kUserId));
    tour.small().accountingService().setCoins(SmallWorld::kUserId, 100);
    smalla.waitForTextOf("currentBalance", "100");

    // Bobba may stand in front of the machine: Smalla presses the part of it she sees.
    smalla.pressShown(std::string("item_") + SmallWorld::kSlotMachine);
    tour.small().gamingService().setNextSpins({{"BAR", "SEVEN", "BELL", 10}, {"BAR", "BELL", "SEVEN", 0}});
    smalla.press("betMaxButton");
    smalla.press("spinButtonImage");
    const auto spins = smalla.waitForCall(GamingService::destination, "pullCherryRedLever");
    EXPECT_NE(spins.back().arguments.find('3'), std::string::npos) << spins.back().arguments;
    smalla.waitForTextOf("currentBalance", "107");

    // The world holds one coin only: it refuses the spin of three.
    tour.small().paymentService().setBalance(SmallWorld::kUserId, 1);
    smalla.waitForPointer("spinButtonImage");
    smalla.press("spinButtonImage");
    smalla.waitForCall(GamingService::destination, "pullCherryRedLever", 2);
    smalla.waitForText("You do not have enough coins for this spin.");
    EXPECT_EQ(smalla.textOf("currentBalance"), "107");
    smalla.press("OK");
    smalla.waitForTextGone("You do not have enough coins");

    tour.small().paymentService().setBalance(SmallWorld::kUserId, 107);
    smalla.waitForPointer("spinButtonImage");
    smalla.press("spinButtonImage");
    smalla.waitForCall(GamingService::destination, "pullCherryRedLever", 3);
    smalla.waitForTextOf("currentBalance", "104");

    smalla.waitForPointer("exitButton");
    smalla.press("exitButton");
    smalla.waitGone("spinButtonImage");
    EXPECT_EQ(tour.world().callCount(GamingService::destination, "pullCherryRedLever"), 3);
}

}  // namespace kalvo::tour
