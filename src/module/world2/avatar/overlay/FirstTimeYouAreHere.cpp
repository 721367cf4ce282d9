/*
 * Builds a speech panel that takes its size from its label. createChildren makes the label,
 * measure adds the room around it, and updateDisplayList draws the shape and places the label
 * inside. The label is null until createChildren has run, so the other two check for it.
 */
#include "module/world2/avatar/overlay/FirstTimeYouAreHere.h"

#include <algorithm>

#include "module/world2/World2.texts.h"
#include "platform/display/Graphics.h"
#include "platform/ui/controls/Label.h"

namespace kalvo {

FirstTimeYouAreHere::FirstTimeYouAreHere() {
    setName(Text("youAreHere"));
    setMouseEnabled(false);
    setMouseChildren(false);
}

void FirstTimeYouAreHere::createChildren() {
    platform::UIComponent::createChildren();
    label_ = std::make_shared<platform::Label>();
    Text text = texts::world::youAreHere();
    // Without the locale text the panel still says what it is for.
    label_->setText(text.isNull() || text.empty() ? Text(texts::world::youAreHere.english) : text);
    addChild(label_);
}

void FirstTimeYouAreHere::measure() {
    const double w = label_ ? label_->getExplicitOrMeasuredWidth() : 0;
    const double h = label_ ? label_->getExplicitOrMeasuredHeight() : 0;
    setMeasuredWidth(w + 2 * PADDING);
    // Only the height includes the tip: a label of 60 by 16 measures 72 by 36.
    setMeasuredHeight(h + 2 * PADDING + TIP);
}

void FirstTimeYouAreHere::updateDisplayList(double w, double h) {
    platform::UIComponent::updateDisplayList(w, h);
    auto& g = graphics();
    g.clear();
    // The box ends where the tip begins, at 28 for a height of 36. A height below TIP would make
    // it negative, hence the lower bound of 0.
    const double box = std::max(0.0, h - TIP);
    g.lineStyle(1, BORDER);
    g.beginFill(FILL);
    g.drawRoundRect(0, 0, w, box, 8, 8);
    g.endFill();
    g.beginFill(FILL);
    g.moveTo(w / 2 - TIP, box);
    g.lineTo(w / 2, h);
    g.lineTo(w / 2 + TIP, box);
    g.endFill();
    if (label_) {
        label_->setActualSize(label_->getExplicitOrMeasuredWidth(), label_->getExplicitOrMeasuredHeight());
        label_->move(PADDING, PADDING);
    }
}

void FirstTimeYouAreHere::dispose() {
    if (auto parent = this->parent()) parent->removeChild(this);
}

}  // namespace kalvo
