// Writes the seed inputs of room_fuzz into the folder given: the small world's rooms as its
// repository serves them (the start room, the user's room, and a room of seats: a chair, a bed and
// a pet basket), each room file followed by the objects its items name, and hand-made bad variants
// of the seat room. Run once when the rooms of the small world change:
//   build/ci/tests/fuzz/room_fuzz_seeds tests/fuzz/corpus/room
#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Object.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/PlantedProduct.h"
#include "support/world/PlantedRoom.h"
#include "support/world/RoomBuilder.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/RoomManagementService.h"

namespace {

using namespace kalvo;
using testing::RoomBuilder;
using testing::SmallWorld;

constexpr const char* kSeatRoom = "1-3100-7";

// The bytes the repository serves for a name, fetched as the client fetches them.
std::string fetch(testing::TestWorld& world, testing::RepositoryService& repository, const std::string& uri) {
    const std::string url = repository.publicUrlOf(uri);
    const auto path = url.find('/', url.find("//") + 2);
    httplib::Client client("127.0.0.1", world.port(world.hosts().front()));
    auto res = client.Get(url.substr(path));
    if (!res || res->status != 200) throw std::runtime_error("room_fuzz_seeds: cannot fetch " + uri);
    return res->body;
}

Value decode(const std::string& bytes, const ClassRegistry& classes) {
    platform::Amf3Reader reader(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), classes);
    return reader.readValue();
}

ValueList itemsOf(const Value& list) {
    auto collection = list.as<platform::ArrayCollection>();
    return collection ? ValueList(collection->items()) : ValueList{};
}

Value member(const Value& object, std::string_view name) {
    auto o = object.asObject();
    return o ? o->get(Text(name)) : Value();
}

// A room file and every object its tiles and items name, by name: a container under
// "<uri>/<facing>", its component under "<uri>".
struct Room {
    Value file;
    Value objects;
};

Room load(testing::TestWorld& world, testing::RepositoryService& repository, const std::string& isrn) {
    const ClassRegistry& classes = world.classes();
    Room room{decode(fetch(world, repository, "object:/PublicRooms/" + isrn + "/Room"), classes), Value(makeObject())};
    auto add = [&](const std::string& uri) {
        room.objects.asObject()->set(Text(uri), decode(fetch(world, repository, uri), classes));
    };
    const Value config = member(room.file, "config");
    for (const Value& tile : itemsOf(member(config, "backgrounds")))
        add(member(member(tile, "inventoryInfo"), "uri").asText().str());
    for (const Value& item : itemsOf(member(config, "objects"))) {
        const std::string uri = member(member(item, "inventoryInfo"), "uri").asText().str();
        add(uri);
        add(uri + "/" + member(item, "attitude").asText().str());
    }
    return room;
}

void write(const std::filesystem::path& folder, const std::string& name, const Room& room,
           const ClassRegistry& classes) {
    platform::Amf3Writer writer(classes);
    writer.writeValue(room.file);
    writer.writeValue(room.objects);
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(writer.bytes().data()),
              static_cast<std::streamsize>(writer.bytes().size()));
    std::printf("room_fuzz_seeds: %s (%zu bytes)\n", name.c_str(), writer.bytes().size());
}

// A chair at (250, 300), a bed at (550, 300) and a pet basket at (400, 420), each with its picture
// and seat (standing 20 px in front), the bed with its sleep part.
void plantSeatRoom(testing::TestWorld& world, SmallWorld& small) {
    auto& repository = small.repositoryService();
    auto picturePart = [&](const std::string& uri, int w, int h, uint32_t rgb) {
        repository.putPicture(uri, w, h, rgb);
        return testing::typedObject("com.kalvo.domain.World2Part",
                                    {{"resource", RoomBuilder::resourceRef(uri, repository.publicUrlOf(uri))},
                                     {"offset", RoomBuilder::point(-w / 2.0, -h)}});
    };
    auto seatPart = [] {
        return testing::typedObject("com.kalvo.domain.World2AvatarContainerPart",
                                    {{"standPosition", RoomBuilder::point(0, 20)},
                                     {"standViewpoint", Value(int32_t(3))},
                                     {"sitPosition", RoomBuilder::point(0, -10)},
                                     {"sitViewpoint", Value(int32_t(3))},
                                     {"offset", RoomBuilder::point(0, 0)}});
    };
    auto object = [](const char* alias, const char* type, ValueList parts) {
        return testing::typedObject(
            alias, {{"uid", Value(Text("S"))},
                    {"type", Value(Text(type))},
                    {"position", RoomBuilder::point(0, 0)},
                    {"hitArea", RoomBuilder::list(RoomBuilder::rectangle(-20, -40, 40, 40))},
                    {"children", RoomBuilder::list(std::move(parts))},
                    {"frontier", RoomBuilder::list({RoomBuilder::point(-40, 0), RoomBuilder::point(40, 0)})}});
    };
    auto product = [&](const std::string& name, Value seat) {
        testing::PlantedProduct p;
        p.uri = "object:/Products/" + name;
        p.facings.push_back({"N", {std::move(seat)}, 0, 0});
        testing::plantProduct(repository, world.classes(), p);
        return p.uri;
    };
    const std::string chair =
        product("Chair", object("com.kalvo.domain.World2SeatObject", "ChairObject",
                                {picturePart("resource:/Products/Chair/N.png", 40, 40, 0x996633), seatPart()}));
    Value sleep = testing::typedObject("com.kalvo.domain.World2AvatarSleepContainerPart",
                                       {{"sleepPosition", RoomBuilder::point(0, -20)},
                                        {"sleepViewpoint", Value(int32_t(2))},
                                        {"offset", RoomBuilder::point(0, 0)}});
    const std::string bed =
        product("Bed", object("com.kalvo.domain.World2BedObject", "BedObject",
                              {picturePart("resource:/Products/Bed/N.png", 80, 40, 0x336699), seatPart(), sleep}));
    const std::string basket =
        product("Basket", object("com.kalvo.domain.World2SeatObject", "PetChairObject",
                                 {picturePart("resource:/Products/Basket/N.png", 30, 20, 0x669933), seatPart()}));

    testing::PlantedRoom room;
    room.info = {.isrn = kSeatRoom, .name = "Seats", .worldId = 1};
    room.tiles = SmallWorld::startRoomTiles();
    ValueList tiles;
    for (std::size_t i = 0; i < room.tiles.size(); ++i) {
        const std::string picture = room.tilePictureUri(i);
        repository.putPicture(picture, room.tiles[i].width, room.tiles[i].height, room.tiles[i].rgb);
        repository.put(
            room.tileObjectUri(i),
            RoomBuilder::bytes(RoomBuilder::tile(room.tiles[i].x, room.tiles[i].y,
                                                 RoomBuilder::resourceRef(picture, repository.publicUrlOf(picture))),
                               world.classes()));
        tiles.push_back(RoomBuilder::tileCfg(RoomBuilder::inventoryInfo("", room.tileObjectUri(i)), room.tiles[i].x,
                                             room.tiles[i].y));
    }
    Value file = RoomBuilder::room(
        tiles,
        {RoomBuilder::containerCfg("C1", "N", RoomBuilder::inventoryInfo("CHAIR", chair, 81), 250, 300),
         RoomBuilder::containerCfg("B1", "N", RoomBuilder::inventoryInfo("BED", bed, 82), 550, 300),
         RoomBuilder::containerCfg("P1", "N", RoomBuilder::inventoryInfo("BASKET", basket, 83), 400, 420)},
        RoomBuilder::rectangle(100, 100, 600, 400));
    file.asObject()->set(Text("defaultAvatarPosition"), RoomBuilder::point(400, 300));
    file.asObject()->set(Text("w"), Value(int32_t(2000)));
    file.asObject()->set(Text("h"), Value(int32_t(1000)));
    room.file = file;
    testing::plantRoom(world, small.roomManagementService(), repository, room);
}

// The first object of the stored container of a product, and its parts.
Value seatObject(const Room& room, const std::string& product) {
    const Value container = room.objects.asObject()->get(Text("object:/Products/" + product + "/N"));
    return itemsOf(member(container, "objects")).front();
}
Value partOf(const Room& room, const std::string& product, std::size_t index) {
    return itemsOf(member(seatObject(room, product), "children")).at(index);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: room_fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    testing::TestWorld world;
    SmallWorld small(world, false, "");
    plantSeatRoom(world, small);
    auto& repository = small.repositoryService();
    const ClassRegistry& classes = world.classes();
    write(folder, "smallworld-start-room", load(world, repository, SmallWorld::kStartRoom), classes);
    write(folder, "smallworld-user-room", load(world, repository, SmallWorld::kUserRoom), classes);
    write(folder, "seats", load(world, repository, kSeatRoom), classes);

    // Each bad variant starts from the seat room as stored and breaks one thing a room file may
    // bring; validation would refuse each when the room is saved, but a client must show it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::pair<std::string, std::function<void(Room&)>>> bad = {
        {"seat-without-sit-position",
         [](Room& r) { partOf(r, "Chair", 1).asObject()->set(Text("sitPosition"), Value::null()); }},
        {"seat-without-stand-position",
         [](Room& r) { partOf(r, "Chair", 1).asObject()->set(Text("standPosition"), Value::null()); }},
        {"bed-without-sleep-position",
         [](Room& r) { partOf(r, "Bed", 2).asObject()->set(Text("sleepPosition"), Value::null()); }},
        {"bed-without-sit-position",
         [](Room& r) { partOf(r, "Bed", 1).asObject()->set(Text("sitPosition"), Value::null()); }},
        {"basket-without-positions",
         [](Room& r) {
             auto part = partOf(r, "Basket", 1).asObject();
             part->set(Text("sitPosition"), Value::null());
             part->set(Text("standPosition"), Value::null());
         }},
        {"missing-frontier", [](Room& r) { seatObject(r, "Chair").asObject()->set(Text("frontier"), Value::null()); }},
        {"frontier-of-no-points",
         [](Room& r) {
             seatObject(r, "Bed").asObject()->set(Text("frontier"), RoomBuilder::list({Value(Text("x")), Value()}));
         }},
        {"object-without-position",
         [](Room& r) { seatObject(r, "Chair").asObject()->set(Text("position"), Value::null()); }},
        {"object-without-parts",
         [](Room& r) { seatObject(r, "Bed").asObject()->set(Text("children"), Value::null()); }},
        {"part-without-offset", [](Room& r) { partOf(r, "Chair", 0).asObject()->set(Text("offset"), Value::null()); }},
        {"container-without-position",
         [](Room& r) {
             auto items = itemsOf(member(member(r.file, "config"), "objects"));
             items.front().asObject()->set(Text("position"), Value::null());
         }},
        {"container-without-objects",
         [](Room& r) {
             r.objects.asObject()->get(Text("object:/Products/Bed/N")).asObject()->set(Text("objects"), Value::null());
         }},
        {"zero-size",
         [](Room& r) {
             r.file.asObject()->set(Text("w"), Value(int32_t(0)));
             r.file.asObject()->set(Text("h"), Value(int32_t(0)));
             r.file.asObject()->set(Text("walkableArea"), RoomBuilder::list({}));
         }},
        {"no-default-position", [](Room& r) { r.file.asObject()->set(Text("defaultAvatarPosition"), Value::null()); }},
        {"positions-not-numbers",
         [nan](Room& r) {
             seatObject(r, "Chair").asObject()->set(Text("position"), RoomBuilder::point(nan, nan));
             partOf(r, "Bed", 1).asObject()->set(Text("sitPosition"), RoomBuilder::point(nan, 1e308));
         }},
        {"missing-objects", [](Room& r) { r.objects = Value(makeObject()); }},
    };
    for (const auto& [name, breakIt] : bad) {
        Room room = load(world, repository, kSeatRoom);
        breakIt(room);
        write(folder, name, room, classes);
    }
    return 0;
}
