#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace kalvo::test {

// A plain A* on a grid of walkable cells, as a yardstick for the client's tile search: flat
// arrays indexed by cell over the grid with a border of unwalkable cells, a binary heap on
// integer keys (g + h), the client's eight steps (11 straight, 13 diagonal, a diagonal needing
// only the diagonal cell) and its estimate (10 per cell in x and in y), and no rule for ties.
// A goal out of reach ends at a closed cell of least estimate, after every reachable cell closed.
// With an estimate of 0 per cell it is Dijkstra's search, whose paths are the cheapest.
class PlainTileSearch {
public:
    explicit PlainTileSearch(int32_t estimatePerCell = 10) : perCell_(estimatePerCell) {}

    struct Result {
        bool found = false;
        // The end cell (the goal, or the nearest cell reached), the path's cost and its steps.
        int32_t endX = 0;
        int32_t endY = 0;
        int32_t cost = 0;
        int32_t steps = 0;
    };

    // walkable[j * width + i], row by row.
    void setGrid(int32_t width, int32_t height, const std::vector<bool>& walkable) {
        w_ = width;
        h_ = height;
        stride_ = width + 2;
        const std::size_t cells = std::size_t(width + 2) * std::size_t(height + 2);
        walkable_.assign(cells, 0);
        for (int32_t j = 0; j < height; ++j)
            for (int32_t i = 0; i < width; ++i)
                walkable_[index(i, j)] = walkable[std::size_t(j) * std::size_t(width) + std::size_t(i)] ? 1 : 0;
        g_.assign(cells, 0);
        parent_.assign(cells, -1);
        stamp_.assign(cells, 0);
        gen_ = 0;
        const int32_t steps[8][3] = {{0, 1, 11},  {-1, 0, 11}, {0, -1, 11}, {1, 0, 11},
                                     {1, -1, 13}, {1, 1, 13},  {-1, 1, 13}, {-1, -1, 13}};
        for (std::size_t k = 0; k < 8; ++k)
            moves_[k] = {steps[k][1] * stride_ + steps[k][0], steps[k][0], steps[k][1], steps[k][2]};
    }

    bool walkable(int32_t i, int32_t j) const { return i >= 0 && j >= 0 && i < w_ && j < h_ && walkable_[index(i, j)]; }

    // Both ends must be walkable cells.
    Result search(int32_t sx, int32_t sy, int32_t tx, int32_t ty) {
        gen_ += 2;
        if (gen_ == 0) {
            std::fill(stamp_.begin(), stamp_.end(), 0u);
            gen_ = 2;
        }
        const uint32_t open = gen_, closed = gen_ + 1;
        const int32_t start = int32_t(index(sx, sy)), goal = int32_t(index(tx, ty));
        auto estimate = [&](int32_t x, int32_t y) { return perCell_ * (std::abs(x - tx) + std::abs(y - ty)); };
        heap_.clear();
        g_[std::size_t(start)] = 0;
        parent_[std::size_t(start)] = -1;
        stamp_[std::size_t(start)] = open;
        push(estimate(sx, sy), start);
        int32_t closest = start, closestH = estimate(sx, sy), end = -1;
        while (!heap_.empty()) {
            std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
            const int32_t c = int32_t(uint32_t(heap_.back()));
            heap_.pop_back();
            if (stamp_[std::size_t(c)] == closed) continue;
            stamp_[std::size_t(c)] = closed;
            if (c == goal) {
                end = c;
                break;
            }
            const int32_t cx = c % stride_ - 1, cy = c / stride_ - 1;
            const int32_t ch = estimate(cx, cy);
            if (ch < closestH) closest = c, closestH = ch;
            const int32_t cg = g_[std::size_t(c)];
            for (const Move& m : moves_) {
                const std::size_t n = std::size_t(c + m.offset);
                if (!walkable_[n] || stamp_[n] == closed) continue;
                const int32_t g = cg + m.cost;
                if (stamp_[n] == open && g >= g_[n]) continue;
                stamp_[n] = open;
                g_[n] = g;
                parent_[n] = c;
                push(g + estimate(cx + m.dx, cy + m.dy), int32_t(n));
            }
        }
        Result r;
        r.found = end >= 0;
        const int32_t last = r.found ? end : closest;
        r.endX = last % stride_ - 1;
        r.endY = last / stride_ - 1;
        r.cost = g_[std::size_t(last)];
        for (int32_t p = last; parent_[std::size_t(p)] >= 0; p = parent_[std::size_t(p)]) ++r.steps;
        return r;
    }

private:
    std::size_t index(int32_t i, int32_t j) const {
        return std::size_t(j + 1) * std::size_t(stride_) + std::size_t(i + 1);
    }
    void push(int32_t key, int32_t cell) {
        heap_.push_back(uint64_t(uint32_t(key)) << 32 | uint32_t(cell));
        std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
    }

    struct Move {
        int32_t offset;
        int32_t dx;
        int32_t dy;
        int32_t cost;
    };

    int32_t perCell_;
    int32_t w_ = 0;
    int32_t h_ = 0;
    int32_t stride_ = 2;
    std::vector<uint8_t> walkable_;
    std::vector<int32_t> g_;
    std::vector<int32_t> parent_;
    // The search's number while a cell is open, one more once it is closed.
    std::vector<uint32_t> stamp_;
    uint32_t gen_ = 0;
    std::array<Move, 8> moves_{};
    std::vector<uint64_t> heap_;
};

}  // namespace kalvo::test
