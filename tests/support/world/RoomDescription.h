#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "support/world/PlantedRoom.h"

namespace kalvo::testing {

class RepositoryService;

// A room described in a small JSON file, for trying the room view against the test world:
//
//   { "isrn": "1-3100-0", "name": "Planted", "width": 1200, "height": 800,
//     "defaultPosition": [400, 300],
//     "tiles":   [ { "x": 0, "y": 0, "width": 600, "height": 400, "color": "#336699" } ],
//     "objects": [ { "uid": "A1", "x": 300, "y": 350, "width": 80, "height": 60, "color": "#CC3333",
//                    "frontier": [[-40, 0], [40, 0]], "sku": "UR_LAMP", "lineItemId": 501 } ] }
//
// Everything but the lists' entries' sizes and colours may be left out: the id defaults to the
// given one, the size to 0 (learnt from the tiles), the name to "Planted room". A tile is a
// picture of one colour with its top left at (x, y). An object is a rectangle of one colour
// standing on its place (x, y): the rectangle's bottom centre; its frontier, relative to the
// place, defaults to the rectangle's bottom edge. Colours are "#RRGGBB" or a number.
struct RoomDescription {
    struct Tile {
        double x = 0, y = 0;
        int width = 0, height = 0;
        uint32_t color = 0;
    };
    struct Item {
        std::string uid;
        double x = 0, y = 0;
        int width = 0, height = 0;
        uint32_t color = 0;
        std::vector<std::pair<double, double>> frontier;
        // The owner's item it is: its product and line item (none by default).
        std::string sku = {};
        int32_t lineItemId = 0;
    };

    std::string isrn;
    std::string name = "Planted room";
    uint32_t width = 0, height = 0;
    std::optional<std::pair<double, double>> defaultPosition;
    std::vector<Tile> tiles;
    std::vector<Item> objects;
};

// What is wrong with a description, as "SOURCE:LINE: what" for text that is not JSON and
// "SOURCE: where: what" for JSON that does not describe a room.
class RoomDescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws RoomDescriptionError. source names the text in messages (the file's path).
RoomDescription parseRoomDescription(std::string_view json, std::string_view source, std::string_view defaultIsrn);
// The file's content; a file that cannot be read is a RoomDescriptionError too.
RoomDescription readRoomDescription(const std::string& path, std::string_view defaultIsrn);

// The room as the servers hold it: its information, its file (tiles and containers) and in the
// repository each tile's and object's picture and each container; replaces a room of that id.
void plantRoomDescription(TestWorld& world, RoomManagementService& rooms, RepositoryService& repository,
                          const RoomDescription& room);

// Repository names of what plantRoomDescription stores.
std::string describedTileUri(const RoomDescription& room, std::size_t index);
std::string describedTilePictureUri(const RoomDescription& room, std::size_t index);
std::string describedItemUri(const RoomDescription& room, const RoomDescription::Item& item);
std::string describedItemPictureUri(const RoomDescription& room, const RoomDescription::Item& item);

}  // namespace kalvo::testing
