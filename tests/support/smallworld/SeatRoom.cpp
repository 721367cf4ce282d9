#include "support/smallworld/SeatRoom.h"

#include <string>
#include <utility>

#include "support/world/PlantedProduct.h"
#include "support/world/PlantedRoom.h"
#include "support/world/RoomBuilder.h"
#include "support/world/WorldValues.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo::testing {

namespace {

Value seatPart(bool withSitPosition) {
    std::vector<std::pair<const char*, Value>> members{{"standPosition", RoomBuilder::point(0, 20)},
                                                       {"standViewpoint", Value(int32_t(3))},
                                                       {"sitViewpoint", Value(int32_t(3))},
                                                       {"offset", RoomBuilder::point(0, 0)}};
    members.emplace_back("sitPosition", withSitPosition ? RoomBuilder::point(0, -10) : Value::null());
    return typedObject("com.kalvo.domain.World2AvatarContainerPart", std::move(members));
}

// Stores the product "object:/Products/<name>": facing "N" holds one seat object "S" drawn by a
// w x h picture of colour rgb, standing on the container's place, with the parts after the picture.
std::string plantSeat(TestWorld& world, RepositoryService& repository, const std::string& name, const char* alias,
                      const char* type, int w, int h, uint32_t rgb, ValueList parts) {
    const std::string picture = "resource:/Products/" + name + "/N.png";
    repository.putPicture(picture, w, h, rgb);
    parts.insert(parts.begin(),
                 typedObject("com.kalvo.domain.World2Part",
                             {{"resource", RoomBuilder::resourceRef(picture, repository.publicUrlOf(picture))},
                              {"offset", RoomBuilder::point(-w / 2.0, -h)}}));
    PlantedProduct product;
    product.uri = "object:/Products/" + name;
    product.facings.push_back(
        {"N",
         {typedObject(alias,
                      {{"uid", Value(Text("S"))},
                       {"type", Value(Text(type))},
                       {"position", RoomBuilder::point(0, 0)},
                       {"children", RoomBuilder::list(std::move(parts))},
                       {"frontier", RoomBuilder::list({RoomBuilder::point(-40, 0), RoomBuilder::point(40, 0)})}})},
         0,
         0});
    plantProduct(repository, world.classes(), product);
    return product.uri;
}

}  // namespace

void SeatRoom::plant(TestWorld& world, SmallWorld& small) const {
    auto& repository = small.repositoryService();
    constexpr const char* kSeat = "com.kalvo.domain.World2SeatObject";
    const std::string chair =
        plantSeat(world, repository, "Chair", kSeat, "ChairObject", 40, 40, 0x996633, {seatPart(true)});
    Value sleep =
        typedObject("com.kalvo.domain.World2AvatarSleepContainerPart", {{"sleepPosition", RoomBuilder::point(0, -20)},
                                                                        {"sleepViewpoint", Value(int32_t(2))},
                                                                        {"offset", RoomBuilder::point(0, 0)}});
    const std::string bed = plantSeat(world, repository, "Bed", "com.kalvo.domain.World2BedObject", "BedObject", 80, 40,
                                      0x336699, {seatPart(true), sleep});

    PlantedRoom start;
    start.info = {.isrn = SmallWorld::kStartRoom, .name = "Small square", .worldId = 1};
    start.tiles = SmallWorld::startRoomTiles();
    ValueList tiles;
    for (std::size_t i = 0; i < start.tiles.size(); ++i)
        tiles.push_back(RoomBuilder::tileCfg(RoomBuilder::inventoryInfo("", start.tileObjectUri(i)), start.tiles[i].x,
                                             start.tiles[i].y));
    ValueList containers{
        RoomBuilder::containerCfg("C1", "N", RoomBuilder::inventoryInfo("CHAIR", chair, 81), kChairX, kChairY),
        RoomBuilder::containerCfg("B1", "N", RoomBuilder::inventoryInfo("BED", bed, 82), kBedX, kBedY)};
    if (brokenChair) {
        const std::string broken =
            plantSeat(world, repository, "BrokenChair", kSeat, "ChairObject", 40, 40, 0x669933, {seatPart(false)});
        containers.push_back(
            RoomBuilder::containerCfg("C2", "N", RoomBuilder::inventoryInfo("BROKEN", broken, 83), kBrokenX, kBrokenY));
    }
    if (basket) {
        const std::string uri =
            plantSeat(world, repository, "Basket", kSeat, "PetChairObject", 30, 20, 0xCC9966, {seatPart(true)});
        containers.push_back(
            RoomBuilder::containerCfg("P1", "N", RoomBuilder::inventoryInfo("BASKET", uri, 84), kBasketX, kBasketY));
    }
    Value file = RoomBuilder::room(tiles, std::move(containers), RoomBuilder::rectangle(100, 100, 600, 400));
    file.asObject()->set(Text("defaultAvatarPosition"), RoomBuilder::point(SmallWorld::kStartX, SmallWorld::kStartY));
    start.file = file;
    plantRoom(world, small.roomManagementService(), repository, start);
}

}  // namespace kalvo::testing
