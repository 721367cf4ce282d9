#pragma once

#include <span>

namespace kalvo {

// The walk that fame levels and prestiges share over a rising table of points (entry 0 holds 0).
struct LevelWalk {
    // The last step whose entry is at most the total; a negative or NaN total counts as 0.
    static int stepOf(std::span<const double> entries, double total);
    // The step after the total changed from oldTotal to newTotal, walking from the known step:
    // up while entries are at most the new total, down until one is. Equal totals (or NaN) keep
    // the known step. A known step outside the table cannot start a walk: the step of the new
    // total is taken instead.
    static int afterChange(std::span<const double> entries, int knownStep, double oldTotal, double newTotal);
};

}  // namespace kalvo
