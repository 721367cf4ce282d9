/*
 * Builds rotation matrices and multiplies matrices. With rows in storage and column vectors, A * B
 * applies B first and then A.
 */
#include "platform/threed/Math3D.h"

#include <numbers>

namespace kalvo::platform::threed {

Mat4 Mat4::rotation(const Vec3& axis, double degrees) {
    const Vec3 a = axis.normalized();
    const double r = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(r), s = std::sin(r), t = 1 - c;
    Mat4 out;
    // The axis-angle formula, row by row: 90 degrees about +y gives c = 0, s = 1, t = 1, which
    // sends (0, 0, 1) to (1, 0, 0).
    out.m = {t * a.x * a.x + c,
             t * a.x * a.y - s * a.z,
             t * a.x * a.z + s * a.y,
             0,
             t * a.x * a.y + s * a.z,
             t * a.y * a.y + c,
             t * a.y * a.z - s * a.x,
             0,
             t * a.x * a.z - s * a.y,
             t * a.y * a.z + s * a.x,
             t * a.z * a.z + c,
             0,
             0,
             0,
             0,
             1};
    return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[i * 4 + k] * o.m[k * 4 + j];
            r.m[i * 4 + j] = sum;
        }
    return r;
}

}  // namespace kalvo::platform::threed
