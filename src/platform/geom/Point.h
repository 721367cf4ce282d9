/*
 * Holds a coordinate pair that serves as position or vector; its operations return new values and
 * leave their operands unchanged.
 */
#pragma once

#include <cmath>

namespace kalvo::platform {

struct Point {
    double x = 0;
    double y = 0;

    double length() const { return std::hypot(x, y); }
    Point add(const Point& o) const { return {x + o.x, y + o.y}; }
    Point subtract(const Point& o) const { return {x - o.x, y - o.y}; }
    static double distance(const Point& a, const Point& b) { return a.subtract(b).length(); }
    // The weight f belongs to a: 1 gives a, 0 gives b, and 0.25 with a.x = 0 and b.x = 8 gives 6.
    static Point interpolate(const Point& a, const Point& b, double f) {
        return {b.x + (a.x - b.x) * f, b.y + (a.y - b.y) * f};
    }
    static Point polar(double len, double angle) { return {len * std::cos(angle), len * std::sin(angle)}; }
    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Point;
}  // namespace kalvo
