/*
 * Wraps a field in a component with a natural size of 400 by 300 and, if asked to, scales the
 * field to fit whenever the layout assigns another size.
 */
#include "module/roulette/RouletteGameFieldWrapper.h"

#include <algorithm>

namespace kalvo {

RouletteGameFieldWrapper::RouletteGameFieldWrapper(std::shared_ptr<platform::DisplayObject> field, bool scaleContent)
    : field_(std::move(field)), scaleContent_(scaleContent) {
    setWidth(GAME_FIELD_WIDTH);
    setHeight(GAME_FIELD_HEIGHT);
}

double RouletteGameFieldWrapper::scaleFor(double width, double height) {
    // The smaller ratio keeps the whole field visible: 800 by 450 gives min(2, 1.5) = 1.5.
    return std::min(width / GAME_FIELD_WIDTH, height / GAME_FIELD_HEIGHT);
}

void RouletteGameFieldWrapper::createChildren() {
    UIComponent::createChildren();
    if (field_) {
        field_->setX(0);
        field_->setY(0);
        addChild(field_);
    }
}

void RouletteGameFieldWrapper::measure() {
    setMeasuredWidth(GAME_FIELD_WIDTH);
    setMeasuredHeight(GAME_FIELD_HEIGHT);
}

void RouletteGameFieldWrapper::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    // Without scaleContent the field keeps its own scale, whatever size the wrapper gets.
    if (!field_ || !scaleContent_) return;
    const double scale = scaleFor(w, h);
    field_->setScaleX(scale);
    field_->setScaleY(scale);
}

}  // namespace kalvo
