#pragma once

#include <cmath>

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace kalvo::platform {

// The 2D affine matrix: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix identity() { return {}; }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }

    // This transform followed by m.
    void concat(const Matrix& m) { *this = then(m); }
    Matrix then(const Matrix& m) const {
        return {a * m.a + b * m.c, a * m.b + b * m.d,          c * m.a + d * m.c,
                c * m.b + d * m.d, tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
    }
    double determinant() const { return a * d - b * c; }
    // A singular matrix inverts to one that maps everything to its translation's origin.
    void invert() {
        double det = determinant();
        if (det == 0) {
            *this = {0, 0, 0, 0, -tx, -ty};
            return;
        }
        Matrix r{d / det, -b / det, -c / det, a / det, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        *this = r;
    }
    Matrix inverted() const {
        Matrix m = *this;
        m.invert();
        return m;
    }
    Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // The bounds of the transformed box.
    Rectangle transformRect(const Rectangle& r) const {
        if (r.isEmpty()) return {};
        Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}), transformPoint({r.x, r.bottom()}),
                      transformPoint({r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (const auto& q : p) {
            l = std::fmin(l, q.x);
            t = std::fmin(t, q.y);
            rr = std::fmax(rr, q.x);
            bb = std::fmax(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    void scale(double sx, double sy) { concat({sx, 0, 0, sy, 0, 0}); }
    void rotate(double radians) {
        double cs = std::cos(radians), sn = std::sin(radians);
        concat({cs, sn, -sn, cs, 0, 0});
    }
    // Scale, then rotate, then translate.
    // Turns, then scales along the stage axes, then moves: a turned gradient box still spans
    // width across and height down.
    void createBox(double sx, double sy, double rotation = 0, double x = 0, double y = 0) {
        double cs = std::cos(rotation), sn = std::sin(rotation);
        *this = {sx * cs, sy * sn, -sx * sn, sy * cs, x, y};
    }
    // The matrix a gradient's unit box (-819.2 .. 819.2 on each axis) maps through to fill a box.
    void createGradientBox(double width, double height, double rotation = 0, double x = 0, double y = 0) {
        createBox(width / 1638.4, height / 1638.4, rotation, x + width / 2, y + height / 2);
    }
    friend bool operator==(const Matrix&, const Matrix&) = default;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::Matrix;
}  // namespace kalvo
