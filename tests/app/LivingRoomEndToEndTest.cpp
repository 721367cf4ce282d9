#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "callproxy/Contexts.gen.h"
#include "domain/room/Avatars.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/chat/ChatMediator.h"
#include "module/chat/ChatPanel.h"
#include "module/world2/room/World2RoomImpl.h"
#include "module/world2/room/controller/World2RoomMediator.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/render/PngCodec.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/WorldClient.h"
#include "support/render/PixelBox.h"
#include "support/render/RenderSupport.h"
#include "support/smallworld/LivingRoom.h"
#include "support/world/FurnitureProducts.h"
#include "support/world/RoomPictures.h"

namespace kalvo::app {
namespace {

using testing::FurnitureProducts;
using testing::LivingRoom;
using testing::SmallWorld;
using Box = platform::testing::PixelBox;
using platform::testing::findLargestRegion;
using platform::testing::findPixels;

// The room is drawn at zoom 1.5.
constexpr double kZoom = 1.5;

bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) return false;
    return true;
}

// The colours of one look that the other has none near: what tells the two figures apart.
std::vector<uint32_t> ownColours(int32_t user, int32_t other) {
    const auto mine = SmallWorld::lookColours(user), theirs = SmallWorld::lookColours(other);
    std::vector<uint32_t> out;
    for (uint32_t c : mine)
        if (!SmallWorld::nearColour(theirs, c, 40)) out.push_back(c);
    return out;
}

// Where the room's pixels are that show a figure of the look: the largest patch of its colours on
// the screen above the chat panel and the toolbar, below the top buttons (a machine of the
// trousers' colour elsewhere in the room is no part of the figure).
Box figure(const platform::BitmapData& picture, const std::vector<uint32_t>& colours) {
    return findLargestRegion(
        picture, [&](uint32_t p) { return SmallWorld::nearColour(colours, p); }, 0, 35, picture.width(), 480);
}

struct Furniture {
    const char* what;
    double x, y;  // the place, where the picture stands
    int w, h;
    uint32_t rgb;
};
const Furniture kFurniture[] = {
    {"chair", LivingRoom::kChairX, LivingRoom::kChairY, FurnitureProducts::kChairSide, FurnitureProducts::kChairSide,
     FurnitureProducts::kChairColour},
    {"lamp", LivingRoom::kLampX, LivingRoom::kLampY, FurnitureProducts::kLampWidth, FurnitureProducts::kLampHeight,
     FurnitureProducts::kLampNorth},
    {"door", LivingRoom::kDoorX, LivingRoom::kDoorY, FurnitureProducts::kDoorWidth, FurnitureProducts::kDoorHeight,
     FurnitureProducts::kDoorColour},
};

// Where the items' pictures are on the screen, and the view's offset that an item shown whole gives.
struct PlacedFurniture {
    std::vector<Box> boxes;  // each item's, in the order of kFurniture
    bool whole = false;      // an item is shown whole, which gave dx and dy
    double dx = 0, dy = 0;   // the screen's pixel of room point (x, y): (x * kZoom + dx, y * kZoom + dy)
};

PlacedFurniture placeFurniture(const platform::BitmapData& picture) {
    PlacedFurniture out;
    // Each item's picture: the pixels of its colour's tones in the room, above the chat panel and
    // the toolbar and below the top bar, whose icons may share a tone (the top bar's red points
    // icon did).
    for (const auto& f : kFurniture) {
        const auto tones = testing::RoomPictures::furnitureTones(f.rgb).all();
        // The largest group of them: the "You are here" bubble's rim shares the chair's tones.
        out.boxes.push_back(findLargestRegion(
            picture, [&](uint32_t p) { return SmallWorld::nearColour(tones, p, 6); }, 0, 35, picture.width(), 480));
    }
    for (std::size_t i = 0; i < out.boxes.size() && !out.whole; ++i) {
        const auto& f = kFurniture[i];
        const Box& b = out.boxes[i];
        if (std::abs(b.width() - f.w * kZoom) > 2 || std::abs(b.height() - f.h * kZoom) > 2) continue;
        out.whole = true;
        out.dx = b.left - (f.x - f.w / 2.0) * kZoom;
        out.dy = b.bottom + 1 - f.y * kZoom;
    }
    return out;
}

// The run command's world, whose start room is the living room.
class LivingRoomRunTest : public SmallWorldRunTest {
protected:
    LivingRoomRunTest() : SmallWorldRunTest(/*roomChat=*/true) {}
    std::unique_ptr<testing::RoomVisitor> visitor = LivingRoom::plant(world, small);
};

// The run's start room is the living room: its chair, lamp and door stand at their places (checked
// against each other, from the view's offset that an item shown whole gives), both users' figures
// show, the second one at its place, and the chat list shows the welcome line of the served chat
// texts.
TEST_F(LivingRoomRunTest, TheRunShowsTheFurnitureBothUsersAndTheWelcomeLine) {
    const ProgramRun run =
        runSettled(writeSettings("world.settings", small.clientBase(), small.serviceUrl(), small.connectRules()));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto picture = PngCodec::readFile(shot.string());
    ASSERT_NE(picture, nullptr);

    // Each item's picture: no more than its rectangle holds.
    const PlacedFurniture placed = placeFurniture(*picture);
    const std::vector<Box>& boxes = placed.boxes;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto& f = kFurniture[i];
        const Box& b = boxes[i];
        SCOPED_TRACE(f.what);
        EXPECT_LE(b.width(), int(f.w * kZoom) + 2);
        EXPECT_LE(b.height(), int(f.h * kZoom) + 2);
        EXPECT_GE(b.count, f.w * f.h * kZoom * kZoom * 0.3) << "mostly hidden or not drawn\n" << run.out;
    }
    ASSERT_TRUE(placed.whole) << "no item shown whole";
    const double dx = placed.dx, dy = placed.dy;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const auto& f = kFurniture[i];
        SCOPED_TRACE(f.what);
        EXPECT_GE(boxes[i].left, (f.x - f.w / 2.0) * kZoom + dx - 2);
        EXPECT_LE(boxes[i].right, (f.x + f.w / 2.0) * kZoom + dx + 2);
        EXPECT_GE(boxes[i].top, (f.y - f.h) * kZoom + dy - 2);
        EXPECT_LE(boxes[i].bottom, f.y * kZoom + dy + 2);
    }

    // Two figures, each in its look's own colours; the visitor's stands at its place.
    const Box own = figure(*picture, ownColours(SmallWorld::kUserId, LivingRoom::kVisitorId));
    const Box other = figure(*picture, ownColours(LivingRoom::kVisitorId, SmallWorld::kUserId));
    EXPECT_GE(own.count, 1500) << "no own figure\n" << run.out;
    EXPECT_GE(other.count, 1500) << "no second figure\n" << run.out;
    EXPECT_NEAR(other.middleX(), LivingRoom::kVisitorX * kZoom + dx, 40);
    EXPECT_NEAR(other.bottom, LivingRoom::kVisitorY * kZoom + dy, 40);

    // The chat list, docked at the bottom left: one line of dark text, the welcome line, as wide as
    // its words.
    const Box text = findPixels(
        *picture, [](uint32_t p) { return (p >> 16 & 0xFF) < 90 && (p >> 8 & 0xFF) < 90 && (p & 0xFF) < 90; }, 0, 500,
        400, 650);
    EXPECT_GE(text.count, 150) << run.out;
    EXPECT_GE(text.width(), 250);
    EXPECT_LE(text.height(), 20);
}

// How often a row of the screen changes between the two tones where it shows either, and how
// many of its pixels show each.
struct Alternation {
    int changes = 0, first = 0, second = 0;
};
Alternation alternation(const platform::BitmapData& picture, int y, uint32_t first, uint32_t second) {
    Alternation out;
    int last = -1;
    for (int x = 0; x < picture.width(); ++x) {
        const uint32_t p = picture.getPixel(x, y);
        const int tone = near(p, first, 2) ? 0 : near(p, second, 2) ? 1 : -1;
        if (tone < 0) continue;
        ++(tone == 0 ? out.first : out.second);
        out.changes += last >= 0 && tone != last;
        last = tone;
    }
    return out;
}

// The run's start room looks like a room: a papered wall in stripes of two tones above a skirting
// board, a floor of diamond tiles in two tones that repeat across the screen below it, the items
// shaded in the tones of their colours (a lit top, a front in the colour, a side in the shade), and
// the visitor's figure standing on the floor, below the wall.
TEST_F(LivingRoomRunTest, TheRunShowsAWallATiledFloorAndShadedFurniture) {
    const ProgramRun run =
        runSettled(writeSettings("world.settings", small.clientBase(), small.serviceUrl(), small.connectRules()));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    auto picture = PngCodec::readFile(shot.string());
    ASSERT_NE(picture, nullptr);
    const PlacedFurniture placed = placeFurniture(*picture);
    ASSERT_TRUE(placed.whole) << "no item shown whole\n" << run.out;
    const auto look = LivingRoom::look();
    auto screenY = [&](double roomY) { return static_cast<int>(roomY * kZoom + placed.dy); };

    // The wall: half way up its paper, and on its skirting board.
    const Alternation paper =
        alternation(*picture, screenY((look.wallBottom - look.skirting) / 2), look.paper, look.paperStripe);
    EXPECT_GE(paper.first, 100);
    EXPECT_GE(paper.second, 100);
    EXPECT_GE(paper.changes, 10) << "the paper's stripes";
    const Alternation skirting =
        alternation(*picture, screenY(look.wallBottom - look.skirting / 2.0), look.skirtingBoard, look.skirtingBoard);
    EXPECT_GE(skirting.first, picture->width() / 2) << "the skirting board runs along the wall";

    // The floor, on a row between the door and the items in front of the wall, and on one through
    // the figures' feet: tiles of both tones, repeating.
    for (double roomY : {look.wallBottom + 40, double(LivingRoom::kVisitorY)}) {
        SCOPED_TRACE(roomY);
        const Alternation floor = alternation(*picture, screenY(roomY), look.floorLight, look.floorDark);
        EXPECT_GE(floor.first, 100);
        EXPECT_GE(floor.second, 100);
        EXPECT_GE(floor.changes, 6) << "one tile after another";
    }

    // Each item: its picture's three faces.
    for (std::size_t i = 0; i < placed.boxes.size(); ++i) {
        const auto& f = kFurniture[i];
        SCOPED_TRACE(f.what);
        const Box& b = placed.boxes[i];
        const auto tones = testing::RoomPictures::furnitureTones(f.rgb);
        for (uint32_t tone : {tones.top, tones.front, tones.side})
            EXPECT_GE(
                findPixels(
                    *picture, [&](uint32_t p) { return near(p, tone, 2); }, b.left, b.top, b.right + 1, b.bottom + 1)
                    .count,
                30)
                << std::hex << tone;
    }

    // The visitor's figure stands on the floor.
    const Box other = figure(*picture, ownColours(LivingRoom::kVisitorId, SmallWorld::kUserId));
    ASSERT_GE(other.count, 1500) << "no second figure\n" << run.out;
    EXPECT_GT(other.bottom, screenY(look.wallBottom) + 40);
    const Box floorBeside = findPixels(
        *picture, [&](uint32_t p) { return near(p, look.floorLight, 2) || near(p, look.floorDark, 2); },
        std::max(0, other.left - 60), other.bottom, std::min(picture->width(), other.right + 61), other.bottom + 1);
    EXPECT_GE(floorBeside.count, 20) << "floor tiles beside the figure's feet";
}

// A client in the living room: the second user's walk and line, pushed by the world as the room
// channel relays a client's own, move its figure across the screen and list the line.
class LivingRoomClientTest : public ::testing::Test {
protected:
    std::shared_ptr<World2RoomImpl> room() {
        auto context = Contexts::available(std::string(contexts::WorldRoom) + std::string(SmallWorld::kStartRoom));
        auto facade = context ? context->facade() : nullptr;
        return facade ? std::dynamic_pointer_cast<World2RoomImpl>(facade->retrieveProxy(Text("Model"))) : nullptr;
    }
    std::shared_ptr<WorldBaseAvatar> avatar(int32_t id) {
        auto r = room();
        return r && r->avatarsById() ? r->avatarsById()->get("Avatar" + std::to_string(id)).as<WorldBaseAvatar>()
                                     : nullptr;
    }
    std::vector<std::string> rows() {
        return client.in([]() -> std::vector<std::string> {
            auto context = Contexts::available(SmallWorld::kChatContext);
            auto facade = context ? context->facade() : nullptr;
            auto chat =
                facade ? std::dynamic_pointer_cast<ChatMediator>(facade->retrieveMediator(Text(ChatMediator::NAME)))
                       : nullptr;
            return chat && chat->panel() ? chat->panel()->chatContainer()->rows() : std::vector<std::string>{};
        });
    }
    std::shared_ptr<platform::BitmapData> screen() {
        return client.in([&] { return platform::testing::drawStage(*client.stage()); });
    }
    // Waits until both figures stand still where the room has them.
    void settleFigures() {
        for (int32_t id : {SmallWorld::kUserId, LivingRoom::kVisitorId})
            ASSERT_TRUE(client.settleStill([&] {
                return client.in([&] {
                    auto a = avatar(id);
                    auto p = a ? a->screenPosition() : nullptr;
                    return p ? platform::Point{p->x(), p->y()} : platform::Point{-1, -1};
                });
            }));
        client.advance(500);
    }

    testing::TestWorld world;  // outlives its client
    SmallWorld small{world, /*roomChat=*/true};
    std::unique_ptr<testing::RoomVisitor> visitor = LivingRoom::plant(world, small);
    WorldClient client{small, "living"};
};

TEST_F(LivingRoomClientTest, TheSecondUsersWalkAndLineReachTheScreen) {
    ASSERT_TRUE(client.settle([&] {
        return client.roomStatus() == "roomEntered" &&
               client.in([&] { return avatar(LivingRoom::kVisitorId) != nullptr; });
    })) << client.roomStatus();
    ASSERT_TRUE(client.settle([&] {
        const auto r = rows();
        return std::find(r.begin(), r.end(), SmallWorld::kWelcomeLine) != r.end();
    }));
    settleFigures();
    const auto colours = ownColours(LivingRoom::kVisitorId, SmallWorld::kUserId);
    const Box before = figure(*screen(), colours);
    ASSERT_GE(before.count, 1500);

    const auto [x, y] = LivingRoom::nextSpot(*visitor);
    visitor->walkTo(x, y);
    visitor->say(LivingRoom::kVisitorLine);
    ASSERT_TRUE(client.settle([&] {
        return client.in([&] {
            auto p = avatar(LivingRoom::kVisitorId)->screenPosition();
            return p && p->x() == x && p->y() == y;
        });
    }));
    settleFigures();
    const Box after = figure(*screen(), colours);
    ASSERT_GE(after.count, 1500);
    // Some seconds later the figure stands where the walk led, as far across the screen as the
    // walk was long.
    EXPECT_NEAR(after.middleX() - before.middleX(), (x - LivingRoom::kVisitorX) * kZoom, 40);
    EXPECT_NEAR(after.bottom - before.bottom, (y - LivingRoom::kVisitorY) * kZoom, 40);
    const auto r = rows();
    EXPECT_NE(std::find(r.begin(), r.end(), std::string(LivingRoom::kVisitorName) + ": " + LivingRoom::kVisitorLine),
              r.end());
}

// The own avatar sent to the door walks to it, and the door leads into the user's own room.
TEST_F(LivingRoomClientTest, TheDoorLeadsIntoTheOwnRoom) {
    ASSERT_TRUE(client.settle([&] { return client.roomStatus() == "roomEntered" && room() != nullptr; }))
        << client.roomStatus();
    settleFigures();
    client.in([&] {
        auto context = Contexts::available(std::string(contexts::WorldRoom) + std::string(SmallWorld::kStartRoom));
        auto view =
            std::dynamic_pointer_cast<World2RoomMediator>(context->facade()->retrieveMediator(Text("Mediator")));
        ASSERT_TRUE(view);
        auto target = std::make_shared<P2D>();
        target->setX(LivingRoom::kDoorX);
        target->setY(LivingRoom::kDoorY - 5);
        view->makeAvatarMove(target);
    });
    ASSERT_TRUE(client.settle([&] {
        return client.hasContext(std::string(contexts::WorldRoom) + std::string(SmallWorld::kUserRoom)) &&
               client.roomStatus() == "roomEntered";
    })) << client.roomStatus();
}

}  // namespace
}  // namespace kalvo::app
