/*
 * Does plane vector arithmetic on two stored coordinates; length and angle are worked out from
 * them on every call. Each polar setter therefore reads the half it keeps before it overwrites x_
 * and y_. Conversions, sums and differences return new objects and leave their operands alone.
 */
#include "module/world2/avatar/Vector2D.h"

#include <cmath>
#include <numbers>

#include "domain/room/Geometry.gen.h"

namespace kalvo {

namespace {
constexpr double kRadiansPerDegree = std::numbers::pi / 180;
}

// Class info written by hand: it is named by its CLASS_NAME constant, which its code uses too.
const ClassInfo& Vector2D::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = CLASS_NAME, .base = &Object::classInfoStatic(), .factory = [] {
                                     return std::static_pointer_cast<Object>(std::make_shared<Vector2D>());
                                 }});
    return info;
}

std::shared_ptr<Vector2D> Vector2D::fromPoint(const P2D& p) {
    return std::make_shared<Vector2D>(p.x(), p.y());
}

std::shared_ptr<P2D> Vector2D::toPoint() const {
    auto p = std::make_shared<P2D>();
    p->setX(x_);
    p->setY(y_);
    return p;
}

double Vector2D::length() const {
    return std::hypot(x_, y_);
}

void Vector2D::setLength(double value) {
    // Read before x_ changes, since w() derives the angle from both coordinates. (3, 4) given
    // length 10 becomes (6, 8).
    const double angle = w() * kRadiansPerDegree;
    x_ = value * std::cos(angle);
    y_ = value * std::sin(angle);
}

double Vector2D::w() const {
    // Also catches negative zeros, for which atan2 could report 180 degrees.
    if (x_ == 0 && y_ == 0) return 0;
    return std::atan2(y_, x_) / kRadiansPerDegree;
}

void Vector2D::setW(double degrees) {
    // A zero vector has length 0 and so stays zero: the angle given to it is lost.
    const double len = length();
    const double angle = degrees * kRadiansPerDegree;
    x_ = len * std::cos(angle);
    y_ = len * std::sin(angle);
}

std::shared_ptr<Vector2D> Vector2D::subtractVector(const Vector2D& a, const Vector2D& b) {
    return std::make_shared<Vector2D>(a.x_ - b.x_, a.y_ - b.y_);
}

std::shared_ptr<Vector2D> Vector2D::addVector(const Vector2D& a, const Vector2D& b) {
    return std::make_shared<Vector2D>(a.x_ + b.x_, a.y_ + b.y_);
}

}  // namespace kalvo
