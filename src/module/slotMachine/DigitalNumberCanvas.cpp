/*
 * Draws one centred character in bold red on a black cell. A new value is only stored and marks
 * the properties invalid; commitProperties later passes it to the text field. That field exists
 * only from createChildren on, which therefore writes the stored value itself.
 */
#include "module/slotMachine/DigitalNumberCanvas.h"

#include "platform/display/Graphics.h"
#include "platform/display/TextFormat.h"

namespace kalvo {

DigitalNumberCanvas::DigitalNumberCanvas() {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void DigitalNumberCanvas::setCurrentValue(Text value) {
    // An unchanged value costs no new pass, so a display can rewrite its whole row when one digit
    // changes.
    if (value == currentValue_) return;
    currentValue_ = std::move(value);
    invalidateProperties();
}

void DigitalNumberCanvas::createChildren() {
    UIComponent::createChildren();
    digit_ = std::make_shared<platform::TextField>();
    digit_->setSelectable(false);
    digit_->setMouseEnabled(false);
    platform::TextFormat format;
    format.size = 16;
    format.bold = true;
    format.color = 0xFF3B1F;
    format.align = platform::TextFormatAlign::Center;
    digit_->setDefaultTextFormat(format);
    // The field's box, not a scale: scaling the default box down would shrink the digit to a speck.
    digit_->setFieldSize(CELL_WIDTH, CELL_HEIGHT);
    addChild(digit_);
    digit_->setText(currentValue_);
}

void DigitalNumberCanvas::commitProperties() {
    UIComponent::commitProperties();
    if (digit_) digit_->setText(currentValue_);
}

void DigitalNumberCanvas::measure() {
    setMeasuredWidth(CELL_WIDTH);
    setMeasuredHeight(CELL_HEIGHT);
}

void DigitalNumberCanvas::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    // Without clearing, each layout would add another rectangle to the drawing.
    g.clear();
    g.beginFill(0x000000);
    g.drawRect(0, 0, w, h);
    g.endFill();
}

}  // namespace kalvo
