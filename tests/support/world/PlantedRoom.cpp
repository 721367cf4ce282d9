/*
 * Puts a described room on the test servers: its information goes to the room service, its file,
 * tiles and property bundles to the repository. plantRoom drives it and calls plantTiles only when
 * it has to build the plain room itself, since the tile entries go into that file.
 */
#include "support/world/PlantedRoom.h"

#include "support/world/RoomBuilder.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo::testing {

std::string PlantedRoom::tilePictureUri(std::size_t index) const {
    return "resource:/Tiles/" + info.isrn + "/" + std::to_string(index) + ".png";
}

std::string PlantedRoom::tileObjectUri(std::size_t index) const {
    return "object:/Catalog/World/Tiles/" + info.isrn + "/" + std::to_string(index);
}

namespace {

// Stores each tile's picture and tile object; gives the room file's entries for them.
ValueList plantTiles(TestWorld& world, RepositoryService& repository, const PlantedRoom& room) {
    // Entries are pushed in index order, and that same index names the picture, the tile object
    // and the sku, such as "tile-R1-0" for the first tile of room R1.
    ValueList cfgs;
    for (std::size_t i = 0; i < room.tiles.size(); ++i) {
        const auto& tile = room.tiles[i];
        const std::string picture = room.tilePictureUri(i);
        repository.putPicture(picture, tile.width, tile.height, tile.rgb);
        const std::string object = room.tileObjectUri(i);
        repository.put(
            object,
            RoomBuilder::bytes(
                RoomBuilder::tile(tile.x, tile.y, RoomBuilder::resourceRef(picture, repository.publicUrlOf(picture))),
                world.classes()));
        cfgs.push_back(RoomBuilder::tileCfg(
            RoomBuilder::inventoryInfo("tile-" + room.info.isrn + "-" + std::to_string(i), object), tile.x, tile.y));
    }
    return cfgs;
}

}  // namespace

void plantRoom(TestWorld& world, RoomManagementService& rooms, RepositoryService& repository, const PlantedRoom& room) {
    rooms.setRoom(room.info);
    Value file = room.file;
    if (file.isUndefined()) {
        // Left unset when there are no bundles, so that plainRoom omits the "bundles" member
        // instead of writing an empty list.
        std::optional<std::vector<std::string>> names;
        if (!room.bundles.empty()) {
            names.emplace();
            for (const auto& b : room.bundles) names->push_back(b.name);
        }
        file = RoomBuilder::plainRoom(RoomBuilder::rectangle(100, 100, 600, 400), room.defaultPosition, names,
                                      plantTiles(world, repository, room));
    }
    repository.put(room.fileName(), RoomBuilder::bytes(file, world.classes()));
    // Bundles are stored for a room with a file of its own too; that file must name them itself.
    for (const auto& b : room.bundles) repository.putPropertyBundle(b.name, room.domain, b.entries);
}

}  // namespace kalvo::testing
