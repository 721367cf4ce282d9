#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/BitmapFilter.h"

namespace kalvo::platform {

// Applies display filters to premultiplied pixels, in list order.
class FilterEngine {
public:
    // How far the filters spread outside the object, in pixels.
    static double padding(const FilterList& filters);
    static void apply(const FilterList& filters, BitmapData& pixels);

    // Box blur of premultiplied pixels: `passes` passes of a box blurX wide and blurY high.
    static void blur(BitmapData& pixels, double blurX, double blurY, int passes);
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::FilterEngine;
}  // namespace kalvo
