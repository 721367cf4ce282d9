#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OwnRoomFixture.h"
#include "callproxy/Contexts.gen.h"
#include "domain/room/Avatars.gen.h"
#include "module/roomchooser2/RoomChooser.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Button.h"
#include "support/world/FurnitureProducts.h"
#include "uikit/view/toolbar/ToolbarItem.h"

namespace kalvo::app {
namespace {

constexpr double kDoorX = 400, kDoorY = 300;

// The user's own room holds one door to the start room, standing on the item's place.
void plantDoorRoom(testing::TestWorld& world, SmallWorld& small) {
    const std::string door =
        testing::FurnitureProducts::plantDoor(small.repositoryService(), world.classes(), SmallWorld::kStartRoom);
    plantOwnRoomHolding(
        world, small,
        RoomBuilder::containerCfg("D1", "N", RoomBuilder::inventoryInfo("DOOR", door, 78), kDoorX, kDoorY));
}

std::shared_ptr<IContextFacade> doorContext() {
    auto room = roomContext(SmallWorld::kUserRoom);
    auto context = room ? Contexts::available(room->getContextUri().str() + "::D1_D") : nullptr;
    return context ? context->facade() : nullptr;
}

// With the declarations the small world serves: when the own avatar stops inside the door's area
// (as its view reports through the world bus), the client leads into the door's room.
TEST(DoorEndToEndTest, StoppingInADoorsAreaLeadsIntoItsRoom) {
    testing::TestWorld world;
    SmallWorld small{world};
    plantDoorRoom(world, small);
    WorldClient client(small, "visitor");
    ASSERT_TRUE(client.settle([&] { return client.in([] { return roomModel(SmallWorld::kStartRoom) != nullptr; }); }));
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    client.in([&] {
        Contexts::available(SmallWorld::kWorldContext)
            ->as<IWorldController>()
            .requestRoomChange(Text(SmallWorld::kUserRoom), true);
    });
    ASSERT_TRUE(client.settle([&] {
        return client.in([] {
            auto door = doorContext();
            return door && door->currentState() == "complete" && roomModel(SmallWorld::kStartRoom) == nullptr;
        });
    })) << client.roomStatus();
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();

    auto stop = [&](double x, double y) {
        client.in([&] {
            auto at = std::make_shared<P2D>();
            at->setX(x);
            at->setY(y);
            Contexts::get(contexts::WorldBus)->call("movementFinished", {Value(at), Value(false)});
        });
    };
    // The own avatar beams in and walks in on its own; then its walk into the room has ended and
    // room changes are no longer held back.
    client.advance(5000);
    client.in([] {
        auto room = roomModel(SmallWorld::kUserRoom);
        auto view = std::dynamic_pointer_cast<World2RoomMediator>(
            roomContext(SmallWorld::kUserRoom)->retrieveMediator(Text("Mediator")));
        auto own = room->avatarsById()->get(view->ownAvatarKey().view()).as<WorldBaseAvatar>();
        ASSERT_TRUE(own);
        auto action = std::dynamic_pointer_cast<AvatarPositionAction>(own->currentAction());
        ASSERT_TRUE(action);
        action->setIM(false);
    });
    // Beside the door nothing happens.
    stop(kDoorX + 200, kDoorY);
    client.advance(1000);
    EXPECT_TRUE(client.in([] { return roomModel(SmallWorld::kUserRoom) != nullptr; }));
    EXPECT_FALSE(client.in([] { return roomModel(SmallWorld::kStartRoom) != nullptr; }));

    stop(kDoorX, kDoorY - 20);
    ASSERT_TRUE(client.settle([&] {
        return client.in([] { return roomModel(SmallWorld::kStartRoom) != nullptr; }) &&
               client.roomStatus() == "roomEntered";
    })) << client.roomStatus();
    EXPECT_FALSE(client.in([] { return roomModel(SmallWorld::kUserRoom) != nullptr; }));
}

std::shared_ptr<RoomChooserMediator> roomChooser() {
    auto context = Contexts::available(contexts::RoomChooser);
    return context ? std::dynamic_pointer_cast<RoomChooserMediator>(
                         context->facade()->retrieveMediator(Text(RoomChooserMediator::NAME)))
                   : nullptr;
}

// The first button of that label in a display tree.
std::shared_ptr<platform::Button> buttonIn(const platform::DisplayObjectPtr& display, std::string_view label) {
    if (auto button = std::dynamic_pointer_cast<platform::Button>(display); button && button->label() == label)
        return button;
    auto container = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(display);
    for (int i = 0; container && i < container->numChildren(); ++i)
        if (auto found = buttonIn(container->getChildAt(i), label)) return found;
    return nullptr;
}

// The room chooser is on the toolbar once the world is up: its entry shows the chooser with the
// domain's public rooms, and its first room leads into the user's own room.
TEST(DoorEndToEndTest, TheRoomChoosersToolbarEntryOpensItAndItsFirstRoomLeadsIntoTheOwnRoom) {
    testing::TestWorld world;
    SmallWorld small{world};
    plantDoorRoom(world, small);
    WorldClient client(small, "smalla");
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered"; })) << client.roomStatus();
    ASSERT_TRUE(client.in([] {
        auto chooser = roomChooser();
        return chooser && chooser->toolbarItem() && chooser->toolbarItem()->parent() != nullptr;
    })) << "the entry stands on the toolbar";
    client.in([] {
        roomChooser()->toolbarItem()->dispatchEvent(
            std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    });
    // The chooser shows, and lists the start room once the room service has answered.
    ASSERT_TRUE(client.settle([&] {
        return client.in([] {
            auto window = roomChooser()->window();
            if (!window->parent()) return false;
            for (const auto& room : window->roomChooserStrategy()->rooms())
                if (room.isrn == SmallWorld::kStartRoom) return buttonIn(window, room.name.view()) != nullptr;
            return false;
        });
    }));
    client.in([] {
        auto first = buttonIn(roomChooser()->window(), "My first room");
        ASSERT_TRUE(first);
        first->dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    });
    EXPECT_FALSE(client.in([] { return roomChooser()->roomChooserAdded(); })) << "a chosen room closes the chooser";
    ASSERT_TRUE(client.settle([&] {
        return client.in([] { return roomModel(SmallWorld::kUserRoom) != nullptr; }) &&
               client.roomStatus() == "roomEntered";
    })) << client.roomStatus();
    EXPECT_FALSE(client.in([] { return roomModel(SmallWorld::kStartRoom) != nullptr; }));
}

}  // namespace
}  // namespace kalvo::app
