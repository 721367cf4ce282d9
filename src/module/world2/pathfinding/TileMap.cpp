#include "module/world2/pathfinding/TileMap.h"

#include <algorithm>

#include "platform/value/Error.h"

namespace kalvo {

namespace {

struct Direction {
    int32_t dx;
    int32_t dy;
    uint32_t bit;
};

constexpr Direction kDirections[] = {
    {0, -1, BaseTile::N}, {1, -1, BaseTile::NE}, {1, 0, BaseTile::E},  {1, 1, BaseTile::SE},
    {0, 1, BaseTile::S},  {-1, 1, BaseTile::SW}, {-1, 0, BaseTile::W}, {-1, -1, BaseTile::NW},
};

}  // namespace

TileMap::TileMap() {
    begin(2, 2);
    finish();
}

void TileMap::begin(int32_t width, int32_t height) {
    if (width < 0 || height < 0) throw Error("a tile grid cannot have a negative size");
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        cells_.assign(std::size_t(width) * std::size_t(height), -1);
    } else {
        std::fill(cells_.begin(), cells_.end(), -1);
    }
    used_ = 0;
}

void TileMap::place(int32_t i, int32_t j, int32_t weight) {
    if (used_ == pool_.size()) pool_.emplace_back();
    BaseTile& t = pool_[used_];
    t = BaseTile{};
    t.x = i;
    t.y = j;
    t.weight = weight;
    t.index = int32_t(used_);
    cells_[std::size_t(j) * std::size_t(width_) + std::size_t(i)] = int32_t(used_);
    ++used_;
}

void TileMap::finish() {
    for (std::size_t k = 0; k < used_; ++k) {
        BaseTile& t = pool_[k];
        uint32_t bits = 0;
        for (const auto& d : kDirections)
            if (tileAt(int64_t(t.x) + d.dx, int64_t(t.y) + d.dy)) bits |= d.bit;
        t.neighbours = bits;
    }
}

void TileMap::buildFromWalkable(int32_t width, int32_t height, const std::vector<bool>& walkable) {
    if (walkable.size() != std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)))
        throw Error("the walkable cells do not match the grid's size");
    buildFromBlue(width, height, [&](int32_t i, int32_t j) {
        return walkable[std::size_t(j) * std::size_t(width) + std::size_t(i)] ? 255 : 0;
    });
}

void TileMap::clear() {
    width_ = 0;
    height_ = 0;
    cells_.clear();
    cells_.shrink_to_fit();
    pool_.clear();
    pool_.shrink_to_fit();
    used_ = 0;
}

}  // namespace kalvo
