/*
 * Adds an unread badge and a column of small pictures to a toolbar entry. The shown state of the
 * pictures is kept apart from the pictures themselves, so it can be switched before the children
 * exist; createChildren applies it at its end. Changes to the count or the counter's visibility
 * only raise a flag, and commitProperties then rewrites, resizes and redraws the badge.
 */
#include "uikit/view/toolbar/ToolbarItemWithCounter.h"

#include <algorithm>
#include <string>

#include "platform/display/Shape.h"

namespace kalvo {

// iconShown_ takes its size from the member, not from the moved-from parameter, so iconSources_
// must stay declared before it.
ToolbarItemWithCounter::ToolbarItemWithCounter(std::vector<Value> additionalIcons)
    : iconSources_(std::move(additionalIcons)), iconShown_(iconSources_.size(), false) {}

void ToolbarItemWithCounter::createChildren() {
    ToolbarItem::createChildren();
    if (badge_) return;
    for (std::size_t i = 0; i < iconSources_.size(); ++i) {
        auto icon = std::make_shared<ResourceImage>();
        icon->setSource(iconSources_[i]);
        icon->setWidth(ICON_SIZE);
        icon->setHeight(ICON_SIZE);
        // Stacks the pictures from the bottom edge upwards: with a height of 55, index 0 lands at
        // y 55 - 19 = 36 and index 1 at 55 - 38 = 17.
        icon->move(0, HEIGHT - (ICON_SIZE + ICON_GAP) * static_cast<double>(i + 1));
        icon->setMouseEnabled(false);
        icons_.push_back(icon);
        addChild(icon);
    }
    badge_ = std::make_shared<platform::Canvas>();
    badge_->setMouseEnabled(false);
    badge_->setMouseChildren(false);
    badge_->setHorizontalScrollPolicy(platform::ScrollPolicy::Off);
    badge_->setVerticalScrollPolicy(platform::ScrollPolicy::Off);
    badgeLabel_ = std::make_shared<Label>();
    badgeLabel_->setStyle(Text("color"), Value::fromUint(0xFFFFFF));
    badgeLabel_->setStyle(Text("fontSize"), Value(10));
    badgeLabel_->setStyle(Text("fontWeight"), Value(Text("bold")));
    badgeLabel_->setStyle(Text("textAlign"), Value(Text("center")));
    badgeLabel_->setSelectable(false);
    badge_->addChild(badgeLabel_);
    addChild(badge_);
    showIcons();
}

void ToolbarItemWithCounter::setUnreadCount(int32_t count) {
    if (count == unreadCount_) return;
    unreadCount_ = count;
    counterChanged_ = true;
    invalidateProperties();
}

void ToolbarItemWithCounter::setHasCounter(bool shown) {
    if (shown == hasCounter_) return;
    hasCounter_ = shown;
    counterChanged_ = true;
    invalidateProperties();
}

void ToolbarItemWithCounter::switchAdditionalIcon(std::size_t index, bool shown) {
    if (index >= iconShown_.size()) return;
    iconShown_[index] = shown;
    showIcons();
}

bool ToolbarItemWithCounter::isAdditionalIconShown(std::size_t index) const {
    return index < iconShown_.size() && iconShown_[index];
}

void ToolbarItemWithCounter::showIcons() {
    // icons_ is empty until createChildren has run and then has the same length as iconShown_, so
    // the shared index stays in range.
    for (std::size_t i = 0; i < icons_.size(); ++i) icons_[i]->setVisible(iconShown_[i]);
}

Text ToolbarItemWithCounter::countText(int32_t count) {
    // 99 still reads "99"; 100 is the first count to read "99+".
    if (count > MAX_SHOWN_COUNT) return Text(std::to_string(MAX_SHOWN_COUNT) + "+");
    return Text(std::to_string(count));
}

void ToolbarItemWithCounter::commitProperties() {
    ToolbarItem::commitProperties();
    // The flag starts true and is kept while there is no badge, so the first commit after creation
    // draws it even if no setter was called.
    if (!counterChanged_ || !badge_) return;
    counterChanged_ = false;
    badge_->setVisible(hasCounter_);
    const Text text = countText(unreadCount_);
    badgeLabel_->setText(text);
    // Found as the entry's counter, "<entry>Counter", by a skin or a test.
    if (!name().empty()) badgeLabel_->setName(Text(name().str() + "Counter"));
    // A pill that grows with the digits, its right edge at the entry's right edge.
    const double w = std::max(BADGE_MIN_WIDTH, 8.0 + 7.0 * static_cast<double>(text.view().size()));
    // One digit gives max(18, 8 + 7) = 18, two give 22, and "99+" gives 29, which puts the left
    // edge at 50 - 29 = 21.
    badge_->setWidth(w);
    badge_->setHeight(BADGE_HEIGHT);
    badge_->move(WIDTH - w, BADGE_TOP);
    badgeLabel_->setWidth(w);
    badgeLabel_->setHeight(BADGE_HEIGHT);
    badgeLabel_->move(0, 1);
    Graphics& g = badge_->graphics();
    // Removes the previous pill, which would show behind a narrower one when the count loses a
    // digit.
    g.clear();
    g.beginFill(BADGE_COLOR, 1);
    g.drawRoundRect(0, 0, w, BADGE_HEIGHT, BADGE_HEIGHT);
    g.endFill();
}

}  // namespace kalvo
