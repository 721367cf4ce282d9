/*
 * Stores a box as origin and size and derives its right and bottom edges on demand, so moving the
 * origin moves the whole box. The emptiness test underlies intersects, containsRect and unionWith,
 * while inflate and offset change the box in place.
 */
#pragma once

#include <algorithm>

#include "platform/geom/Point.h"

namespace kalvo::platform {

// An axis-aligned box. A width or height of zero or less is empty; union ignores empty boxes.
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    Point topLeft() const { return {x, y}; }
    Point bottomRight() const { return {right(), bottom()}; }
    // Written as a negated comparison so that a NaN size also counts as empty.
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    // Half-open: the right and bottom edges are outside.
    bool contains(double px, double py) const { return px >= x && px < right() && py >= y && py < bottom(); }
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    // Edges may coincide here, unlike in the point test, so a non-empty box contains itself.
    bool containsRect(const Rectangle& r) const {
        return !r.isEmpty() && r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
    }
    bool intersects(const Rectangle& r) const { return !intersection(r).isEmpty(); }
    Rectangle intersection(const Rectangle& r) const {
        double l = std::max(x, r.x), t = std::max(y, r.y);
        double rr = std::min(right(), r.right()), b = std::min(bottom(), r.bottom());
        // Boxes that merely share an edge have no overlap and give the default box at 0,0.
        if (rr <= l || b <= t) return {};
        return {l, t, rr - l, b - t};
    }
    Rectangle unionWith(const Rectangle& r) const {
        if (isEmpty()) return r;
        if (r.isEmpty()) return *this;
        double l = std::min(x, r.x), t = std::min(y, r.y);
        return {l, t, std::max(right(), r.right()) - l, std::max(bottom(), r.bottom()) - t};
    }
    // Grows both sides, so the size changes by twice the argument; a negative one shrinks, and -5
    // empties a box 10 wide.
    void inflate(double dx, double dy) {
        x -= dx;
        y -= dy;
        width += 2 * dx;
        height += 2 * dy;
    }
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Rectangle;
}  // namespace kalvo
