#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/smallworld/LivingRoom.h"
#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/RoomVisitor.h"

namespace kalvo::tour {

using testing::SmallWorld;

// The square's door leads into Smalla's own room, whose video screen allows photos, webcams and
// YouTube videos; she may broadcast and configure it.
class VideoScreenTour : public ::testing::Test {
protected:
    VideoScreenTour() { tour.small().plantVideoScreenRoom(); }

    TourClient& intoOwnRoom() {
        TourClient& smalla = tour.signOn();
        smalla.waitForText(SmallWorld::kWelcomeLine);
        smalla.pressShown("item_D1");
        smalla.waitForTextOf("roomName", "Smalla's room");
        // The own room's panel opens over the top of the room, where the screen's controls stand:
        // Smalla folds it up.
        smalla.press("World2UserRoomPanelWindowMinimizeButton");
        smalla.waitForPointer("videoLinkBox");
        return smalla;
    }
    // Types the line into the screen's link box and sends it with Enter.
    static void enter(TourClient& smalla, const std::string& line) {
        smalla.press("videoLinkBox");
        smalla.type(line);
        smalla.key(Key::Enter);
    }

    Tour tour;
    std::unique_ptr<testing::RoomVisitor> visitor = testing::LivingRoom::plant(tour.world(), tour.small());
};

// "get control" in the screen's link box takes the screen, as its link window then says; the photo
// link puts the photo on the screen, its picture fetched from the photo host; the playlist button
// opens the screen's playlist window.
TEST_F(VideoScreenTour, GetControlThenAPhotoLinkPutsThePhotoOnTheScreenAndThePlaylistOpens) {
    TourClient& smalla = intoOwnRoom();
    enter(smalla, "get control");
    smalla.waitForCall("VideoRoomService", "lockVideoRoom");
    // The link window says who controls the screen; closed, it leaves the link box free.
    smalla.press("videoEnterUrlButton");
    smalla.waitForText("You control the screen.");
    smalla.press("videoScreenURLCanvasCloseButton");
    smalla.waitGone("videoScreenURLCanvas");
    enter(smalla, SmallWorld::kPhotoLink);
    const auto enqueued = smalla.waitForCall("VideoRoomService", "enqueueVideo");
    EXPECT_NE(enqueued.front().arguments.find("FLICKR"), std::string::npos) << enqueued.front().arguments;
    smalla.waitForFile(SmallWorld::kPhotoHost, SmallWorld::kPhotoPicture);
    smalla.waitFor("videoScreen");

    // The screen's playlist button opens the screen's playlist window, for her own room.
    smalla.press("videoPlaylistButton");
    smalla.waitFor("videoPlaylistWindow");
    smalla.waitForPointer("videoPlaylistNewUrl");
    smalla.press("videoPlaylistWindowCloseButton");
    smalla.waitGone("videoPlaylistWindow");
}

}  // namespace kalvo::tour
