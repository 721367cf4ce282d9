#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/WorldReply.h"

namespace kalvo::tour {

using testing::SmallWorld;

// The top bar's helps show Smalla's count; a press on them explains the Helps in a bubble, which
// tells her, at level 30, that she holds as many as she can; a press on the fame points beside
// them swaps it for the level's bubble.
TEST(HelpTour, TheHelpsOfTheTopBarExplainThemselves) {
    Tour tour;
    tour.small().sellHelps();
    tour.small().plantTasks();
    TourClient& smalla = tour.signOn();
    smalla.waitFor("helpsDisplay");
    smalla.waitForText(std::to_string(SmallWorld::kUserHelps));
    smalla.press("helpsDisplay");
    smalla.waitForText("You have reached the highest amount of Helps!");
    smalla.press("famePointsDisplay");
    smalla.waitForTextGone("You have reached the highest amount of Helps!");
    smalla.waitForText("Level 31");
}

// The "+" beside the helps offers the bundle; the world fails the first purchase: Smalla reads
// that something went wrong, her helps stay, and once she confirms, the same purchase goes
// through and the top bar counts the bundle's helps in.
TEST(HelpTour, APurchaseTheWorldFailsIsReportedAndTheNextGoesThrough) {
    Tour tour;
    tour.small().sellHelps();
    tour.world().script("ShopService", "purchaseHelpProducts", 1,
                        testing::WorldReply::failure("Server.Processing", "the shop is out of order"));
    TourClient& smalla = tour.signOn();
    smalla.waitForTextOf("currentHelps", std::to_string(SmallWorld::kUserHelps));
    smalla.press("aquireHelp");
    smalla.press("buy");
    smalla.waitForCall("ShopService", "purchaseHelpProducts");
    smalla.waitForText("Something went wrong. Please try again later.");
    EXPECT_EQ(smalla.textOf("currentHelps"), std::to_string(SmallWorld::kUserHelps));
    smalla.press("OK");
    smalla.waitForTextGone("Something went wrong.");

    smalla.press("aquireHelp");
    smalla.press("buy");
    smalla.waitForCall("ShopService", "purchaseHelpProducts", 2);
    smalla.waitForTextOf("currentHelps", std::to_string(SmallWorld::kUserHelps + SmallWorld::kHelpBundleHelps));
    EXPECT_FALSE(smalla.showsText("Something went wrong.")) << "the purchase that went through reports nothing";
}

}  // namespace kalvo::tour
