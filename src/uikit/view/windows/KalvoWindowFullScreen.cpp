#include "uikit/view/windows/KalvoWindowFullScreen.h"

#include <cmath>

namespace kalvo {

void KalvoWindowFullScreen::setFullscreenWidth(double w) {
    // The size before the first fit stays the design size, so fitting again never compounds.
    if (std::isnan(unfittedWidth_)) unfittedWidth_ = width();
    setWidth(w);
}

void KalvoWindowFullScreen::setFullscreenHeight(double h) {
    if (std::isnan(unfittedHeight_)) unfittedHeight_ = height();
    setHeight(h);
}

double KalvoWindowFullScreen::originalWidth() const {
    const double assigned = assignedWidth(portrait());
    if (!std::isnan(assigned)) return assigned;
    return std::isnan(unfittedWidth_) ? width() : unfittedWidth_;
}

double KalvoWindowFullScreen::originalHeight() const {
    const double assigned = assignedHeight(portrait());
    if (!std::isnan(assigned)) return assigned;
    return std::isnan(unfittedHeight_) ? height() : unfittedHeight_;
}

}  // namespace kalvo
