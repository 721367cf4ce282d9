/*
 * Covers its area with a tinted backdrop and centres a message box on it. The setters for key,
 * bundle and values only store and invalidate; commitProperties then resolves the text, and the
 * layout pass sizes the box to that text. Derived classes supply the backdrop's opacity and the
 * buttons.
 */
#include "module/groups/view/GroupMessageBox.h"

#include <algorithm>
#include <cmath>

#include "platform/display/Stage.h"
#include "platform/ui/resources/ResourceManager.h"
#include "texts/Texts.gen.h"

namespace kalvo::groups {

GroupMessageBox::GroupMessageBox(double backdropAlpha)
    : backdropAlpha_(backdropAlpha),
      icon_(std::make_shared<platform::Image>()),
      text_(std::make_shared<platform::TextControl>()) {
    text_->setSelectable(false);
    text_->setStyle(Text("textAlign"), Value(Text("center")));
    text_->setWidth(TEXT_WIDTH);
}

// The buttons have to be in buttons_ before this runs: later ones would be positioned by the
// layout but not added as children here.
void GroupMessageBox::createChildren() {
    UIComponent::createChildren();
    addChild(icon_);
    addChild(text_);
    for (const auto& b : buttons_) {
        b->setWidth(BUTTON_WIDTH);
        addChild(b);
    }
}

void GroupMessageBox::setResource(const Text& key) {
    resource_ = key;
    invalidateProperties();
}

void GroupMessageBox::setBundle(const Text& bundle) {
    bundle_ = bundle;
    invalidateProperties();
}

void GroupMessageBox::setImageSource(const Value& source) {
    imageSource_ = source;
    icon_->setSource(source);
}

void GroupMessageBox::setResourceValues(std::vector<Text> values) {
    resourceValues_ = std::move(values);
    invalidateProperties();
}

// Resolved afresh on each call, so it reflects new values even before commitProperties has passed
// them to the control.
Text GroupMessageBox::text() const {
    std::vector<Value> values;
    for (const auto& v : resourceValues_) values.push_back(Value(v));
    return texts::resources().getString(bundle_, resource_, values);
}

void GroupMessageBox::commitProperties() {
    UIComponent::commitProperties();
    // Plain text: a name among the values is shown as typed.
    text_->setText(text());
}

// A stage smaller than the box does not shrink it: 320 by 480 measures as 350 by 480.
void GroupMessageBox::measure() {
    UIComponent::measure();
    const auto* screen = stage();
    setMeasuredWidth(screen ? std::max(BOX_WIDTH, static_cast<double>(screen->stageWidth())) : BOX_WIDTH);
    setMeasuredHeight(screen ? std::max(BOX_MIN_HEIGHT, static_cast<double>(screen->stageHeight())) : BOX_MIN_HEIGHT);
}

void GroupMessageBox::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    g.beginFill(0x000000, backdropAlpha_);
    g.drawRect(0, 0, w, h);
    g.endFill();
    // The text has to be measured before its height is read, since the box and everything below
    // the text depend on it.
    text_->validateSize();
    const double textHeight = text_->getExplicitOrMeasuredHeight();
    // The fixed parts add up to 104, so text up to 71 high fits the minimum of 175; a height of
    // 100 gives a box of 204.
    const double boxHeight = std::max(BOX_MIN_HEIGHT, 10 + 40 + 10 + textHeight + 10 + 24 + 10);
    const double x = std::round((w - BOX_WIDTH) / 2), y = std::round((h - boxHeight) / 2);
    g.beginGradientFill(platform::GradientType::Linear, {0x5A6E82, 0x2E3B48}, {1, 1}, {0, 255});
    g.drawRoundRect(x, y, BOX_WIDTH, boxHeight, 6);
    g.endFill();
    icon_->setActualSize(40, 40);
    icon_->move(x + (BOX_WIDTH - 40) / 2, y + 10);
    text_->setActualSize(TEXT_WIDTH, textHeight);
    text_->move(x + (BOX_WIDTH - TEXT_WIDTH) / 2, y + 60);
    // There is no gap after the last button: two buttons take 2 * 130 - 10 = 250 and start 50
    // inside the box.
    const double rowWidth = static_cast<double>(buttons_.size()) * (BUTTON_WIDTH + 10) - 10;
    double bx = x + (BOX_WIDTH - rowWidth) / 2;
    for (const auto& b : buttons_) {
        b->setActualSize(BUTTON_WIDTH, 24);
        b->move(bx, y + boxHeight - 34);
        bx += BUTTON_WIDTH + 10;
    }
}

}  // namespace kalvo::groups
