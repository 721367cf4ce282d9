// AMF3 decode and encode: typed object graphs (the shape of replies and room files), number
// arrays, a large byte array, and 16,000 objects each referenced twice.
#include <benchmark/benchmark.h>

#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "platform/value/Runtime.h"

namespace {

using namespace kalvo;

// A wire class with 8 sealed fields.
class Item : public Object {
public:
    // These defaults are what a newly made Item holds until the setters below fill it.
    int32_t id = 0;
    Text name, kind;
    double x = 0, y = 0;
    bool visible = false;
    // Held as Value, so their setters store what they are given without the conversion that the
    // typed fields apply.
    Value tags, child;

    // Both statics are built once, on the first call. The property table is static too, so it
    // stays valid for as long as the class info that is built from it.
    static const ClassInfo& classInfoStatic() {
        static const PropertyInfo props[] = {
            {.name = "id",
             .type = "int",
             .getter = [](const Object& o) { return Value(self(o).id); },
             .setter = [](Object& o, const Value& v) { self(o).id = toInt32(v); }},
            {.name = "name",
             .type = "String",
             .getter = [](const Object& o) { return Value(self(o).name); },
             .setter = [](Object& o, const Value& v) { self(o).name = coerceText(v); }},
            {.name = "kind",
             .type = "String",
             .getter = [](const Object& o) { return Value(self(o).kind); },
             .setter = [](Object& o, const Value& v) { self(o).kind = coerceText(v); }},
            {.name = "x",
             .type = "Number",
             .getter = [](const Object& o) { return Value(self(o).x); },
             .setter = [](Object& o, const Value& v) { self(o).x = toNumber(v); }},
            {.name = "y",
             .type = "Number",
             .getter = [](const Object& o) { return Value(self(o).y); },
             .setter = [](Object& o, const Value& v) { self(o).y = toNumber(v); }},
            {.name = "visible",
             .type = "Boolean",
             .getter = [](const Object& o) { return Value(self(o).visible); },
             .setter = [](Object& o, const Value& v) { self(o).visible = toBoolean(v); }},
            {.name = "tags",
             .type = "Array",
             .getter = [](const Object& o) { return self(o).tags; },
             .setter = [](Object& o, const Value& v) { self(o).tags = v; }},
            {.name = "child",
             .type = "Object",
             .getter = [](const Object& o) { return self(o).child; },
             .setter = [](Object& o, const Value& v) { self(o).child = v; }},
        };
        // The factory lets code that holds only the class info make an Item, which it gets back as
        // an Object and fills through the setters.
        static const ClassInfo info({.qualifiedName = "bench::Item",
                                     .base = &Object::classInfoStatic(),
                                     .factory = [] { return std::static_pointer_cast<Object>(makeNode<Item>()); },
                                     .properties = props});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

private:
    // The cast is unchecked: the getters and setters may be called only with an Item.
    static Item& self(Object& o) { return static_cast<Item&>(o); }
    static const Item& self(const Object& o) { return static_cast<const Item&>(o); }
};

// The fields cycle with different periods, so strings repeat as they do in real data and the
// format's string references come into play. For i = 7 the item has name "item-7", kind "lamp", x
// 3.5, y -8.75, visible false, tags ["plant", 0] and a child with uri "object:/7" and w 1.
Value typedGraph(int count) {
    static const char* kinds[] = {"chair", "table", "lamp", "plant", "door"};
    auto list = makeArray();
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<Item>();
        item->id = i;
        item->name = Text("item-" + std::to_string(i % 50));
        item->kind = Text(kinds[i % 5]);
        item->x = i * 0.5;
        item->y = -i * 1.25;
        item->visible = i % 2 == 0;
        item->tags = Value(makeArray({Value(kinds[(i + 1) % 5]), Value(i % 7)}));
        // The child is a plain keyed object, so the graph mixes instances of a registered class
        // with untyped ones.
        auto child = makeObject();
        child->set("uri", Value("object:/" + std::to_string(i % 20)));
        child->set("w", Value(i % 3));
        item->child = Value(child);
        list->push(Value(item));
    }
    return Value(list);
}

// Alternates doubles at even indices with integers at odd ones: 0.0, 3, 0.002, 9. At a count of
// 100,000 the largest integer is 299,997, well inside AMF3's 29-bit integer range.
Value numbers(int count) {
    auto list = makeArray();
    for (int i = 0; i < count; ++i) list->push(i % 2 ? Value(i * 3) : Value(i * 0.001));
    return Value(list);
}

Value sharedObjects(int count) {
    auto list = makeArray();
    for (int i = 0; i < count; ++i) {
        auto o = makeObject();
        o->set("i", Value(i));
        list->push(Value(o));
    }
    // Pushes the same objects again, so entries i and count + i are one object and the list has 2
    // * count entries. AMF3 can write the second half as references.
    for (int i = 0; i < count; ++i) list->push(list->items()[static_cast<std::size_t>(i)]);
    return Value(list);
}

// Keeps the low 8 bits of i * 31, so index 9 gives 279 - 256 = 23. As 31 is odd, each run of 256
// bytes holds every byte value once.
Value bytes(std::size_t n) {
    std::vector<uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 31);
    return Value(std::make_shared<ByteArray>(std::move(b)));
}

// The value is encoded once, before the loop, so only decoding is timed. The alias has to be
// registered before that, and the same registry serves both directions, so the name on the wire
// leads back to Item. The caller passes the object count for the item rate; it is not checked
// against v.
void decode(benchmark::State& state, Value v, int objects) {
    Runtime rt;
    rt.classes().registerAlias("com.kalvo.bench.Item", Item::classInfoStatic());
    const auto wire = encodeAmf3(v, rt.classes());
    // The result is a temporary, so releasing it falls within the timed iteration.
    for (auto _ : state) benchmark::DoNotOptimize(decodeAmf3(wire, rt.classes()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * wire.size()));
    state.SetItemsProcessed(state.iterations() * objects);
}

void encode(benchmark::State& state, Value v, int objects) {
    Runtime rt;
    rt.classes().registerAlias("com.kalvo.bench.Item", Item::classInfoStatic());
    // Kept outside the loop for the byte rate below; each iteration encodes the same value, so the
    // last size stands for all of them.
    std::size_t size = 0;
    for (auto _ : state) {
        auto out = encodeAmf3(v, rt.classes());
        size = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.SetItemsProcessed(state.iterations() * objects);
}

// The graph is built as an argument, before the timed loop starts. The two counts must agree, or
// the item rate is wrong.
void BM_DecodeTypedObjects(benchmark::State& s) {
    decode(s, typedGraph(10000), 10000);
}
void BM_EncodeTypedObjects(benchmark::State& s) {
    encode(s, typedGraph(10000), 10000);
}
void BM_DecodeNumbers(benchmark::State& s) {
    decode(s, numbers(100000), 100000);
}
void BM_EncodeNumbers(benchmark::State& s) {
    encode(s, numbers(100000), 100000);
}
// The whole array of 1,048,576 bytes counts as one item, so the byte rate is the figure to read
// here.
void BM_DecodeByteArray(benchmark::State& s) {
    decode(s, bytes(1 << 20), 1);
}
void BM_EncodeByteArray(benchmark::State& s) {
    encode(s, bytes(1 << 20), 1);
}
// The rate counts the 16,000 distinct objects, not the 32,000 list entries.
void BM_DecodeSharedObjects16000(benchmark::State& s) {
    decode(s, sharedObjects(16000), 16000);
}
void BM_EncodeSharedObjects16000(benchmark::State& s) {
    encode(s, sharedObjects(16000), 16000);
}

BENCHMARK(BM_DecodeTypedObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeTypedObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeNumbers)->Unit(benchmark::kMillisecond);
// The unit changes only how the time is printed, not how long the benchmark runs.
BENCHMARK(BM_DecodeByteArray)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeByteArray)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeSharedObjects16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeSharedObjects16000)->Unit(benchmark::kMillisecond);

}  // namespace
