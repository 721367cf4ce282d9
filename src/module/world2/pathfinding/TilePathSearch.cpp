#include "module/world2/pathfinding/TilePathSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace kalvo {

namespace {

struct Step {
    int32_t dx;
    int32_t dy;
    uint32_t bit;
    int32_t cost;
};

// The candidates of a tile, in the order they are considered.
constexpr std::array<Step, 8> kSteps = {{
    {0, 1, BaseTile::S, TilePathSearch::kStraightCost},
    {-1, 0, BaseTile::W, TilePathSearch::kStraightCost},
    {0, -1, BaseTile::N, TilePathSearch::kStraightCost},
    {1, 0, BaseTile::E, TilePathSearch::kStraightCost},
    {1, -1, BaseTile::NE, TilePathSearch::kDiagonalCost},
    {1, 1, BaseTile::SE, TilePathSearch::kDiagonalCost},
    {-1, 1, BaseTile::SW, TilePathSearch::kDiagonalCost},
    {-1, -1, BaseTile::NW, TilePathSearch::kDiagonalCost},
}};

int32_t estimate(int32_t x, int32_t y, const BaseTile& b) {
    return TilePathSearch::kEstimatePerCell * (std::abs(x - b.x) + std::abs(y - b.y));
}

// Calls f with each step's position in kSteps as a constant, so every step's offsets fold into
// the code that follows it.
template <class F, std::size_t... K>
inline void forEachStep(F&& f, std::index_sequence<K...>) {
    (f(std::integral_constant<std::size_t, K>{}), ...);
}

// The diagonal runs that the first pass of the simplification follows, in the order tried.
constexpr std::array<std::pair<int32_t, int32_t>, 4> kRunDirections = {{{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};

enum class Side { Right, Top, Left, Bottom };

// The sides of a ring in scan order, starting at the corner towards the other cell.
constexpr std::array<Side, 4> sideOrder(int dx, int dy) {
    if (dx > 0 && dy < 0) return {Side::Right, Side::Top, Side::Left, Side::Bottom};
    if (dx > 0) return {Side::Top, Side::Left, Side::Bottom, Side::Right};
    if (dy > 0) return {Side::Left, Side::Bottom, Side::Right, Side::Top};
    return {Side::Bottom, Side::Right, Side::Top, Side::Left};
}

// Whether the side's fixed line has left the grid at distance d: then it stays out for good.
bool sideOut(Side side, const TileMap& map, TileCell c, int64_t d) {
    switch (side) {
        case Side::Right:
            return c.x + d >= map.width();
        case Side::Top:
            return c.y + d >= map.height();
        case Side::Left:
            return c.x - d < 0;
        case Side::Bottom:
            return c.y - d < 0;
    }
    return true;
}

// The first tile of one side of the ring at distance d, scanning only its cells inside the grid.
const BaseTile* scanSide(Side side, const TileMap& map, TileCell c, int64_t d) {
    const int64_t w = map.width(), h = map.height();
    switch (side) {
        case Side::Right: {
            const int64_t x = c.x + d;
            if (x < 0) return nullptr;
            for (int64_t y = std::max<int64_t>(c.y - d, 0), end = std::min(c.y + d - 1, h - 1); y <= end; ++y)
                if (const auto* t = map.tileAt(x, y)) return t;
            return nullptr;
        }
        case Side::Top: {
            const int64_t y = c.y + d;
            if (y < 0) return nullptr;
            for (int64_t x = std::min(c.x + d, w - 1), end = std::max<int64_t>(c.x - d + 1, 0); x >= end; --x)
                if (const auto* t = map.tileAt(x, y)) return t;
            return nullptr;
        }
        case Side::Left: {
            const int64_t x = c.x - d;
            if (x >= w) return nullptr;
            for (int64_t y = std::min(c.y + d, h - 1), end = std::max<int64_t>(c.y - d + 1, 0); y >= end; --y)
                if (const auto* t = map.tileAt(x, y)) return t;
            return nullptr;
        }
        case Side::Bottom: {
            const int64_t y = c.y - d;
            if (y >= h) return nullptr;
            for (int64_t x = std::max<int64_t>(c.x - d, 0), end = std::min(c.x + d - 1, w - 1); x <= end; ++x)
                if (const auto* t = map.tileAt(x, y)) return t;
            return nullptr;
        }
    }
    return nullptr;
}

// How far c lies outside the grid, counted as the larger of the two cell differences.
int64_t distanceToGrid(const TileMap& map, TileCell c) {
    auto outside = [](int64_t v, int64_t size) -> int64_t { return v < 0 ? -v : (v >= size ? v - (size - 1) : 0); };
    return std::max(outside(c.x, map.width()), outside(c.y, map.height()));
}

// The least estimate to t over the tiles of one area: the rings of cells 0, 1, 2 ... steps in x
// plus y away from t, each clipped to the grid, up to the first that holds a tile of the area.
int32_t leastEstimate(const TileMap& map, int32_t component, const BaseTile& t) {
    const int32_t w = map.width(), h = map.height();
    const int32_t farthest = std::max(t.x, w - 1 - t.x) + std::max(t.y, h - 1 - t.y);
    for (int32_t r = 0; r <= farthest; ++r) {
        for (int32_t a = std::max(-r, -t.x), last = std::min(r, w - 1 - t.x); a <= last; ++a) {
            const int32_t b = r - std::abs(a);
            const BaseTile* up = map.tileAt(t.x + a, t.y - b);
            if (up && up->component == component) return TilePathSearch::kEstimatePerCell * r;
            const BaseTile* down = b ? map.tileAt(t.x + a, t.y + b) : nullptr;
            if (down && down->component == component) return TilePathSearch::kEstimatePerCell * r;
        }
    }
    return -1;
}

}  // namespace

TilePathSearch::TilePathSearch()
    : queue_(TileOpenList::kDefaultWindow, TileOpenList::kDefaultMargin, kInitialHeapSize,
             TileOpenList::kSearchSmallSize) {}

std::optional<TileCell> TilePathSearch::cellOf(const Point& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    const double cx = std::floor(p.x / TileMap::mapScale), cy = std::floor(p.y / TileMap::mapScale);
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    if (cx < lo || cx > hi || cy < lo || cy > hi) return std::nullopt;
    return TileCell{int64_t(cx), int64_t(cy)};
}

const BaseTile* TilePathSearch::getNextTileAtDistance(const TileMap& map, TileCell c, TileCell o) {
    if (map.width() <= 0 || map.height() <= 0) return nullptr;
    const auto order = sideOrder(c.x <= o.x ? 1 : -1, c.y <= o.y ? 1 : -1);
    // Rings that do not meet the grid hold nothing: start at the first one that does.
    for (int64_t d = std::max<int64_t>(1, distanceToGrid(map, c));; ++d) {
        bool allOut = true;
        for (Side side : order) {
            if (sideOut(side, map, c, d)) continue;
            allOut = false;
            if (const auto* t = scanSide(side, map, c, d)) return t;
        }
        if (allOut) return nullptr;
    }
}

const BaseTile* TilePathSearch::findNearestWalkableTile(const TileMap& map, TileCell c, TileCell o) {
    if (const auto* t = map.tileAt(c.x, c.y)) return t;
    if (const auto* t = getNextTileAtDistance(map, c, o)) return t;
    return map.tileAt(o.x, o.y);
}

bool TilePathSearch::getPathToTargetPosition(const TileMap& map, const Point& from, const Point& to) {
    path_.clear();
    raw_.clear();
    hasFoundPath_ = false;
    destTile_ = nullptr;
    const auto startCell = cellOf(from), goalCell = cellOf(to);
    if (!startCell || !goalCell) return false;
    const BaseTile* s = findNearestWalkableTile(map, *startCell, *goalCell);
    const BaseTile* t = findNearestWalkableTile(map, *goalCell, *startCell);
    if (!s || !t) return false;
    aStar(map, *s, *t);
    for (int32_t k = destTile_->index; k >= 0; k = state_[std::size_t(k)].parent)
        raw_.push_back(&map.tile(std::size_t(k)));
    simplify(map);
    return true;
}

bool TilePathSearch::closed(const BaseTile& t) const {
    const std::size_t k = std::size_t(t.index);
    return k < state_.size() && state_[k].stamp == (stamp_ | 1u);
}

void TilePathSearch::aStar(const TileMap& map, const BaseTile& s, const BaseTile& t) {
    // A new stamp resets every tile; when the stamps run out, the old ones are cleared first.
    if (state_.size() < map.tileCount()) state_.resize(map.tileCount(), TileState{0, -1, 0});
    stamp_ += 2;
    if (stamp_ == 0) {
        for (auto& st : state_) st.stamp = 0;
        stamp_ = 2;
    }
    const uint32_t open = stamp_, closed = stamp_ | 1u;
    queue_.clear();
    state_[std::size_t(s.index)] = TileState{0, -1, open};
    queue_.push(estimate(s.x, s.y, t), s.index);
    int32_t closest = -1;
    int32_t closestH = 0;
    // A goal outside the start's area is never reached: the search would close every tile it
    // reaches and end at the first one closed with the least estimate. That estimate is known
    // beforehand, so the search ends as soon as it closes a tile that has it; the tiles closed
    // before are the same, and so is the way to that tile.
    const int32_t giveUpAt = s.component == t.component ? -1 : leastEstimate(map, s.component, t);
    // The tiles to push from one closed tile: by step, the tile and its new g + h; and the steps in
    // push order. A tile's new g and parent are set as soon as it is found to improve: the
    // neighbours are all different tiles, and the sort reads the g each had before.
    std::array<int32_t, 8> tiles{};
    std::array<int32_t, 8> sums{};
    std::array<uint64_t, 8> order{};
    for (int32_t ci; (ci = queue_.pop()) >= 0;) {
        TileState& c = state_[std::size_t(ci)];
        if (c.stamp == closed) continue;
        c.stamp = closed;
        if (ci == t.index) {
            destTile_ = &t;
            hasFoundPath_ = true;
            return;
        }
        const BaseTile& ct = map.tile(std::size_t(ci));
        const int32_t ch = estimate(ct.x, ct.y, t);
        if (closest < 0 || ch < closestH) {
            closest = ci;
            closestH = ch;
            if (ch == giveUpAt) break;
        }
        const int32_t cg = c.g;
        std::size_t count = 0;
        forEachStep(
            [&](auto k) {
                constexpr std::size_t step = decltype(k)::value;
                constexpr Step d = kSteps[step];
                if (!(ct.neighbours & d.bit)) return;
                const int32_t ni = TileMap::neighbourIndex(ct, d.dx, d.dy);
                const TileState& n = state_[std::size_t(ni)];
                // A tile of an older search reads as reset: open, no parent, g 0.
                const bool current = n.stamp == open;
                const int32_t g = cg + d.cost;
                // Closed tiles and tiles that would not improve are never pushed, so leaving them
                // out before the sort keeps the order of the rest. Every current tile but the
                // start has a parent, and the start is closed first.
                if (n.stamp == closed || (current && g >= n.g)) return;
                const int32_t h = estimate(ct.x + d.dx, ct.y + d.dy, t);
                const int32_t before = current ? n.g : 0;
                state_[std::size_t(ni)] = TileState{g, ci, open};
                tiles[step] = ni;
                sums[step] = g + h;
                // Largest g + h first, equal sums in the order of the steps: sorted by insertion on
                // the sum and then 7 minus the step's place.
                const uint64_t key = uint64_t(uint32_t(before + h)) << 3 | (7 - step);
                std::size_t at = count++;
                for (; at > 0 && order[at - 1] < key; --at) order[at] = order[at - 1];
                order[at] = key;
            },
            std::make_index_sequence<kSteps.size()>{});
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t step = 7 - (order[k] & 7);
            queue_.push(sums[step], tiles[step]);
        }
    }
    destTile_ = &map.tile(std::size_t(closest));
}

void TilePathSearch::simplify(const TileMap& map) {
    turns_.clear();
    kept_.clear();
    if (raw_.empty()) return;
    auto parentOf = [&](const BaseTile* p) -> const BaseTile* {
        const int32_t k = state_[std::size_t(p->index)].parent;
        return k < 0 ? nullptr : &map.tile(std::size_t(k));
    };
    // First pass: only the turning points stay.
    const BaseTile* a = raw_.front();
    turns_.push_back(a);
    int32_t r = 1;
    for (std::size_t k = 1; k < raw_.size(); ++k) {
        const BaseTile* p = raw_[k];
        const BaseTile* n = parentOf(p);
        if (n && ((a->x == p->x && p->x == n->x) || (a->y == p->y && p->y == n->y))) continue;
        if (n) {
            bool diagonal = false;
            for (const auto& [sx, sy] : kRunDirections) {
                if (p->x == a->x + r * sx && p->y == a->y + r * sy && n->x == p->x + sx && n->y == p->y + sy) {
                    diagonal = true;
                    break;
                }
            }
            if (diagonal) {
                ++r;
                continue;
            }
        }
        turns_.push_back(p);
        a = p;
        r = 1;
    }
    // Second pass: a point within 2 cells of the last one kept, in both directions, is dropped.
    const BaseTile* anchor = turns_.front();
    kept_.push_back(turns_.front());
    for (std::size_t k = 1; k < turns_.size(); ++k) {
        const BaseTile* q = turns_[k];
        const int64_t dx = q->x - anchor->x, dy = q->y - anchor->y;
        if (dx * dx > kSimplifyThreshold || dy * dy > kSimplifyThreshold) {
            kept_.push_back(q);
            anchor = q;
        }
    }
    if (kept_.back() != turns_.back()) kept_.push_back(turns_.back());
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it)
        path_.push_back({double(TileMap::mapScale) * (*it)->x + TileMap::mapScale / 2,
                         double(TileMap::mapScale) * (*it)->y + TileMap::mapScale / 2});
}

}  // namespace kalvo
