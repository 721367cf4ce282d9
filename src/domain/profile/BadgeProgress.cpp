#include "domain/profile/BadgeProgress.h"

#include "domain/Profile.gen.h"
#include "domain/profile/Badge.gen.h"

namespace kalvo {

namespace {

bool is(const std::shared_ptr<BadgeStatus>& status, std::string_view text) {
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

std::optional<double> BadgeProgress::progress(const DetailedBadge& badge) {
    const auto& t = badge.thresholds();
    if (!t || is(badge.status(), BadgeStatus::GOLD_VALUE)) return std::nullopt;
    int32_t next = t->thresholdBronze();
    if (is(badge.status(), BadgeStatus::BRONZE_VALUE)) next = t->thresholdSilver();
    if (is(badge.status(), BadgeStatus::SILVER_VALUE)) next = t->thresholdGold();
    if (next <= 0) return std::nullopt;
    return static_cast<double>(badge.currentValue()) / next;
}

}  // namespace kalvo
