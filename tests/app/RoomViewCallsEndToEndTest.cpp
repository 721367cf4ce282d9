// The room view's calls and drawing in a running client: the thumbnail picture, the cached state
// icons, the arrow keys from the desktop's input, and a bubble over an object of a zoomed room.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "RoomViewClient.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/guimanager/view/GenericBubble.h"
#include "module/world2/objects/view/World2ObjectSprite.h"
#include "module/world2/pathfinding/depthsorting/SapSorterComponent.h"
#include "module/world2/room/World2RoomImpl.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/geom/Point.h"
#include "platform/host/StageInput.h"
#include "platform/media/ImageDecoder.h"
#include "support/client/WorldClient.h"
#include "support/ui/Named.h"
#include "support/world/RoomDescription.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldReply.h"
#include "support/world/services/SignOnService.h"

namespace kalvo::app {
namespace {

using testing::SmallWorld;

// Each colour channel within tolerance.
bool near(uint32_t pixel, uint32_t rgb, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

class RoomViewCallsTest : public ::testing::Test {
protected:
    // The start room's view once its tiles show and the own avatar stands in it.
    std::shared_ptr<World2RoomMediator> shownRoom(WorldClient& client, std::size_t tiles) {
        std::shared_ptr<World2RoomMediator> view;
        const bool shown = client.settle([&] {
            return client.in([&] {
                view = roomView(SmallWorld::kStartRoom);
                return view && tilesShown(*view, tiles) && ownAvatar(*view);
            });
        });
        return shown ? view : nullptr;
    }
    static std::shared_ptr<WorldBaseAvatar> ownAvatar(const World2RoomMediator& view) {
        if (!view.room() || !view.room()->avatarsById()) return nullptr;
        return view.room()->avatarsById()->get(view.ownAvatarKey().view()).as<WorldBaseAvatar>();
    }
    static std::shared_ptr<BitmapData> drawStage(WorldClient& client) {
        auto picture = std::make_shared<BitmapData>(client.stage()->stageWidth(), client.stage()->stageHeight(), false,
                                                    0xFF000000);
        picture->draw(*client.stage());
        return picture;
    }

    testing::TestWorld world;
    SmallWorld small{world};
};

// The thumbnail of the room's save: 278 x 180 around the own avatar, 619 x 400 room pixels at 0.45
// from where the avatar stands less half that (within the room), the start room's tiles in it
// with the avatar's figure on its place. The avatar stands at (400, 300) first and then walks in
// to a place of chance, sooner on a loaded machine: the picture is taken once it stands still.
TEST_F(RoomViewCallsTest, TheJpegSnapshotDecodesToTheRoomAroundTheOwnAvatar) {
    WorldClient client(small, "a");
    auto view = shownRoom(client, SmallWorld::startRoomTiles().size());
    ASSERT_NE(view, nullptr) << client.roomStatus();
    ASSERT_TRUE(client.settleStill([&] {
        return client.in([&] {
            const auto& at = ownAvatar(*view)->screenPosition();
            return platform::Point{at->x(), at->y()};
        });
    }));
    client.in([&] {
        const auto& own = ownAvatar(*view)->screenPosition();
        const double ax = own->x(), ay = own->y();
        const auto jpeg = view->takeSnapShotJPG();
        ASSERT_NE(jpeg, nullptr);
        const auto picture = ImageDecoder::decode(std::span<const uint8_t>(jpeg->bytes()));
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->width(), 278);
        ASSERT_EQ(picture->height(), 180);
        // The avatar's walk-in stays far enough from the room's right and bottom edges.
        const double ox = std::max(ax - 309.5, 0.0), oy = std::max(ay - 200, 0.0);
        auto at = [&](double x, double y) {
            return picture->getPixel(int((x - ox) * 0.45), int((y - oy) * 0.45)) & 0xFFFFFF;
        };
        auto tileAt = [](double x, double y) {
            for (const auto& tile : SmallWorld::startRoomTiles())
                if (x >= tile.x && x < tile.x + tile.width && y >= tile.y && y < tile.y + tile.height) return tile.rgb;
            return 0u;
        };
        auto nearAnEdge = [](double x, double y) { return std::abs(x - 1000) < 24 || std::abs(y - 500) < 24; };
        // Quality 50: flat areas stay within a few levels of their colour.
        for (const auto& [x, y] : std::vector<std::pair<double, double>>{
                 {ox + 30, oy + 30}, {ox + 560, oy + 30}, {ox + 30, oy + 370}, {ox + 560, oy + 370}})
            if (!nearAnEdge(x, y)) {
                EXPECT_TRUE(near(at(x, y), tileAt(x, y), 6)) << x << ", " << y << ": " << std::hex << at(x, y);
            }
        // The own avatar's figure (its placeholder while the small world serves no look) stands there.
        EXPECT_FALSE(near(at(ax, ay - 45), tileAt(ax, ay - 45), 6))
            << ax << ", " << ay << ": " << std::hex << at(ax, ay - 45);
        EXPECT_TRUE(near(at(ax + 50, ay - 45), tileAt(ax + 50, ay - 45), 6))
            << "right of the avatar: " << std::hex << at(ax + 50, ay - 45);
    });
}

// The animated state icons are drawn as one cached picture; at the whole-pixel places of the
// room at zoom 1.5 it shows what drawing them one by one shows: exactly for opaque icons (one of
// fine lines, one reaching beyond the screen's left edge), and within one level where a half
// transparent icon is composed through the picture.
TEST_F(RoomViewCallsTest, TheCachedStateIconsDrawTheSamePixelsAsWithoutTheCache) {
    WorldClient client(small, "a");
    auto view = shownRoom(client, SmallWorld::startRoomTiles().size());
    ASSERT_NE(view, nullptr) << client.roomStatus();
    client.in([&] {
        auto container = view->container();
        ASSERT_EQ(container->scaleX(), 1.5);
        auto icon = [&](double x, double y, uint32_t color, double alpha) {
            auto shape = std::make_shared<Shape>();
            shape->graphics().beginFill(color, alpha);
            shape->graphics().drawRect(0, 0, 21, 13);
            shape->graphics().endFill();
            shape->graphics().beginFill(0xFFFFFF);
            for (int i = 0; i < 7; ++i) shape->graphics().drawRect(1 + 3 * i, 4, 1, 5);
            shape->graphics().endFill();
            shape->setX(x);
            shape->setY(y);
            container->addHLOStateIcon(shape);
            return shape;
        };
        const Point origin = container->localToGlobal({0, 0});
        ASSERT_EQ(origin.x, std::round(origin.x));
        ASSERT_EQ(origin.y, std::round(origin.y));
        icon(300, 200, 0xCC2222, 1);
        const auto translucent = icon(330, 205, 0x22CC22, 0.5);
        // Room x 60 is 10 pixels left of the screen when the room's origin is 100 left of it.
        icon(-origin.x / 1.5 - 10 / 1.5, 240, 0x2222CC, 1);
        const auto group = testing::named<platform::Sprite>(*container, "animatedStateIcons");
        ASSERT_TRUE(group->cacheAsBitmap());
        ASSERT_EQ(group->y(), 0);
        const auto cached = drawStage(client);
        group->setCacheAsBitmap(false);
        const auto plain = drawStage(client);
        group->setCacheAsBitmap(true);
        Rectangle composed = translucent->getBounds(client.stage().get());
        composed.inflate(1, 1);
        int differing = 0, beyondOneLevel = 0, red = 0;
        for (int y = 0; y < cached->height(); ++y)
            for (int x = 0; x < cached->width(); ++x) {
                const uint32_t a = cached->getPixel(x, y), b = plain->getPixel(x, y);
                red += (b & 0xFFFFFF) == 0xCC2222;
                if (a == b) continue;
                beyondOneLevel += !near(a, b, 1);
                differing += !composed.contains(x, y);
            }
        EXPECT_EQ(differing, 0) << "outside the translucent icon";
        EXPECT_EQ(beyondOneLevel, 0);
        EXPECT_GT(red, 200) << "the icons are on the screen";
        const double edgeY = origin.y + 1.5 * 245;
        EXPECT_EQ(cached->getPixel(3, int(edgeY)) & 0xFFFFFF, 0x2222CCu) << "the icon at the left edge";
        EXPECT_EQ(cached->getPixel(25, int(edgeY)) & 0xFFFFFF, SmallWorld::startRoomTiles()[0].rgb);
    });
}

// The desktop's key releases reach the room view through the stage: the left arrow turns the own
// avatar a quarter of π further left as its next action, another key turns nothing, and a second
// client in the room sees the avatar face the way it turned.
TEST_F(RoomViewCallsTest, ArrowKeysFromTheDesktopsInputTurnTheOwnAvatarForEveryoneInTheRoom) {
    WorldClient first(small, "a");
    auto view = shownRoom(first, SmallWorld::startRoomTiles().size());
    ASSERT_NE(view, nullptr) << first.roomStatus();
    constexpr const char* kSecondToken = "second-sign-on-token";
    small.signOnService().setReply(kSecondToken,
                                   testing::WorldReply::ok(testing::SignOnService::profile(1002, "Bobba")));
    WorldClient second(small, "b", kSecondToken);
    auto seen = [&]() -> std::shared_ptr<WorldBaseAvatar> {
        auto other = roomView(SmallWorld::kStartRoom);
        if (!other || !other->room() || !other->room()->avatarsById()) return nullptr;
        return other->room()->avatarsById()->get("Avatar" + std::to_string(SmallWorld::kUserId)).as<WorldBaseAvatar>();
    };
    ASSERT_TRUE(second.settle([&] { return second.in([&] { return seen() != nullptr; }); }));
    // The own avatar beams in and walks in first; the turns come after that walk.
    ASSERT_TRUE(first.settle(
        [&] {
            second.advance(20);
            return first.in([&] { return walkedIn(ownAvatar(*view)); });
        },
        30000));

    StageInput input(first.stage());
    auto release = [&](SDL_Keycode key, SDL_Scancode code) {
        first.in([&] {
            SDL_Event e{};
            e.type = SDL_KEYUP;
            e.key.keysym.sym = key;
            e.key.keysym.scancode = code;
            input.handle(e);
        });
    };
    auto roll = [&] {
        return first.in([&] {
            auto own = ownAvatar(*view);
            auto action = std::dynamic_pointer_cast<AvatarPositionAction>(own->currentAction());
            return action && action->attitude() ? action->attitude()->roll() : std::nan("");
        });
    };
    const double start = first.in([&] {
        auto own = ownAvatar(*view);
        return own->attitude() ? own->attitude()->roll() : 0.0;
    });
    const int32_t sequence = first.in([&] { return ownAvatar(*view)->currentAction()->sequenceId(); });

    // The first key may only start the lookup of the user's base profile; keys then turn.
    release(SDLK_LEFT, SDL_SCANCODE_LEFT);
    first.advance(500);
    if (std::isnan(roll()) || std::abs(roll() - start) < 1e-9) {
        release(SDLK_LEFT, SDL_SCANCODE_LEFT);
        first.advance(100);
    }
    const double left = start + std::numbers::pi / 4;
    EXPECT_NEAR(roll(), left > std::numbers::pi ? left - 2 * std::numbers::pi : left, 1e-9);
    const int32_t turnedSequence = first.in([&] { return ownAvatar(*view)->currentAction()->sequenceId(); });
    EXPECT_EQ(turnedSequence, sequence + 1);
    release(SDLK_a, SDL_SCANCODE_A);
    first.advance(100);
    EXPECT_EQ(first.in([&] { return ownAvatar(*view)->currentAction()->sequenceId(); }), turnedSequence)
        << "another key turns nothing";

    // The other client's copy ends facing where the own avatar faces.
    auto seenRoll = [&] {
        return second.in([&] {
            auto avatar = seen();
            auto action = avatar ? std::dynamic_pointer_cast<AvatarPositionAction>(avatar->currentAction()) : nullptr;
            return action && action->attitude() ? action->attitude()->roll() : std::nan("");
        });
    };
    EXPECT_TRUE(second.settle(
        [&] {
            first.advance(20);
            return std::abs(seenRoll() - roll()) < 1e-9 &&
                   second.in([&] { return seen()->currentAction()->sequenceId(); }) == turnedSequence;
        },
        30000))
        << seenRoll();
}

// A bubble over an object of the room goes into the room's bubble layer. At zoom 2 the object
// stands twice as large about the pinch, and the bubble (kept at screen size) stands where its
// style puts it beside the object's place on the screen.
TEST_F(RoomViewCallsTest, ABubbleOverAnObjectAtZoomTwoStandsWhereTheZoomPutsTheObject) {
    testing::RoomDescription room;
    room.isrn = SmallWorld::kStartRoom;
    room.width = 1200;
    room.height = 800;
    room.defaultPosition = std::make_pair(400.0, 300.0);
    room.tiles.push_back({0, 0, 1200, 800, 0x336699});
    room.objects.push_back({"BOX", 700, 450, 80, 60, 0xCC3333, {{-40, 0}, {40, 0}}});
    testing::plantRoomDescription(world, small.roomManagementService(), small.repositoryService(), room);
    WorldClient client(small, "a");
    auto view = shownRoom(client, 1);
    ASSERT_NE(view, nullptr) << client.roomStatus();
    std::shared_ptr<World2ObjectSprite> box;
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            for (const auto& child : view->container()->roomContent()->children())
                if (auto sprite = std::dynamic_pointer_cast<World2ObjectSprite>(child)) box = sprite;
            return box && box->getBounds(view->container().get()).width >= 80;
        });
    }));

    client.in([&] {
        auto container = view->container();
        ASSERT_EQ(container->scaleX(), 1.5);
        // A desktop client zooms by the wheel: five steps over the box, 0.1 each.
        const Point under = container->localToGlobal({700, 420});
        client.stage()->mouseWheel(under.x, under.y, 5);
        ASSERT_DOUBLE_EQ(container->scaleX(), 2);
        ASSERT_DOUBLE_EQ(container->scaleY(), 2);
        const Point still = container->localToGlobal({700, 420});
        EXPECT_NEAR(still.x, under.x, 1e-9);
        EXPECT_NEAR(still.y, under.y, 1e-9);
    });
    std::shared_ptr<GenericBubble> bubble;
    client.in([&] {
        bubble = std::dynamic_pointer_cast<GenericBubble>(
            Contexts::get(contexts::BubbleManager)
                ->as<IBubbleManager>()
                .createBubble(box, Text("bubbleLeftTop"), Value(Text("A box"))));
    });
    ASSERT_NE(bubble, nullptr);
    client.advance(500);
    client.in([&] {
        auto container = view->container();
        EXPECT_EQ(bubble->bubbleContainer(), static_cast<IBubbleContainer*>(container.get()));
        EXPECT_EQ(bubble->parentRaw(), container->layer("bubbles").get());
        EXPECT_DOUBLE_EQ(bubble->scaleX(), 0.5);
        // The box on the screen: its 80 x 60 rectangle standing on (700, 450), doubled.
        const Rectangle onScreen = box->getBounds(client.stage().get());
        const Point place = container->localToGlobal({700, 450});
        EXPECT_NEAR(onScreen.width, 160, 1);
        EXPECT_NEAR(onScreen.height, 120, 1);
        EXPECT_NEAR(onScreen.x, place.x - 80, 1);
        EXPECT_NEAR(onScreen.bottom(), place.y, 1);
        // "bubbleLeftTop": right of the box, top edges level, each offset doubled with the room.
        const double dx = bubble->getStyleNumber("horizontalOffset"), dy = bubble->getStyleNumber("verticalOffset");
        const Rectangle shown = bubble->getBounds(client.stage().get());
        EXPECT_NEAR(shown.x, onScreen.right() + 2 * (std::isnan(dx) ? 0 : dx), 1);
        EXPECT_NEAR(shown.y, onScreen.y + 2 * (std::isnan(dy) ? 0 : dy), 1);
        EXPECT_NEAR(shown.width, bubble->measuredWidth(), 1) << "the bubble keeps its screen size";
        EXPECT_GT(shown.width, 20);
    });
}

}  // namespace
}  // namespace kalvo::app
