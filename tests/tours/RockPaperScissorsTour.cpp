#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/GameInvitation.h"
#include "support/tour/Tour.h"

namespace kalvo::tour {

using testing::SmallWorld;

// Smalla invites Dora to rock, paper, scissors from Dora's profile window and Dora accepts; in the
// first round Smalla presses rock and Dora scissors. Smalla's screen shows the won round, Dora's
// the lost one, and the world carried each side's choice to the other.
TEST(RockPaperScissorsTour, AnInvitationFromTheProfileAndARoundByPointer) {
    Tour tour;
    tour.small().plantSecondUser();
    TourClient& smalla = tour.signOn();
    TourClient& dora = tour.signOn("dora", SmallWorld::kSecondSignOnToken);
    openSecondUsersProfile(smalla);
    requestGame(smalla, "RockPaperScissors");
    acceptGame(smalla, dora, "Rock, paper, scissors", "rockPaperScissorsWindow");

    smalla.waitForText("Choose your move!");
    dora.waitForText("Choose your move!");
    smalla.press("rock");
    dora.press("scissor");
    smalla.waitForText("You won this round!");
    dora.waitForText("You lost this round.");
    // The world carried each side's choice of the first round to the other, once.
    int toDora = 0, toSmalla = 0;
    for (const auto& r : smalla.waitForPublished("playerResult", 2)) {
        if (r.message.find("currentRound: 1") == std::string::npos) continue;
        if (r.subtopic == "user." + std::to_string(SmallWorld::kSecondUserId)) {
            ++toDora;
            EXPECT_NE(r.message.find("opponentMove: 0"), std::string::npos) << r.message;
        } else {
            ++toSmalla;
            EXPECT_NE(r.message.find("opponentMove: 2"), std::string::npos) << r.message;
        }
    }
    EXPECT_EQ(toDora, 1);
    EXPECT_EQ(toSmalla, 1);
}

}  // namespace kalvo::tour
