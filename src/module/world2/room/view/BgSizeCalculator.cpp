/*
 * Keeps the largest right and bottom edges seen, so tile order does not matter.
 */
#include "module/world2/room/view/BgSizeCalculator.h"

#include <algorithm>
#include <cmath>

namespace kalvo {

namespace {

double finite(double v) {
    return std::isfinite(v) ? v : 0;
}

}  // namespace

void BgSizeCalculator::addTile(double x, double y, double width, double height) {
    // At x -50, a 200 wide tile reaches 150.
    right_ = std::max(right_, finite(x) + std::max(0.0, finite(width)));
    bottom_ = std::max(bottom_, finite(y) + std::max(0.0, finite(height)));
}

}  // namespace kalvo
