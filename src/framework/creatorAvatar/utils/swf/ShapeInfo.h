#pragma once

namespace kalvo {

// What a deep scan learns of a shape: the BitmapId of the last bitmap fill style met in it,
// 0 when it fills with no bitmap.
struct ShapeInfo {
    int bitmapId = 0;
};

}  // namespace kalvo
