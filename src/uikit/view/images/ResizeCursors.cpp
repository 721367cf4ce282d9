/*
 * Draws each resize cursor in its constructor as one or two double-headed arrows. drawArrow
 * strokes the same lines twice, first wide in the rim colour and then narrow in black, so the
 * order makes the rim.
 */
#include "uikit/view/images/ResizeCursors.h"

#include <array>
#include <cmath>

namespace kalvo {

namespace {

constexpr double kHead = 5;

// The two ends must differ, since the direction is divided by their distance.
void arrowLine(platform::Graphics& g, double x0, double y0, double x1, double y1) {
    const double len = std::hypot(x1 - x0, y1 - y0);
    const double ux = (x1 - x0) / len, uy = (y1 - y0) / len;
    g.moveTo(x0, y0);
    g.lineTo(x1, y1);
    // A head at each end, 45 degrees off the shaft.
    for (auto [px, py, dx, dy] : {std::array{x0, y0, ux, uy}, std::array{x1, y1, -ux, -uy}}) {
        g.moveTo(px, py);
        // Turns the unit direction by 45 degrees: from (11, 2) pointing down, this stroke ends
        // near (7.5, 5.5) and the next one near (14.5, 5.5).
        g.lineTo(px + kHead * (dx - dy) / std::sqrt(2.0), py + kHead * (dy + dx) / std::sqrt(2.0));
        g.moveTo(px, py);
        g.lineTo(px + kHead * (dx + dy) / std::sqrt(2.0), py + kHead * (dy - dx) / std::sqrt(2.0));
    }
}

}  // namespace

void ResizeCursor::drawArrow(double x0, double y0, double x1, double y1) {
    platform::Graphics& g = graphics();
    // The picture is the whole square, whatever the arrow covers.
    g.lineStyle();
    g.beginFill(RIM_COLOR, 0);
    g.drawRect(0, 0, SIZE, SIZE);
    g.endFill();
    g.lineStyle(4, RIM_COLOR);
    arrowLine(g, x0, y0, x1, y1);
    g.lineStyle(2, COLOR);
    arrowLine(g, x0, y0, x1, y1);
}

IconResizeDirectionNS22x22::IconResizeDirectionNS22x22() {
    drawArrow(11, 2, 11, 20);
}

IconResizeDirectionNESW22x22::IconResizeDirectionNESW22x22() {
    drawArrow(19, 3, 3, 19);
}

IconResizeDirectionWE22x22::IconResizeDirectionWE22x22() {
    drawArrow(2, 11, 20, 11);
}

IconResizeDirectionNWSE22x22::IconResizeDirectionNWSE22x22() {
    drawArrow(3, 3, 19, 19);
}

IconResizeDirectionAll22x22::IconResizeDirectionAll22x22() {
    drawArrow(11, 2, 11, 20);
    drawArrow(2, 11, 20, 11);
}

}  // namespace kalvo
