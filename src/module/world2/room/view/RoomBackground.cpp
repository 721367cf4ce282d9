/*
 * Measures the layer by the farthest right and bottom edges of its children, computed afresh on
 * each call.
 */
#include "module/world2/room/view/RoomBackground.h"

#include <algorithm>
#include <cmath>

namespace kalvo {

namespace {

// ToUint32 of a size that is never negative.
uint32_t wholePixels(double v) {
    // Drops the fraction, so 99.9 gives 99; NaN and infinity give 0.
    return std::isfinite(v) && v > 0 ? static_cast<uint32_t>(std::trunc(v)) : 0;
}

}  // namespace

RoomBackground::Extent RoomBackground::extent() const {
    Extent e;
    for (const auto& child : children()) {
        const auto bounds = child->getBounds(this);
        // Skips a child only when both sides are empty: one 0 wide and 10 high at x 30 still
        // extends the width to 30.
        if (bounds.width <= 0 && bounds.height <= 0) continue;
        e.width = std::max(e.width, bounds.x + bounds.width);
        e.height = std::max(e.height, bounds.y + bounds.height);
    }
    return e;
}

uint32_t RoomBackground::contentWidth() const {
    return wholePixels(extent().width);
}
uint32_t RoomBackground::contentHeight() const {
    return wholePixels(extent().height);
}

void RoomBackground::measure() {
    const Extent e = extent();
    setMeasuredWidth(e.width);
    setMeasuredHeight(e.height);
    setMeasuredMinWidth(e.width);
    setMeasuredMinHeight(e.height);
}

}  // namespace kalvo
