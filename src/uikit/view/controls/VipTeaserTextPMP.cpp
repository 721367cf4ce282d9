/*
 * Paints the band and the round mark on the component's own graphics and leaves the text to a
 * child label. A changed text goes to the label through commitProperties(), while the two flags
 * only need a redraw. The mark sits in the column to the left of the label.
 */
#include "uikit/view/controls/VipTeaserTextPMP.h"

#include "platform/display/Graphics.h"

namespace kalvo {

namespace {
constexpr double MARK_SIZE = 10;
constexpr double TEXT_X = 28;
}  // namespace

VipTeaserTextPMP::VipTeaserTextPMP() {
    setMouseChildren(false);
}

void VipTeaserTextPMP::setText(const Text& text) {
    if (text == text_) return;
    text_ = text;
    invalidateProperties();
}

void VipTeaserTextPMP::setHasRowBackground(bool has) {
    if (has == hasRowBackground_) return;
    hasRowBackground_ = has;
    invalidateDisplayList();
}

void VipTeaserTextPMP::setIsForGoldMembersOnly(bool gold) {
    if (gold == isForGoldMembersOnly_) return;
    isForGoldMembersOnly_ = gold;
    invalidateDisplayList();
}

void VipTeaserTextPMP::createChildren() {
    platform::UIComponent::createChildren();
    if (label_) return;
    label_ = std::make_shared<platform::Label>();
    label_->setName(Text("teaserText"));
    label_->setTruncateToFit(true);
    addChild(label_);
}

void VipTeaserTextPMP::commitProperties() {
    platform::UIComponent::commitProperties();
    // Set as HTML, so tags in the text act as formatting.
    if (label_) label_->setHtmlText(text_);
}

void VipTeaserTextPMP::measure() {
    platform::UIComponent::measure();
    setMeasuredWidth(300);
    setMeasuredHeight(ROW_HEIGHT);
}

void VipTeaserTextPMP::updateDisplayList(double w, double h) {
    platform::UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    if (hasRowBackground_) {
        g.beginFill(isForGoldMembersOnly_ ? GOLD_ROW_COLOR : ROW_COLOR);
        g.drawRect(0, 0, w, h);
        g.endFill();
    }
    g.beginFill(isForGoldMembersOnly_ ? GOLD_MARK_COLOR : MARK_COLOR);
    // Centred in the 28 px column before the text: x is 14 and the radius 5, so it spans 9 to 19.
    g.drawCircle(TEXT_X / 2, h / 2, MARK_SIZE / 2);
    g.endFill();
    if (label_) {
        label_->move(TEXT_X, 0);
        // A row narrower than that column gives the label width 0, not a negative one.
        label_->setActualSize(std::max(0.0, w - TEXT_X), h);
    }
}

}  // namespace kalvo
