// The whole client moves a dragged item after the pointer event that found what the pointer is
// over, so a quick move leaves the pointer off the item for that event; the stage's next frame
// finds the item under the pointer again.
#include <gtest/gtest.h>

#include <string>

#include "OwnRoomFixture.h"

namespace kalvo::app {
namespace {

// While the lamp is dragged the pointer is over it: misplaced it shows 200,1,1, well placed
// 25,25,25.
TEST_F(OwnRoomEditEndToEndTest, ADraggedItemIsTintedAsThePointerOverItWhileItIsDragged) {
    WorldClient owner(small, "owner");
    enterOwnRoom(owner);
    Pointer pointer{owner};
    const std::string isrn = SmallWorld::kUserRoom;
    const auto edit = owner.in([&] { return Pointer::middleOf(*panelOf(isrn)->editButton()); });
    pointer.click(edit.x, edit.y);
    ASSERT_TRUE(owner.settle([&] { return owner.in([&] { return editingOf(isrn) != nullptr; }); }));
    const auto at = owner.in([&] { return Pointer::middleOf(*lampView(isrn)); });
    const auto startPlace = owner.in([&] { return screenOf(isrn, kItemX, kItemY); });
    pointer.rest(at.x, at.y, World2ObjectContainerEditingMediator::SHOW_DELAY_MS);
    ASSERT_TRUE(owner.in([&] { return menuShown(isrn); }));
    pointer.press(at.x, at.y);
    ASSERT_TRUE(owner.in([&] { return editingOf(isrn)->isDragging(); }));

    const auto off = owner.in([&] { return screenOf(isrn, kItemX + 100, 560); });
    const double offX = at.x + (off.x - startPlace.x), offY = at.y + (off.y - startPlace.y);
    pointer.drag(at.x, at.y, offX, offY);
    owner.advance(World2ObjectContainerEditingMediator::VALIDATION_INTERVAL_MS);
    EXPECT_EQ(owner.in([&] { return tintOf(isrn); }), "200,1,1") << "misplaced, pointer over it";

    const auto on = owner.in([&] { return screenOf(isrn, kItemX + 100, 340); });
    const double dropX = at.x + (on.x - startPlace.x), dropY = at.y + (on.y - startPlace.y);
    pointer.drag(offX, offY, dropX, dropY);
    owner.advance(World2ObjectContainerEditingMediator::VALIDATION_INTERVAL_MS);
    EXPECT_EQ(owner.in([&] { return tintOf(isrn); }), "25,25,25") << "well placed, pointer over it";
    pointer.release(dropX, dropY);
}

}  // namespace
}  // namespace kalvo::app
