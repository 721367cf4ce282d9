#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"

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

}  // namespace kalvo::tour
