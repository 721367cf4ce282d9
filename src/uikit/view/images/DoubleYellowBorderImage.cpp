/*
 * Paints two nested filled rectangles and lays the picture over the middle, so the uncovered rims
 * form the frames. The image exists from construction, so a source can be set before the children
 * are made.
 */
#include "uikit/view/images/DoubleYellowBorderImage.h"

#include <algorithm>

#include "platform/display/Graphics.h"
#include "platform/ui/controls/Image.h"

namespace kalvo {

DoubleYellowBorderImage::DoubleYellowBorderImage() : image_(std::make_shared<platform::Image>()) {}

DoubleYellowBorderImage::~DoubleYellowBorderImage() = default;

void DoubleYellowBorderImage::setSource(const Value& source) {
    source_ = source;
    image_->setSource(source);
    invalidateSize();
}

void DoubleYellowBorderImage::createChildren() {
    UIComponent::createChildren();
    if (!image_->parent()) addChild(image_);
}

void DoubleYellowBorderImage::measure() {
    UIComponent::measure();
    // Both frames on both sides, 8 px: a 100 by 60 picture measures 108 by 68.
    const double frame = 2 * (OUTER + INNER);
    setMeasuredWidth(image_->getExplicitOrMeasuredWidth() + frame);
    setMeasuredHeight(image_->getExplicitOrMeasuredHeight() + frame);
}

void DoubleYellowBorderImage::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    g.beginFill(OUTER_COLOR);
    g.drawRect(0, 0, w, h);
    g.endFill();
    g.beginFill(INNER_COLOR);
    g.drawRect(OUTER, OUTER, std::max(0.0, w - 2 * OUTER), std::max(0.0, h - 2 * OUTER));
    g.endFill();
    const double inset = OUTER + INNER;
    // Takes off what measure() added; a box smaller than the frames gives the picture size 0, not
    // a negative one.
    image_->setActualSize(std::max(0.0, w - 2 * inset), std::max(0.0, h - 2 * inset));
    image_->move(inset, inset);
}

}  // namespace kalvo
