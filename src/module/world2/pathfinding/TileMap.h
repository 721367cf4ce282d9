#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kalvo {

// One walkable cell of the path grid: its cell, its weight (read from the picture, used by no
// step of the search), its index among the grid's tiles, the bits of the neighbouring cells that
// hold tiles, where the tiles of the columns beside it are, and the area of tiles it belongs to.
// What a search works out per tile (costs, closed, parent) is kept by the search, by tile index,
// so a query touches compact arrays only.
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
    // The index that a tile of cell (x + 1, y - 1) has or would have: how many tiles come before
    // that cell, column by column. Likewise for cell (x - 1, y - 1).
    int32_t eastBase = 0;
    int32_t westBase = 0;
    // Tiles share it exactly when steps between neighbours join them.
    int32_t component = 0;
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
        const std::size_t p = padded(i, j);
        return before_[p + 1] == before_[p] ? nullptr : &pool_[std::size_t(before_[p])];
    }
    // The index of the tile of a neighbour cell whose bit is set, read from the tile alone. Tiles
    // are made column by column, so the tiles of one column that follow each other in it have
    // consecutive indices.
    static int32_t neighbourIndex(const BaseTile& t, int32_t dx, int32_t dy) {
        if (dx == 0) return t.index + dy;
        const uint32_t upper = dx > 0 ? BaseTile::NE : BaseTile::NW;
        const uint32_t level = dx > 0 ? BaseTile::E : BaseTile::W;
        const int32_t base = dx > 0 ? t.eastBase : t.westBase;
        if (dy < 0) return base;
        const int32_t above = (t.neighbours & upper) ? 1 : 0;
        if (dy == 0) return base + above;
        return base + above + ((t.neighbours & level) ? 1 : 0);
    }
    std::size_t tileCount() const { return used_; }
    // How many areas of joined tiles the last build made (components 0 to this, exclusive).
    int32_t componentCount() const { return components_; }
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
    // A vertical run of tiles in one column, and the run it was joined to while the areas are found.
    struct Run {
        int32_t x;
        int32_t top;
        int32_t bottom;
        int32_t link;
    };

    // Cells are counted column by column over the grid with a border of empty cells around it,
    // so every neighbour of a cell in the grid has a place.
    std::size_t padded(int64_t i, int64_t j) const {
        return std::size_t(i + 1) * (std::size_t(height_) + 2) + std::size_t(j + 1);
    }
    void begin(int32_t width, int32_t height);
    void place(int32_t i, int32_t j, int32_t weight);
    void finish();
    void findComponents();
    int32_t root(int32_t run);

    int32_t width_ = 0;
    int32_t height_ = 0;
    // How many tiles come before each bordered cell, and one entry more: a cell holds a tile
    // when the next entry is larger, and the tile's index is its own entry.
    std::vector<int32_t> before_;
    // Tiles stay in place between builds; a build reuses them and grows the pool only when the
    // grid holds more tiles than ever before.
    std::vector<BaseTile> pool_;
    std::size_t used_ = 0;
    int32_t components_ = 0;
    std::vector<Run> runs_;
    std::vector<int32_t> runComponent_;
};

}  // namespace kalvo
