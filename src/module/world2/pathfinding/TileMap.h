#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kalvo {

// One walkable cell of the path grid: its cell, its weight (read from the picture, used by no
// step of the search), its index among the grid's tiles, and the bits of the neighbouring cells
// that hold tiles. What a search works out per tile (costs, estimate, closed, parent) is kept
// by the search, by tile index, so a query touches compact arrays only.
struct BaseTile {
    // Bits of neighbours, one per direction.
    static constexpr uint32_t N = 1u << 14;   // (0, -1)
    static constexpr uint32_t NE = 1u << 12;  // (+1, -1)
    static constexpr uint32_t E = 1u << 10;   // (+1, 0)
    static constexpr uint32_t SE = 1u << 8;   // (+1, +1)
    static constexpr uint32_t S = 1u << 6;    // (0, +1)
    static constexpr uint32_t SW = 1u << 4;   // (-1, +1)
    static constexpr uint32_t W = 1u << 2;    // (-1, 0)
    static constexpr uint32_t NW = 1u << 0;   // (-1, -1)

    int32_t x = 0;
    int32_t y = 0;
    int32_t weight = 0;
    int32_t index = 0;
    uint32_t neighbours = 0;
};

// The grid of 8 x 8-pixel cells laid over a room: cell (i, j) holds a tile or nothing; cells
// outside the grid hold nothing. Tiles come from a pool that every build reuses, so rebuilding
// makes no new tiles once the pool is large enough.
class TileMap {
public:
    static constexpr int32_t mapScale = 8;
    // Blue values above this one make a tile.
    static constexpr int32_t kBlueThreshold = 128;
    // The weight of a cell given walkable without a picture: full blue.
    static constexpr int32_t kFullWeight = (255 - 1) / 8;

    // 2 x 2 cells holding nothing: what the grid is before the first build.
    TileMap();
    TileMap(const TileMap&) = delete;
    TileMap& operator=(const TileMap&) = delete;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // The tile of cell (i, j), or null (also for every cell outside the grid).
    const BaseTile* tileAt(int64_t i, int64_t j) const {
        if (i < 0 || j < 0 || i >= width_ || j >= height_) return nullptr;
        const int32_t k = cells_[std::size_t(j) * std::size_t(width_) + std::size_t(i)];
        return k < 0 ? nullptr : &pool_[std::size_t(k)];
    }
    // The index of the tile of a neighbour cell whose bit is set: no bounds test. Tiles are made
    // column by column, so the tiles above and below in a column are the previous and next ones.
    int32_t neighbourIndex(const BaseTile& t, int32_t dx, int32_t dy) const {
        if (dx == 0) return t.index + dy;
        return cells_[std::size_t(t.y + dy) * std::size_t(width_) + std::size_t(t.x + dx)];
    }
    std::size_t tileCount() const { return used_; }
    // Every tile of the last build, column by column.
    const BaseTile& tile(std::size_t index) const { return pool_[index]; }

    // Builds from the blue value of each cell (0 to 255, blueAt(i, j)): above 128 a tile of weight
    // (b - 1) / 8, else nothing. Cells are read column by column.
    template <class BlueAt>
    void buildFromBlue(int32_t width, int32_t height, BlueAt&& blueAt) {
        begin(width, height);
        for (int32_t i = 0; i < width_; ++i)
            for (int32_t j = 0; j < height_; ++j) {
                const int32_t b = int32_t(blueAt(i, j));
                if (b > kBlueThreshold) place(i, j, (b - 1) / 8);
            }
        finish();
    }
    // Builds from cells given as walkable or not, row by row (walkable[j * width + i]); a
    // walkable cell gets the weight of full blue.
    void buildFromWalkable(int32_t width, int32_t height, const std::vector<bool>& walkable);
    // No cells and no pooled tiles.
    void clear();

private:
    void begin(int32_t width, int32_t height);
    void place(int32_t i, int32_t j, int32_t weight);
    void finish();

    int32_t width_ = 0;
    int32_t height_ = 0;
    // The index of each cell's tile, or -1.
    std::vector<int32_t> cells_;
    // Tiles stay in place between builds; a build reuses them and grows the pool only when the
    // grid holds more tiles than ever before.
    std::vector<BaseTile> pool_;
    std::size_t used_ = 0;
};

}  // namespace kalvo
