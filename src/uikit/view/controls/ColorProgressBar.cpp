/*
 * Draws a track and, over it, a fill whose width follows filledShare. Setters that change a value
 * mark the drawing as stale, and the images' height also marks the size, since measure reports it.
 */
#include "uikit/view/controls/ColorProgressBar.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Graphics.h"

namespace kalvo {

ColorProgressBar::ColorProgressBar() = default;

void ColorProgressBar::setUseFormula(bool v) {
    if (v == useFormula_) return;
    useFormula_ = v;
    invalidateDisplayList();
}

void ColorProgressBar::setMaxProgressValue(double v) {
    if (v == maxProgressValue_) return;
    maxProgressValue_ = v;
    invalidateDisplayList();
}

void ColorProgressBar::setImagesHeight(double v) {
    if (v == imagesHeight_) return;
    imagesHeight_ = v;
    invalidateSize();
    invalidateDisplayList();
}

void ColorProgressBar::setCurrentProgressValue(double v) {
    if (v == value_) return;
    value_ = v;
    invalidateDisplayList();
}

double ColorProgressBar::filledShare() const {
    if (!std::isfinite(value_) || value_ <= 0) return 0;
    // The range is ten to the number of integer digits: 250 gives 1000 and a share of 0.25. An
    // exact power moves on to the next range, so 100 also gives 1000 and a share of 0.1.
    const double range = useFormula_ ? std::pow(10.0, std::floor(std::log10(value_)) + 1) : maxProgressValue_;
    if (!std::isfinite(range) || range <= 0) return 0;
    return std::min(1.0, value_ / range);
}

void ColorProgressBar::measure() {
    setMeasuredWidth(DEFAULT_WIDTH);
    setMeasuredHeight(imagesHeight_);
}

void ColorProgressBar::updateDisplayList(double w, double h) {
    auto& g = graphics();
    g.clear();
    // A bar lower than the images' height is filled from top to bottom; in a taller one the strip
    // is centred, 12 in 20 starting at 4.
    const double barHeight = std::min(h, imagesHeight_);
    const double top = std::round((h - barHeight) / 2);
    g.beginFill(static_cast<uint32_t>(getStyleNumber("trackColor", DEFAULT_TRACK_COLOR)));
    g.drawRect(0, top, w, barHeight);
    g.endFill();
    const double filled = std::round(w * filledShare());
    // A small share can round to no pixels: 0.004 of a width of 100 draws the track alone.
    if (filled <= 0) return;
    g.beginFill(static_cast<uint32_t>(getStyleNumber("barColor", DEFAULT_BAR_COLOR)));
    g.drawRect(0, top, filled, barHeight);
    g.endFill();
}

}  // namespace kalvo
