#pragma once

#include <algorithm>

#include "platform/display/BitmapData.h"

namespace kalvo::platform::testing {

// The bounds and count of the pixels of a picture that pass a test.
struct PixelBox {
    int count = 0;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    void add(int x, int y) {
        ++count;
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    double middleX() const { return (left + right) / 2.0; }
};

// The pixels of the region [x0, x1) x [y0, y1) that pass (x1, y1 below 0: to the picture's edge).
template <class Pass>
PixelBox findPixels(const BitmapData& picture, Pass pass, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) {
    PixelBox box;
    if (x1 < 0 || x1 > picture.width()) x1 = picture.width();
    if (y1 < 0 || y1 > picture.height()) y1 = picture.height();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (pass(picture.getPixel(x, y))) box.add(x, y);
    return box;
}

}  // namespace kalvo::platform::testing
