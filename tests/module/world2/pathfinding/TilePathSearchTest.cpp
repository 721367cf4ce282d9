// The tile grid and the path search on grids given as walkable cells: exact paths on small grids,
// the ring search's side order and its bounds, the simplification's two passes, and the
// invariants of every answer on random grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "module/world2/pathfinding/TileMap.h"
#include "module/world2/pathfinding/TilePathSearch.h"
#include "platform/value/Error.h"
#include "support/PlainTileSearch.h"

namespace kalvo {
namespace {

// '.' walkable, anything else not; row j from the top.
void build(TileMap& map, const std::vector<std::string_view>& rows) {
    const int32_t h = int32_t(rows.size()), w = h ? int32_t(rows[0].size()) : 0;
    std::vector<bool> cells;
    for (auto row : rows) {
        EXPECT_EQ(int32_t(row.size()), w);
        for (char c : row) cells.push_back(c == '.');
    }
    map.buildFromWalkable(w, h, cells);
}

std::string describe(const TilePathSearch& s, bool answered) {
    if (!answered) return "none";
    std::string out = s.hasFoundPath() ? "found" : "nearest";
    for (const auto& p : s.path()) out += " " + std::to_string(int64_t(p.x)) + "," + std::to_string(int64_t(p.y));
    return out;
}

struct PathCase {
    const char* name;
    std::vector<std::string_view> rows;
    Point from;
    Point to;
    std::string expected;
};

TEST(TilePathSearchTest, ExactPathsOnSmallGrids) {
    const std::vector<PathCase> cases = {
        {"a diagonal step between two blocked cells", {".#", "#."}, {4, 4}, {12, 12}, "found 4,4 12,12"},
        {"ten cells straight give their two ends", {".........."}, {1, 2}, {79, 7}, "found 4,4 76,4"},
        {"ten cells straight, from the far end", {".........."}, {79, 7}, {1, 2}, "found 76,4 4,4"},
        {"ten cells straight down",
         {".", ".", ".", ".", ".", ".", ".", ".", ".", "."},
         {4, 4},
         {4, 76},
         "found 4,4 4,76"},
        {"ten cells diagonal on an open grid give their two ends",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "..........", "..........", ".........."},
         {0, 0},
         {79, 79},
         "found 4,4 76,76"},
        {"ten cells diagonal, the other way",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "..........", "..........", ".........."},
         {79, 0},
         {0, 79},
         "found 76,4 4,76"},
        {"start and goal in one cell give that cell's centre", {"..", ".."}, {9, 9}, {15, 14}, "found 12,12"},
        {"a turn within 2 cells of the end is dropped by the second pass",
         {"....#", "###.#", "###.."},
         {4, 4},
         {36, 20},
         "found 4,4 36,20"},
        {"a turn 3 cells away stays", {"....", "###.", "###.", "###."}, {4, 4}, {28, 28}, "found 4,4 20,4 28,28"},
        {"an unreachable goal gives the reachable tile of least estimate",
         {"..#..", "..#..", "..#.."},
         {4, 12},
         {36, 12},
         "nearest 4,12 12,12"},
        {"equal estimates keep the tile closed first", {"..#..", ".##..", "..#.."}, {4, 12}, {36, 12}, "nearest 4,12"},
        {"a blocked start starts at the ring tile towards the goal",
         {"...", ".#.", "..."},
         {12, 12},
         {20, 20},
         "found 20,20"},
        {"no walkable cell at all", {"##", "##"}, {4, 4}, {12, 12}, "none"},
        {"an empty grid", {}, {4, 4}, {12, 12}, "none"},
        {"negative coordinates lie in negative cells, off the grid",
         {"..", ".."},
         {-1, -1},
         {12, 12},
         "found 4,4 12,12"},
    };
    TilePathSearch shared;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TileMap map;
        build(map, c.rows);
        TilePathSearch fresh;
        EXPECT_EQ(describe(fresh, fresh.getPathToTargetPosition(map, c.from, c.to)), c.expected);
        // Twice through one search: nothing of an earlier query may leak into the next.
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(describe(shared, shared.getPathToTargetPosition(map, c.from, c.to)), c.expected);
    }
}

TEST(TilePathSearchTest, TheFirstPassKeepsOnlyTurningTiles) {
    TileMap map;
    build(map, {"....#", "###.#", "###.."});
    TilePathSearch s;
    ASSERT_TRUE(s.getPathToTargetPosition(map, {4, 4}, {36, 20}));
    // The raw path from the goal end: one diagonal run, a straight run.
    std::vector<std::pair<int32_t, int32_t>> raw;
    for (const auto* t : s.rawPath()) raw.emplace_back(t->x, t->y);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{4, 2}, {3, 1}, {2, 0}, {1, 0}, {0, 0}};
    EXPECT_EQ(raw, expected);
    EXPECT_EQ(s.destTile(), map.tileAt(4, 2));
}

// A goal cell that holds nothing: the search aims at the first tile of the nearest ring, scanned
// from the ring's corner that lies towards the start.
TEST(TilePathSearchTest, ABlockedGoalAimsAtTheRingCornerTowardsTheStart) {
    struct Case {
        const char* name;
        TileCell start;
        TileCell expected;
    };
    const std::vector<Case> cases = {
        {"right and up: the right side first, from its upper end", {6, 0}, {4, 2}},
        {"right and down: the lower side first, from its right end", {6, 6}, {4, 4}},
        {"left and down: the left side first, from its lower end", {0, 6}, {2, 4}},
        {"left and up: the upper side first, from its left end", {0, 0}, {2, 2}},
        {"straight above counts as right", {3, 0}, {4, 2}},
        {"straight left counts as down", {0, 3}, {2, 4}},
    };
    TileMap map;
    build(map, {".......", ".......", ".......", "...#...", ".......", ".......", "......."});
    TilePathSearch s;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TilePathSearch::getNextTileAtDistance(map, {3, 3}, c.start), map.tileAt(c.expected.x, c.expected.y));
        ASSERT_TRUE(s.getPathToTargetPosition(map, {8.0 * c.start.x + 1, 8.0 * c.start.y + 1}, {27, 27}));
        EXPECT_TRUE(s.hasFoundPath());
        EXPECT_EQ(s.path().back(), (Point{8.0 * c.expected.x + 4, 8.0 * c.expected.y + 4}));
    }
}

TEST(TilePathSearchTest, RingSearchScansOnlyWhatLiesInTheGrid) {
    struct Case {
        const char* name;
        std::vector<std::string_view> rows;
        TileCell c;
        TileCell o;
        bool found;
        TileCell expected;
    };
    const std::vector<Case> cases = {
        {"an empty first ring goes on to the second, lower right",
         {".###.", "#####", "#####", "#####", ".###."},
         {2, 2},
         {4, 4},
         true,
         {4, 4}},
        {"an empty first ring goes on to the second, upper left",
         {".###.", "#####", "#####", "#####", ".###."},
         {2, 2},
         {0, 0},
         true,
         {0, 0}},
        // At the right edge the right side is out, and of the lower side only one cell lies inside.
        {"a side beyond the grid is skipped", {"###", "##.", "#.#"}, {2, 1}, {9, 9}, true, {1, 2}},
        {"a cell far left reaches the grid", {"###", "..#", "###"}, {-2000000000, 5}, {0, 0}, true, {0, 1}},
        {"a cell far right and below reaches the grid",
         {"###", "#.#", "###"},
         {2147483647, 2147483647},
         {0, 0},
         true,
         {1, 1}},
        {"a cell far outside an empty grid gives none", {"###", "###"}, {-2147483648, 2147483647}, {0, 0}, false, {}},
        {"no tile anywhere gives none", {"###", "###", "###"}, {1, 1}, {0, 0}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TileMap map;
        build(map, c.rows);
        const BaseTile* t = TilePathSearch::getNextTileAtDistance(map, c.c, c.o);
        if (!c.found) {
            EXPECT_EQ(t, nullptr);
            continue;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t, map.tileAt(c.expected.x, c.expected.y));
    }
}

TEST(TilePathSearchTest, WildCoordinatesGiveNoneAndNeverHang) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Point from;
        Point to;
        bool answered;
    };
    const std::vector<Case> cases = {
        {"not a number", {nan, 4}, {4, 4}, false},
        {"infinite goal", {4, 4}, {4, -inf}, false},
        {"a cell beyond 32 bits", {4, 4}, {8.0 * 2147483648.0, 4}, false},
        {"a cell below 32 bits", {8.0 * -2147483649.0, 4}, {4, 4}, false},
        {"the largest cell that fits", {4, 4}, {8.0 * 2147483647.0, 4}, true},
        {"the smallest cell that fits", {8.0 * -2147483648.0, -1e9}, {4, 4}, true},
    };
    TileMap map;
    build(map, {"...", "..."});
    TilePathSearch s;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.getPathToTargetPosition(map, c.from, c.to), c.answered);
        if (!c.answered) {
            EXPECT_TRUE(s.path().empty());
        }
    }
    EXPECT_FALSE(TilePathSearch::cellOf({nan, 0}));
    EXPECT_EQ(TilePathSearch::cellOf({-0.5, 7.9})->x, -1);
    EXPECT_EQ(TilePathSearch::cellOf({-0.5, 7.9})->y, 0);
}

TEST(TileMapTest, BlueValuesMakeTilesAndNeighbourBits) {
    // Column i carries the blue value of the table; two rows, so every tile has neighbours.
    const std::vector<int> blue = {0, 128, 129, 136, 137, 255};
    TileMap map;
    map.buildFromBlue(int32_t(blue.size()), 2, [&](int32_t i, int32_t) { return blue[std::size_t(i)]; });
    const std::vector<int> weights = {-1, -1, 16, 16, 17, 31};
    for (std::size_t i = 0; i < blue.size(); ++i) {
        SCOPED_TRACE(blue[i]);
        const BaseTile* t = map.tileAt(int64_t(i), 0);
        if (weights[i] < 0) {
            EXPECT_EQ(t, nullptr);
            continue;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->weight, weights[i]);
        EXPECT_EQ(t->x, int32_t(i));
    }
    // Tiles fill column by column.
    EXPECT_EQ(&map.tile(0), map.tileAt(2, 0));
    EXPECT_EQ(&map.tile(1), map.tileAt(2, 1));

    build(map, {"...", "...", "..."});
    EXPECT_EQ(map.tileAt(1, 1)->neighbours, 0x5555u);
    EXPECT_EQ(map.tileAt(0, 0)->neighbours, BaseTile::E | BaseTile::SE | BaseTile::S);
    EXPECT_EQ(map.tileAt(2, 0)->neighbours, BaseTile::W | BaseTile::SW | BaseTile::S);
    EXPECT_EQ(map.tileAt(2, 2)->neighbours, BaseTile::N | BaseTile::NW | BaseTile::W);
    EXPECT_EQ(map.tileAt(0, 2)->neighbours, BaseTile::N | BaseTile::NE | BaseTile::E);
    EXPECT_EQ(map.tileAt(1, 1)->neighbours & BaseTile::N, 1u << 14);
    build(map, {".#.", "#.#", ".#."});
    EXPECT_EQ(map.tileAt(1, 1)->neighbours, BaseTile::NE | BaseTile::SE | BaseTile::SW | BaseTile::NW);
    EXPECT_EQ(map.tileAt(3, 0), nullptr);
    EXPECT_EQ(map.tileAt(-1, 0), nullptr);
}

TEST(TileMapTest, BeforeTheFirstBuildAndAfterRebuilds) {
    TileMap map;
    EXPECT_EQ(map.width(), 2);
    EXPECT_EQ(map.height(), 2);
    EXPECT_EQ(map.tileCount(), 0u);
    TilePathSearch s;
    EXPECT_FALSE(s.getPathToTargetPosition(map, {4, 4}, {12, 12}));

    // A rebuild takes its tiles from the pool: the same objects, none new.
    build(map, {"....", "...."});
    const BaseTile* first = &map.tile(0);
    const BaseTile* last = &map.tile(7);
    build(map, {"#...", "...."});
    EXPECT_EQ(map.tileCount(), 7u);
    EXPECT_EQ(&map.tile(0), first);
    EXPECT_EQ(map.tileAt(0, 0), nullptr);
    build(map, {"....", "...."});
    EXPECT_EQ(&map.tile(7), last);
    EXPECT_TRUE(s.getPathToTargetPosition(map, {4, 4}, {28, 12}));

    std::vector<bool> wrongSize(3, true);
    EXPECT_THROW(map.buildFromWalkable(2, 2, wrongSize), Error);
    map.clear();
    EXPECT_EQ(map.tileCount(), 0u);
    EXPECT_FALSE(s.getPathToTargetPosition(map, {4, 4}, {12, 12}));
}

// Every answer on random grids: steps between neighbouring tiles, found exactly when the goal is
// reachable, and otherwise an end of least estimate among the reachable tiles; the grid's areas.
TEST(TilePathSearchTest, AnswersOnRandomGridsKeepTheirInvariants) {
    std::mt19937 random(47);
    const int32_t w = 24, h = 17;
    TileMap map;
    TilePathSearch s;
    for (int round = 0; round < 40; ++round) {
        std::vector<bool> cells(std::size_t(w * h));
        const int blocked = 20 + round;
        for (auto&& c : cells) c = int(random() % 100) >= blocked;
        map.buildFromWalkable(w, h, cells);
        for (int q = 0; q < 10; ++q) {
            const Point from{double(random() % (w * 8)), double(random() % (h * 8))};
            const Point to{double(random() % (w * 8)), double(random() % (h * 8))};
            const auto sc = *TilePathSearch::cellOf(from), gc = *TilePathSearch::cellOf(to);
            const BaseTile* start = TilePathSearch::findNearestWalkableTile(map, sc, gc);
            const BaseTile* goal = TilePathSearch::findNearestWalkableTile(map, gc, sc);
            const bool answered = s.getPathToTargetPosition(map, from, to);
            ASSERT_EQ(answered, start && goal);
            if (!answered) continue;
            // Cells reachable from the start by 8-neighbour steps, diagonals included.
            std::vector<int> reach(std::size_t(w * h), 0);
            std::queue<const BaseTile*> open;
            open.push(start);
            reach[std::size_t(start->y * w + start->x)] = 1;
            while (!open.empty()) {
                const BaseTile* t = open.front();
                open.pop();
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (const BaseTile* n = map.tileAt(t->x + dx, t->y + dy);
                            n && !reach[std::size_t(n->y * w + n->x)]) {
                            reach[std::size_t(n->y * w + n->x)] = 1;
                            open.push(n);
                        }
            }
            const bool reachable = reach[std::size_t(goal->y * w + goal->x)];
            // The grid's areas are exactly the tiles that steps join.
            for (std::size_t k = 0; k < map.tileCount(); ++k) {
                const BaseTile& t = map.tile(k);
                ASSERT_EQ(t.component == start->component, bool(reach[std::size_t(t.y * w + t.x)]));
            }
            ASSERT_EQ(s.hasFoundPath(), reachable);
            const auto& raw = s.rawPath();
            ASSERT_FALSE(raw.empty());
            EXPECT_EQ(raw.back(), start);
            for (std::size_t k = 1; k < raw.size(); ++k) {
                EXPECT_LE(std::abs(raw[k]->x - raw[k - 1]->x), 1);
                EXPECT_LE(std::abs(raw[k]->y - raw[k - 1]->y), 1);
                EXPECT_NE(raw[k], raw[k - 1]);
            }
            auto estimate = [&](const BaseTile* t) { return std::abs(t->x - goal->x) + std::abs(t->y - goal->y); };
            if (reachable) {
                EXPECT_EQ(raw.front(), goal);
            } else {
                int least = std::numeric_limits<int>::max();
                for (std::size_t k = 0; k < map.tileCount(); ++k)
                    if (reach[std::size_t(map.tile(k).y * w + map.tile(k).x)])
                        least = std::min(least, estimate(&map.tile(k)));
                EXPECT_EQ(estimate(raw.front()), least);
            }
            // The simplified path starts at the start tile and ends at the end tile.
            const auto centre = [](const BaseTile* t) { return Point{8.0 * t->x + 4, 8.0 * t->y + 4}; };
            EXPECT_EQ(s.path().front(), centre(start));
            EXPECT_EQ(s.path().back(), centre(raw.front()));
        }
    }
}

// The search written out plainly, step by step: every tile reset, a priority queue on (the g + h of
// the push, push order), each tile's candidates sorted stably by their g + h before the step, and
// every reachable tile closed before it gives up. The raw path from the end tile and whether the
// goal was reached.
std::pair<bool, std::vector<const BaseTile*>> plainSearch(const TileMap& map, const BaseTile& s, const BaseTile& t) {
    struct Candidate {
        int32_t tile;
        int32_t cost;
    };
    const std::size_t n = map.tileCount();
    std::vector<int32_t> g(n, 0), h(n, 0), parent(n, -1);
    std::vector<char> closed(n, 0);
    using Entry = std::tuple<int32_t, uint64_t, int32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    uint64_t pushes = 0;
    auto estimate = [&](const BaseTile& a) { return 10 * (std::abs(a.x - t.x) + std::abs(a.y - t.y)); };
    const int32_t steps[8][3] = {{0, 1, 11},  {-1, 0, 11}, {0, -1, 11}, {1, 0, 11},
                                 {1, -1, 13}, {1, 1, 13},  {-1, 1, 13}, {-1, -1, 13}};
    const uint32_t bits[8] = {BaseTile::S,  BaseTile::W,  BaseTile::N,  BaseTile::E,
                              BaseTile::NE, BaseTile::SE, BaseTile::SW, BaseTile::NW};
    open.emplace(0, pushes++, s.index);
    int32_t closest = -1, end = -1;
    while (!open.empty()) {
        const int32_t ci = std::get<2>(open.top());
        open.pop();
        if (closed[std::size_t(ci)]) continue;
        closed[std::size_t(ci)] = 1;
        if (ci == t.index) {
            end = ci;
            break;
        }
        const BaseTile& c = map.tile(std::size_t(ci));
        h[std::size_t(ci)] = estimate(c);
        if (closest < 0 || h[std::size_t(ci)] < h[std::size_t(closest)]) closest = ci;
        std::vector<Candidate> candidates;
        for (int k = 0; k < 8; ++k) {
            if (!(c.neighbours & bits[k])) continue;
            const BaseTile* nt = map.tileAt(c.x + steps[k][0], c.y + steps[k][1]);
            if (h[std::size_t(nt->index)] == 0) h[std::size_t(nt->index)] = estimate(*nt);
            candidates.push_back({nt->index, steps[k][2]});
        }
        auto sum = [&](const Candidate& a) { return g[std::size_t(a.tile)] + h[std::size_t(a.tile)]; };
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&](const Candidate& a, const Candidate& b) { return sum(a) > sum(b); });
        for (const Candidate& m : candidates) {
            const std::size_t k = std::size_t(m.tile);
            if (closed[k]) continue;
            if (parent[k] < 0 || g[std::size_t(ci)] + m.cost < g[k]) {
                parent[k] = ci;
                g[k] = g[std::size_t(ci)] + m.cost;
                open.emplace(g[k] + h[k], pushes++, m.tile);
            }
        }
    }
    const bool found = end >= 0;
    std::vector<const BaseTile*> raw;
    for (int32_t k = found ? end : closest; k >= 0; k = parent[std::size_t(k)])
        raw.push_back(&map.tile(std::size_t(k)));
    return {found, raw};
}

// Grids where a faster search could take another way than the plain one: goals walled in (the
// search gives up at the nearest tile it can reach, ties decided by the order tiles close), starts
// walled in, starts and goals on blocked cells, long corridors and clutter, large and small.
TEST(TilePathSearchTest, PathsAreThoseOfThePlainSearch) {
    struct Grid {
        int32_t w, h;
        std::vector<bool> cells;
        bool open(int32_t i, int32_t j) const { return cells[std::size_t(j * w + i)]; }
        void block(int32_t i, int32_t j) {
            if (i >= 0 && j >= 0 && i < w && j < h) cells[std::size_t(j * w + i)] = false;
        }
        void box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
            for (int32_t a = x0; a <= x1; ++a) block(a, y0), block(a, y1);
            for (int32_t b = y0; b <= y1; ++b) block(x0, b), block(x1, b);
        }
    };
    auto openGrid = [](int32_t w, int32_t h) { return Grid{w, h, std::vector<bool>(std::size_t(w * h), true)}; };
    struct Case {
        const char* name;
        Grid grid;
        std::vector<std::pair<TileCell, TileCell>> queries;
    };
    std::vector<Case> cases;
    {
        // A box near the far corner, as the benchmark's; its goals and the corners outside it.
        Grid g = openGrid(256, 192);
        g.box(200, 150, 240, 180);
        cases.push_back({"goals walled in on a large grid",
                         g,
                         {{{0, 0}, {220, 165}},
                          {{255, 0}, {230, 170}},
                          {{0, 191}, {201, 151}},
                          {{255, 191}, {239, 179}},
                          {{220, 165}, {0, 0}}}});
    }
    {
        // A square box straight right of the start: the tiles above and below it tie.
        Grid g = openGrid(64, 48);
        g.box(30, 14, 50, 34);
        cases.push_back({"the nearest tiles outside a box tie",
                         g,
                         {{{0, 24}, {40, 24}}, {{63, 24}, {40, 24}}, {{40, 0}, {40, 24}}, {{40, 47}, {40, 24}}}});
    }
    {
        // The goal cell itself is blocked inside a closed box; a start walled in a corner pocket.
        Grid g = openGrid(96, 72);
        g.box(40, 30, 60, 50);
        g.block(50, 40);
        for (int32_t a = 0; a <= 6; ++a) g.block(a, 6), g.block(6, a);
        cases.push_back({"blocked cells and closed pockets",
                         g,
                         {{{95, 71}, {50, 40}},
                          {{2, 2}, {90, 70}},
                          {{90, 70}, {2, 2}},
                          {{6, 6}, {80, 10}},
                          {{50, 40}, {0, 71}},
                          {{-5, -5}, {95, 71}},
                          {{120, 30}, {3, 3}}}});
    }
    {
        // Walls every fourth column, open alternately at the bottom and the top.
        Grid g = openGrid(128, 48);
        for (int32_t x = 2; x < g.w; x += 4)
            for (int32_t j = 0; j < g.h; ++j)
                if ((x / 4) % 2 == 0 ? j < g.h - 2 : j >= 2) g.block(x, j), g.block(x + 1, j);
        cases.push_back({"a maze", g, {{{0, 0}, {127, 0}}, {{125, 47}, {0, 0}}, {{0, 47}, {64, 20}}}});
    }
    std::mt19937 random(78);
    for (int density : {15, 30, 42, 55}) {
        Grid g = openGrid(80, 60);
        for (auto&& c : g.cells) c = int(random() % 100) >= density;
        Case c{"clutter", g, {}};
        for (int q = 0; q < 12; ++q)
            c.queries.push_back(
                {{int64_t(random() % 80), int64_t(random() % 60)}, {int64_t(random() % 80), int64_t(random() % 60)}});
        cases.push_back(std::move(c));
    }
    TilePathSearch s;
    for (const auto& c : cases) {
        TileMap map;
        map.buildFromWalkable(c.grid.w, c.grid.h, c.grid.cells);
        for (const auto& [from, to] : c.queries) {
            SCOPED_TRACE(testing::Message()
                         << c.name << ": " << from.x << "," << from.y << " to " << to.x << "," << to.y);
            const BaseTile* start = TilePathSearch::findNearestWalkableTile(map, from, to);
            const BaseTile* goal = TilePathSearch::findNearestWalkableTile(map, to, from);
            ASSERT_TRUE(start && goal);
            const auto [found, raw] = plainSearch(map, *start, *goal);
            ASSERT_TRUE(
                s.getPathToTargetPosition(map, {8.0 * from.x + 1, 8.0 * from.y + 1}, {8.0 * to.x + 1, 8.0 * to.y + 1}));
            EXPECT_EQ(s.hasFoundPath(), found);
            EXPECT_EQ(s.rawPath(), raw);
        }
    }
}

// More open-list entries than its first size: a large open area behind a wall, most tiles pushed
// twice on the way round it. With the wall closed the goal is out of reach: the search ends at the
// nearest tile by the estimate without closing the rest of the area.
TEST(TilePathSearchTest, ALargeAreaBehindAWall) {
    const int32_t w = 120, h = 90;
    std::vector<bool> cells(std::size_t(w * h), true);
    for (int32_t j = 0; j < h - 1; ++j) cells[std::size_t(j * w + 100)] = false;
    TileMap map;
    TilePathSearch s;
    const Point from{4, 4}, to{8 * 110 + 4, 8 * 45 + 4};
    for (bool closedWall : {false, true}) {
        SCOPED_TRACE(closedWall ? "closed wall" : "a gap at the bottom");
        cells[std::size_t((h - 1) * w + 100)] = !closedWall;
        map.buildFromWalkable(w, h, cells);
        ASSERT_TRUE(s.getPathToTargetPosition(map, from, to));
        const auto [found, raw] = plainSearch(map, *map.tileAt(0, 0), *map.tileAt(110, 45));
        EXPECT_EQ(s.hasFoundPath(), !closedWall);
        EXPECT_EQ(s.hasFoundPath(), found);
        EXPECT_EQ(s.rawPath(), raw);
        std::size_t closed = 0;
        for (std::size_t k = 0; k < map.tileCount(); ++k) closed += s.closed(map.tile(k));
        if (closedWall) {
            EXPECT_EQ(s.destTile(), map.tileAt(99, 45));
            EXPECT_LT(closed, std::size_t(100 * h));
        } else {
            EXPECT_GT(s.heapPushes(), TilePathSearch::kInitialHeapSize);
        }
    }
}

// The client's paths against a plain A* (the same steps and estimate, ties in any order) and
// Dijkstra's search on random grids. Where only one way is the cheapest whatever the ties (open
// floors, mazes of corridors one cell wide), both searches find paths of the same length; in
// clutter the ties may pick another way, and the estimate, which counts a diagonal step as 20
// against its cost of 13, keeps every path within 20 / 13 of the cheapest. Both agree on whether
// the goal is reached, and a goal out of reach ends at a tile of the same least estimate.
TEST(TilePathSearchTest, PathLengthsAgreeWithAPlainAStarOnRandomGrids) {
    enum class Floor { Open, Clutter, Corridors, WalledIn };
    struct Case {
        const char* name;
        Floor floor;
        int density;
        bool sameLength;
    };
    const std::vector<Case> cases = {
        {"an open floor", Floor::Open, 0, true},
        {"a maze of corridors one cell wide", Floor::Corridors, 0, true},
        {"light clutter", Floor::Clutter, 15, false},
        {"heavy clutter, pockets out of reach", Floor::Clutter, 40, false},
        {"goals walled in", Floor::WalledIn, 10, false},
    };
    std::mt19937 random(2024);
    auto below = [&](int32_t n) { return int32_t(random() % uint32_t(n)); };
    TilePathSearch s;
    for (const auto& c : cases) {
        for (int round = 0; round < 12; ++round) {
            // Odd sizes, so the corridors' maze fills the grid.
            const int32_t w = 9 + 2 * below(20), h = 9 + 2 * below(14);
            std::vector<bool> cells(std::size_t(w * h), true);
            auto at = [&](int32_t i, int32_t j) { return cells[std::size_t(j * w + i)]; };
            if (c.floor == Floor::Clutter || c.floor == Floor::WalledIn)
                for (auto&& cell : cells) cell = below(100) >= c.density;
            if (c.floor == Floor::WalledIn) {
                // A box whose inside and wall are out of reach from everywhere outside it.
                const int32_t x0 = below(w - 4), y0 = below(h - 4), x1 = x0 + 3 + below(w - x0 - 3);
                const int32_t y1 = y0 + 3 + below(h - y0 - 3);
                for (int32_t a = x0; a <= x1; ++a)
                    cells[std::size_t(y0 * w + a)] = cells[std::size_t(y1 * w + a)] = false;
                for (int32_t b = y0; b <= y1; ++b)
                    cells[std::size_t(b * w + x0)] = cells[std::size_t(b * w + x1)] = false;
            }
            if (c.floor == Floor::Corridors) {
                // A random spanning tree of the cells at even places, joined through the cells
                // between them: one way between any two cells, save cutting its corners.
                std::fill(cells.begin(), cells.end(), false);
                std::vector<std::pair<int32_t, int32_t>> stack = {{0, 0}};
                cells[0] = true;
                while (!stack.empty()) {
                    const auto [x, y] = stack.back();
                    std::vector<std::pair<int32_t, int32_t>> ways;
                    for (auto [dx, dy] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}})
                        if (x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h && !at(x + dx, y + dy))
                            ways.emplace_back(dx, dy);
                    if (ways.empty()) {
                        stack.pop_back();
                        continue;
                    }
                    const auto [dx, dy] = ways[std::size_t(below(int32_t(ways.size())))];
                    cells[std::size_t((y + dy / 2) * w + x + dx / 2)] = true;
                    cells[std::size_t((y + dy) * w + x + dx)] = true;
                    stack.emplace_back(x + dx, y + dy);
                }
            }
            TileMap map;
            map.buildFromWalkable(w, h, cells);
            test::PlainTileSearch plain, cheapest(0);
            plain.setGrid(w, h, cells);
            cheapest.setGrid(w, h, cells);
            for (int q = 0; q < 10; ++q) {
                const int32_t sx = below(w), sy = below(h), tx = below(w), ty = below(h);
                if (!at(sx, sy) || !at(tx, ty)) continue;
                SCOPED_TRACE(testing::Message()
                             << c.name << ", round " << round << ": " << sx << "," << sy << " to " << tx << "," << ty);
                ASSERT_TRUE(s.getPathToTargetPosition(map, {8.0 * sx + 4, 8.0 * sy + 4}, {8.0 * tx + 4, 8.0 * ty + 4}));
                const auto expected = plain.search(sx, sy, tx, ty);
                const auto& raw = s.rawPath();
                int32_t cost = 0;
                for (std::size_t k = 1; k < raw.size(); ++k)
                    cost += raw[k]->x != raw[k - 1]->x && raw[k]->y != raw[k - 1]->y ? 13 : 11;
                ASSERT_EQ(s.hasFoundPath(), expected.found);
                const BaseTile* end = raw.front();
                if (!expected.found) {
                    EXPECT_EQ(std::abs(end->x - tx) + std::abs(end->y - ty),
                              std::abs(expected.endX - tx) + std::abs(expected.endY - ty));
                    continue;
                }
                EXPECT_EQ(end, map.tileAt(tx, ty));
                const int32_t least = cheapest.search(sx, sy, tx, ty).cost;
                if (c.sameLength) {
                    EXPECT_EQ(cost, expected.cost);
                    EXPECT_EQ(int32_t(raw.size()) - 1, expected.steps);
                    EXPECT_EQ(cost, least);
                } else {
                    EXPECT_GE(cost, least);
                    EXPECT_LE(13 * cost, 20 * least);
                }
            }
        }
    }
}

}  // namespace
}  // namespace kalvo
