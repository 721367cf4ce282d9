#include "platform/ui/ToolTip.h"

#include <algorithm>
#include <cmath>

namespace kalvo::platform {

namespace {

constexpr uint32_t kToolTipFill = 0xFFFFCC;
constexpr uint32_t kToolTipBorder = 0x919999;
constexpr uint32_t kToolTipText = 0x0B333C;
constexpr uint32_t kErrorFill = 0xCE2929;
constexpr uint32_t kErrorText = 0xFFFFFF;

}  // namespace

ToolTip::ToolTip() : field_(std::make_shared<TextField>()) {
    setMouseEnabled(false);
    setMouseChildren(false);
    field_->setSelectable(false);
    field_->setMultiline(true);
    field_->setMouseEnabled(false);
    field_->setX(kPaddingX);
    field_->setY(kPaddingY);
}

void ToolTip::setText(const Text& t) {
    text_ = t.isNull() ? Text("") : t;
    sizeToText();
}

void ToolTip::setBorderStyle(const Text& style) {
    borderStyle_ = style.empty() ? Text(kToolTipStyle) : style;
    sizeToText();
}

void ToolTip::setMaxWidth(double w) {
    if (!(w > 2 * kPaddingX + 2 * TextField::kGutter)) return;  // NaN or too narrow for any text
    maxWidth_ = w;
    sizeToText();
}

void ToolTip::sizeToText() {
    // Added here, not in the constructor: adding a child needs this tip's shared_from_this.
    if (field_->parentRaw() != this) addChild(field_);
    TextFormat f = field_->defaultTextFormat();
    f.color = isErrorTip() ? kErrorText : kToolTipText;
    field_->setDefaultTextFormat(f);

    // Measure on one line first; only text too wide for the tip wraps.
    field_->setWordWrap(false);
    field_->setAutoSize(TextFieldAutoSize::Left);
    field_->setText(text_);
    const double maxFieldWidth = maxWidth_ - 2 * kPaddingX;
    if (field_->fieldWidth() > maxFieldWidth) {
        field_->setWordWrap(true);
        field_->setFieldSize(maxFieldWidth, field_->fieldHeight());
        field_->setText(text_);  // lays out again at the wrapped width
    }
    drawBackground(std::ceil(field_->fieldWidth() + 2 * kPaddingX), std::ceil(field_->fieldHeight() + 2 * kPaddingY));
}

void ToolTip::drawBackground(double w, double h) {
    // The tip's component size is its box, now and after any later measuring.
    setMeasuredWidth(w);
    setMeasuredHeight(h);
    setActualSize(w, h);
    Graphics& g = graphics();
    g.clear();
    if (isErrorTip()) {
        g.beginFill(kErrorFill);
        g.drawRect(0, 0, w, h);
        g.endFill();
        return;
    }
    // The border is drawn inside the box, so the tip's bounds are exactly w x h.
    g.lineStyle(1, kToolTipBorder);
    g.beginFill(kToolTipFill);
    g.drawRect(0.5, 0.5, w - 1, h - 1);
    g.endFill();
}

}  // namespace kalvo::platform
