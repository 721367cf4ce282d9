// The depth order through the screen: a planted room holding the depth sorter's own cases, each
// planted twice side by side (its two objects listed in either order), shot by the built program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "ProgramRun.h"
#include "platform/render/PngCodec.h"
#include "support/world/RoomDescription.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RepositoryService.h"

namespace kalvo::app {
namespace {

using Points = std::vector<std::pair<double, double>>;

// One object of a case: a rectangle of one colour standing on its place, with its frontier.
struct Shape {
    double x, y;  // the place, relative to the case's origin
    int width, height;
    uint32_t color;
    Points frontier;
};

// Two objects whose rectangles overlap; the probes are points relative to the case's origin.
struct DepthCase {
    const char* what;
    Shape a, b;
    bool aIsNearer;
    std::pair<double, double> overlap, aAlone, bAlone;
};

// The first and the third decide against the frontiers' lower edges, the last against where the
// rectangles stand.
const DepthCase kCases[] = {
    // An avatar at (300, 400) with frontier (-30, 5), (30, 5) and an object at (200, 380) with
    // frontier (0, 40), (200, 0), moved by (-90, -300): the object's height under the avatar's
    // middle is 100, above the avatar's middle line 105, so the avatar is nearer, although the
    // object's frontier reaches further down.
    {"avatar-like block in front of a slanted object",
     {210, 100, 60, 90, 0xCC3333, {{-30, 5}, {30, 5}}},
     {110, 80, 200, 60, 0x33CC33, {{0, 40}, {200, 0}}},
     true,
     {195, 50},
     {220, 90},
     {60, 50}},
    // The same with the block 5 higher: its middle line meets the height exactly, so it is behind.
    {"equal height puts the block behind",
     {210, 95, 60, 90, 0xCC33CC, {{-30, 5}, {30, 5}}},
     {110, 80, 200, 60, 0x33CCCC, {{0, 40}, {200, 0}}},
     false,
     {195, 50},
     {220, 88},
     {60, 50}},
    // The wall's frontier starts with a vertical segment at the post's x: it is passed over, and
    // the next segment (height 70) decides, above the post's middle (90), so the post is nearer.
    // Taking the vertical segment's start (110) or the lower edges would put the wall in front.
    {"a vertical frontier segment at the probe is passed over",
     {50, 90, 40, 80, 0xCCCC33, {{0, -5}, {0, 5}}},
     {150, 90, 200, 60, 0x3333CC, {{-100, 20}, {-100, -20}, {100, -20}}},
     true,
     {60, 60},
     {40, 50},
     {150, 60}},
    // The frontiers do not reach each other horizontally, so their lower edges (90 against 85)
    // decide, although the second rectangle stands lower.
    {"frontiers apart fall back to the lower edges",
     {100, 80, 100, 60, 0xEE8822, {{-20, -10}, {20, 10}}},
     {160, 85, 100, 60, 0x2288EE, {{-20, 0}, {20, 0}}},
     true,
     {130, 50},
     {70, 50},
     {190, 50}},
};

// The room: 680 x 512, at zoom 1.5 exactly as wide as the 1024 x 768 screen's 1020 pixels (2
// left over on either side) and as high. Cases stand in rows of 120; the left column lists each
// case's objects a then b, the right column b then a. Eight tiles of 170 x 256, as many as the
// loading queue runs at once: every part waits for a tile to finish.
constexpr int kRoomWidth = 680, kRoomHeight = 512;
constexpr double kColumn = 340, kRow = 120, kTop = 8;
const testing::RoomDescription::Tile kTiles[] = {{0, 0, 170, 256, 0x336699},     {170, 0, 170, 256, 0x996633},
                                                 {340, 0, 170, 256, 0x339966},   {510, 0, 170, 256, 0x663399},
                                                 {0, 256, 170, 256, 0x669933},   {170, 256, 170, 256, 0x993366},
                                                 {340, 256, 170, 256, 0x336666}, {510, 256, 170, 256, 0x666633}};
// The own avatar stands clear of every case.
constexpr double kAvatarX = 640, kAvatarY = 500;

std::pair<double, double> origin(std::size_t row, int column) {
    return {column * kColumn, kTop + double(row) * kRow};
}

std::string uidOf(std::size_t row, int column, char which) {
    return "D" + std::to_string(row) + (column == 0 ? "L" : "R") + which;
}

// The room's JSON file, as kalvo_world --room reads it.
std::string roomFile(const std::string& isrn) {
    using nlohmann::json;
    json tiles = json::array(), objects = json::array();
    for (const auto& t : kTiles)
        tiles.push_back({{"x", t.x}, {"y", t.y}, {"width", t.width}, {"height", t.height}, {"color", t.color}});
    for (std::size_t row = 0; row < std::size(kCases); ++row)
        for (int column : {0, 1}) {
            const auto [ox, oy] = origin(row, column);
            auto item = [&](const Shape& s, char which) {
                json frontier = json::array();
                for (const auto& [x, y] : s.frontier) frontier.push_back({x, y});
                return json{{"uid", uidOf(row, column, which)},
                            {"x", ox + s.x},
                            {"y", oy + s.y},
                            {"width", s.width},
                            {"height", s.height},
                            {"color", s.color},
                            {"frontier", frontier}};
            };
            const json a = item(kCases[row].a, 'A'), b = item(kCases[row].b, 'B');
            objects.push_back(column == 0 ? a : b);
            objects.push_back(column == 0 ? b : a);
        }
    const json room{{"isrn", isrn},          {"width", kRoomWidth},
                    {"height", kRoomHeight}, {"defaultPosition", {kAvatarX, kAvatarY}},
                    {"tiles", tiles},        {"objects", objects}};
    return room.dump(2);
}

// The colour of the screen pixel over a room point.
uint32_t colourAt(const BitmapData& shot, double x, double y) {
    return shot.getPixel(int(2 + 1.5 * x), int(1.5 * y)) & 0xFFFFFF;
}

TEST_F(SmallWorldRunTest, TheScreenShowsTilesPartsAndTheNearerObjectOfEveryDepthCaseInEitherOrder) {
    const auto file = dir / "depth-room.json";
    std::ofstream(file) << roomFile(testing::SmallWorld::kStartRoom);
    const auto room = testing::readRoomDescription(file.string(), testing::SmallWorld::kStartRoom);
    testing::plantRoomDescription(world, small.roomManagementService(), small.repositoryService(), room);
    // The user has no look here: it stays a placeholder where it was placed, with no beam-in and
    // walk-in moving the view off the fixed mapping of room points to screen pixels.
    small.profileService().setUser({.id = testing::SmallWorld::kUserId, .name = testing::SmallWorld::kUserName});

    const ProgramRun run =
        runSettled(writeSettings("world.settings", small.clientBase(), small.serviceUrl(), small.connectRules()),
                   {"--width", "1024", "--height", "768"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const auto picture = PngCodec::readFile(shot.string());
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->width(), 1024);
    ASSERT_EQ(picture->height(), 768);

    // Each tile in its rectangle: inside it near its edges, where no object stands.
    struct Probe {
        double x, y;
        uint32_t color;
    };
    // Two points of each tile, near its corners, clear of the objects, the shell's buttons and the
    // top bar's room name and amounts.
    const Probe tileProbes[] = {{150, 5, kTiles[0].color},   {5, 240, kTiles[0].color},   {250, 120, kTiles[1].color},
                                {335, 250, kTiles[1].color}, {345, 25, kTiles[2].color},  {500, 120, kTiles[2].color},
                                {600, 120, kTiles[3].color}, {675, 250, kTiles[3].color}, {5, 260, kTiles[4].color},
                                {165, 470, kTiles[4].color}, {175, 360, kTiles[5].color}, {335, 470, kTiles[5].color},
                                {345, 260, kTiles[6].color}, {505, 470, kTiles[6].color}, {515, 360, kTiles[7].color},
                                {600, 400, kTiles[7].color}};
    for (const auto& p : tileProbes) EXPECT_EQ(colourAt(*picture, p.x, p.y), p.color) << p.x << ", " << p.y;

    for (std::size_t row = 0; row < std::size(kCases); ++row) {
        const DepthCase& c = kCases[row];
        for (int column : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (column == 0 ? ", a listed first" : ", b listed first"));
            const auto [ox, oy] = origin(row, column);
            // Each object's part at its object's place: just above the place, and where it stands alone.
            EXPECT_EQ(colourAt(*picture, ox + c.aAlone.first, oy + c.aAlone.second), c.a.color) << "a alone";
            EXPECT_EQ(colourAt(*picture, ox + c.bAlone.first, oy + c.bAlone.second), c.b.color) << "b alone";
            EXPECT_EQ(colourAt(*picture, ox + c.overlap.first, oy + c.overlap.second),
                      c.aIsNearer ? c.a.color : c.b.color)
                << "the overlap shows the nearer object";
        }
    }

    // Every tile's and every part's picture was fetched. Which goes out first depends on when the
    // room's data answers arrive, so the tiles' higher queue priority is checked where it is given
    // (BackgroundTilesTest), not in the order of a whole run's requests.
    const auto requests = small.repositoryService().fileRequests();
    auto fetched = [&](const std::string& uri) {
        return std::find(requests.begin(), requests.end(), uri) != requests.end();
    };
    for (const auto& item : room.objects)
        EXPECT_TRUE(fetched(testing::describedItemPictureUri(room, item))) << item.uid << " was never fetched";
    for (std::size_t i = 0; i < room.tiles.size(); ++i)
        EXPECT_TRUE(fetched(testing::describedTilePictureUri(room, i))) << "tile " << i << " was never fetched";
}

}  // namespace
}  // namespace kalvo::app
