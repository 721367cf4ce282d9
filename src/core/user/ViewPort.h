#pragma once

#include <limits>

#include "domain/room/Geometry.gen.h"

namespace kalvo {

// The offset (x, y) and the zoom of the room view. The room view publishes one into the user
// data; readers place room points on screen at point × scale + offset. The scales read not a
// number until the room view has published its zoom.
class ViewPort : public P2D {
public:
    ViewPort() = default;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    double scaleX() const { return scaleX_; }
    void setScaleX(double value) { scaleX_ = value; }
    double scaleY() const { return scaleY_; }
    void setScaleY(double value) { scaleY_ = value; }

private:
    double scaleX_ = std::numeric_limits<double>::quiet_NaN();
    double scaleY_ = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace kalvo
