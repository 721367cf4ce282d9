/*
 * Starts one client on the small world and waits until the room view, looked up in the client's
 * runtime, has a picture in each tile display. It then checks two sides of the same state: the own
 * avatar's model against its clip in the display tree, and the stage drawn into a bitmap against
 * the tiles' colours. Work on client objects goes through client.in, and the wait must succeed
 * before the later lookups can use the view unchecked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RoomViewClient.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/world2/avatar/controller/World2AvatarMediator.h"
#include "module/world2/avatar/view/BaseAvatarMC.h"
#include "module/world2/pathfinding/depthsorting/SapSorterComponent.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/controller/World2RoomMediator.h"
#include "module/world2/room/view/World2RoomContainer.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/world/PlantedRoom.h"
#include "support/world/TestWorld.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;

// The small world starts in its room: the stage shows the start room's tiles, each in its colour.
TEST(RoomViewEndToEnd, TheStageShowsTheStartRoomsTiles) {
    // Locals are destroyed in reverse order, so the client goes before the small world and the
    // world it was built on.
    testing::TestWorld world;
    SmallWorld small{world};
    WorldClient client(small, "a");
    const auto& tiles = SmallWorld::startRoomTiles();
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            auto view = roomView(SmallWorld::kStartRoom);
            return view && tilesShown(*view, tiles.size());
        });
    })) << client.roomStatus()
        << client.in([&] {
               // Evaluated only when the wait failed, so each step towards the tiles may still be
               // null and is reported by name.
               auto view = roomView(SmallWorld::kStartRoom);
               if (!view) return std::string("no room view");
               auto container = view->container();
               if (!container) return std::string("no container");
               auto background = container->roomBackground();
               // The two flags print side by side: "complete 10" means the container is complete
               // and the context is not.
               std::string out = " parent " + std::to_string(container->parent() != nullptr) + " complete " +
                                 std::to_string(view->roomContainerComplete()) +
                                 std::to_string(view->contextComplete());
               if (!background) return out + " no background";
               out += " tiles " + std::to_string(background->numChildren());
               for (const auto& d : background->children())
                   out +=
                       " [" + std::to_string(dynamic_cast<const DisplayObjectContainer*>(d.get())->numChildren()) + "]";
               return out;
           });
    client.advance(200);
    client.in([&] {
        auto view = roomView(SmallWorld::kStartRoom);
        auto container = view->container();
        // The own avatar stays in the room, its clip in the depth-sorted layer, standing on
        // its place with its front line.
        auto own = view->room()->avatarsById()->get(view->ownAvatarKey().view()).as<WorldBaseAvatar>();
        ASSERT_NE(own, nullptr);
        ASSERT_NE(own->frontier(), nullptr);
        EXPECT_EQ(own->frontier()->length(), 2u);
        auto model = std::dynamic_pointer_cast<IProxy>(own);
        auto avatarView = std::dynamic_pointer_cast<World2AvatarMediator>(
            model->facade()->retrieveMediator(Text(World2AvatarMediator::NAME)));
        ASSERT_NE(avatarView, nullptr);
        ASSERT_NE(avatarView->avatarMC(), nullptr);
        EXPECT_EQ(avatarView->avatarMC()->parent().get(), container->roomContent().get());
        // Both values are in room pixels, because the clip's parent is the room's content layer;
        // the container's scale does not enter here.
        EXPECT_EQ(avatarView->avatarMC()->x(), own->screenPosition()->x());
        BitmapData picture(client.stage()->stageWidth(), client.stage()->stageHeight(), false, 0xFF000000);
        picture.draw(*client.stage());
        const auto origin = container->localToGlobal({0, 0});
        for (const auto& t : tiles) {
            // The tile's centre, taken from room to stage pixels: with origin -100 and scale 1.5,
            // a tile at 0 of width 400 gives -100 + 200 * 1.5 = 200.
            const double x = origin.x + (t.x + t.width / 2) * container->scaleX();
            const double y = origin.y + (t.y + t.height / 2) * container->scaleY();
            // A centre beyond the stage has no pixel in the picture to compare.
            if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height()) continue;
            EXPECT_EQ(picture.getPixel(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF, t.rgb)
                << x << "," << y << " origin " << origin.x << "," << origin.y;
        }
    });
}

}  // namespace
}  // namespace kalvo::app
