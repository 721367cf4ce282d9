/*
 * Holds an amount and shows it in a label, with the kind given at construction choosing the text
 * format and the step table. Setters store the value and invalidate the properties;
 * commitProperties then writes text() to the label, and measure takes the label's size as its own.
 */
#include "module/tasks/ProgressPoints.h"

#include <cmath>

#include "domain/profile/FameLevelTable.h"
#include "domain/profile/PrestigeTable.h"
#include "uikit/AmountText.h"

namespace kalvo {

ProgressPoints::ProgressPoints(Kind kind) : kind_(kind) {}

void ProgressPoints::setPoints(double points) {
    // An unchanged amount causes no new commit.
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
    // Only helps get here. Both numbers are rounded down, so 3.7 with a maximum of 10 reads "3 /
    // 10"; while the maximum is NaN, only the count is shown.
    std::string shown = std::to_string(static_cast<int64_t>(std::floor(points_)));
    if (!std::isnan(maxProgress_)) shown += " / " + std::to_string(static_cast<int64_t>(std::floor(maxProgress_)));
    return Text(shown);
}

// The copy starts with its own star count of 0 and not animating, and it has no label until its
// children are created.
std::shared_ptr<ProgressPoints> ProgressPoints::twin() const {
    auto popup = std::make_shared<ProgressPoints>(kind_);
    popup->points_ = points_;
    popup->maxProgress_ = maxProgress_;
    return popup;
}

void ProgressPoints::createChildren() {
    label_ = std::make_shared<platform::Label>();
    addChild(label_);
}

void ProgressPoints::commitProperties() {
    if (label_) label_->setText(text());
}

void ProgressPoints::measure() {
    if (!label_) return;
    setMeasuredWidth(label_->getExplicitOrMeasuredWidth());
    setMeasuredHeight(label_->getExplicitOrMeasuredHeight());
}

}  // namespace kalvo
