#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/BlendMode.h"
#include "platform/display/Shape.h"
#include "platform/geom/Point.h"

namespace kalvo {

// A filled polygon in the click validator: the walkable area, a container's footprint or the
// editing overlay (flagged). Hit tests use its filled geometry whatever its opacity.
class KnockOut : public platform::Shape {
public:
    // Blue above 128 where it covers a cell fully: the grid reads the blue channel alone.
    static constexpr uint32_t kFillColor = 0x3366FF;
    static constexpr uint32_t kEditingColor = 0x33CC33;
    static constexpr double kEditingFillAlpha = 0.25;
    static constexpr double kEditingLineWidth = 2;

    KnockOut(std::vector<Point> points, double alpha, BlendMode blend, bool editing = false);

    // The points it was made from.
    const std::vector<Point>& boundary() const { return boundary_; }
    bool editing() const { return editing_; }
    // Frees its drawing.
    void dispose();

private:
    std::vector<Point> boundary_;
    bool editing_ = false;
};

}  // namespace kalvo
