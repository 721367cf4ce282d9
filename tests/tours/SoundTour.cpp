#include <gtest/gtest.h>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"

namespace kalvo::tour {

// The toolbar's sound switch pictures the sound in force: a press silences it, and the choice is
// still in force after the client starts again; a second press brings the sound back, and that
// choice too outlives a restart.
TEST(SoundTour, TheToolbarSwitchSilencesTheSoundAndTheChoiceOutlivesARestart) {
    Tour tour;
    TourClient& smalla = tour.signOn();
    smalla.waitFor("soundOn");
    smalla.press("toolbarSound");
    smalla.waitFor("soundOff");
    EXPECT_FALSE(smalla.shows("soundOn"));

    smalla.restart();
    smalla.waitFor("toolbar");
    smalla.waitFor("roomName");
    smalla.waitFor("soundOff");
    smalla.press("toolbarSound");
    smalla.waitFor("soundOn");

    smalla.restart();
    smalla.waitFor("toolbar");
    smalla.waitFor("roomName");
    smalla.waitFor("soundOn");
    EXPECT_FALSE(smalla.shows("soundOff"));
}

}  // namespace kalvo::tour
