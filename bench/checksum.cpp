// The content checksum of a room-sized object graph: a room with 200 containers of 3 parts each,
// as a form commit or a reply check feeds it. Reports the cost per object fed.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/support/ChecksumBuilder.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Object.h"

namespace {

using namespace kalvo;

// A room as it is stored: its sent fields and the configuration record tree of its containers,
// objects and parts; the checksum walks the whole tree.
std::shared_ptr<World2Room> makeRoom(int containers, int parts, int& objects) {
    auto room = std::make_shared<World2Room>();
    room->setIsrn(Text("1-3029-0"));
    room->setApi(4);
    auto records = std::make_shared<ArrayCollection>();
    ++objects;
    for (int c = 0; c < containers; ++c) {
        auto container = std::make_shared<World2ObjectContainerCfg>();
        container->setUid(Text("c" + std::to_string(c)));
        container->setAttitude(Text("SE"));
        auto position = std::make_shared<P2D>();
        position->setX(c * 1.25);
        position->setY(c * 0.5);
        container->setPosition(position);
        auto object = std::make_shared<World2ObjectCfg>();
        object->setUid(Text("o" + std::to_string(c % 17)));
        object->setType(Text("Object"));
        auto properties = makeObject();
        properties->set(Text("colour"), Value(0xFF8800));
        properties->set(Text("label"), Value("L"));
        object->setProperties(properties);
        auto partList = std::make_shared<ArrayCollection>();
        objects += 2;
        for (int p = 0; p < parts; ++p) {
            partList->addItem(Value(std::make_shared<World2PartCfg>()));
            ++objects;
        }
        object->setChildren(partList);
        container->setObjects(std::make_shared<ArrayCollection>(ValueList{Value(object)}));
        records->addItem(Value(container));
    }
    auto config = std::make_shared<World2RoomCfg>();
    config->setBackgrounds(std::make_shared<ArrayCollection>());
    config->setObjects(records);
    room->setConfig(config);
    return room;
}

void BM_RoomChecksum(benchmark::State& state) {
    int objects = 0;
    const Value room(makeRoom(200, 3, objects));
    for (auto _ : state) {
        ChecksumBuilder builder;
        builder.addUnknown(room);
        benchmark::DoNotOptimize(builder.checksum());
    }
    state.SetItemsProcessed(state.iterations() * objects);
    state.counters["objects"] = objects;
    state.counters["per_object"] = benchmark::Counter(static_cast<double>(objects) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    platform::unlinkGraph(room);
}
BENCHMARK(BM_RoomChecksum)->Unit(benchmark::kMicrosecond);

}  // namespace
