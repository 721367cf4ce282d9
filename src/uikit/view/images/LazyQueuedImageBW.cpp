#include "uikit/view/images/LazyQueuedImageBW.h"

#include <variant>

#include "platform/display/BitmapFilter.h"

namespace kalvo {

namespace {

// Luminance weights: each colour channel becomes the pixel's grey, alpha unchanged.
constexpr double kR = 0.299, kG = 0.587, kB = 0.114;
const ColorMatrixFilter kBlackAndWhite{{kR, kG, kB, 0, 0, kR, kG, kB, 0, 0, kR, kG, kB, 0, 0, 0, 0, 0, 1, 0}};

bool isBlackAndWhite(const BitmapFilter& f) {
    const auto* m = std::get_if<ColorMatrixFilter>(&f);
    return m && m->matrix == kBlackAndWhite.matrix;
}

}  // namespace

void LazyQueuedImageBW::setMakeBW(bool v) {
    if (v == makeBW_) return;
    makeBW_ = v;
    // Other filters of the control stay as they are.
    FilterList filters = this->filters();
    std::erase_if(filters, isBlackAndWhite);
    if (makeBW_) filters.push_back(kBlackAndWhite);
    setFilters(std::move(filters));
}

}  // namespace kalvo
