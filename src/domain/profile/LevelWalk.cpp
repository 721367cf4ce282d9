/*
 * Finds the table step for a total, by binary search from nothing or by a linear walk from a known
 * step; both need entries in ascending order.
 */
#include "domain/profile/LevelWalk.h"

#include <algorithm>
#include <cmath>

namespace kalvo {

int LevelWalk::stepOf(std::span<const double> entries, double total) {
    if (std::isnan(total) || total < 0 || entries.empty()) return 0;
    // The first entry greater than the total begins the step above it.
    auto it = std::upper_bound(entries.begin(), entries.end(), total);
    // With entries 0, 50, 150 and total 50 the search stops at index 2, giving step 1.
    return static_cast<int>(it - entries.begin()) - 1;
}

int LevelWalk::afterChange(std::span<const double> entries, int knownStep, double oldTotal, double newTotal) {
    // Both comparisons are false for NaN too.
    if (!(newTotal > oldTotal) && !(newTotal < oldTotal)) return knownStep;
    const int top = static_cast<int>(entries.size()) - 1;
    if (knownStep < 0 || knownStep > top) return stepOf(entries, newTotal);
    if (newTotal > oldTotal) {
        for (int k = knownStep + 1; k <= top; ++k)
            if (entries[static_cast<std::size_t>(k)] > newTotal) return k - 1;
        return top;
    }
    for (int k = knownStep; k >= 1; --k)
        if (entries[static_cast<std::size_t>(k)] <= newTotal) return k;
    return 0;
}

}  // namespace kalvo
