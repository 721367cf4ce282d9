// The depth-sorted content layer of a 1024 x 768 room: 300 objects of four 64 x 64 pictures
// each, standing on frontier lines. A full pass with every record waiting (the room just filled,
// in no particular order) plus the frame it precedes, the pass after one object moved (with the
// index moves it made), and the full pass over all overlapping pairs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "domain/room/Geometry.gen.h"
#include "domain/room/RoomItemInterfaces.h"
#include "module/world2/objects/World2ObjectImpl.h"
#include "module/world2/pathfinding/depthsorting/SapSorterComponent.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/loop/Random.h"
#include "platform/render/Renderer.h"
#include "platform/value/Runtime.h"

namespace {

using namespace kalvo;
using namespace kalvo::platform;

constexpr int kObjects = 300;

std::shared_ptr<P2D> point(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

// An object's display: its parts' pictures around its screen position, over its model.
class ObjectDisplay : public Sprite, public IDepthSortedDisplay {
public:
    explicit ObjectDisplay(std::shared_ptr<World2ObjectImpl> model) : model_(std::move(model)) {}
    std::shared_ptr<IDepthSortable> host() const override { return model_; }
    void setHost(std::shared_ptr<IDepthSortable>) override {}
    World2ObjectImpl& model() { return *model_; }

private:
    std::shared_ptr<World2ObjectImpl> model_;
};

struct Room {
    Runtime rt;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(1024, 768);
    std::shared_ptr<SapSorterComponent> layer = std::make_shared<SapSorterComponent>();
    std::vector<std::shared_ptr<ObjectDisplay>> objects;
    BitmapData frame{1024, 768, false, 0xFF000000};
    Renderer renderer;
    Random random{49};

    Room() {
        auto fonts = std::filesystem::path(__FILE__).parent_path().parent_path() / "tests/platform/render/fonts.conf";
        setenv("FONTCONFIG_FILE", fonts.c_str(), 1);
        stage->addChild(layer);
        std::vector<BitmapDataPtr> pictures;
        for (int k = 0; k < 4; ++k) {
            auto b = std::make_shared<BitmapData>(64, 64, true, 0);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) b->setPixel32(x, y, ((x / 8 + y / 8 + k) % 2) ? 0xFF3080C0 : 0xC0F0A020);
            pictures.push_back(b);
        }
        const double parts[4][2] = {{-32, -64}, {-16, -80}, {0, -96}, {-48, -72}};
        for (int i = 0; i < kObjects; ++i) {
            auto model = std::make_shared<World2ObjectImpl>();
            const double x = random.range(40, 984), y = random.range(100, 760);
            model->setScreenPosition(point(x, y));
            const double rise = random.range(-16, 16);
            model->setFrontier(std::make_shared<ArrayCollection>(
                ValueList{Value(point(-32, rise > 0 ? 0 : rise)), Value(point(32, rise > 0 ? -rise : 0))}));
            auto display = std::make_shared<ObjectDisplay>(model);
            display->setX(x);
            display->setY(y);
            for (int k = 0; k < 4; ++k) {
                auto part = std::make_shared<Bitmap>(pictures[static_cast<std::size_t>(k)]);
                part->setX(parts[k][0]);
                part->setY(parts[k][1]);
                display->addChild(part);
            }
            objects.push_back(display);
            layer->addChild(display);
        }
        stage->tick();
    }

    // The pass alone, as the stage's "render" runs it.
    void pass() { layer->dispatchEvent(std::make_shared<Event>(Text(Event::RENDER))); }

    // Scrambles the order and makes every record wait, as a room fill leaves them.
    void scrambleAndDirtyAll() {
        for (int i = 0; i < kObjects; ++i)
            layer->setChildIndex(layer->getChildAt(i), static_cast<int>(random.intRange(0, kObjects - 1)));
        for (auto& o : objects) o->model().setScreenPosition(o->model().screenPosition()->clone());
    }
};

void BM_FullPassAndFrame(benchmark::State& state) {
    Room room;
    for (auto _ : state) {
        state.PauseTiming();
        room.scrambleAndDirtyAll();
        state.ResumeTiming();
        room.stage->tick();  // the frame's events, with the pass at its "render"
        room.renderer.renderStage(*room.stage, room.frame);
        benchmark::DoNotOptimize(room.frame.data());
    }
}
BENCHMARK(BM_FullPassAndFrame)->Unit(benchmark::kMillisecond);

void BM_FullPass(benchmark::State& state) {
    Room room;
    std::size_t moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        room.scrambleAndDirtyAll();
        const std::size_t before = room.layer->indexMoves();
        state.ResumeTiming();
        room.pass();
        moves += room.layer->indexMoves() - before;
    }
    state.counters["indexMoves"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullPass)->Unit(benchmark::kMillisecond);

// One object steps back and forth between two places, as a walking item would.
void BM_PassAfterOneObjectMoves(benchmark::State& state) {
    Room room;
    auto& mover = room.objects[150]->model();
    const auto home = mover.screenPosition();
    std::size_t moves = 0;
    bool away = false;
    for (auto _ : state) {
        state.PauseTiming();
        away = !away;
        mover.setScreenPosition(away ? point(home->x() + 60, home->y() + 90) : home->clone());
        const std::size_t before = room.layer->indexMoves();
        state.ResumeTiming();
        room.pass();
        moves += room.layer->indexMoves() - before;
    }
    state.counters["indexMoves"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PassAfterOneObjectMoves)->Unit(benchmark::kMicrosecond);

void BM_Brute(benchmark::State& state) {
    Room room;
    std::size_t moves = 0;
    for (auto _ : state) {
        const std::size_t before = room.layer->indexMoves();
        room.layer->brute();
        moves += room.layer->indexMoves() - before;
    }
    state.counters["indexMoves"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Brute)->Unit(benchmark::kMillisecond);

}  // namespace
