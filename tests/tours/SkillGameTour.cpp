#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/services/GamingService.h"

namespace kalvo::tour {

using testing::GamingService;
using testing::SmallWorld;

// A press on the purple machine asks the world for game g1's high score and opens its entry
// window: Smalla's best, the day's list (Bobba's 700, 1003's 400), the week's (Bobba's 900) and
// the points the wheel needs, read whole; pointing at a tile names its user. The desktop runs no
// game page, so the window shows the notice in place of the start. A fault the world answers on
// the high score leaves the window without lists and without a message (the window only ends its
// loading); the user closes it and the next press on the machine brings the lists.
TEST(SkillGameTour, TheMachineOpensTheEntryWindowWithTheWorldsListsAndAFaultedListLetsTheUserTryAgain) {
    Tour tour;
    tour.small().plantStartRoom({tour.small().skillGameMachine()});
    const std::string machine = std::string("item_") + SmallWorld::kSkillGameMachine;
    TourClient& smalla = tour.signOn();

    tour.small().gamingService().failSkill("getHighScore", "Server.Processing");
    smalla.pressShown(machine);
    smalla.waitForCall(GamingService::destination, "getHighScore");
    smalla.waitFor("SkillBasedGamesView");
    smalla.waitGone("loadingIndicator");
    smalla.waitForText("Reach 500 Points to spin the wheel of fortune and win prizes!");
    EXPECT_FALSE(smalla.showsText("700"));
    smalla.press("SkillBasedGamesViewCloseButton");
    smalla.waitGone("SkillBasedGamesView");

    tour.small().gamingService().failSkill("getHighScore", "");
    smalla.pressShown(machine);
    const auto asked = smalla.waitForCall(GamingService::destination, "getHighScore", 2);
    EXPECT_NE(asked.back().arguments.find(SmallWorld::kSkillGame), std::string::npos) << asked.back().arguments;
    smalla.waitForTextOf("myScorePoints", std::to_string(SmallWorld::kSkillGameBest));
    smalla.waitForText("700");
    smalla.waitForText("400");
    smalla.waitForText("Reach 500 Points to spin the wheel of fortune and win prizes!");
    smalla.waitForText("Not available");
    EXPECT_FALSE(smalla.shows("startButton"));
    smalla.press("This week's high score");
    smalla.waitForText("900");
    smalla.waitForTextGone("400");
    smalla.press("Today's high score");
    smalla.waitForText("400");
    smalla.hover("700");
    smalla.waitForText("Bobba, (");
    smalla.press("SkillBasedGamesViewCloseButton");
    smalla.waitGone("SkillBasedGamesView");
    EXPECT_EQ(tour.world().callCount(GamingService::destination, "getHighScore"), 2);
}

}  // namespace kalvo::tour
