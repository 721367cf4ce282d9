#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OwnRoomFixture.h"
#include "domain/room/Avatars.gen.h"

namespace kalvo::app {
namespace {

constexpr const char* kDoorProduct = "object:/Products/Door";
constexpr double kDoorX = 400, kDoorY = 300;

// The user's own room holds one door to the start room: a 60 x 40 picture standing on the item's
// place, whose walk-in area covers the picture.
void plantDoorRoom(testing::TestWorld& world, SmallWorld& small) {
    auto& repository = small.repositoryService();
    const std::string picture = "resource:/Products/Door/N.png";
    repository.putPicture(picture, 60, 40, 0x885522);
    testing::PlantedProduct door;
    door.uri = kDoorProduct;
    Value part = testing::typedObject("com.kalvo.domain.World2Part",
                                      {{"resource", RoomBuilder::resourceRef(picture, repository.publicUrlOf(picture))},
                                       {"offset", RoomBuilder::point(-30, -40)}});
    auto corner = [](double x, double y) { return RoomBuilder::point(x, y); };
    Value object = testing::typedObject(
        "com.kalvo.domain.World2LinkObject",
        {{"uid", Value(Text("D"))},
         {"type", Value(Text("DoorObject"))},
         {"destroom", Value(Text(SmallWorld::kStartRoom))},
         {"position", RoomBuilder::point(0, 0)},
         {"children", RoomBuilder::list({part})},
         {"area", RoomBuilder::list({corner(-30, -40), corner(30, -40), corner(30, 0), corner(-30, 0)})},
         {"frontier", RoomBuilder::list({corner(-30, 0), corner(30, 0)})}});
    door.facings.push_back({"N", {object}, 0, 0});
    testing::plantProduct(repository, world.classes(), door);
    plantOwnRoomHolding(
        world, small,
        RoomBuilder::containerCfg("D1", "N", RoomBuilder::inventoryInfo("DOOR", kDoorProduct, 78), kDoorX, kDoorY));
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
            Contexts::get("com.kalvo.bus::World")->call("movementFinished", {Value(at), Value(false)});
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

}  // namespace
}  // namespace kalvo::app
