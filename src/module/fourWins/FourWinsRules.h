#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "module/fourWins/FourWinsProxy.h"

namespace kalvo::fourWins {

// A completed line: the player's stone value and its four cells in scan order.
struct FourInARow {
    int32_t value = FieldStatus::EMPTY;
    std::vector<Cell> cells;
};

// The rules both clients apply to their own boards, so that both reach the same end at the same
// stone.
class FourWinsRules {
public:
    // The column nearest to `selected` whose top cell holds no stone, the right one first at an
    // equal distance; none on a full board.
    static std::optional<int32_t> columnWithRoom(const FourWinsProxy& board, int32_t selected);
    // The four test for the stone just placed in the cell: the lines across, down and along both
    // diagonals, scanned in that order for rising k. Every cell of the stone's value on the way
    // gets its distance |k| from the stone; the first run of four is the line (of five, the
    // first four; of two lines, the first in that order).
    static std::optional<FourInARow> checkForFour(const FourWinsProxy& board, const Cell& placed);
    // The board is full: each cell of the top row holds a stone.
    static bool testForDraw(const FourWinsProxy& board);
};

}  // namespace kalvo::fourWins
