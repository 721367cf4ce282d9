/*
 * Adds a shape with a white cross to the close button and redraws it to fit at each layout pass.
 */
#include "uikit/view/controls/DeleteButton.h"

#include <algorithm>

namespace kalvo {

DeleteButton::DeleteButton(bool useMobileSkin)
    : uikit::CloseButton(useMobileSkin, "deleteButtonSkinMobile", "deleteButtonSkin") {}

void DeleteButton::createChildren() {
    uikit::CloseButton::createChildren();
    cross_ = std::make_shared<platform::Shape>();
    addChild(cross_);
}

void DeleteButton::updateDisplayList(double w, double h) {
    uikit::CloseButton::updateDisplayList(w, h);
    // The cross stays above the state's skin.
    setChildIndex(cross_, numChildren() - 1);
    platform::Graphics& g = cross_->graphics();
    // Without clearing, each pass would add another cross to the last one.
    g.clear();
    const double side = std::min(w, h);
    const double inset = side / 4;
    g.lineStyle(std::max(1.0, side / 8), 0xFFFFFF);
    g.moveTo(inset, inset);
    g.lineTo(side - inset, side - inset);
    g.moveTo(side - inset, inset);
    g.lineTo(inset, side - inset);
}

}  // namespace kalvo
