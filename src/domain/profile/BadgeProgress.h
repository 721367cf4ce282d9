#pragma once

#include <memory>
#include <optional>

namespace kalvo {

class BadgeStatus;
class DetailedBadge;

// The steps of a badge: achieved from bronze on; progress measured toward the next step.
class BadgeProgress {
public:
    // BRONZE, SILVER or GOLD, by text.
    static bool isAchieved(const std::shared_ptr<BadgeStatus>& status);
    // A pushed update announces an achievement only for a new BRONZE, SILVER or GOLD step.
    static bool announcesAchievement(const std::shared_ptr<BadgeStatus>& newStatus);
    // currentValue divided by the threshold it is measured against: bronze from INITIAL or
    // STARTED, silver from BRONZE, gold from SILVER, GOLD or no status. A real quotient: NaN for
    // 0 / 0 or without thresholds, infinite for a threshold of 0.
    static double relativeProgress(const DetailedBadge& badge);
    // The same quotient toward a next step: none at GOLD (there is none), without thresholds, or
    // when that threshold is not positive.
    static std::optional<double> progress(const DetailedBadge& badge);
};

}  // namespace kalvo
