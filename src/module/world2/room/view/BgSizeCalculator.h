#pragma once

#include "platform/geom/Rectangle.h"

namespace kalvo {

// The size of a room that its file does not give, learnt from its background tiles as they
// arrive: the area from the room's origin to the farthest edge of any tile.
class BgSizeCalculator {
public:
    // Non-finite values count as 0; a tile left of or above the origin widens nothing there.
    void addTile(double x, double y, double width, double height);
    // At the origin; its width and height cover every tile added (0 before the first).
    platform::Rectangle getSize() const { return {0, 0, right_, bottom_}; }

private:
    double right_ = 0;
    double bottom_ = 0;
};

}  // namespace kalvo
