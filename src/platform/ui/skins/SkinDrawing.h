#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/Graphics.h"
#include "platform/value/Value.h"

namespace kalvo::platform {

class UIComponent;

// The insets a border takes from its box.
struct EdgeMetrics {
    double left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const EdgeMetrics&, const EdgeMetrics&) = default;
};

// A border that takes insets from the box it draws in: style-drawn skins, and containers used
// as a border skin (a window frame).
class IBorder {
public:
    virtual ~IBorder() = default;
    virtual EdgeMetrics borderMetrics() const = 0;
};

// Corner radii, clockwise from the top left.
struct CornerRadii {
    double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
    static CornerRadii all(double r) { return {r, r, r, r}; }
    bool none() const { return topLeft <= 0 && topRight <= 0 && bottomRight <= 0 && bottomLeft <= 0; }
};

// A fill or stroke colour: one colour, or a linear gradient of two (or more) stops spread
// evenly across the box, turned by rotationDegrees (0: left to right, 90: top to bottom).
struct SkinFill {
    std::vector<uint32_t> colors;
    std::vector<double> alphas;  // one per colour; missing ones are 1
    double rotationDegrees = 0;

    static SkinFill solid(uint32_t color, double alpha = 1) { return {{color}, {alpha}, 0}; }
    bool empty() const { return colors.empty(); }
    bool gradient() const { return colors.size() >= 2; }
};

// Colours from a style value: a number, or an array of numbers. Anything else gives none.
std::vector<uint32_t> colorsOf(const Value& v);
// Numbers from a style value: a number, or an array of numbers (other entries are skipped).
std::vector<double> numbersOf(const Value& v);

// Starts a fill of box (x, y, w, h) with the colour or gradient. False for an empty fill.
bool beginSkinFill(Graphics& g, const SkinFill& fill, double x, double y, double w, double h);
// A rectangle with per-corner radii (each kept to half the shorter side), as one path.
void roundRectPath(Graphics& g, double x, double y, double w, double h, const CornerRadii& r);
// A filled rectangle with rounded corners.
void drawRoundRect(Graphics& g, double x, double y, double w, double h, const CornerRadii& r, const SkinFill& fill);
// A border of the given thickness inside the box: the ring between the outer rounded
// rectangle and the inner one (radii less the thickness), filled so its pixels are exact.
void drawFrame(Graphics& g, double x, double y, double w, double h, const CornerRadii& r, double thickness,
               const SkinFill& fill);

}  // namespace kalvo::platform

namespace kalvo {
using platform::CornerRadii;
using platform::EdgeMetrics;
using platform::SkinFill;
}  // namespace kalvo
