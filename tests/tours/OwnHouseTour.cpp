#include <gtest/gtest.h>

#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/services/RoomManagementService.h"

namespace kalvo::tour {

using testing::SmallWorld;

constexpr const char* kGarden = "0-1001-1";

// Smalla's house holds her room and a garden; the rooms of later levels are an attic.
void plantHouse(Tour& tour) {
    tour.small().roomManagementService().setHouse(
        SmallWorld::kUserId, {"Smalla's house", {{SmallWorld::kUserRoom, "Smalla's room", 0}, {kGarden, "Garden", 1}}});
    tour.small().roomManagementService().setUpcomingRooms({"Attic"});
}

// The toolbar's house opens Smalla's 3D home: it loads her house and shows its rooms; a press on
// her room there leads her into it. Closed and opened again, the house shows at once without
// being loaded again.
TEST(OwnHouseTour, TheToolbarsHouseOpensTheHomeWithItsRoomsAndARoomLeadsThere) {
    Tour tour;
    plantHouse(tour);
    TourClient& smalla = tour.signOn();
    smalla.press("homeValueToolbarItem");
    smalla.waitFor("stageViewWindow");
    smalla.waitForCall("RoomManagementService", "getStageView");
    smalla.waitFor("Smalla's room");
    smalla.waitFor("Garden");
    smalla.waitForCall("RoomManagementService", "listUpcomingRooms");

    smalla.press("stageViewWindowCloseButton");
    smalla.waitGone("stageViewWindow");
    smalla.press("homeValueToolbarItem");
    smalla.waitFor("Garden");
    EXPECT_EQ(tour.world().callCount("RoomManagementService", "getStageView"), 1) << "the house is held";

    smalla.press("Smalla's room");
    const auto infos = smalla.waitForCall("RoomManagementService", "getRoomInfo", 2);
    EXPECT_NE(infos.back().arguments.find(SmallWorld::kUserRoom), std::string::npos) << infos.back().arguments;
    smalla.waitGone("stageViewWindow");
    smalla.waitGone("Small square");
    EXPECT_EQ(smalla.textOf("roomName"), "Smalla's room");
}

// The house cannot be loaded: the window closes and Smalla stays where she is; the next press on
// the house loads it again and shows its rooms.
TEST(OwnHouseTour, AHouseThatCannotBeLoadedIsLoadedAgainAtTheNextPress) {
    Tour tour;
    plantHouse(tour);
    tour.world().script("RoomManagementService", "getStageView", 1,
                        testing::WorldReply::failure("Server.Processing", "the house is not there"));
    TourClient& smalla = tour.signOn();
    smalla.press("homeValueToolbarItem");
    smalla.waitForCall("RoomManagementService", "getStageView");
    smalla.waitGone("stageViewWindow");
    EXPECT_EQ(smalla.textOf("roomName"), "Small square");

    smalla.press("homeValueToolbarItem");
    smalla.waitForCall("RoomManagementService", "getStageView", 2);
    smalla.waitFor("stageViewWindow");
    smalla.waitFor("Garden");
    smalla.waitFor("Smalla's room");
}

}  // namespace kalvo::tour
