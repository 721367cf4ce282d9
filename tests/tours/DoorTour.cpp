#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/smallworld/LivingRoom.h"
#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/FurnitureProducts.h"
#include "support/world/RoomVisitor.h"
#include "support/world/WorldReply.h"
#include "support/world/services/RoomManagementService.h"

namespace kalvo::tour {

using testing::FurnitureProducts;
using testing::LivingRoom;
using testing::SmallWorld;

// The run's square: its door "D1" at the back leads into Smalla's own room.
class DoorTour : public ::testing::Test {
protected:
    Tour tour;
    std::unique_ptr<testing::RoomVisitor> visitor = LivingRoom::plant(tour.world(), tour.small());
    const std::string figure = "avatar_" + std::to_string(SmallWorld::kUserId);
};

// A press on the door walks Smalla's figure onto its doorstep, and she arrives in her own room,
// under its name.
TEST_F(DoorTour, APressOnTheDoorWalksThereAndLeadsIntoTheOwnRoom) {
    TourClient& smalla = tour.signOn();
    smalla.waitForText(SmallWorld::kWelcomeLine);
    smalla.centreOf(figure);
    smalla.pressShown("item_D1");
    smalla.waitForPublished("\"WALK\"", 1, "room." + std::string(SmallWorld::kStartRoom));
    const auto infos = smalla.waitForCall("RoomManagementService", "getRoomInfo", 2);
    EXPECT_NE(infos.back().arguments.find(SmallWorld::kUserRoom), std::string::npos) << infos.back().arguments;
    smalla.waitFor("Smalla's room");
    EXPECT_EQ(smalla.textOf("roomName"), "Smalla's room");
    smalla.waitFor(figure);
}

// Smalla first walks to the back of the square, well to the left of the door; from there too a
// press on the door walks her onto its doorstep and leads into her own room.
TEST_F(DoorTour, APressOnTheDoorFromTheSideOfTheSquareLeadsInAsWell) {
    TourClient& smalla = tour.signOn();
    smalla.waitForText(SmallWorld::kWelcomeLine);
    smalla.centreOf(figure);
    // The floor's place (320, 240), found by the door's and the lamp's pictures, whose middles stand
    // as high above their feet: the room is shown zoomed.
    const Place door = smalla.centreOf("item_D1");
    const Place lamp = smalla.centreOf("item_L1");
    const double zoom = (lamp.x - door.x) / (LivingRoom::kLampX - LivingRoom::kDoorX);
    const double doorMiddleY = LivingRoom::kDoorY - FurnitureProducts::kDoorHeight / 2.0;
    const Place side{door.x + (320 - LivingRoom::kDoorX) * zoom, door.y + (240 - doorMiddleY) * zoom};
    smalla.pressAt(side, kFloor);
    const std::string room = "room." + std::string(SmallWorld::kStartRoom);
    smalla.waitForPublished("\"WALK\"", 1, room);
    smalla.centreOf(figure);
    smalla.pressShown("item_D1");
    smalla.waitForPublished("\"WALK\"", 2, room);
    smalla.waitForCall("RoomManagementService", "getRoomInfo", 2);
    smalla.waitForTextOf("roomName", "Smalla's room");
    smalla.waitFor(figure);
}

// The world refuses the first entry of Smalla's own room: the change ends and she stands in the
// square again, which shows as it did; a second press on the door leads her in.
TEST_F(DoorTour, AnEntryTheWorldRefusesKeepsHerInTheSquareAndTheNextPressLeadsIn) {
    // The first entry is the start room's, at the sign-on.
    tour.world().script("RoomService", "enter", 2,
                        testing::WorldReply::failure("Server.Processing", "the room is out of order"));
    TourClient& smalla = tour.signOn();
    smalla.waitForText(SmallWorld::kWelcomeLine);
    smalla.pressShown("item_D1");
    smalla.waitForCall("RoomService", "enter", 2);
    smalla.waitForTextOf("roomName", "Small square");
    smalla.waitFor(figure);
    smalla.waitFor("item_D1");
    EXPECT_FALSE(smalla.showsText("Smalla's room"));

    // She stands on the doorstep, in front of the door: she presses what shows of it.
    smalla.pressShown("item_D1");
    smalla.waitForCall("RoomService", "enter", 3);
    smalla.waitForTextOf("roomName", "Smalla's room");
    smalla.waitFor(figure);
    EXPECT_FALSE(smalla.shows("item_D1")) << "the square's door is left behind";
}

// The world finds no own room for Smalla, and making her first one fails too: she reads that her
// room could not be made and stays in the square; once the world has her room, a second press on
// the door leads her in.
TEST_F(DoorTour, AnOwnRoomTheWorldCannotFindOrMakeIsReportedAndTheNextPressLeadsIn) {
    tour.world().script("RoomManagementService", "getRoomInfo", 2,
                        testing::WorldReply::failure(testing::RoomManagementService::kRoomNotFound, "no room yet"));
    TourClient& smalla = tour.signOn();
    smalla.waitForText(SmallWorld::kWelcomeLine);
    smalla.pressShown("item_D1");
    smalla.waitForCall("RoomManagementService", "getRoomInfo", 2);
    smalla.waitForText("Your room could not be made. Please try again later.");
    smalla.press("OK");
    smalla.waitForTextGone("Your room could not be made.");
    EXPECT_EQ(smalla.textOf("roomName"), "Small square");
    smalla.waitFor(figure);

    smalla.pressShown("item_D1");
    smalla.waitForCall("RoomManagementService", "getRoomInfo", 3);
    smalla.waitForTextOf("roomName", "Smalla's room");
    smalla.waitFor(figure);
}

}  // namespace kalvo::tour
