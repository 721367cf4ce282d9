#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/TestWorld.h"
#include "support/world/services/GamingService.h"

namespace kalvo::tour {

using testing::SmallWorld;
using testing::WorldReply;

// The toolbar's achievements entry offers the rankings: they open on the fame points, Bobba first
// and Smalla third. A list the world fails leaves the window as it was and its tabs at the
// user's hand: the level list comes (Smalla alone in it), and the fame points come back from what was fetched.
TEST(RankingsTour, TheToolbarOpensTheFameRankingAFailedListLeavesTheTabsUsable) {
    Tour tour;
    TourClient& smalla = tour.signOn();
    smalla.press("toolbarAchievements");
    smalla.press("ToolbarHighscore");
    smalla.waitFor("mainHighscoreList");
    smalla.waitForText("Bobba");
    smalla.waitForText(SmallWorld::kUserName);
    const auto first = smalla.waitForCall("GamingService", "getHighscores");
    EXPECT_NE(first.front().arguments.find("FAME"), std::string::npos) << first.front().arguments;

    tour.world().script("GamingService", "getHighscores", 2, WorldReply::failure("Server.Processing", "down"));
    smalla.press("Home Points");
    smalla.waitForCall("GamingService", "getHighscores", 2);
    tour.small().gamingService().setHighscores("LEVEL", "DAILY", {{1, SmallWorld::kUserId, 31}}, 3600);
    smalla.press("Level");
    const auto level = smalla.waitForCall("GamingService", "getHighscores", 3);
    EXPECT_NE(level.back().arguments.find("LEVEL"), std::string::npos) << level.back().arguments;
    smalla.waitForTextGone("Bobba");
    smalla.waitForText(SmallWorld::kUserName);

    smalla.press("Fame Points");
    smalla.waitForText("Bobba");
    EXPECT_EQ(tour.world().callCount("GamingService", "getHighscores"), 3);
}

}  // namespace kalvo::tour
