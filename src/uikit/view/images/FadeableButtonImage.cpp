#include "uikit/view/images/FadeableButtonImage.h"

#include "platform/display/BitmapFilter.h"

namespace kalvo {

namespace {

// Luminance weights: each colour channel becomes the pixel's grey, alpha unchanged.
constexpr double kR = 0.299, kG = 0.587, kB = 0.114;
const ColorMatrixFilter kGrey{{kR, kG, kB, 0, 0, kR, kG, kB, 0, 0, kR, kG, kB, 0, 0, 0, 0, 0, 1, 0}};

}  // namespace

FadeableButtonImage::FadeableButtonImage() {
    show(false);
}

void FadeableButtonImage::doFadeToGrey() {
    show(true);
}

void FadeableButtonImage::doFadeFromGrey() {
    show(false);
}

void FadeableButtonImage::reset() {
    show(false);
}

void FadeableButtonImage::show(bool grey) {
    grey_ = grey;
    setFilters(grey ? FilterList{kGrey} : FilterList{});
    // Grey takes no pointer: no click and no hand cursor.
    setMouseEnabled(!grey);
    setMouseChildren(!grey);
    setButtonMode(!grey);
    setUseHandCursor(!grey);
}

}  // namespace kalvo
