/*
 * Packs a grid's tiles into one pool and works out which neighbours each tile has and which
 * connected area it belongs to. A build runs begin, then place for each tile in column order, then
 * finish, which derives the cell counts, neighbour bits and areas from that order. Pool entries
 * outlive a build, so used_, not the pool's size, tells how many are valid.
 */
#include "module/world2/pathfinding/TileMap.h"

#include <algorithm>

#include "platform/value/Error.h"

namespace kalvo {

TileMap::TileMap() {
    begin(2, 2);
    finish();
}

void TileMap::begin(int32_t width, int32_t height) {
    if (width < 0 || height < 0) throw Error("a tile grid cannot have a negative size");
    width_ = width;
    height_ = height;
    used_ = 0;
}

void TileMap::place(int32_t i, int32_t j, int32_t weight) {
    if (used_ == pool_.size()) pool_.emplace_back();
    BaseTile& t = pool_[used_];
    // A reused entry still carries the last build's neighbours and area, so it is reset first.
    t = BaseTile{};
    t.x = i;
    t.y = j;
    t.weight = weight;
    t.index = int32_t(used_);
    ++used_;
}

void TileMap::finish() {
    // Tiles come column by column, so counting them off in that order gives every cell's entry.
    const std::size_t cells = (std::size_t(width_) + 2) * (std::size_t(height_) + 2);
    // before_[p] counts the tiles ahead of padded cell p, so a cell's own count is the next entry
    // minus its own; the extra entry serves the last cell.
    before_.resize(cells + 1);
    std::size_t p = 0;
    for (std::size_t k = 0; k < used_; ++k) {
        const std::size_t at = padded(pool_[k].x, pool_[k].y);
        while (p <= at) before_[p++] = int32_t(k);
    }
    while (p <= cells) before_[p++] = int32_t(used_);

    const std::size_t column = std::size_t(height_) + 2;
    auto holds = [&](std::size_t q) { return uint32_t(before_[q + 1] - before_[q]); };
    for (std::size_t k = 0; k < used_; ++k) {
        BaseTile& t = pool_[k];
        const std::size_t q = padded(t.x, t.y);
        // Two bits per direction: a tile whose only neighbour is at y + 1 gets 1 << 6 = 64. The
        // empty border keeps these reads in range for edge tiles.
        t.neighbours = holds(q - 1) << 14 | holds(q + column - 1) << 12 | holds(q + column) << 10 |
                       holds(q + column + 1) << 8 | holds(q + 1) << 6 | holds(q - column + 1) << 4 |
                       holds(q - column) << 2 | holds(q - column - 1);
        t.eastBase = before_[q + column - 1];
        t.westBase = before_[q - column - 1];
    }
    findComponents();
}

int32_t TileMap::root(int32_t run) {
    while (runs_[std::size_t(run)].link != run) {
        Run& r = runs_[std::size_t(run)];
        // Pointing each visited run at its grandparent shortens later searches.
        r.link = runs_[std::size_t(r.link)].link;
        run = r.link;
    }
    return run;
}

// The areas of joined tiles, by runs: a column's vertical runs of tiles, each joined to the runs
// of the column on its left that it touches, corners included.
void TileMap::findComponents() {
    runs_.clear();
    for (std::size_t k = 0; k < used_; ++k) {
        const BaseTile& t = pool_[k];
        if (k > 0 && pool_[k - 1].x == t.x && pool_[k - 1].y == t.y - 1) {
            runs_.back().bottom = t.y;
            continue;
        }
        runs_.push_back({t.x, t.y, t.y, int32_t(runs_.size())});
    }
    std::size_t left = 0, leftEnd = 0;
    for (std::size_t first = 0; first < runs_.size();) {
        std::size_t end = first;
        while (end < runs_.size() && runs_[end].x == runs_[first].x) ++end;
        // A column without tiles has no runs, so the previous group may be further away and must
        // not be joined.
        if (leftEnd > left && runs_[left].x == runs_[first].x - 1) {
            // Two runs touch when their rows, widened by one for the corners, overlap; the run
            // that ends first touches nothing further down the other column.
            for (std::size_t a = left, b = first; a < leftEnd && b < end;) {
                const Run& l = runs_[a];
                const Run& r = runs_[b];
                // Left rows 0-2 and right rows 3-5 meet at a corner: 3 <= 3 and 0 <= 6. A right
                // run starting at row 4 would not.
                if (r.top <= l.bottom + 1 && l.top <= r.bottom + 1) {
                    const int32_t x = root(int32_t(a)), y = root(int32_t(b));
                    if (x != y) runs_[std::size_t(std::max(x, y))].link = std::min(x, y);
                }
                if (l.bottom < r.bottom)
                    ++a;
                else
                    ++b;
            }
        }
        left = first;
        leftEnd = end;
        first = end;
    }
    runComponent_.assign(runs_.size(), -1);
    components_ = 0;
    std::size_t k = 0;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        int32_t& area = runComponent_[std::size_t(root(int32_t(r)))];
        if (area < 0) area = components_++;
        // Runs were made in pool order, so k steps through the pool alongside them.
        for (int32_t y = runs_[r].top; y <= runs_[r].bottom; ++y) pool_[k++].component = area;
    }
}

void TileMap::buildFromWalkable(int32_t width, int32_t height, const std::vector<bool>& walkable) {
    // Clamping keeps a negative size from wrapping to a huge count.
    if (walkable.size() != std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)))
        throw Error("the walkable cells do not match the grid's size");
    buildFromBlue(width, height, [&](int32_t i, int32_t j) {
        // The input is row by row, unlike the pool: with width 4, cell (1, 2) is entry 9.
        return walkable[std::size_t(j) * std::size_t(width) + std::size_t(i)] ? 255 : 0;
    });
}

void TileMap::clear() {
    width_ = 0;
    height_ = 0;
    pool_.clear();
    pool_.shrink_to_fit();
    used_ = 0;
    runs_.clear();
    runs_.shrink_to_fit();
    runComponent_.clear();
    runComponent_.shrink_to_fit();
    components_ = 0;
    // An empty grid still has its border: 2 * 2 cells plus the extra entry.
    before_.assign(5, 0);
    before_.shrink_to_fit();
}

}  // namespace kalvo
