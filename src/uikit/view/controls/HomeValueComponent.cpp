/*
 * Lays out an icon, a formatted value and an optional factor in one row that acts as a single
 * button. The setters store their data and raise textsChanged_; commitProperties turns it into
 * label texts, measure sizes the row from those labels, and updateDisplayList places the parts in
 * the same order.
 */
#include "uikit/view/controls/HomeValueComponent.h"

#include <algorithm>
#include <cmath>

#include "platform/value/Coerce.h"
#include "uikit/view/images/HomeValueArt.h"
#include "uikit/view/toolbar/ToolbarItem.h"

namespace kalvo {

HomeValueComponent::HomeValueComponent() {
    setButtonMode(true);
    setUseHandCursor(true);
    // The labels are part of the one clickable view.
    setMouseChildren(false);
}

HomeValueComponent::~HomeValueComponent() = default;

void HomeValueComponent::setValue(double v) {
    if (v == value_) return;
    value_ = v;
    textsChanged_ = true;
    invalidateProperties();
    invalidateSize();
}

void HomeValueComponent::setHappyHour(std::shared_ptr<const IHappyHourFactor> happyHour) {
    happyHour_ = std::move(happyHour);
    // Not compared with the old object: passing the same one again makes commitProperties read its
    // factor anew.
    textsChanged_ = true;
    invalidateProperties();
    invalidateSize();
}

void HomeValueComponent::createChildren() {
    picture_ = std::make_shared<RewardIconHomeValue>();
    // The scale is the wanted size over the art's own, so the picture ends up ICON_SIZE wide and
    // high.
    picture_->setScaleX(ICON_SIZE / RewardIconHomeValue::SIZE);
    picture_->setScaleY(ICON_SIZE / RewardIconHomeValue::SIZE);
    addChild(picture_);
    valueLabel_ = std::make_shared<platform::Label>();
    addChild(valueLabel_);
    factorLabel_ = std::make_shared<platform::Label>();
    addChild(factorLabel_);
}

void HomeValueComponent::commitProperties() {
    platform::UIComponent::commitProperties();
    // Before the labels exist the flag stays raised, so a value set early is still written once
    // they are made.
    if (!textsChanged_ || !valueLabel_) return;
    textsChanged_ = false;
    valueLabel_->setText(HomeValueFormatter().format(value_));
    // Without a happy hour the label is hidden and emptied; a factor of 2 shows as "x2".
    factorLabel_->setVisible(happyHour_ != nullptr);
    factorLabel_->setText(happyHour_ ? Text("x" + platform::toDisplayText(Value(happyHour_->factor())).str()) : Text());
}

void HomeValueComponent::measure() {
    // The labels may have just received new texts; validating them first keeps the widths below
    // from being those of the old ones.
    valueLabel_->validateNow();
    factorLabel_->validateNow();
    double w = ICON_SIZE + GAP + valueLabel_->getExplicitOrMeasuredWidth();
    double h = std::max(ICON_SIZE, valueLabel_->getExplicitOrMeasuredHeight());
    // The factor adds its gap and width only while it is shown. The height comes from the icon and
    // the value alone.
    if (happyHour_) w += GAP + factorLabel_->getExplicitOrMeasuredWidth();
    setMeasuredWidth(w);
    setMeasuredHeight(h);
}

void HomeValueComponent::updateDisplayList(double w, double h) {
    platform::UIComponent::updateDisplayList(w, h);
    picture_->setX(0);
    picture_->setY(std::round((h - ICON_SIZE) / 2));
    // Must match the sum in measure: icon, gap, value, gap, factor. Each part is centred on its
    // own height and rounded to whole pixels.
    const double vw = valueLabel_->getExplicitOrMeasuredWidth(), vh = valueLabel_->getExplicitOrMeasuredHeight();
    valueLabel_->move(ICON_SIZE + GAP, std::round((h - vh) / 2));
    valueLabel_->setActualSize(vw, vh);
    const double fw = factorLabel_->getExplicitOrMeasuredWidth(), fh = factorLabel_->getExplicitOrMeasuredHeight();
    factorLabel_->move(ICON_SIZE + GAP + vw + GAP, std::round((h - fh) / 2));
    factorLabel_->setActualSize(fw, fh);
    // The whole box takes the pointer, the gaps too.
    graphics().clear();
    // An alpha of 0 draws nothing visible but still gives the component a surface that the pointer
    // can hit.
    graphics().beginFill(0, 0);
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();
}

}  // namespace kalvo
