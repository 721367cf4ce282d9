/*
 * Draws a progress bar by laying an empty-bar picture over the right end of a full coloured one.
 * The value setters store their input, recompute the share and ask for a redraw; the geometry is
 * settled in updateDisplayList(). Pictures and label may arrive in either order, so each is
 * checked before use.
 */
#include "module/groups/view/ContributionBar.h"

#include <algorithm>
#include <cmath>

#include "module/groups/view/GroupArtSupport.h"
#include "platform/ui/controls/Label.h"

namespace kalvo::groups {

void ContributionBar::createChildren() {
    label_ = std::make_shared<platform::Label>();
    // Text set before the label existed is applied here.
    label_->setText(text_);
    addChild(label_);
}

// Keeps the pictures below the label whichever came first: with just the label present, the
// background goes in at 0 and the overlay at 1, which pushes the label to 2. The index is capped
// at the child count.
void ContributionBar::replace(std::shared_ptr<platform::DisplayObject>& slot,
                              std::shared_ptr<platform::DisplayObject> next, int index) {
    if (slot && slot->parent().get() == this) removeChild(slot);
    slot = std::move(next);
    if (slot) addChildAt(slot, std::min<int>(index, numChildren()));
}

void ContributionBar::setBarClassName(Text name) {
    barClassName_ = std::move(name);
    const std::string_view n = barClassName_.isNull() ? std::string_view() : barClassName_.view();
    const char* picture = n == GREEN   ? "BarBackgroundGreenGroup"
                          : n == AMBER ? "BarBackgroundAmberGroup"
                          : n == RED   ? "BarBackgroundRedGroup"
                                       : nullptr;
    // Another name leaves the pictures as they are.
    if (!picture) return;
    replace(background_, makeGroupArt(picture), 0);
    replace(overlay_, makeGroupArt("BarEmptyGroups"), 1);
    invalidateDisplayList();
}

void ContributionBar::setCurrentProgressValue(double v) {
    current_ = v;
    updateShare();
}

void ContributionBar::setMaxProgressValue(double v) {
    max_ = v;
    updateShare();
}

void ContributionBar::updateShare() {
    const double s = current_ / max_;
    // 0 / 0 is not a number and counts as empty; 5 / 0 is infinite and is capped to full.
    share_ = std::isnan(s) ? 0 : std::min(s, 1.0);
    invalidateDisplayList();
}

void ContributionBar::setDisplayedProgressValue(Text text) {
    text_ = std::move(text);
    if (label_) label_->setText(text_);
    invalidateDisplayList();
}

void ContributionBar::measure() {
    setMeasuredWidth(DEFAULT_WIDTH);
    setMeasuredHeight(DEFAULT_HEIGHT);
}

void ContributionBar::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    if (background_) {
        background_->setX(0);
        background_->setY(0);
        background_->setWidth(w);
        background_->setHeight(h);
    }
    if (overlay_) {
        // With w = 100 and a share of 0.25, 75 is covered and the overlay starts at 25. The outer
        // min keeps a negative share from covering more than the whole bar.
        const double covered = std::min(w - w * share_, w);
        overlay_->setVisible(share_ < 1 && covered > 0);
        if (overlay_->visible()) {
            overlay_->setX(w - covered);
            overlay_->setY(0);
            overlay_->setWidth(covered);
            overlay_->setHeight(h);
        }
    }
    if (label_) {
        label_->setX(TEXT_INSET);
        label_->setY(0);
        label_->setActualSize(std::max(0.0, w - 2 * TEXT_INSET), h);
    }
}

}  // namespace kalvo::groups
