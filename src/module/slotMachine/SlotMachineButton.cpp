/*
 * Paints a blue rounded square and puts the label on it in two text fields, the black one added
 * first so that the white one lies on top. A text set before createChildren is kept in labelText_
 * and reaches both fields when that method calls setLabelText.
 */
#include "module/slotMachine/SlotMachineButton.h"

#include "platform/display/Graphics.h"
#include "platform/display/TextFormat.h"

namespace kalvo {

namespace {

std::shared_ptr<platform::TextField> labelField(uint32_t colour, bool bold) {
    auto field = std::make_shared<platform::TextField>();
    field->setSelectable(false);
    field->setMouseEnabled(false);
    platform::TextFormat format;
    format.size = 11;
    format.bold = bold;
    format.color = colour;
    format.align = platform::TextFormatAlign::Center;
    field->setDefaultTextFormat(format);
    // The field's box, not a scale: scaling the default box down would shrink the label to specks.
    field->setFieldSize(SlotMachineButton::SIZE - 4, SlotMachineButton::SIZE - 12);
    return field;
}

}  // namespace

SlotMachineButton::SlotMachineButton(Text labelText) : labelText_(std::move(labelText)) {
    setStyleName(currentStyleName_);
    setWidth(SIZE);
    setHeight(SIZE);
}

void SlotMachineButton::setLabelText(Text text) {
    labelText_ = std::move(text);
    if (label_) label_->setHtmlText(labelText_);
    if (shadow_) shadow_->setHtmlText(labelText_);
}

void SlotMachineButton::createChildren() {
    FadeableButtonCanvas::createChildren();
    shadow_ = labelField(0x000000, false);
    shadow_->setX(3);
    shadow_->setY(12);
    rawChildren().addChild(shadow_);
    label_ = labelField(0xFFFFFF, true);
    // The field is 50 wide, so x = 2 leaves 2 on either side of the 54 square; the shadow sits one
    // further right and down.
    label_->setX(2);
    label_->setY(11);
    rawChildren().addChild(label_);
    setLabelText(labelText_);
}

void SlotMachineButton::drawBackground(double w, double h) {
    auto& g = graphics();
    g.clear();
    g.lineStyle(2, 0x0B2A6B);
    g.beginFill(0x2F6FD8);
    // The line is 2 wide and centred on its path, so the inset of 1 keeps its outer half inside:
    // at w = 54 it spans 0 to 54.
    g.drawRoundRect(1, 1, w - 2, h - 2, 10);
    g.endFill();
}

}  // namespace kalvo
