#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "OwnRoomFixture.h"
#include "module/world2/objects/World2ObjectContainerContextMenu.h"
#include "platform/media/ImageDecoder.h"
#include "support/world/services/UserTaskService.h"

namespace kalvo::app {
namespace {

// The owner enters edit mode from the panel, moves and turns the lamp with the pointer, saves
// (which completes her two furnishing tasks, in order), and a second client entering the room
// finds the lamp where it was left.
TEST_F(OwnRoomEditEndToEndTest, TheOwnerMovesTurnsAndSavesAnItemThatASecondClientThenSees) {
    small.taskService().setTasks(SmallWorld::kUserId, {{.id = 31, .trigger = "triggerFIRSTUserRoomEdit", .order = 1},
                                                       {.id = 30, .trigger = "triggerEditUserroom", .order = 2}});
    WorldClient owner(small, "owner");
    enterOwnRoom(owner);
    Pointer pointer{owner};
    const std::string isrn = SmallWorld::kUserRoom;

    // --- the panel's edit button
    const auto edit = owner.in([&] { return Pointer::middleOf(*panelOf(isrn)->editButton()); });
    pointer.click(edit.x, edit.y);
    owner.in([&] {
        EXPECT_EQ(roomContext(isrn)->currentState().str(), "editing");
        EXPECT_EQ(panelOf(isrn)->currentState().str(), "editMyRoom");
    });

    // --- the item's menu: 250 ms after the pointer came to rest on the lamp, 11 screen pixels
    // right of and above the pointer
    ASSERT_TRUE(owner.settle([&] { return owner.in([&] { return editingOf(isrn) != nullptr; }); }));
    const auto at = owner.in([&] { return Pointer::middleOf(*lampView(isrn)); });
    const auto startPlace = owner.in([&] { return screenOf(isrn, kItemX, kItemY); });
    pointer.rest(at.x, at.y, World2ObjectContainerEditingMediator::SHOW_DELAY_MS - 20);
    EXPECT_FALSE(owner.in([&] { return menuShown(isrn); }));
    owner.advance(20);
    ASSERT_TRUE(owner.in([&] { return menuShown(isrn); }));
    owner.in([&] {
        const auto corner = editingOf(isrn)->menu()->localToGlobal({0, 0});
        EXPECT_NEAR(corner.x, at.x + 11, 1e-6);
        EXPECT_NEAR(corner.y, at.y - 11, 1e-6);
    });

    // --- drag and drop, validated every 350 ms: off the placeable area (below its bottom edge at
    // room y 500) the drop leaves the lamp pending and tinted, and the room cannot be saved
    pointer.press(at.x, at.y);
    ASSERT_TRUE(owner.in([&] { return editingOf(isrn)->isDragging(); }));
    const auto off = owner.in([&] { return screenOf(isrn, kItemX + 100, 560); });
    const double offX = at.x + (off.x - startPlace.x), offY = at.y + (off.y - startPlace.y);
    pointer.drag(at.x, at.y, offX, offY);
    owner.advance(World2ObjectContainerEditingMediator::VALIDATION_INTERVAL_MS);
    pointer.release(offX, offY);
    pointer.rest(offX + 300, offY - 300, World2ObjectContainerEditingMediator::HIDE_DELAY_MS + 20);
    owner.in([&] {
        auto stranded = lamp(isrn);
        ASSERT_NE(stranded, nullptr);
        EXPECT_TRUE(stranded->isPending());
        EXPECT_FALSE(roomModel(isrn)->isValid());
        EXPECT_EQ(tintOf(isrn), "225,25,25") << "misplaced, pointer elsewhere";
    });
    auto save = owner.in([&] { return Pointer::middleOf(*panelOf(isrn)->saveButton()); });
    pointer.click(save.x, save.y);
    owner.advance(1000);
    EXPECT_TRUE(small.roomManagementService().userRoomUpdates().empty()) << "a room with a misplaced item is not saved";
    owner.in([&] {
        EXPECT_EQ(roomContext(isrn)->currentState().str(), "editing");
        roomModel(isrn)->closeRoomNotValid();
    });

    // Picked up again and dropped on the placeable area: back first in the room's list.
    pointer.rest(offX, offY, World2ObjectContainerEditingMediator::SHOW_DELAY_MS);
    ASSERT_TRUE(owner.in([&] { return menuShown(isrn); }));
    pointer.press(offX, offY);
    ASSERT_TRUE(owner.in([&] { return editingOf(isrn)->isDragging(); }));
    const auto on = owner.in([&] { return screenOf(isrn, kItemX + 100, 340); });
    const double dropX = at.x + (on.x - startPlace.x), dropY = at.y + (on.y - startPlace.y);
    pointer.drag(offX, offY, dropX, dropY);
    owner.advance(World2ObjectContainerEditingMediator::VALIDATION_INTERVAL_MS);
    pointer.release(dropX, dropY);
    owner.advance(20);
    owner.in([&] {
        auto room = roomModel(isrn);
        auto placed = lamp(isrn);
        ASSERT_NE(placed, nullptr);
        EXPECT_FALSE(placed->isPending());
        EXPECT_EQ(room->objects()->getItemAt(0).asPtr<Object>(), placed.get()) << "a valid drop puts it first";
        EXPECT_NEAR(placed->position()->x(), kItemX + 100, 1);
        EXPECT_NEAR(placed->position()->y(), 340, 1);
        EXPECT_TRUE(room->isValid());
    });
    pointer.rest(dropX + 300, dropY - 200, World2ObjectContainerEditingMediator::HIDE_DELAY_MS + 20);
    EXPECT_EQ(owner.in([&] { return tintOf(isrn); }), "0,0,0") << "well placed, pointer elsewhere";

    // --- turning right: from "N" the lamp offers "E", keeping its uid
    pointer.rest(dropX, dropY, World2ObjectContainerEditingMediator::SHOW_DELAY_MS);
    ASSERT_TRUE(owner.in([&] { return menuShown(isrn); }));
    const auto right = owner.in([&] {
        return editingOf(isrn)->menu()->entry(World2ObjectContainerContextMenu::ROTATE_RIGHT)->localToGlobal({5, 5});
    });
    pointer.click(right.x, right.y);
    ASSERT_TRUE(owner.settle([&] {
        return owner.in([&] {
            auto turned = lamp(isrn);
            return turned && turned->attitude().view() == "E" && !turned->isPending();
        });
    }));
    owner.in([&] {
        auto turned = lamp(isrn);
        EXPECT_EQ(turned->uid().str(), "L1");
        EXPECT_NEAR(turned->position()->x(), kItemX + 100, 1);
    });

    // --- saving: the room with the lamp's new place and facing, and its two pictures
    save = owner.in([&] { return Pointer::middleOf(*panelOf(isrn)->saveButton()); });
    pointer.click(save.x, save.y);
    auto& rooms = small.roomManagementService();
    ASSERT_TRUE(owner.settle([&] { return rooms.userRoomUpdates().size() == 1; }));
    const auto update = rooms.userRoomUpdates()[0];
    EXPECT_EQ(update.isrn, isrn);
    EXPECT_TRUE(update.hasRoomTemplate);
    EXPECT_EQ(update.templateLineItems, (std::vector<int32_t>{77}));
    ASSERT_TRUE(owner.settle([&] { return small.taskService().completions(SmallWorld::kUserId).size() == 2; }));
    // The two triggers' calls are separate requests: the world may take them in either order.
    auto completed = small.taskService().completions(SmallWorld::kUserId);
    std::sort(completed.begin(), completed.end());
    EXPECT_EQ(completed, (std::vector<int32_t>{30, 31})) << "the room edit and the first room edit";
    struct Picture {
        const char* name;
        int width, height;
    } pictures[] = {{"thumb.jpg", 278, 180}, {"preview.jpg", 800, 600}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        auto found = std::find_if(update.resources.begin(), update.resources.end(),
                                  [&](const auto& r) { return r.name.ends_with(p.name); });
        ASSERT_NE(found, update.resources.end());
        auto picture = ImageDecoder::decode(found->data);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width(), p.width);
        EXPECT_EQ(picture->height(), p.height);
    }

    // --- a second client entering the room finds the lamp turned and moved
    WorldClient visitor(small, "visitor");
    enterOwnRoom(visitor);
    visitor.in([&] {
        auto seen = lamp(isrn);
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(seen->attitude().str(), "E");
        EXPECT_NEAR(seen->position()->x(), kItemX + 100, 1);
        EXPECT_NEAR(seen->position()->y(), 340, 1);
    });
}

}  // namespace
}  // namespace kalvo::app
