#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/world/TestWorld.h"
#include "support/world/services/RoomManagementService.h"

namespace kalvo::testing {

class RepositoryService;

// A whole room as the servers hold it: the information "getRoomInfo" answers, the room file at
// "object:" + its base path + "/Room", and the property bundles the file names.
struct PlantedRoom {
    // A background tile: a picture of one opaque colour 0xRRGGBB with its top left at (x, y).
    struct Tile {
        double x = 0;
        double y = 0;
        int width = 0;
        int height = 0;
        uint32_t rgb = 0;
    };
    struct Bundle {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };

    RoomManagementService::Room info;
    // The room file's object; undefined: RoomBuilder::plainRoom with a 600 x 400 walkable area at
    // (100, 100), defaultPosition and the names of the bundles (none named when there are none).
    Value file = Value();
    Value defaultPosition = Value::null();
    std::vector<Bundle> bundles = {};
    int domain = 0;  // the domain the bundles are stored for
    // The plain room's background (ignored with a file of its own): each tile's picture is stored
    // at tilePictureUri, its tile object at tileObjectUri, and the room file lists it in order.
    std::vector<Tile> tiles = {};

    // "resource:/Tiles/<isrn>/<index>.png" and "object:/Catalog/World/Tiles/<isrn>/<index>".
    std::string tilePictureUri(std::size_t index) const;
    std::string tileObjectUri(std::size_t index) const;

    // "object:<roomBasePath>/Room".
    std::string fileName() const { return "object:" + info.basePath() + "/Room"; }
};

// Plants every part of room in one call.
void plantRoom(TestWorld& world, RoomManagementService& rooms, RepositoryService& repository, const PlantedRoom& room);

}  // namespace kalvo::testing
