#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/GameInvitation.h"
#include "support/tour/Tour.h"

namespace kalvo::tour {

using testing::SmallWorld;

// Smalla invites Dora to a penalty shoot-out from Dora's profile window and Dora accepts; in the
// first round Smalla shoots left and Dora keeps the middle. Both screens show the goal, each from
// its side, and the world carried each side's choice to the other.
TEST(PenaltyGameTour, AnInvitationFromTheProfileAndARoundByPointer) {
    Tour tour;
    tour.small().plantSecondUser();
    TourClient& smalla = tour.signOn();
    TourClient& dora = tour.signOn("dora", SmallWorld::kSecondSignOnToken);
    openSecondUsersProfile(smalla);
    requestGame(smalla, "PenaltyGame");
    acceptGame(smalla, dora, "Penalty shoot-out", "PenaltyGameWindow");

    // The inviter shoots first: left, while Dora keeps the middle. Each chooses as soon as the
    // own buttons are free: the waiting overlay lies over them until the own side runs, and from
    // then on the own clock runs, whatever the other side does.
    smalla.waitForText("Where would you like to shoot the ball from?");
    dora.waitForText("Where do you want to protect the goal?");
    // Whichever side's buttons are free first chooses first: its clock runs already, while the
    // other's starts only when that side runs too.
    bool smallaFirst = false;
    for (int i = 0; i < 1500; ++i) {
        if (smalla.whyUnpressable("ShootLeft").empty()) {
            smallaFirst = true;
            break;
        }
        if (dora.whyUnpressable("CatchMiddle").empty()) break;
    }
    if (smallaFirst) {
        smalla.press("ShootLeft");
        dora.press("CatchMiddle");
    } else {
        dora.press("CatchMiddle");
        smalla.press("ShootLeft");
    }
    smalla.waitForText("Goal!");
    dora.waitForText("Unfortunately, a goal was scored.");
    // The world carried each side's choice of the first round to the other, once.
    int toDora = 0, toSmalla = 0;
    for (const auto& r : smalla.waitForPublished("playerResult", 2)) {
        if (r.message.find("currentRound: 1") == std::string::npos) continue;
        if (r.subtopic == "user." + std::to_string(SmallWorld::kSecondUserId)) {
            ++toDora;
            EXPECT_NE(r.message.find("opponentMove: \"ShootLeft\""), std::string::npos) << r.message;
        } else {
            ++toSmalla;
            EXPECT_NE(r.message.find("opponentMove: \"CatchMiddle\""), std::string::npos) << r.message;
        }
    }
    EXPECT_EQ(toDora, 1);
    EXPECT_EQ(toSmalla, 1);
}

}  // namespace kalvo::tour
