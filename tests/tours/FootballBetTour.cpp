#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/TestWorld.h"
#include "support/world/services/SportBetService.h"

namespace kalvo::tour {

using testing::SmallWorld;
using testing::SportBetService;
using testing::WorldReply;

// The football button opens the predictor of tournament 467 with its matches. A press on Argentina
// in the second round sends the tip. A tip on the final the
// world refuses (betting has closed) reloads the tournament, whose final still asks for a tip; the
// next tip on it goes through.
TEST(FootballBetTour, ATipGoesToTheServerARefusedTipReloadsTheTournamentAndTheNextTipGoesThrough) {
    Tour tour;
    TourClient& smalla = tour.signOn();
    smalla.press("Bets");
    smalla.waitForText("kAlvo World Cup 2018 Predictor");
    smalla.waitFor("match_4");
    smalla.press("tip_4_762");
    const auto bets = smalla.waitForCall(SportBetService::destination, "bet");
    EXPECT_NE(bets.back().arguments.find("matchId: 4, tip: 762"), std::string::npos) << bets.back().arguments;

    tour.world().script(SportBetService::destination, "bet", 2, WorldReply::failure("IllegalState.BetClosed", "late"));
    smalla.press("tip_5_773");
    smalla.waitForCall(SportBetService::destination, "bet", 2);
    smalla.waitForCall(SportBetService::destination, "getFixtures", 2);
    smalla.waitFor("match_5");
    smalla.waitForText("Bet Now!");

    smalla.press("tip_5_799");
    const auto next = smalla.waitForCall(SportBetService::destination, "bet", 3);
    EXPECT_NE(next.back().arguments.find("matchId: 5, tip: 799"), std::string::npos) << next.back().arguments;
    smalla.waitForTextGone("Bet Now!");
}

}  // namespace kalvo::tour
