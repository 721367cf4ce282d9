/*
 * Measures a badge's current value against the threshold of the level it is working towards.
 * relativeProgress gives the raw ratio, and progress narrows it to the cases where a ratio has a
 * meaning.
 */
#include "domain/profile/BadgeProgress.h"

#include <limits>

#include "domain/Profile.gen.h"
#include "domain/profile/Badge.gen.h"

namespace kalvo {

namespace {

bool is(const std::shared_ptr<BadgeStatus>& status, std::string_view text) {
    // A null status matches no level.
    return status && status->val().view() == text;
}

}  // namespace

bool BadgeProgress::isAchieved(const std::shared_ptr<BadgeStatus>& status) {
    return is(status, BadgeStatus::BRONZE_VALUE) || is(status, BadgeStatus::SILVER_VALUE) ||
           is(status, BadgeStatus::GOLD_VALUE);
}

bool BadgeProgress::announcesAchievement(const std::shared_ptr<BadgeStatus>& newStatus) {
    return isAchieved(newStatus);
}

namespace {

int32_t measuredAgainst(const DetailedBadge& badge, const BadgeThresholds& t) {
    const auto& status = badge.status();
    if (is(status, BadgeStatus::INITIAL_VALUE) || is(status, BadgeStatus::STARTED_VALUE)) return t.thresholdBronze();
    if (is(status, BadgeStatus::BRONZE_VALUE)) return t.thresholdSilver();
    // Silver, gold, a null status and unknown ones all end up here.
    return t.thresholdGold();
}

}  // namespace

double BadgeProgress::relativeProgress(const DetailedBadge& badge) {
    const auto& t = badge.thresholds();
    if (!t) return std::numeric_limits<double>::quiet_NaN();
    const int32_t threshold = measuredAgainst(badge, *t);
    const double value = badge.currentValue();
    if (threshold == 0) {
        // Spells out division by zero: 0 of 0 is NaN, 5 of 0 is infinity.
        if (value == 0) return std::numeric_limits<double>::quiet_NaN();
        return value > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    }
    // The ratio is not capped: 30 of 40 gives 0.75, 50 of 40 gives 1.25.
    return value / threshold;
}

std::optional<double> BadgeProgress::progress(const DetailedBadge& badge) {
    const auto& t = badge.thresholds();
    // The null test must come first, because measuredAgainst dereferences the thresholds.
    if (!t || is(badge.status(), BadgeStatus::GOLD_VALUE) || measuredAgainst(badge, *t) <= 0) return std::nullopt;
    return relativeProgress(badge);
}

}  // namespace kalvo
