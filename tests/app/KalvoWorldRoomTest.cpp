// kalvo_world --room FILE: a room described in JSON, read with errors that say where, planted in
// the test world so the client fetches its file, its tiles, its containers and their pictures.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/amf/Amf3Reader.h"
#include "platform/render/PngCodec.h"
#include "support/ToolTestFolder.h"
#include "support/world/RoomDescription.h"
#include "support/world/WorldValues.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/RoomManagementService.h"

namespace kalvo::testing {
namespace {

// Checks a room described in JSON at three depths: parsed on its own, planted in a test world and
// fetched back over HTTP, and handed to the built program as a file. The three depths share the
// text in kGood, so its numbers come back in the expectations of each. Planting needs a parsed
// room, a world that already listens on kHost and the two services built on that world. The
// planted checks read bytes fetched through public addresses, so they cover what is served and not
// only what was parsed.
constexpr const char* kHost = "s1.kalvo.test";

// Mixes the spellings the parser accepts: a colour as "#336699" or as a number, a frontier point
// as a pair or as an object with x and y. A1 leaves out the frontier, sku and lineItemId that B2
// gives, so one text covers defaults and given values.
constexpr const char* kGood = R"({
  "isrn": "1-4200-0",
  "width": 1200, "height": 800,
  "defaultPosition": [400, 300],
  "tiles": [
    { "x": 0, "y": 0, "width": 600, "height": 800, "color": "#336699" },
    { "x": 600, "y": 0, "width": 600, "height": 800, "color": 3355443 }
  ],
  "objects": [
    { "uid": "A1", "x": 300, "y": 500, "width": 80, "height": 60, "color": "#CC3333" },
    { "uid": "B2", "x": 320, "y": 520, "width": 40, "height": 100, "color": "#33CC33",
      "frontier": [[-20, -5], {"x": 20, "y": 5}], "sku": "UR_LAMP", "lineItemId": 501 }
  ]
})";

TEST(RoomDescriptionTest, AGoodFileGivesTheRoomWithDefaultsFilledIn) {
    // The last argument is the isrn for a text that names none. This text names its own, so
    // 1-3100-0 must not show up in the room.
    const auto room = parseRoomDescription(kGood, "good.json", "1-3100-0");
    EXPECT_EQ(room.isrn, "1-4200-0");
    EXPECT_EQ(room.width, 1200u);
    ASSERT_TRUE(room.defaultPosition);
    EXPECT_EQ(room.defaultPosition->first, 400);
    ASSERT_EQ(room.tiles.size(), 2u);
    EXPECT_EQ(room.tiles[0].color, 0x336699u);
    // The second tile's colour is the plain number 3355443, which is 0x333333.
    EXPECT_EQ(room.tiles[1].color, 0x333333u);
    EXPECT_EQ(room.tiles[1].x, 600);
    ASSERT_EQ(room.objects.size(), 2u);
    // Without a frontier an object stands on its rectangle's bottom edge.
    EXPECT_EQ(room.objects[0].frontier, (std::vector<std::pair<double, double>>{{-40, 0}, {40, 0}}));
    // Frontier points are relative to the object's place. B2's stay as given, while A1's default
    // reaches half its width of 80 to either side.
    EXPECT_EQ(room.objects[1].frontier, (std::vector<std::pair<double, double>>{{-20, -5}, {20, 5}}));
    // An owned item names its product and line item; a plain one has neither.
    EXPECT_EQ(room.objects[1].sku, "UR_LAMP");
    EXPECT_EQ(room.objects[1].lineItemId, 501);
    EXPECT_EQ(room.objects[0].sku, "");
    EXPECT_EQ(room.objects[0].lineItemId, 0);

    // An empty object is a valid description: the isrn comes from the argument, the width is 0 and
    // the lists are empty.
    const auto bare = parseRoomDescription("{}", "bare.json", "1-3100-0");
    EXPECT_EQ(bare.isrn, "1-3100-0");
    EXPECT_EQ(bare.width, 0u);
    EXPECT_TRUE(bare.tiles.empty());
}

TEST(RoomDescriptionTest, ErrorsSayWhere) {
    struct Case {
        const char* text;
        const char* message;  // the start of the error
    };
    const Case cases[] = {
        // Not JSON: the line of the fault.
        {"{\n  \"tiles\": [\n    { \"x\": 0,, }\n  ]\n}", "bad.json:3: not JSON: "},
        {"{\n  \"width\": 12", "bad.json:2: not JSON: "},
        {"", "bad.json:1: not JSON: "},
        // JSON that does not describe a room: the entry and the field.
        {"[]", "bad.json: the document: an object was expected"},
        {R"({"tiles": [{"width": 10, "height": 10}]})", "bad.json: tiles[0]: \"color\" is missing"},
        {R"({"tiles": [{"width": 10, "height": 10, "color": "#12345G"}]})", "bad.json: tiles[0].color: a colour"},
        {R"({"tiles": [{"width": 0, "height": 10, "color": 1}]})", "bad.json: tiles[0].width: a whole number"},
        {R"({"tiles": {}})", "bad.json: tiles: a list was expected"},
        {R"({"objects": [{"uid": "../x", "x": 1, "y": 1, "width": 1, "height": 1, "color": 1}]})",
         "bad.json: objects[0].uid: letters"},
        {R"({"isrn": "1/2"})", "bad.json: isrn: letters"},
        {R"({"objects": [{"uid": "A", "x": 1, "y": 1, "width": 1, "height": 1, "color": 1},
                         {"uid": "A", "x": 1, "y": 1, "width": 1, "height": 1, "color": 1}]})",
         "bad.json: objects[1].uid: \"A\" is used twice"},
        {R"({"objects": [{"x": 1, "y": 1, "width": 1, "height": 1, "color": 1, "frontier": [[0, 0]]}]})",
         "bad.json: objects[0].frontier: a list of two or more points"},
        {R"({"width": -5})", "bad.json: width: a whole number"},
        {R"({"objects": [{"x": 1, "y": 1, "width": 1, "height": 1, "color": 1, "lineItemId": 1.5}]})",
         "bad.json: objects[0].lineItemId: a whole number"},
        {R"({"objects": [{"x": 1, "y": 1, "width": 1, "height": 1, "color": 1, "lineItemId": 3000000000}]})",
         "bad.json: objects[0].lineItemId: a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseRoomDescription(c.text, "bad.json", "1-3100-0");
            // Reached only when the parser returns normally. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const RoomDescriptionError& e) {
            // Searching backwards from position 0 can match only at the start, so this tests a
            // prefix and leaves the rest of the message free.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    // A file that cannot be read gives the same error type as bad content, so a caller needs one
    // handler for both.
    EXPECT_THROW(readRoomDescription("/nonexistent/room.json", "1-3100-0"), RoomDescriptionError);
}

// What the client would fetch: the room's file and, through their public addresses, each tile's
// and object's picture.
class PlantedDescriptionTest : public ::testing::Test {
protected:
    // The comma expression adds the listener before either service is built. Members are
    // initialised in the order of their declaration, so world has to stay declared ahead of rooms
    // and repository.
    PlantedDescriptionTest() : rooms((world.addListener(kHost), world)), repository(world, kHost) {}

    // Gives empty bytes for an address without a public URL or path, a failed connection or any
    // status but 200.
    std::vector<uint8_t> fetch(const std::string& uri) {
        const std::string url = repository.publicUrlOf(uri);
        // Skips the two slashes after the scheme, so the next slash found is where the path
        // begins.
        const auto path = url.find('/', url.find("//") + 2);
        if (url.empty() || path == std::string::npos) return {};
        // The URL's host is dropped and the world's local port used instead, so the test name
        // needs no DNS entry.
        httplib::Client client("127.0.0.1", world.port(kHost));
        auto res = client.Get(url.substr(path));
        if (!res || res->status != 200) return {};
        return {res->body.begin(), res->body.end()};
    }

    TestWorld world;
    RoomManagementService rooms;
    RepositoryService repository;
};

TEST_F(PlantedDescriptionTest, TheRoomFileTilesAndObjectsArePlantedWithTheirPictures) {
    const auto room = parseRoomDescription(kGood, "good.json", "1-3100-0");
    plantRoomDescription(world, rooms, repository, room);

    // The address holds the isrn from the text, not the fallback given to the parser.
    const auto bytes = fetch("object:/PublicRooms/1-4200-0/Room");
    ASSERT_FALSE(bytes.empty());
    platform::Amf3Reader reader(bytes, world.classes());
    const Value file = reader.readValue();
    EXPECT_EQ(memberOf(file, "w").asNumber(), 1200);
    EXPECT_EQ(memberOf(memberOf(file, "defaultAvatarPosition"), "x").asNumber(), 400);
    const Value config = memberOf(file, "config");
    const auto tiles = itemsOf(memberOf(config, "backgrounds"));
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(memberOf(memberOf(tiles[1], "position"), "x").asNumber(), 600);
    const auto containers = itemsOf(memberOf(config, "objects"));
    ASSERT_EQ(containers.size(), 2u);
    EXPECT_EQ(textOf(memberOf(containers[1], "uid")), "B2");
    EXPECT_EQ(textOf(memberOf(memberOf(containers[1], "inventoryInfo"), "sku")), "UR_LAMP");
    EXPECT_EQ(memberOf(memberOf(containers[1], "inventoryInfo"), "lineItemId").asNumber(), 501);

    struct Picture {
        std::string uri;
        int w, h;
        uint32_t color;
    };
    const Picture pictures[] = {
        {describedTilePictureUri(room, 0), 600, 800, 0x336699},
        {describedTilePictureUri(room, 1), 600, 800, 0x333333},
        {describedItemPictureUri(room, room.objects[0]), 80, 60, 0xCC3333},
        {describedItemPictureUri(room, room.objects[1]), 40, 100, 0x33CC33},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.uri);
        const auto picture = PngCodec::decode(fetch(p.uri));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width(), p.w);
        EXPECT_EQ(picture->height(), p.h);
        // The middle pixel stands for the whole picture: the one of 40 by 100 is read at (20, 50).
        EXPECT_EQ(picture->getPixel(p.w / 2, p.h / 2), p.color);
    }
    // The tile names its picture; the container holds one object whose one part shows its
    // rectangle standing on the object's place, with the frontier given.
    const auto tileBytes = fetch(describedTileUri(room, 0));
    platform::Amf3Reader tileReader(tileBytes, world.classes());
    const Value tile = tileReader.readValue();
    EXPECT_EQ(textOf(memberOf(memberOf(tile, "resource"), "uri")), describedTilePictureUri(room, 0));
    const auto containerBytes = fetch(describedItemUri(room, room.objects[1]) + "/SE");
    platform::Amf3Reader containerReader(containerBytes, world.classes());
    const Value container = containerReader.readValue();
    EXPECT_EQ(memberOf(memberOf(container, "position"), "y").asNumber(), 520);
    const auto objects = itemsOf(memberOf(container, "objects"));
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(textOf(memberOf(objects[0], "type")), "Object");
    const auto frontier = itemsOf(memberOf(objects[0], "frontier"));
    ASSERT_EQ(frontier.size(), 2u);
    EXPECT_EQ(memberOf(frontier[0], "y").asNumber(), -5);
    const auto parts = itemsOf(memberOf(objects[0], "children"));
    ASSERT_EQ(parts.size(), 1u);
    // The offset leads from the object's place to its picture's top left corner. B2 is 40 by 100,
    // so x is -40 / 2 = -20 and y is -100, which puts the bottom edge on the place itself.
    EXPECT_EQ(memberOf(memberOf(parts[0], "offset"), "x").asNumber(), -20);
    EXPECT_EQ(memberOf(memberOf(parts[0], "offset"), "y").asNumber(), -100);
    EXPECT_EQ(textOf(memberOf(memberOf(parts[0], "resource"), "uri")), describedItemPictureUri(room, room.objects[1]));
}

// The built program: a good file serves (and ends when its input closes), a malformed one stops
// it with the line named.
TEST(KalvoWorldExecutableTest, PlantsAGoodRoomFileAndRefusesAMalformedOneNamingTheLine) {
    TestFolder folder("kalvo-world-room");
    const auto good = folder.path() / "good.json", bad = folder.path() / "bad.json";
    std::ofstream(good) << kGood;
    std::ofstream(bad) << "{\n  \"tiles\": [\n    { \"x\": 0 \n  ]\n}\n";
    const auto settings = folder.path() / "world.settings", err = folder.path() / "err.txt";
    // Runs the program through the shell, with quotes that keep spaces in paths together. Its
    // empty input closes at once, so a serving program ends by itself, and each run overwrites the
    // error file.
    auto run = [&](const std::filesystem::path& room) {
        const std::string command = std::string("'") + KALVO_WORLD_EXECUTABLE + "' --room '" + room.string() + "' '" +
                                    settings.string() + "' < /dev/null > /dev/null 2> '" + err.string() + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code. An abnormal end gives -1, which
        // matches neither expected code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run(good), 0);
    std::ifstream written(settings);
    std::string first;
    std::getline(written, first);
    EXPECT_EQ(first, "# written by kalvo_world: the local test world");

    // The good run left this file behind. Without the removal, the last check could not show that
    // the refused run writes no settings.
    std::filesystem::remove(settings);
    EXPECT_EQ(run(bad), 2);
    std::ifstream errors(err);
    std::string message;
    std::getline(errors, message);
    // Only the first line of the error output is compared, so the refusal has to come before
    // anything else the program prints there.
    EXPECT_EQ(message.rfind("kalvo_world: " + bad.string() + ":4: not JSON: ", 0), 0u) << message;
    EXPECT_FALSE(std::filesystem::exists(settings));
}

}  // namespace
}  // namespace kalvo::testing
