/*
 * Draws one closed polygon in the constructor, either as a plain fill or as the outlined editing
 * overlay, and keeps its points for geometric tests.
 */
#include "module/world2/pathfinding/view/KnockOut.h"

namespace kalvo {

KnockOut::KnockOut(std::vector<Point> points, double alpha, BlendMode blend, bool editing)
    : boundary_(std::move(points)), editing_(editing) {
    setAlpha(alpha);
    setBlendMode(blend);
    auto& g = graphics();
    if (editing_) {
        // The editing overlay shows the walkable area's outline over a faint fill.
        g.lineStyle(kEditingLineWidth, kEditingColor, 1);
        g.beginFill(kEditingColor, kEditingFillAlpha);
    } else {
        g.beginFill(kFillColor, 1);
    }
    if (!boundary_.empty()) {
        g.moveTo(boundary_.front().x, boundary_.front().y);
        for (std::size_t k = 1; k < boundary_.size(); ++k) g.lineTo(boundary_[k].x, boundary_[k].y);
        // The outline is stroked only along drawn lines, so the closing edge back to the first
        // point is drawn too.
        g.lineTo(boundary_.front().x, boundary_.front().y);
    }
    g.endFill();
}

void KnockOut::dispose() {
    graphics().clear();
}

}  // namespace kalvo
