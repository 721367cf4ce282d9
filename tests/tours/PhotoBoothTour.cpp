#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/LivingRoom.h"
#include "support/smallworld/PhotoBooth.h"
#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"

namespace kalvo::tour {

using testing::SmallWorld;

// A press on the start room's booth "P1" opens the photo booth with Smalla in it; "Take picture"
// shows the picture's bar, and "Add to Photoalbum" opens her profile on its album with the new
// photo and the notice that it is not kept on the server, which she sees once the booth is on the
// minimise bar; its entry there, right of the chat docked in the toolbar, brings it back.
TEST(PhotoBoothTour, TheBoothTakesAPictureAndTheAlbumShowsIt) {
    Tour tour;
    // Smalla's shop data, which her figure in the booth is dressed from.
    testing::PhotoBooth::plant(tour.world(), tour.small());
    const auto visitor = testing::LivingRoom::plant(tour.world(), tour.small());
    TourClient& smalla = tour.signOn();
    smalla.pressShown(std::string("item_") + SmallWorld::kPhotoBooth);
    smalla.waitFor("SnapshotWindow");
    smalla.waitForText("3D Avatar Snapshot");
    smalla.press("Take picture");
    smalla.press("Add to Photoalbum");
    // The booth stands over every window: Smalla puts it on the minimise bar to see her album.
    smalla.press("SnapshotWindowMinimizeButton");
    smalla.waitGone("SnapshotWindow");
    smalla.waitForText("This photo is not kept on the server.");
    EXPECT_EQ(smalla.whyUnpressable("photoAlbumNotice"), "") << "the album shows uncovered";
    EXPECT_EQ(smalla.whyUnpressable("photoEditorCanvas"), "") << "the new photo shows uncovered";
    smalla.press("3D Avatar ...");
    smalla.waitFor("SnapshotWindow");
    // Back as she left it, with its picture's bar, and it can go back onto the bar.
    smalla.waitForText("Download");
    smalla.press("SnapshotWindowMinimizeButton");
    smalla.waitGone("SnapshotWindow");
    smalla.waitFor("3D Avatar ...");
}

}  // namespace kalvo::tour
