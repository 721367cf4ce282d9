/*
 * Checks that a client entering a room gets every planted background tile once, at its place, and
 * can draw it in its planted size and colour. One client visits the start room and then the user's
 * own room, and both go through the same steps. It first waits until the room model lists as many
 * tiles as were planted, then pairs each with its planted tile by position and makes a display for
 * it. Once every display holds a bitmap, the pixels are compared and the displays disposed of.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/room/Geometry.gen.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/view/World2TileSprite.h"
#include "platform/display/Bitmap.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/world/PlantedRoom.h"
#include "support/world/TestWorld.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;

// Gives null while the context, its facade or a model of this type is absent, so a wait can poll
// it before the room exists.
std::shared_ptr<World2RoomImpl> roomModel(const std::string& isrn) {
    auto room = Contexts::available(std::string(contexts::WorldRoom) + isrn);
    auto facade = room ? room->facade() : nullptr;
    return facade ? std::dynamic_pointer_cast<World2RoomImpl>(facade->retrieveProxy(Text("Model"))) : nullptr;
}

// The small world's rooms come with their backgrounds: the client's room model lists every tile
// at its place, and a tile display shows the tile's colour.
TEST(SmallWorldRooms, TheStartRoomAndTheUsersOwnRoomShowTheirSolidTiles) {
    // Declared before the client and so destroyed after it, since locals go in reverse order.
    testing::TestWorld world;
    SmallWorld small{world};
    WorldClient client(small, "a");
    struct Case {
        const char* isrn;
        const std::vector<testing::PlantedRoom::Tile>& tiles;
    } cases[] = {{SmallWorld::kStartRoom, SmallWorld::startRoomTiles()},
                 {SmallWorld::kUserRoom, SmallWorld::userRoomTiles()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isrn);
        // No change is requested for the start room, so its case has to come first, while the
        // client is still there.
        if (std::string(c.isrn) != SmallWorld::kStartRoom)
            client.in([&] {
                Contexts::available(SmallWorld::kWorldContext)
                    ->as<IWorldController>()
                    .requestRoomChange(Text(c.isrn), true);
            });
        ASSERT_TRUE(client.settle([&] {
            return client.in([&] {
                auto room = roomModel(c.isrn);
                return room && room->backgrounds() && room->backgrounds()->length() == c.tiles.size();
            });
        })) << client.roomStatus();
        // The room's context is named under the world's address ("com.kalvo.world"), which the
        // model was found by; the world's own name ("com.kalvo::World") gives none.
        EXPECT_FALSE(client.hasContext("com.kalvo::Room" + std::string(c.isrn)));
        // Tiles join the model as they arrive; each planted tile is found by its place.
        std::vector<std::shared_ptr<World2TileSprite>> displays(c.tiles.size());
        // A failed ASSERT leaves only this lambda. Its display slot then stays empty, so the wait
        // below fails and ends the test before a null display is used.
        client.in([&] {
            auto room = roomModel(c.isrn);
            for (std::size_t k = 0; k < c.tiles.size(); ++k) {
                auto tile = room->backgrounds()->getItemAt(k).as<World2Tile>();
                ASSERT_NE(tile, nullptr);
                ASSERT_NE(tile->position(), nullptr);
                std::size_t i = 0;
                // The bound is tested first, so a tile without a match ends with i equal to the
                // size and is never compared past the end.
                while (i < c.tiles.size() &&
                       (tile->position()->x() != c.tiles[i].x || tile->position()->y() != c.tiles[i].y))
                    ++i;
                ASSERT_LT(i, c.tiles.size()) << "a tile at a place the room does not have";
                // With equal counts, no repeated place means that no planted tile was missed.
                EXPECT_FALSE(displays[i]) << "two tiles at one place";
                EXPECT_NE(std::dynamic_pointer_cast<ResourceRefImpl>(tile->resource()), nullptr);
                displays[i] = World2TileSprite::make(tile);
            }
        });
        auto pictureOf = [](const World2TileSprite& d) -> std::shared_ptr<Bitmap> {
            for (const auto& child : d.children())
                if (auto b = std::dynamic_pointer_cast<Bitmap>(child)) return b;
            return nullptr;
        };
        ASSERT_TRUE(client.settle([&] {
            for (const auto& d : displays)
                if (!d || !pictureOf(*d)) return false;
            return true;
        }));
        client.in([&] {
            for (std::size_t i = 0; i < displays.size(); ++i) {
                auto picture = pictureOf(*displays[i]);
                EXPECT_EQ(picture->bitmapData()->width(), c.tiles[i].width);
                EXPECT_EQ(picture->bitmapData()->height(), c.tiles[i].height);
                // The planted colour has no alpha, so full opacity is added: 0x336699 is expected
                // as 0xFF336699.
                EXPECT_EQ(picture->bitmapData()->getPixel32(5, 5), 0xFF000000u | c.tiles[i].rgb);
                displays[i]->dispose();
            }
            displays.clear();
        });
    }
}

}  // namespace
}  // namespace kalvo::app
