#pragma once

#include <memory>
#include <string_view>

#include "platform/value/Object.h"

namespace kalvo {

class P2D;

// A two-dimensional vector in room pixels. The angle w is in degrees, counter-clockwise from the
// x axis as the numbers go (y grows downwards on screen, so it turns clockwise there). Setting the
// length scales along the present direction; setting the angle turns and keeps the length. A zero
// vector has angle 0 and, given a length, points along x.
class Vector2D : public Object {
public:
    static constexpr std::string_view CLASS_NAME = "com.kalvo.world2.utils::Vector2D";

    Vector2D() = default;
    Vector2D(double x, double y) : x_(x), y_(y) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    static std::shared_ptr<Vector2D> fromPoint(const P2D& p);
    std::shared_ptr<P2D> toPoint() const;

    double x() const { return x_; }
    void setX(double value) { x_ = value; }
    double y() const { return y_; }
    void setY(double value) { y_ = value; }

    double length() const;
    void setLength(double value);
    double w() const;
    void setW(double degrees);

    // a - b and a + b, as new vectors.
    static std::shared_ptr<Vector2D> subtractVector(const Vector2D& a, const Vector2D& b);
    static std::shared_ptr<Vector2D> addVector(const Vector2D& a, const Vector2D& b);

private:
    double x_ = 0;
    double y_ = 0;
};

}  // namespace kalvo
