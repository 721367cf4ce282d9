/*
 * Shows a caption and a formatted time side by side. The setters only store what they get and
 * raise a flag; commitProperties() later writes both texts into the labels, and measure() and
 * updateDisplayList() then size and place them. The value's text style can be changed from outside
 * through the counterStyleName style.
 */
#include "module/avatarContest/view/CountdownLabel.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "texts/Shared.texts.h"

namespace kalvo {

namespace {

// The gap counts only towards the measured width; the value is actually placed kValueOffset after
// the caption.
constexpr double kGap = 8;
constexpr double kValueOffset = 5;
constexpr double kValueXWithoutCaption = 12;

}  // namespace

CountdownLabel::CountdownLabel() = default;

void CountdownLabel::setCountDownName(Text v) {
    if (v == countDownName_) return;
    countDownName_ = std::move(v);
    nameChanged_ = true;
    invalidateProperties();
}

void CountdownLabel::setCountDownValue(std::vector<Text> v) {
    if (v == countDownValue_) return;
    countDownValue_ = std::move(v);
    valueChanged_ = true;
    invalidateProperties();
}

// The format changes how the same value reads, so the value is marked as changed to have its text
// built again.
void CountdownLabel::setFormateType(Text v) {
    formateType_ = std::move(v);
    valueChanged_ = true;
    invalidateProperties();
}

// Fewer than three parts give a null text, and any format but the standard one shows minutes and
// seconds only. In the standard format 48 hours still show as a clock, while 49 give floor(49 /
// 24) = 2 and the word for days. The negated comparison also sends hours that are not a number to
// the clock form.
Text CountdownLabel::getFormatedCountdown(const std::vector<Text>& value) const {
    if (value.size() < 3) return Text();
    const std::string h = value[0].str(), m = value[1].str(), s = value[2].str();
    if (formateType_ != STANDARD) return Text(m + " : " + s);
    const double hours = platform::toNumber(Value(value[0]));
    if (!(hours > 48)) return Text(h + " : " + m + " : " + s);
    const Text days = texts::toolbar::time_days();
    return Text(std::to_string(static_cast<long long>(std::floor(hours / 24))) + " " + days.str());
}

void CountdownLabel::createChildren() {
    caption_ = std::make_shared<platform::Label>();
    caption_->setName(Text("captionLabel"));
    caption_->setSelectable(false);
    caption_->setStyleName(Text("greyFont11"));
    addChild(caption_);
    value_ = std::make_shared<platform::Label>();
    value_->setSelectable(false);
    applyValueStyle();
    addChild(value_);
}

void CountdownLabel::applyValueStyle() {
    // A style can change before createChildren() has made the label; createChildren() applies the
    // style itself afterwards.
    if (!value_) return;
    const Value style = getStyle("counterStyleName");
    value_->setStyleName(style.isText() && !style.asText().empty() ? style.asText() : Text("whiteFont11"));
}

void CountdownLabel::styleChanged(const Text& name) {
    UIComponent::styleChanged(name);
    // A null name stands for a change of all styles, so the counter's style is read again then
    // too.
    if (name.isNull() || name == "counterStyleName") applyValueStyle();
}

void CountdownLabel::commitProperties() {
    UIComponent::commitProperties();
    const bool changed = nameChanged_ || valueChanged_;
    if (nameChanged_) caption_->setText(countDownName_);
    // An empty value is skipped, yet its flag is cleared below, so the old text stays until a new
    // value is set.
    if (valueChanged_ && !countDownValue_.empty()) value_->setText(getFormatedCountdown(countDownValue_));
    nameChanged_ = valueChanged_ = false;
    if (changed) {
        invalidateSize();
        invalidateDisplayList();
    }
}

void CountdownLabel::measure() {
    const double w = caption_->getExplicitOrMeasuredWidth() + value_->getExplicitOrMeasuredWidth() + kGap;
    const double h = caption_->getExplicitOrMeasuredHeight() + 2;
    setMeasuredWidth(w);
    setMeasuredMinWidth(w);
    setMeasuredHeight(h);
    setMeasuredMinHeight(h);
}

void CountdownLabel::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    const bool hasCaption = !countDownName_.isNull() && !countDownName_.view().empty();
    const double captionWidth = caption_->getExplicitOrMeasuredWidth();
    if (hasCaption) {
        caption_->setActualSize(captionWidth, caption_->getExplicitOrMeasuredHeight());
        caption_->move(0, 0);
    }
    // Without a caption the label is hidden and the value moves to a fixed x of 12.
    caption_->setVisible(hasCaption);
    value_->setActualSize(value_->getExplicitOrMeasuredWidth(), value_->getExplicitOrMeasuredHeight());
    value_->move(hasCaption ? captionWidth + kValueOffset : kValueXWithoutCaption, 0);
}

}  // namespace kalvo
