#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/LivingRoom.h"
#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/TestWorld.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/PaymentService.h"
#include "support/world/services/RouletteService.h"
#include "support/world/services/UserMessagingService.h"

namespace kalvo::tour {

using testing::RouletteService;
using testing::SmallWorld;

// A press on the start room's green table opens the roulette table; a press on 17 places the
// smallest stake there: its chip shows, the world books the 10 coins and the top bar shows 90.
// The wheel stops on 17: the field says what Smalla won and the balance shows it once the wheel
// has stopped. The next bet loses on 5. A bet the world refuses (it holds fewer coins than the
// screen shows) takes its chip back and says so, a bet over the shown balance is never sent, and
// once the coins are there the next bet goes through.
TEST(RouletteTour, ABetByPointerWinsAndLosesOnTheWheelARefusedOrUncoveredBetIsTakenBack) {
    Tour tour;
    // The world hears the client's heartbeat, which tells it the user is in the table's room.
    tour.addService<testing::UserMessagingService>();
    const auto visitor = testing::LivingRoom::plant(tour.world(), tour.small());
    TourClient& smalla = tour.signOn();
    smalla.waitForSubscription("userMessagingDestination", "user." + std::to_string(SmallWorld::kUserId));
    tour.small().accountingService().setCoins(SmallWorld::kUserId, 100);
    smalla.waitForTextOf("currentBalance", "100");

    smalla.pressShown(std::string("item_") + SmallWorld::kRouletteTable);
    smalla.waitFor("RouletteWindow");
    smalla.waitForText("place your bets");
    smalla.press("17");
    smalla.waitForTextOf("chip_17", "10");
    const auto bets = smalla.waitForCall(RouletteService::destination, "add");
    EXPECT_NE(bets.back().arguments.find("17"), std::string::npos) << bets.back().arguments;
    EXPECT_NE(bets.back().arguments.find("10"), std::string::npos) << bets.back().arguments;
    smalla.waitForTextOf("currentBalance", "90");

    tour.small().rouletteService().spin(SmallWorld::kStartRoom, 17);
    smalla.waitForText("17 wins: you won 360 coins");
    smalla.waitForTextOf("currentBalance", "450");
    smalla.waitGone("chip_17");

    smalla.waitForText("place your bets");
    smalla.press("17");
    smalla.waitForCall(RouletteService::destination, "add", 2);
    smalla.waitForTextOf("currentBalance", "440");
    tour.small().rouletteService().spin(SmallWorld::kStartRoom, 5);
    smalla.waitForText("5 wins: no win for you this round");
    smalla.waitForText("place your bets");
    EXPECT_EQ(smalla.textOf("currentBalance"), "440");

    // The world holds 5 coins only: it refuses the bet, whose chip goes again.
    tour.small().paymentService().setBalance(SmallWorld::kUserId, 5);
    smalla.press("20");
    smalla.waitForCall(RouletteService::destination, "add", 3);
    smalla.waitForText("Your bet of 10 coins on 20 was not taken.");
    smalla.waitGone("chip_20");
    EXPECT_EQ(smalla.textOf("currentBalance"), "440");

    // Now the screen shows the 5 coins too: a stake of 10 is not placed at all.
    tour.small().accountingService().setCoins(SmallWorld::kUserId, 5);
    smalla.waitForTextOf("currentBalance", "5");
    smalla.press("20");
    smalla.waitForText("Your 5 coins do not cover a stake of 10.");
    EXPECT_FALSE(smalla.shows("chip_20"));

    tour.small().accountingService().setCoins(SmallWorld::kUserId, 200);
    smalla.waitForTextOf("currentBalance", "200");
    smalla.press("20");
    smalla.waitForTextOf("chip_20", "10");
    smalla.waitForCall(RouletteService::destination, "add", 4);
    smalla.waitForTextOf("currentBalance", "190");
    smalla.waitForTextGone("was not taken");
    EXPECT_EQ(tour.world().callCount(RouletteService::destination, "add"), 4);
}

}  // namespace kalvo::tour
