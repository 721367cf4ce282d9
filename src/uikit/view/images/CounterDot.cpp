/*
 * Fills the component with an ellipse and lays a text field across its middle. The setters for
 * count and suffix only mark the properties; commitProperties() then writes the joined text and
 * asks for a redraw. setSize() stores the size as well as applying it, because measure() reports
 * the stored one.
 */
#include "uikit/view/images/CounterDot.h"

#include <cmath>
#include <string>

#include "platform/display/TextFormat.h"

namespace kalvo {

CounterDot::CounterDot() {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void CounterDot::createChildren() {
    textField_ = std::make_shared<platform::TextField>();
    textField_->setSelectable(false);
    textField_->setMouseEnabled(false);
    platform::TextFormat format;
    format.size = 10;
    format.bold = true;
    format.color = TEXT_COLOR;
    format.align = platform::TextFormatAlign::Center;
    textField_->setDefaultTextFormat(format);
    addChild(textField_);
    // Shows a count or suffix that was set before the field existed.
    textField_->setText(label());
}

Text CounterDot::label() const {
    return Text(std::to_string(count_) + countSuffix_.str());
}

void CounterDot::setCount(int32_t count) {
    if (count == count_) return;
    count_ = count;
    invalidateProperties();
}

void CounterDot::setCountSuffix(Text suffix) {
    if (suffix == countSuffix_) return;
    countSuffix_ = std::move(suffix);
    invalidateProperties();
}

void CounterDot::setSize(double width, double height) {
    sizeWidth_ = width;
    sizeHeight_ = height;
    setWidth(width);
    setHeight(height);
    invalidateSize();
    invalidateDisplayList();
}

void CounterDot::commitProperties() {
    UIComponent::commitProperties();
    if (textField_) textField_->setText(label());
    // The new text may have another height, and the field's vertical place depends on it.
    invalidateDisplayList();
}

void CounterDot::measure() {
    setMeasuredWidth(sizeWidth_);
    setMeasuredHeight(sizeHeight_);
}

void CounterDot::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    g.beginFill(DOT_COLOR);
    g.drawEllipse(0, 0, w, h);
    g.endFill();
    if (!textField_) return;
    const double textHeight = textField_->textHeight() + 4;
    textField_->setWidth(w);
    textField_->setHeight(textHeight);
    textField_->setX(0);
    // Rounded to a whole pixel: an 18 px dot with a 17 px field gives 0.5, so y is 1. A field
    // taller than the dot gets a negative y and stays centred.
    textField_->setY(std::round((h - textHeight) / 2));
}

}  // namespace kalvo
