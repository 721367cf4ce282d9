#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

class TrackUserActionType;

// Reports user actions for tracking through the profile service's "trackUserAction" without
// waiting for the reply. Views of offers (VIRAL_HOOK_VIEW) are sampled: only a draw of 5 from
// 1..10 is sent; every other kind is sent each time.
class UserActionTracking {
public:
    using Send =
        std::function<void(const std::shared_ptr<TrackUserActionType>& type, const Text& object, const Text& funnel)>;
    // A uniform whole number from lo to hi, both included.
    using Draw = std::function<int64_t(int64_t lo, int64_t hi)>;

    static constexpr int kFrameRateValues = 60;

    UserActionTracking(Send send, Draw draw);

    // Whether the report was sent.
    bool track(const std::shared_ptr<TrackUserActionType>& type, const Text& object, const Text& funnel);

    // A task's sort position: from 100 on, a random 0..99 is added when the tasks load.
    int32_t taskOrder(int32_t order) const;

    // The two texts of a frame-rate report: the last 60 values, comma-separated, and the room id,
    // ";" and the number of users in the room ("unknown" for the room without user data).
    static Text frameRateValues(std::span<const double> values);
    static Text frameRateRoom(const Text& roomId, bool hasUserData, int userCount);

private:
    Send send_;
    Draw draw_;
};

}  // namespace kalvo
