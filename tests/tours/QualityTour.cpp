#include <gtest/gtest.h>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"

namespace kalvo::tour {

// The toolbar's quality switch names the quality in force: a press switches to low, and the
// choice is still in force after the client starts again; a second press brings high back.
TEST(QualityTour, TheToolbarSwitchChangesTheQualityAndTheChoiceOutlivesARestart) {
    Tour tour;
    TourClient& smalla = tour.signOn();
    smalla.waitFor("HQ");
    smalla.press("qualityIcon");
    smalla.waitFor("LQ");
    EXPECT_FALSE(smalla.shows("HQ"));

    smalla.restart();
    smalla.waitFor("toolbar");
    smalla.waitFor("roomName");
    smalla.waitFor("LQ");
    smalla.press("LQ");
    smalla.waitFor("HQ");
}

}  // namespace kalvo::tour
