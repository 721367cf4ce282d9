/*
 * Describes each room as a PlantedRoom, with its info, its coloured tiles and a room file, and
 * hands it to plantRoom together with the world, the room service and the repository. The tile
 * lists are used twice, for the planted tiles and for the room file's entries. The video screen
 * room is no room of its own: it is the user's room with a screen put in front of the caller's
 * containers, plus the rights, the video services' data and a photo on an outside host.
 */
#include <algorithm>

#include "platform/display/BitmapData.h"
#include "platform/render/JpegCodec.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/PlantedProduct.h"
#include "support/world/RoomBuilder.h"
#include "support/world/WorldValues.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/VideoDataService.h"
#include "support/world/services/VideoRoomService.h"

// The small world's rooms: the start room, the user's own room and the video screen room.
namespace kalvo::testing {

// Four tiles of 1000 x 500 in two rows make a room of 2000 x 1000, each in its own colour. The
// list is a function static, so the returned reference stays valid between calls.
const std::vector<PlantedRoom::Tile>& SmallWorld::startRoomTiles() {
    static const std::vector<PlantedRoom::Tile> tiles{{0, 0, 1000, 500, 0x4477AA},
                                                      {1000, 0, 1000, 500, 0x66AA44},
                                                      {0, 500, 1000, 500, 0xAA8844},
                                                      {1000, 500, 1000, 500, 0x8844AA}};
    return tiles;
}

// Two tiles of 700 x 600 side by side cover 1400 x 600, the same extent as the walkable rectangle
// in plantUserRoom(); change the two together.
const std::vector<PlantedRoom::Tile>& SmallWorld::userRoomTiles() {
    static const std::vector<PlantedRoom::Tile> tiles{{0, 0, 700, 600, 0xCC6633}, {700, 0, 700, 600, 0x3399CC}};
    return tiles;
}

namespace {

// The room file's entries of a planted room's tiles (planted with the room before).
ValueList tileCfgsOf(const PlantedRoom& room) {
    // Entry i takes its object URI from the tile's index, so the order of the tiles matters. The
    // room's tiles have to be set before this runs, otherwise the list comes out empty.
    ValueList tiles;
    for (std::size_t i = 0; i < room.tiles.size(); ++i)
        tiles.push_back(RoomBuilder::tileCfg(RoomBuilder::inventoryInfo("", room.tileObjectUri(i)), room.tiles[i].x,
                                             room.tiles[i].y));
    return tiles;
}

}  // namespace

void SmallWorld::plantStartRoom(ValueList containers, ValueList walkableArea) {
    PlantedRoom start;
    start.info = {.isrn = kStartRoom, .name = "Small square", .worldId = 1};
    start.tiles = startRoomTiles();
    // An empty area stands for the default rectangle, so a caller cannot ask for a start room
    // without any walkable area.
    if (walkableArea.empty()) walkableArea = RoomBuilder::rectangle(100, 100, 600, 400);
    Value file = RoomBuilder::room(tileCfgsOf(start), std::move(containers), std::move(walkableArea));
    file.asObject()->set(Text("defaultAvatarPosition"), RoomBuilder::point(kStartX, kStartY));
    start.file = file;
    plantRoom(world_, *rooms_, *repository_, start);
}

// Unlike the start room, this one has an owner, and its file gets a further inventory entry, the
// loft.
void SmallWorld::plantUserRoom(ValueList containers, Value placeableArea) {
    PlantedRoom own;
    own.info = {.isrn = kUserRoom, .name = "Smalla's room", .owner = kUserId, .worldId = 1};
    own.tiles = userRoomTiles();
    Value file = RoomBuilder::room(tileCfgsOf(own), std::move(containers), RoomBuilder::rectangle(0, 0, 1400, 600),
                                   RoomBuilder::inventoryInfo("LOFT", "object:/Rooms/Loft", 5));
    auto room = file.asObject();
    // An undefined area leaves the key out of the room file altogether, which is not the same as
    // writing an empty area.
    if (!placeableArea.isUndefined()) room->set(Text("placeableArea"), std::move(placeableArea));
    room->set(Text("defaultAvatarPosition"), RoomBuilder::point(200, 450));
    own.file = file;
    plantRoom(world_, *rooms_, *repository_, own);
}

void SmallWorld::plantVideoScreenRoom(ValueList more) {
    PlantedProduct screen;
    screen.uri = kScreenProduct;
    // The screen (440 x 330, its progress bar below) stands above the item's place.
    Value part = typedObject("com.kalvo.domain.World2SharedVideoPart", {{"offset", RoomBuilder::point(-220, -360)}});
    // The part's offset of -220 centres the 440 wide screen on the item. From -360 its 330 of
    // height reach down to -30, which leaves 30 above the item's place for the bar. The frontier
    // runs along that place from -220 to 220, the width of the screen.
    Value object =
        typedObject("com.kalvo.domain.World2Object",
                    {{"uid", Value(Text(kScreenObject))},
                     {"type", Value(Text("Object"))},
                     {"position", RoomBuilder::point(0, 0)},
                     {"children", RoomBuilder::list({part})},
                     {"frontier", RoomBuilder::list({RoomBuilder::point(-220, 0), RoomBuilder::point(220, 0)})}});
    screen.facings.push_back({"N", {object}, 0, 0});
    plantProduct(*repository_, world_.classes(), screen);
    // The screen becomes the first container, ahead of those the caller passed.
    more.insert(more.begin(),
                RoomBuilder::containerCfg(kScreenBox, "N", RoomBuilder::inventoryInfo("SCREEN", kScreenProduct, 90),
                                          kScreenX, kScreenY));
    plantUserRoom(std::move(more));
    // The rights are for kUserRoom, the room planted just above.
    rooms_->grant(kUserRoom, kUserId, {"VIDEO_BROADCAST", "CONFIGURE_VIDEOROOM"});
    videoRooms_->setScreen(kVideoScreen, {"FLICKR", "WEBCAM", "YOUTUBE"});
    // The photo: its information at the photo service, its picture on an outside host of its own,
    // which the photo service's answer names by farm, server, id and secret.
    videoData_->addPhoto(kPhotoId, {.secret = "c0ffee", .server = 42, .farm = 7, .title = "Blue hour"});
    // The host gets a listener only if it has none yet. Keeping the host list in a variable makes
    // sure that begin and end belong to the same list.
    if (const auto hosts = world_.hosts(); std::find(hosts.begin(), hosts.end(), kPhotoHost) == hosts.end())
        world_.addOutsideListener(kPhotoHost);
    // The 0xFF000000 makes the single colour fully opaque. JPEG is lossy, so decoded pixels may
    // differ slightly from kPhotoColor.
    const platform::BitmapData picture(kPhotoWidth, kPhotoHeight, false, 0xFF000000u | kPhotoColor);
    const auto jpeg = platform::JpegCodec::encode(picture, 95);
    world_.addFile(kPhotoPicture, std::string(jpeg.begin(), jpeg.end()), "image/jpeg");
}

}  // namespace kalvo::testing
