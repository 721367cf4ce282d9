#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "module/world2/pathfinding/TileMap.h"
#include "module/world2/pathfinding/TileOpenList.h"
#include "platform/geom/Point.h"

namespace kalvo {

// A cell of the grid by its column and row; outside cells are allowed (they hold nothing).
struct TileCell {
    int64_t x = 0;
    int64_t y = 0;
};

// Finds paths between two room points on a TileMap: an A* search with fixed step costs, a ring
// search for ends that fall off the walkable cells, and a two-pass simplification. One search
// object keeps its open list and its outputs between queries, so a query allocates nothing once they
// have grown; a stamp per query stands for resetting every tile. A goal that the start cannot
// reach (another area of the grid) ends the search at the first tile of least estimate it closes,
// which is where searching every reachable tile would end too.
//
// Ties are fixed so results repeat: an open-list entry keeps the g + h of its push and equal ones
// leave in push order; candidates are sorted stably, equal sums keeping their fixed order.
class TilePathSearch {
public:
    static constexpr int32_t kStraightCost = 11;
    static constexpr int32_t kDiagonalCost = 13;
    static constexpr int32_t kEstimatePerCell = 10;
    static constexpr int32_t kSimplifyThreshold = 5;
    static constexpr std::size_t kInitialHeapSize = 1024;

    TilePathSearch();

    // The cell of a room point; none when a coordinate is not finite or its cell does not fit
    // 32 bits (such a position has no path).
    static std::optional<TileCell> cellOf(const Point& p);

    // Finds the path from one room point to another. False (no result) when no start or goal
    // tile can be found; else path(), rawPath() and hasFoundPath() tell the result.
    bool getPathToTargetPosition(const TileMap& map, const Point& from, const Point& to);

    // The tile of cell c, or else the first tile on the nearest ring around c scanned from the
    // ring's corner towards o, or else the tile of cell o; null when none of them is one.
    static const BaseTile* findNearestWalkableTile(const TileMap& map, TileCell c, TileCell o);
    // Only the ring search: null when every side of the ring has left the grid.
    static const BaseTile* getNextTileAtDistance(const TileMap& map, TileCell c, TileCell o);

    // The last result: the simplified room points from the start; the raw tiles from the end
    // tile back to the start tile; whether the search reached the goal tile; the end tile.
    const std::vector<Point>& path() const { return path_; }
    const std::vector<const BaseTile*>& rawPath() const { return raw_; }
    bool hasFoundPath() const { return hasFoundPath_; }
    const BaseTile* destTile() const { return destTile_; }
    // Whether the last search closed the tile (a search that gives up early closes no more).
    bool closed(const BaseTile& t) const;
    // How many entries the last search added to its open list.
    uint32_t heapPushes() const { return queue_.pushes(); }

private:
    // What the search works out for one tile (its estimate comes from its cell when needed, so
    // the array stays small). The stamp is the query's (even) while the tile is open and one more
    // once it is closed; a tile with an older stamp reads as reset (no parent, g 0, open).
    struct TileState {
        int32_t g;
        int32_t parent;
        uint32_t stamp;
    };

    void aStar(const TileMap& map, const BaseTile& s, const BaseTile& t);
    void simplify(const TileMap& map);

    std::vector<TileState> state_;
    TileOpenList queue_;
    uint32_t stamp_ = 0;
    std::vector<const BaseTile*> raw_;
    std::vector<const BaseTile*> turns_;
    std::vector<const BaseTile*> kept_;
    std::vector<Point> path_;
    bool hasFoundPath_ = false;
    const BaseTile* destTile_ = nullptr;
};

}  // namespace kalvo
