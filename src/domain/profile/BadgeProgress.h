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
    // currentValue divided by the threshold of the next step (bronze from INITIAL, STARTED or no
    // status, silver from BRONZE, gold from SILVER); none at GOLD, without thresholds, or when
    // that threshold is not positive.
    static std::optional<double> progress(const DetailedBadge& badge);
};

}  // namespace kalvo
