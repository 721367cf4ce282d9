/*
 * Furnishes the start room and puts a second user in it. plant() makes the furniture products
 * first, then the room whose containers refer to them, then the visitor's profile and the painted
 * background, and last the visitor itself, which the caller owns. floor() and nextSpot() derive
 * their places from the header's constants, so moving the door there also moves the path that
 * leads to it.
 */
#include "support/smallworld/LivingRoom.h"

#include "support/world/FurnitureProducts.h"
#include "support/world/RoomBuilder.h"
#include "support/world/RoomPictures.h"
#include "support/world/services/GroupService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RoomService.h"

namespace kalvo::testing {

std::vector<ProfileService::Badge> LivingRoom::visitorBadges() {
    return {{.name = "FirstRoom", .type = "ONEOFF", .title = "First room"},
            {.name = "Dancer", .type = "PROGRESSABLE", .status = "SILVER", .title = "Dancer"},
            {.name = "Founder", .type = "MANUAL", .title = "Founder"},
            {.name = "Chatter", .type = "PROGRESSABLE", .status = "GOLD", .title = "Chatter"}};
}

std::unique_ptr<RoomVisitor> LivingRoom::plant(TestWorld& world, SmallWorld& small) {
    auto& repository = small.repositoryService();
    const auto& classes = world.classes();
    // Each call returns the product address that the inventory infos below take, so the furniture
    // has to be planted before the room. The door also takes the room it leads to.
    const std::string chair = FurnitureProducts::plantChair(repository, classes);
    const std::string lamp = FurnitureProducts::plantLamp(repository, classes);
    const std::string door = FurnitureProducts::plantDoor(repository, classes, SmallWorld::kUserRoom);
    small.plantStartRoom(
        {RoomBuilder::containerCfg("C1", "N", RoomBuilder::inventoryInfo("CHAIR", chair), kChairX, kChairY),
         RoomBuilder::containerCfg("L1", "N", RoomBuilder::inventoryInfo("LAMP", lamp), kLampX, kLampY),
         RoomBuilder::containerCfg("D1", "N", RoomBuilder::inventoryInfo("DOOR", door), kDoorX, kDoorY),
         small.coinMachine(), small.skillGameMachine(), small.slotMachine(), small.rouletteTable(),
         // The photo booth, which opens the booth for Smalla.
         small.photoBooth()},
        floor());
    small.addUser(kVisitorId, kVisitorName);
    // What the visitor's profile window shows: an age, the three texts of the mini profile, badges
    // of each kind and a group.
    auto& profiles = small.profileService();
    profiles.setAbout(kVisitorId, kVisitorAge, kVisitorAboutMe, "<P>Films by the sea, music with drums.</P>",
                      "<P>Dancing shoes welcome.</P>");
    profiles.setBadges(kVisitorId, visitorBadges());
    small.groupService().setMember(kVisitorId, kVisitorGroup);
    // The room's walls and floor, in place of the tiles' plain colours.
    paintWallsAndFloor(repository);
    return std::make_unique<RoomVisitor>(world, small.roomService(), SmallWorld::kStartRoom, kVisitorId, kVisitorName,
                                         kVisitorX, kVisitorY);
}

// The two PlantedRoom values carry just a room's address and its tiles, as input for the drawing.
// The start room gets look() and the own room ownRoomLook().
void LivingRoom::paintWallsAndFloor(RepositoryService& repository) {
    PlantedRoom start;
    start.info.isrn = SmallWorld::kStartRoom;
    start.tiles = SmallWorld::startRoomTiles();
    RoomPictures::putRoomTiles(repository, start, look());
    PlantedRoom own;
    own.info.isrn = SmallWorld::kUserRoom;
    own.tiles = SmallWorld::userRoomTiles();
    RoomPictures::putRoomTiles(repository, own, ownRoomLook());
}

// Goes round the outline clockwise on the screen from the band's top left corner, with a detour up
// to the door's foot and back. The band spans x 240 to 560 and y 230 to 330, and the path rises
// from y 230 to y 70, centred on x 400. The path has to stay narrower than the band, or the
// outline would cross itself.
ValueList LivingRoom::floor() {
    const double right = kFloorLeft + kFloorWidth, bottom = kFloorTop + kFloorHeight;
    const double pathLeft = kDoorX - kPathWidth / 2, pathRight = kDoorX + kPathWidth / 2;
    return {RoomBuilder::point(kFloorLeft, kFloorTop), RoomBuilder::point(pathLeft, kFloorTop),
            RoomBuilder::point(pathLeft, kDoorY),      RoomBuilder::point(pathRight, kDoorY),
            RoomBuilder::point(pathRight, kFloorTop),  RoomBuilder::point(right, kFloorTop),
            RoomBuilder::point(right, bottom),         RoomBuilder::point(kFloorLeft, bottom)};
}

std::pair<double, double> LivingRoom::nextSpot(const RoomVisitor& visitor) {
    const auto [x, y] = visitor.position();
    // The comparison is exact: from (600, 300) the next walk leads to (200, 260), and from
    // anywhere else, even a point between the two, it leads back to (600, 300).
    return x == kVisitorX && y == kVisitorY ? std::pair{kAwayX, kAwayY} : std::pair{kVisitorX, kVisitorY};
}

}  // namespace kalvo::testing
