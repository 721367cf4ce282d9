/*
 * Keeps one text field on a bordered box that setText redraws to fit, and stays out of mouse
 * handling.
 */
#include "module/world2/objects/view/LinkTooltip.h"

namespace kalvo {

namespace {
constexpr double kPadding = 3;
constexpr uint32_t kBackground = 0xFFFFE1;
constexpr uint32_t kBorder = 0x333333;
}  // namespace

LinkTooltip::LinkTooltip() : label_(std::make_shared<platform::TextField>()) {
    label_->setAutoSize(platform::TextFieldAutoSize::Left);
    label_->setX(kPadding);
    label_->setY(kPadding);
    setMouseEnabled(false);
    setMouseChildren(false);
}

void LinkTooltip::setText(const Text& text) {
    label_->setText(text);
    if (!label_->parent()) addChild(label_);
    graphics().clear();
    // Null or empty text stops after the clear, so the old box goes and no new one is drawn.
    if (text.isNull() || text.empty()) return;
    graphics().lineStyle(1, kBorder);
    graphics().beginFill(kBackground);
    // With padding 3 on both sides, a label 50 wide gets a box 56 wide.
    graphics().drawRect(0, 0, label_->width() + 2 * kPadding, label_->height() + 2 * kPadding);
    graphics().endFill();
}

}  // namespace kalvo
