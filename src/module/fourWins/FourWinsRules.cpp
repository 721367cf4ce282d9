/*
 * Answers three questions about a board and keeps no state of its own: where the next stone fits,
 * whether the stone just placed completes a line, and whether the board is full. Room and draw are
 * read from the top row alone. checkForFour needs the stone to be on the board already and writes
 * distances into its cells, although the board comes in as const.
 */
#include "module/fourWins/FourWinsRules.h"

#include <algorithm>
#include <cstdlib>

namespace kalvo::fourWins {

namespace {

bool topFree(const FourWinsProxy& board, int32_t column) {
    auto top = board.at(0, column);
    return top && !top->holdsStone();
}

}  // namespace

std::optional<int32_t> FourWinsRules::columnWithRoom(const FourWinsProxy& board, int32_t selected) {
    if (topFree(board, selected)) return selected;
    for (int32_t k = 1; k < FourWinsProxy::COLUMNS; ++k) {
        // From column 3 the order is 4, 2, 5, 1, 6, 0; a side that has run off the board is
        // skipped.
        if (selected + k < FourWinsProxy::COLUMNS && topFree(board, selected + k)) return selected + k;
        if (selected - k >= 0 && topFree(board, selected - k)) return selected - k;
    }
    return std::nullopt;
}

std::optional<FourInARow> FourWinsRules::checkForFour(const FourWinsProxy& board, const Cell& placed) {
    const auto [r, c] = placed;
    auto stone = board.at(r, c);
    if (!stone || !stone->holdsStone()) return std::nullopt;
    const int32_t v = stone->data();
    // A stone at row 5, column 1 gives left 1, right 3, up 3, down 0, so the row scan covers
    // columns 0 to 4.
    const int32_t left = std::min(3, c), right = std::min(3, FourWinsProxy::COLUMNS - 1 - c);
    const int32_t up = std::min(3, r), down = std::min(3, FourWinsProxy::ROWS - 1 - r);
    struct Line {
        int32_t dr, dc, from, to;
    };
    const Line lines[] = {{0, 1, -left, right},
                          {1, 0, -up, down},
                          {1, 1, -std::min(left, up), std::min(right, down)},
                          {-1, 1, -std::min(left, down), std::min(right, up)}};
    for (const Line& line : lines) {
        std::vector<Cell> run;
        for (int32_t k = line.from; k <= line.to; ++k) {
            const Cell cell{r + line.dr * k, c + line.dc * k};
            auto status = board.at(cell.first, cell.second);
            if (!status || status->data() != v) {
                run.clear();
                continue;
            }
            status->setDistance(std::abs(k));
            run.push_back(cell);
            if (run.size() == 4) return FourInARow{v, run};
        }
    }
    return std::nullopt;
}

bool FourWinsRules::testForDraw(const FourWinsProxy& board) {
    for (int32_t c = 0; c < FourWinsProxy::COLUMNS; ++c) {
        auto top = board.at(0, c);
        if (!top || !top->holdsStone()) return false;
    }
    return true;
}

}  // namespace kalvo::fourWins
