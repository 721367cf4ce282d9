#pragma once

#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"

namespace kalvo {

// One captured image of an animation row and where it goes: rect's x and y are the offset of
// the image's top-left corner from the model's origin point, its width and height the image's
// size.
class AnimationFrame {
public:
    // A pet image that is not scaled down on placement but should be halved is drawn at half
    // size into the top-left quarter of a transparent bitmap of the same size.
    AnimationFrame(const Rectangle& rect, BitmapDataPtr bitmapData, bool scaleContentDown, bool useScaleMatrix);

    // Releases the image.
    void dispose();

    Rectangle rect;
    BitmapDataPtr bitmapData;
    // Avatars: image and rect are at twice the final scale; the file writer halves them.
    bool scaleContentDown = false;
    bool useScaleMatrix = false;
};

}  // namespace kalvo
