/*
 * Provides the vector and matrix arithmetic for posing, placing and viewing models. The operators
 * return new values and change neither operand.
 */
#pragma once

#include <array>
#include <cmath>

namespace kalvo::platform::threed {

struct Vec3 {
    double x = 0, y = 0, z = 0;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    double dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double length() const { return std::sqrt(dot(*this)); }
    Vec3 normalized() const {
        const double l = length();
        // A zero vector stays zero instead of dividing by zero, so a caller can detect a missing
        // direction by its length.
        return l > 0 ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
};

// A 4 × 4 matrix in rows, as documents write them: it maps column vectors, M × v.
struct Mat4 {
    // Starts as the identity; translation and scaling overwrite just the cells that differ from
    // it.
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 rows(const std::array<double, 16>& values) {
        Mat4 r;
        r.m = values;
        return r;
    }
    static Mat4 translation(const Vec3& t) {
        Mat4 r;
        // Cells 3, 7 and 11 are the last column, which transformPoint adds after the linear part.
        r.m[3] = t.x;
        r.m[7] = t.y;
        r.m[11] = t.z;
        return r;
    }
    static Mat4 scaling(const Vec3& s) {
        Mat4 r;
        r.m[0] = s.x;
        r.m[5] = s.y;
        r.m[10] = s.z;
        return r;
    }
    // A right-handed turn of degrees about an axis (normalised here).
    static Mat4 rotation(const Vec3& axis, double degrees);

    double at(int row, int column) const { return m[row * 4 + column]; }
    Mat4 operator*(const Mat4& o) const;
    // Takes the point's fourth coordinate as 1 and leaves the bottom row unread, so it suits
    // affine matrices, not perspective ones.
    Vec3 transformPoint(const Vec3& p) const {
        return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
    }
};

}  // namespace kalvo::platform::threed
