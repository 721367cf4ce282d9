/*
 * Wraps a push button, lays a numbered badge over it and passes icon, enabled state and tooltip on
 * to the button. The setters write straight to children made in the constructor, so they work
 * before those are attached and need no commit pass.
 */
#include "module/petProfile/PetCategoryButton.h"

#include <cmath>
#include <string>

#include "platform/ui/controls/Label.h"
#include "platform/value/Coerce.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo {

PetCategoryButton::PetCategoryButton()
    : button_(std::make_shared<uikit::Button>()),
      badge_(std::make_shared<LazyImage>()),
      badgeLabel_(std::make_shared<platform::Label>()) {
    button_->setStyleName(Text("buttonRound"));
    // Badge and number lie over the button's corner; without the mouse switched off they would
    // catch the clicks meant for it.
    badge_->setMouseEnabled(false);
    badge_->setSource(Value(Text("com.kalvo.uikit.assets::PetProfilePaw")));
    badgeLabel_->setMouseEnabled(false);
    badgeLabel_->setSelectable(false);
    badgeLabel_->setStyle(Text("textAlign"), Value(Text("center")));
    badgeLabel_->setStyle(Text("fontSize"), Value(9));
}

PetCategoryButton::~PetCategoryButton() = default;

void PetCategoryButton::setIconClass(Value icon) {
    iconClass_ = std::move(icon);
    button_->setIcon(iconClass_);
}

void PetCategoryButton::setGreenBoxContent(double v) {
    greenBoxContent_ = v;
    // NaN or an infinite value empties the text; the badge picture stays.
    badgeLabel_->setText(std::isfinite(v) ? platform::toDisplayText(Value(v)) : Text(""));
}

void PetCategoryButton::setEnabled(bool v) {
    UIComponent::setEnabled(v);
    // The button shows its own disabled look; the container adds no veil and takes no clicks.
    button_->setEnabled(v);
    setMouseChildren(v);
    setAlpha(1);
}

void PetCategoryButton::setToolTip(const Text& t) {
    UIComponent::setToolTip(t);
    button_->setToolTip(t);
}

void PetCategoryButton::createChildren() {
    if (button_->parent()) return;
    // The button is added first, so that the badge and then its number are drawn above it.
    addChild(button_);
    addChild(badge_);
    addChild(badgeLabel_);
}

void PetCategoryButton::measure() {
    setMeasuredWidth(60);
    setMeasuredHeight(HEIGHT);
}

void PetCategoryButton::updateDisplayList(double w, double h) {
    button_->setActualSize(w, h);
    // At 60 by 43 the badge starts at 44, 27 and ends flush with the corner.
    badge_->move(w - BADGE, h - BADGE);
    badge_->setActualSize(BADGE, BADGE);
    badgeLabel_->move(w - BADGE, h - BADGE);
    badgeLabel_->setActualSize(BADGE, BADGE);
}

}  // namespace kalvo
