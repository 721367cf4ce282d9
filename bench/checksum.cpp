// The content checksum of a room-sized object graph: a room with 200 containers of 3 parts each,
// as a form commit or a reply check feeds it. Reports the cost per object fed.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "domain/World.gen.h"
#include "domain/support/ChecksumBuilder.h"
#include "platform/value/Object.h"

namespace {

using namespace kalvo;

// A room as the server sends it: the room classes are known by name, so their content is the
// members they received.
std::shared_ptr<World2Room> makeRoom(int containers, int parts, int& objects) {
    auto room = std::make_shared<World2Room>();
    room->set(Text("isrn"), Value("1-3029-0"));
    room->set(Text("api"), Value(4));
    auto list = makeArray();
    ++objects;
    for (int c = 0; c < containers; ++c) {
        auto container = std::make_shared<World2ObjectContainer>();
        container->set(Text("uid"), Value("c" + std::to_string(c)));
        auto position = std::make_shared<P2D>();
        position->setX(c * 1.25);
        position->setY(c * 0.5);
        container->set(Text("position"), Value(position));
        container->set(Text("sku"), Value("sku.object." + std::to_string(c % 17)));
        auto partList = makeArray();
        objects += 2;
        for (int p = 0; p < parts; ++p) {
            auto part = std::make_shared<World2Part>();
            part->set(Text("name"), Value("part" + std::to_string(p)));
            part->set(Text("depth"), Value(p * 0.333));
            part->set(Text("visible"), Value(true));
            part->set(Text("frame"), Value(p));
            auto properties = makeObject();
            properties->set(Text("colour"), Value(0xFF8800));
            properties->set(Text("label"), Value("L"));
            part->set(Text("properties"), Value(properties));
            partList->push(Value(part));
            objects += 2;
        }
        container->set(Text("parts"), Value(partList));
        list->push(Value(container));
    }
    room->set(Text("objects"), Value(list));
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
