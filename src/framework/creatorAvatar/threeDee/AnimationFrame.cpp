/*
 * Keeps one captured image with its placement, preparing the picture on construction and releasing
 * it on dispose.
 */
#include "framework/creatorAvatar/threeDee/AnimationFrame.h"

#include "platform/display/Bitmap.h"

namespace kalvo {

AnimationFrame::AnimationFrame(const Rectangle& rect, BitmapDataPtr bitmapData, bool scaleContentDown,
                               bool useScaleMatrix)
    : rect(rect), scaleContentDown(scaleContentDown), useScaleMatrix(useScaleMatrix) {
    if (bitmapData && !scaleContentDown && useScaleMatrix) {
        auto halved = std::make_shared<BitmapData>(bitmapData->width(), bitmapData->height(), true, 0x00FFFFFF);
        const auto source = std::make_shared<Bitmap>(bitmapData);
        // A 100 by 80 image ends up in the top-left 50 by 40 pixels, while the bitmap's size and
        // rect stay unchanged.
        halved->draw(*source, Matrix{0.5, 0, 0, 0.5, 0, 0}, nullptr, platform::BlendMode::Normal, nullptr, true);
        this->bitmapData = std::move(halved);
    } else {
        this->bitmapData = std::move(bitmapData);
    }
}

void AnimationFrame::dispose() {
    // Clearing the pointer afterwards makes a second call do nothing.
    if (bitmapData) bitmapData->dispose();
    bitmapData = nullptr;
}

}  // namespace kalvo
