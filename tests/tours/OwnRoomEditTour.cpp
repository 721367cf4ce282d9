#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/Tour.h"
#include "support/world/FurnitureProducts.h"
#include "support/world/RoomBuilder.h"
#include "support/world/services/RoomManagementService.h"

namespace kalvo::tour {

using testing::FurnitureProducts;
using testing::RoomBuilder;
using testing::SmallWorld;

// Smalla's own room holds one lamp "L1" facing "N" (line item 77) in a placeable area around the
// middle of the room; the server keeps what she saves.
class OwnRoomEditTour : public ::testing::Test {
protected:
    OwnRoomEditTour() {
        FurnitureProducts::plantLamp(tour.small().repositoryService(), tour.world().classes());
        tour.small().plantUserRoom(
            {RoomBuilder::containerCfg("L1", "N", RoomBuilder::inventoryInfo("LAMP", FurnitureProducts::kLamp, 77), 400,
                                       300)},
            RoomBuilder::list(RoomBuilder::rectangle(100, 100, 1000, 400)));
        tour.small().roomManagementService().keepSavedRooms(tour.small().repositoryService());
    }
    // Signs on and goes to the own room through the room chooser, with the lamp shown.
    TourClient& enterOwnRoom() {
        TourClient& smalla = tour.signOn();
        smalla.waitForText(SmallWorld::kWelcomeLine);
        smalla.press("toolbarRoomChooser");
        smalla.press("My first room");
        smalla.waitFor("Smalla's room");
        smalla.waitFor("item_L1");
        return smalla;
    }
    testing::RoomManagementService& rooms() { return tour.small().roomManagementService(); }

    Tour tour;
};

// In edit mode Smalla moves the lamp with the pointer and turns it from its menu; the save sends
// the room to the server. Then she drops the lamp on the trash bin, and the next save sends the
// room without it.
TEST_F(OwnRoomEditTour, TheOwnerMovesTurnsAndTrashesTheLampAndSavesEachTime) {
    TourClient& smalla = enterOwnRoom();
    smalla.press("editButton");
    smalla.waitFor("saveButton");
    const Place before = smalla.centreOf("item_L1");
    smalla.hover("item_L1");
    smalla.waitFor("rotateRight");
    smalla.drag(before, {before.x + 100, before.y + 40});
    const Place moved = smalla.centreOf("item_L1");
    EXPECT_NEAR(moved.x - before.x, 100, 2);
    EXPECT_NEAR(moved.y - before.y, 40, 2);
    smalla.hover("item_L1");
    smalla.press("rotateRight");
    smalla.press("saveButton");
    smalla.waitForCall("RoomManagementService", "updateUserRoom");
    auto updates = rooms().userRoomUpdates();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].isrn, SmallWorld::kUserRoom);
    EXPECT_EQ(updates[0].templateLineItems, (std::vector<int32_t>{77}));

    smalla.waitFor("editButton");
    smalla.press("editButton");
    smalla.hover("item_L1");
    smalla.waitFor("rotateRight");
    smalla.drag(smalla.centreOf("item_L1"), smalla.centreOf("roomItemTrashBin"));
    smalla.waitGone("item_L1");
    smalla.press("saveButton");
    // The bin asks before the lamp goes for good.
    smalla.waitFor("roomItemTrashWindow");
    smalla.waitForText("These items will be deleted for good when the room is saved:");
    smalla.press("confirmButton");
    smalla.waitForCall("RoomManagementService", "updateUserRoom", 2);
    updates = rooms().userRoomUpdates();
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_TRUE(updates[1].templateLineItems.empty()) << "the trashed lamp is no longer in the room";
    smalla.waitFor("editButton");
    EXPECT_FALSE(smalla.shows("item_L1"));
}

// The server refuses the first save: Smalla is told, the room stays in edit mode with her changes,
// and the next press on save stores the room.
TEST_F(OwnRoomEditTour, ARefusedSaveKeepsTheEditsForTheNextSave) {
    tour.world().script("RoomManagementService", "updateUserRoom", 1,
                        testing::WorldReply::failure("Server.Processing", "the room could not be stored"));
    TourClient& smalla = enterOwnRoom();
    smalla.press("editButton");
    smalla.hover("item_L1");
    smalla.press("rotateRight");
    smalla.press("saveButton");
    smalla.waitForCall("RoomManagementService", "updateUserRoom");
    smalla.waitForText("This room cannot be shown.");
    smalla.press("OK");
    smalla.waitForTextGone("This room cannot be shown.");
    EXPECT_TRUE(rooms().userRoomUpdates().empty());
    smalla.press("saveButton");
    smalla.waitForCall("RoomManagementService", "updateUserRoom", 2);
    const auto updates = rooms().userRoomUpdates();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].templateLineItems, (std::vector<int32_t>{77}));
    smalla.waitFor("editButton");
}

// Smalla drags the lamp out of the placeable area and saves: the dialog says why the room is not
// saved, its whole sentence wrapped inside it, and OK takes it away; nothing went to the server.
TEST_F(OwnRoomEditTour, ASaveWithTheLampOutsideTheRoomIsRefusedAndSaysWhy) {
    TourClient& smalla = enterOwnRoom();
    smalla.press("editButton");
    smalla.waitFor("saveButton");
    const Place before = smalla.centreOf("item_L1");
    smalla.hover("item_L1");
    smalla.waitFor("rotateRight");
    // Above the placeable area's top edge.
    smalla.drag(before, {before.x, before.y - 250});
    smalla.press("saveButton");
    smalla.waitFor("roomSaveButNotValidReminder");
    smalla.waitForWholeText("Some items are not placed inside the room yet. Place them, then save again.");
    smalla.press("OK");
    smalla.waitGone("roomSaveButNotValidReminder");
    smalla.waitFor("saveButton");
    EXPECT_TRUE(rooms().userRoomUpdates().empty());
}

}  // namespace kalvo::tour
