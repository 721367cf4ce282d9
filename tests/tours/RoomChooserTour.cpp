#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/services/RoomManagementService.h"

namespace kalvo::tour {

using testing::SmallWorld;

int shownTimes(TourClient& client, const std::string& text) {
    const auto texts = client.texts();
    return int(std::count(texts.begin(), texts.end(), text));
}

// The toolbar's room chooser lists the public rooms and the own one: Smalla picks her own room,
// the chooser closes and she arrives there under its name; opened again there, the start room's
// entry leads her back to the square.
TEST(RoomChooserTour, TheChooserLeadsIntoThePickedRoomAndBack) {
    Tour tour;
    TourClient& smalla = tour.signOn();
    smalla.waitForText(SmallWorld::kWelcomeLine);
    smalla.press("toolbarRoomChooser");
    smalla.waitFor("roomChooserWindow");
    smalla.waitFor("Small square");
    smalla.press("My first room");
    smalla.waitGone("roomChooserWindow");
    const auto infos = smalla.waitForCall("RoomManagementService", "getRoomInfo", 2);
    EXPECT_NE(infos.back().arguments.find(SmallWorld::kUserRoom), std::string::npos) << infos.back().arguments;
    smalla.waitForText("Smalla's room");
    EXPECT_EQ(smalla.textOf("roomName"), "Smalla's room");

    smalla.press("toolbarRoomChooser");
    smalla.waitFor("roomChooserWindow");
    smalla.press("Small square");
    smalla.waitGone("roomChooserWindow");
    smalla.waitForCall("RoomManagementService", "getRoomInfo", 3);
    smalla.waitGone("Smalla's room");
    smalla.waitFor("Small square");
    EXPECT_EQ(smalla.textOf("roomName"), "Small square");
}

// The public rooms cannot be listed at the first showing: the chooser still offers the own room,
// and closed and opened again it asks again and lists the square. A room the server cannot let
// her into leaves her in the square with her house open in its place; closed, the chooser leads
// her into the room at the next try.
TEST(RoomChooserTour, AFailedListIsAskedAgainAndARefusedRoomLeavesTheUserWhereSheWas) {
    Tour tour;
    tour.world().script("RoomManagementService", "getPublicRoomDescriptionsForCurrentDomain", 1,
                        testing::WorldReply::failure("Server.Processing", "the room list is not there"));
    tour.small().roomManagementService().setHouse(
        SmallWorld::kUserId,
        {"Smalla's house", {{SmallWorld::kUserRoom, "Smalla's room", 0}, {"0-1001-1", "Garden", 1}}});
    TourClient& smalla = tour.signOn();
    smalla.waitForText(SmallWorld::kWelcomeLine);
    smalla.press("toolbarRoomChooser");
    smalla.waitFor("roomChooserWindow");
    smalla.waitForCall("RoomManagementService", "getPublicRoomDescriptionsForCurrentDomain");
    smalla.waitFor("My first room");
    EXPECT_EQ(shownTimes(smalla, "Small square"), 1)
        << "the failed list offers no public room, only the room's name shows";
    smalla.press("roomChooserWindowCloseButton");
    smalla.waitGone("roomChooserWindow");
    smalla.press("toolbarRoomChooser");
    smalla.waitForCall("RoomManagementService", "getPublicRoomDescriptionsForCurrentDomain", 2);
    smalla.waitFor("Small square");

    tour.world().script("RoomManagementService", "getRoomInfo", 2,
                        testing::WorldReply::failure("Server.Processing", "the room is not there"));
    smalla.press("My first room");
    smalla.waitForCall("RoomManagementService", "getRoomInfo", 2);
    // Her house opens in place of the room that could not be entered, and she is still in the square.
    smalla.waitFor("stageViewWindow");
    smalla.waitFor("Garden");
    EXPECT_EQ(smalla.textOf("roomName"), "Small square");
    smalla.press("stageViewWindowCloseButton");
    smalla.waitGone("stageViewWindow");
    smalla.press("toolbarRoomChooser");
    smalla.press("My first room");
    smalla.waitForCall("RoomManagementService", "getRoomInfo", 3);
    smalla.waitFor("Smalla's room");
    EXPECT_EQ(smalla.textOf("roomName"), "Smalla's room");
}

}  // namespace kalvo::tour
