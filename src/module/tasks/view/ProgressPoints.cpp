/*
 * Shows one amount as an icon followed by a label, for the three kinds of points. The setters only
 * store values and invalidate; commitProperties later turns them into the label's text and the
 * badge's level. measure and updateDisplayList both start the label at iconWidth() plus the gap,
 * so the space asked for matches the space used. Icon and label exist only after createChildren,
 * which is why the later steps test them for null.
 */
#include "module/tasks/view/ProgressPoints.h"

#include <algorithm>
#include <cmath>

#include "domain/profile/FameLevelTable.h"
#include "domain/profile/PrestigeTable.h"
#include "uikit/view/controls/AmountText.h"
#include "uikit/view/images/LevelBadges.h"

namespace kalvo {

namespace {

// The helps' icon: a red and white life buoy.
class Buoy : public platform::UIComponent {
protected:
    void measure() override {
        setMeasuredWidth(ProgressPoints::ICON_SIZE);
        setMeasuredHeight(ProgressPoints::ICON_SIZE);
    }
    void updateDisplayList(double w, double h) override {
        UIComponent::updateDisplayList(w, h);
        // The discs are painted over one another, so their order matters: at 22 by 22 the radii
        // are 11, 7.7 and 4.95, which leaves a red ring, a white ring and a red centre.
        const double r = std::min(w, h) / 2;
        auto& g = graphics();
        g.clear();
        g.beginFill(0xE8282B);
        g.drawCircle(r, r, r);
        g.endFill();
        g.beginFill(0xFFFFFF);
        g.drawCircle(r, r, r * 0.7);
        g.endFill();
        g.beginFill(0xE8282B);
        g.drawCircle(r, r, r * 0.45);
        g.endFill();
    }
};

}  // namespace

ProgressPoints::ProgressPoints(Kind kind) : kind_(kind) {
    // An icon and a number: the name is what a press finds the display by.
    setName(Text(kind == Kind::Fame     ? "famePointsDisplay"
                 : kind == Kind::Social ? "socialPointsDisplay"
                                        : "helpsDisplay"));
}

void ProgressPoints::setPoints(double points) {
    // An unchanged amount costs no new commit. The field starts at 0, so setting 0 on a fresh
    // display does nothing.
    if (points == points_) return;
    points_ = points;
    invalidateProperties();
}

void ProgressPoints::setMaxProgress(double maximum) {
    maxProgress_ = maximum;
    invalidateProperties();
}

int32_t ProgressPoints::shownLevel() const {
    switch (kind_) {
        case Kind::Fame:
            return FameLevelTable::levelOf(points_);
        case Kind::Social:
            return PrestigeTable::prestigeOf(points_);
        case Kind::Helps:
            return 0;
    }
    return 0;
}

Text ProgressPoints::text() const {
    switch (kind_) {
        case Kind::Fame:
            return AmountText::famepoints(points_);
        case Kind::Social:
            return AmountText::socialpoints(points_);
        case Kind::Helps:
            break;
    }
    std::string shown = std::to_string(static_cast<int64_t>(std::floor(points_)));
    // The maximum is tested for NaN before the cast, because converting NaN to an integer is
    // undefined. A count of 4.9 with a maximum of 10 reads "4 / 10"; without a maximum it reads
    // "4".
    if (!std::isnan(maxProgress_)) shown += " / " + std::to_string(static_cast<int64_t>(std::floor(maxProgress_)));
    return Text(shown);
}

void ProgressPoints::startStarAnimation() {
    ++starAnimations_;
    // The count above rises even when nothing can shine: the cast gives null for the buoy and for
    // an icon not yet made.
    if (auto badge = std::dynamic_pointer_cast<BaseLevelComponent>(icon_)) badge->startAnimation();
}

std::shared_ptr<ProgressPoints> ProgressPoints::twin() const {
    auto popup = std::make_shared<ProgressPoints>(kind_);
    // Fields are copied directly, as the new display has no children to refresh yet. Its animation
    // flag and star count start afresh.
    popup->points_ = points_;
    popup->maxProgress_ = maxProgress_;
    return popup;
}

void ProgressPoints::createChildren() {
    switch (kind_) {
        case Kind::Fame:
            icon_ = std::make_shared<LevelStar>();
            break;
        case Kind::Social:
            icon_ = std::make_shared<PrestigeUI>();
            break;
        case Kind::Helps:
            icon_ = std::make_shared<Buoy>();
            break;
    }
    if (auto badge = std::dynamic_pointer_cast<BaseLevelComponent>(icon_)) badge->setWidth(ICON_SIZE);
    addChild(icon_);
    label_ = std::make_shared<platform::Label>();
    addChild(label_);
}

void ProgressPoints::commitProperties() {
    if (label_) label_->setText(text());
    if (auto badge = std::dynamic_pointer_cast<BaseLevelComponent>(icon_))
        if (badge->level() != shownLevel()) badge->setLevel(shownLevel());
}

void ProgressPoints::measure() {
    if (!label_) return;
    setMeasuredWidth(iconWidth() + ICON_GAP + label_->getExplicitOrMeasuredWidth());
    setMeasuredHeight(std::max(ICON_SIZE, label_->getExplicitOrMeasuredHeight()));
}

double ProgressPoints::iconWidth() const {
    // The prestige badge writes its number on a bar to its right: the amount follows the bar.
    const double drawn = icon_ ? icon_->getBounds(this).width : 0;
    // Never narrower than ICON_SIZE, even with no icon or one that has drawn nothing. A badge
    // drawn 40.2 wide counts as 41, so the label starts at 44.
    return std::ceil(std::max(ICON_SIZE, drawn));
}

void ProgressPoints::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    if (icon_) {
        // Centres the icon on a whole pixel: a height of 31 gives 4.5, floored to 4.
        icon_->move(0, std::floor((h - ICON_SIZE) / 2));
        // A badge scales itself to its width; the buoy is drawn at the size it is given.
        if (!std::dynamic_pointer_cast<BaseLevelComponent>(icon_)) icon_->setActualSize(ICON_SIZE, ICON_SIZE);
    }
    if (!label_) return;
    const double labelHeight = label_->getExplicitOrMeasuredHeight();
    const double left = iconWidth() + ICON_GAP;
    label_->move(left, std::floor((h - labelHeight) / 2));
    // When the width is smaller than the label's start, the label gets width 0 instead of a
    // negative one.
    label_->setActualSize(std::max(0.0, w - left), labelHeight);
}

}  // namespace kalvo
