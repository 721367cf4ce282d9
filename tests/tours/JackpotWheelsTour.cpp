#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/TestWorld.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/GamingService.h"

namespace kalvo::tour {

using testing::GamingService;
using testing::SmallWorld;
using testing::WorldReply;

// The run's jackpot wheels open by themselves at Smalla's first room entry. The free wheel's
// button spins it: the world draws 50 coins, the wheel stops on them, the prize shows and the top
// bar's balance rises by 50; "Collect" leads back to the wheels. A paid spin the world fails
// gives the shown price back and leaves the wheel ready: the next spin of it wins 100 coins for
// 50. "Close" takes the wheels away.
TEST(JackpotWheelsTour, TheFreeAndAPaidWheelSpinToTheirPrizesAFaultedSpinGivesThePriceBack) {
    Tour tour(SmallWorld::Options{.dailyBonus = true});
    TourClient& smalla = tour.signOn();
    smalla.waitForSubscription("userMessagingDestination", "user." + std::to_string(SmallWorld::kUserId));
    tour.small().accountingService().setCoins(SmallWorld::kUserId, 100);
    smalla.waitForTextOf("currentBalance", "100");
    smalla.waitForText("Daily Jackpot");

    tour.small().gamingService().setNextJackpotReward(0);  // 50 coins
    smalla.press("start0");
    const auto spins = smalla.waitForCall(GamingService::destination, "spinJackpot");
    EXPECT_NE(spins.back().arguments.find("WHEEL_FREE"), std::string::npos) << spins.back().arguments;
    smalla.waitForText("You won 50 coins!");
    smalla.waitForTextOf("currentBalance", "150");
    smalla.press("Collect");
    smalla.waitForTextGone("You won");

    // The world fails the Super wheel's spin: the 50 taken on the screen come back.
    tour.world().script(GamingService::destination, "spinJackpot", 2,
                        WorldReply::failure("Server.Processing", "the wheel is out of order").held("fault"));
    smalla.press("Spin for 50 coins");
    smalla.waitForCall(GamingService::destination, "spinJackpot", 2);
    // The price shows taken while the wheel turns, and comes back with the fault.
    smalla.waitForTextOf("currentBalance", "100");
    tour.world().release("fault");
    smalla.waitForTextOf("currentBalance", "150");
    EXPECT_FALSE(smalla.showsText("You won"));

    tour.small().gamingService().setNextJackpotReward(1);  // 100 coins
    smalla.press("Spin for 50 coins");
    const auto paid = smalla.waitForCall(GamingService::destination, "spinJackpot", 3);
    EXPECT_NE(paid.back().arguments.find("WHEEL_SUPER"), std::string::npos) << paid.back().arguments;
    smalla.waitForText("You won 100 coins!");
    smalla.waitForTextOf("currentBalance", "200");
    smalla.press("Collect");

    smalla.press("Close");
    smalla.waitGone("wheel0");
    smalla.waitForTextGone("Daily Jackpot");
    EXPECT_EQ(tour.world().callCount(GamingService::destination, "spinJackpot"), 3);
}

}  // namespace kalvo::tour
