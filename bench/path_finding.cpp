// The tile path finder on a 256 x 192 cell grid (a 2048 x 1536-pixel room): an open floor
// crossed corner to corner, a cluttered one (seeded random blocks), a maze of long corridors,
// and goals walled in, where the search gives up at the nearest tile it can reach. Each reports
// its worst single query (worst_us, see runQueries) beside the mean, and its time against a plain
// A* on the same floor and queries (vs_plain). Then the grid build from a validator with 50
// knock-outs: the picture drawn at an eighth of the size and read into tiles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "module/world2/pathfinding/TileMap.h"
#include "module/world2/pathfinding/TilePathSearch.h"
#include "module/world2/pathfinding/view/PathFinderMangerTileBased.h"
#include "module/world2/pathfinding/view/World2ClickValidator.h"
#include "platform/display/Stage.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Runtime.h"
#include "support/PlainTileSearch.h"

namespace {

using namespace kalvo;

constexpr int32_t kWidth = 256;
constexpr int32_t kHeight = 192;

struct Query {
    Point from;
    Point to;
};

Point centre(int32_t i, int32_t j) {
    return {8.0 * i + 4, 8.0 * j + 4};
}

struct Floor {
    std::vector<bool> cells = std::vector<bool>(std::size_t(kWidth) * kHeight, true);
    void block(int32_t i, int32_t j) {
        if (i >= 0 && j >= 0 && i < kWidth && j < kHeight) cells[std::size_t(j) * kWidth + std::size_t(i)] = false;
    }
    bool open(int32_t i, int32_t j) const { return cells[std::size_t(j) * kWidth + std::size_t(i)]; }
};

// Blocks of 1 to 6 cells square over a fifth of the floor, the corners kept free.
Floor cluttered() {
    Floor f;
    std::mt19937 random(115);
    for (int k = 0; k < 1400; ++k) {
        const int32_t i = int32_t(random() % kWidth), j = int32_t(random() % kHeight), s = 1 + int32_t(random() % 6);
        for (int32_t a = 0; a < s; ++a)
            for (int32_t b = 0; b < s; ++b) f.block(i + a, j + b);
    }
    for (int32_t a = 0; a < 4; ++a)
        for (int32_t b = 0; b < 4; ++b) {
            f.cells[std::size_t(b) * kWidth + std::size_t(a)] = true;
            f.cells[std::size_t(kHeight - 1 - b) * kWidth + std::size_t(kWidth - 1 - a)] = true;
        }
    return f;
}

// Walls two cells thick every fourth column, open alternately at the bottom and the top: one
// long corridor that runs the floor's height 64 times.
Floor maze() {
    Floor f;
    for (int32_t x = 2; x < kWidth; x += 4) {
        const bool gapAtBottom = (x / 4) % 2 == 0;
        for (int32_t j = 0; j < kHeight; ++j) {
            const bool gap = gapAtBottom ? j >= kHeight - 2 : j < 2;
            if (gap) continue;
            f.block(x, j);
            f.block(x + 1, j);
        }
    }
    return f;
}

// The goal in a closed box near the far corner.
Floor walledIn() {
    Floor f;
    for (int32_t a = 200; a <= 240; ++a) {
        f.block(a, 150);
        f.block(a, 180);
    }
    for (int32_t b = 150; b <= 180; ++b) {
        f.block(200, b);
        f.block(240, b);
    }
    return f;
}

// The median of some times (reordered).
double median(std::vector<double>& t) {
    if (t.empty()) return 0;
    std::nth_element(t.begin(), t.begin() + std::ptrdiff_t(t.size() / 2), t.end());
    return t[t.size() / 2];
}

// worst_us: the slowest query by its median time over the iterations, so a query that the
// system happened to preempt once does not stand for the search; max_us: the slowest single run
// of any query, preemptions included. plain_us: one pass over the queries by a plain A* (the
// yardstick of tests/support), run as many times afterwards; vs_plain: the client's median pass
// over the plain one's.
void runQueries(benchmark::State& state, const Floor& floor, const std::vector<Query>& queries, bool expectFound) {
    using Clock = std::chrono::steady_clock;
    TileMap map;
    map.buildFromWalkable(kWidth, kHeight, floor.cells);
    TilePathSearch search;
    std::vector<std::vector<double>> times(queries.size());
    for (auto& t : times) t.reserve(1 << 16);
    std::vector<double> passes;
    passes.reserve(1 << 16);
    double max = 0;
    std::size_t points = 0;
    for (auto _ : state) {
        double pass = 0;
        for (std::size_t k = 0; k < queries.size(); ++k) {
            const Query& q = queries[k];
            const auto start = Clock::now();
            const bool answered = search.getPathToTargetPosition(map, q.from, q.to);
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            max = std::max(max, us);
            pass += us;
            if (times[k].size() < times[k].capacity()) times[k].push_back(us);
            if (!answered || search.hasFoundPath() != expectFound) {
                state.SkipWithError("the query did not give the answer this floor is built for");
                return;
            }
            points += search.path().size();
        }
        if (passes.size() < passes.capacity()) passes.push_back(pass);
    }
    double worst = 0;
    for (auto& t : times) worst = std::max(worst, median(t));

    test::PlainTileSearch plain;
    plain.setGrid(kWidth, kHeight, floor.cells);
    std::vector<double> plainPasses;
    plainPasses.reserve(passes.size());
    for (std::size_t n = 0; n < passes.size(); ++n) {
        double pass = 0;
        for (const Query& q : queries) {
            const auto sx = int32_t(q.from.x) / 8, sy = int32_t(q.from.y) / 8;
            const auto tx = int32_t(q.to.x) / 8, ty = int32_t(q.to.y) / 8;
            const auto start = Clock::now();
            const auto r = plain.search(sx, sy, tx, ty);
            pass += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            if (r.found != expectFound) {
                state.SkipWithError("the plain search did not give the answer this floor is built for");
                return;
            }
            points += std::size_t(r.steps);
        }
        plainPasses.push_back(pass);
    }
    benchmark::DoNotOptimize(points);
    const double plainPass = median(plainPasses);
    state.counters["worst_us"] = worst;
    state.counters["max_us"] = max;
    state.counters["plain_us"] = plainPass;
    state.counters["vs_plain"] = plainPass > 0 ? median(passes) / plainPass : 0;
    state.counters["queries"] = double(queries.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(queries.size()));
}

void BM_OpenCornerToCorner(benchmark::State& state) {
    runQueries(state, Floor{},
               {{centre(0, 0), centre(kWidth - 1, kHeight - 1)}, {centre(kWidth - 1, 0), centre(0, kHeight - 1)}},
               true);
}
BENCHMARK(BM_OpenCornerToCorner)->Unit(benchmark::kMicrosecond);

void BM_Cluttered(benchmark::State& state) {
    const Floor f = cluttered();
    std::mt19937 random(116);
    std::vector<Query> queries;
    // Random ends on open cells that the search reaches (the blocks may close a pocket).
    TileMap map;
    map.buildFromWalkable(kWidth, kHeight, f.cells);
    TilePathSearch probe;
    while (queries.size() < 20) {
        const int32_t a = int32_t(random() % kWidth), b = int32_t(random() % kHeight);
        const int32_t c = int32_t(random() % kWidth), d = int32_t(random() % kHeight);
        if (!f.open(a, b) || !f.open(c, d)) continue;
        if (!probe.getPathToTargetPosition(map, centre(a, b), centre(c, d)) || !probe.hasFoundPath()) continue;
        queries.push_back({centre(a, b), centre(c, d)});
    }
    runQueries(state, f, queries, true);
}
BENCHMARK(BM_Cluttered)->Unit(benchmark::kMicrosecond);

void BM_Maze(benchmark::State& state) {
    runQueries(state, maze(), {{centre(0, 0), centre(kWidth - 1, 0)}, {centre(kWidth - 3, kHeight - 1), centre(0, 0)}},
               true);
}
BENCHMARK(BM_Maze)->Unit(benchmark::kMicrosecond);

void BM_UnreachableGoal(benchmark::State& state) {
    runQueries(state, walledIn(), {{centre(0, 0), centre(220, 165)}, {centre(kWidth - 1, 0), centre(230, 170)}}, false);
}
BENCHMARK(BM_UnreachableGoal)->Unit(benchmark::kMicrosecond);

std::shared_ptr<ArrayCollection> rect(double x, double y, double w, double h) {
    auto list = std::make_shared<ArrayCollection>();
    for (auto [px, py] : {std::pair{x, y}, std::pair{x + w, y}, std::pair{x + w, y + h}, std::pair{x, y + h}}) {
        auto p = std::make_shared<P2D>();
        p->setX(px);
        p->setY(py);
        list->addItem(Value(std::static_pointer_cast<Object>(p)));
    }
    return list;
}

// The whole build at a render event: the validator's picture at an eighth of the room's size
// (the walkable polygon with 50 footprints erased, anti-aliased) read into the tile grid.
void BM_GridBuildFromValidator(benchmark::State& state) {
    Runtime rt;
    auto stage = std::make_shared<Stage>(800, 600);
    auto validator = std::make_shared<World2ClickValidator>();
    validator->drawWalkableArea(rect(0, 0, 8.0 * kWidth, 8.0 * kHeight), 1);
    std::mt19937 random(114);
    std::vector<std::shared_ptr<World2ObjectContainer>> containers;
    for (int k = 0; k < 50; ++k) {
        auto c = std::make_shared<World2ObjectContainer>();
        auto position = std::make_shared<P2D>();
        position->setX(double(random() % (8 * kWidth - 120)));
        position->setY(double(random() % (8 * kHeight - 120)));
        c->setPosition(position);
        c->setBoundary(rect(0, 0, 20 + double(random() % 100), 20 + double(random() % 100)));
        validator->drawKnockOut(c, 1);
        containers.push_back(c);
    }
    auto finder = PathFinderMangerTileBased::getInstance();
    finder->setClickValidator(validator);
    stage->addChild(finder);
    for (auto _ : state) {
        finder->buildTileMap();
        stage->tick();
    }
    if (finder->map().width() != kWidth || finder->map().height() != kHeight)
        state.SkipWithError("the grid does not have the room's size");
    state.counters["tiles"] = double(finder->map().tileCount());
}
BENCHMARK(BM_GridBuildFromValidator)->Unit(benchmark::kMicrosecond);

}  // namespace
