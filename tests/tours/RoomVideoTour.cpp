#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"

namespace kalvo::tour {

using testing::SmallWorld;

// The room video window: its toolbar button opens it on the start room's screen, a YouTube link
// typed into its link box plays there with its title; left open, it is open again after the next
// sign-on and plays the room's video that still runs.
TEST(RoomVideoTour, TheToolbarOpensTheWindowALinkPlaysAndAWindowLeftOpenPlaysAgainAfterTheNextSignOn) {
    Tour tour;
    TourClient& smalla = tour.signOn();
    smalla.press("toolbarYoutube");
    smalla.waitFor("youtubeWindow");
    smalla.waitForCall("VideoRoomService", "roomConnect");
    smalla.waitForPointer("youtubeLinkBox");
    smalla.press("youtubeLinkBox");
    smalla.type(std::string("https://www.youtube.com/watch?v=") + SmallWorld::kKnownVideo);
    smalla.key(Key::Enter);
    const auto enqueued = smalla.waitForCall("VideoRoomService", "enqueueVideo");
    EXPECT_NE(enqueued.front().arguments.find(SmallWorld::kKnownVideo), std::string::npos)
        << enqueued.front().arguments;
    smalla.waitForTextOf("youtubeVideoTitle", SmallWorld::kKnownVideoTitle);

    smalla.restart();
    smalla.waitFor("toolbar");
    smalla.waitFor("youtubeWindow");
    smalla.waitForCall("VideoRoomService", "roomConnect", 2);
    // The room's video, still running, plays in it at once.
    smalla.waitForTextOf("youtubeVideoTitle", SmallWorld::kKnownVideoTitle);
}

}  // namespace kalvo::tour
