// Writes the seed inputs of room_fuzz into the folder given: the small world's rooms as its
// repository serves them (the start room, the user's room, and the start room with seats: a chair,
// a bed and a pet basket), each room file followed by the objects its items name, and hand-made bad
// variants of the seat room. Run once when the rooms of the small world change:
//   build/ci/tests/fuzz/room_fuzz_seeds tests/fuzz/corpus/room
#include <httplib.h>

#include <algorithm>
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
#include "support/smallworld/SeatRoom.h"
#include "support/smallworld/SmallWorld.h"
#include "support/world/RoomBuilder.h"
#include "support/world/TestWorld.h"
#include "support/world/services/RepositoryService.h"

namespace {

using namespace kalvo;
using testing::RoomBuilder;
using testing::SmallWorld;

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

// Public URLs carry the port the test world listened on this time; the seeds keep none, so that
// they come out the same at every run.
void dropPorts(const Value& value, std::vector<const Object*>& seen) {
    auto object = value.asObject();
    if (!object || std::find(seen.begin(), seen.end(), object.get()) != seen.end()) return;
    seen.push_back(object.get());
    if (auto list = value.as<platform::ArrayCollection>())
        for (const Value& item : ValueList(list->items())) dropPorts(item, seen);
    for (const auto& [name, member] : object->members().entries()) {
        if (name.view() == "publicUrl" && member.isText()) {
            std::string url = member.asText().str();
            const auto host = url.find("//");
            const auto port = host == std::string::npos ? host : url.find(':', host);
            const auto path = port == std::string::npos ? port : url.find('/', port);
            if (path != std::string::npos) object->set(name, Value(Text(url.erase(port, path - port))));
            continue;
        }
        dropPorts(member, seen);
    }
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
    std::vector<const Object*> seen;
    dropPorts(room.file, seen);
    dropPorts(room.objects, seen);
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
    auto& repository = small.repositoryService();
    const ClassRegistry& classes = world.classes();
    write(folder, "smallworld-start-room", load(world, repository, SmallWorld::kStartRoom), classes);
    write(folder, "smallworld-user-room", load(world, repository, SmallWorld::kUserRoom), classes);
    // The start room again, now with a chair, a bed and a pet basket.
    testing::SeatRoom{.basket = true}.plant(world, small);
    write(folder, "seats", load(world, repository, SmallWorld::kStartRoom), classes);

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
        Room room = load(world, repository, SmallWorld::kStartRoom);
        breakIt(room);
        write(folder, name, room, classes);
    }
    return 0;
}
