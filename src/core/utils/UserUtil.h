#pragma once

#include <cstdint>

namespace kalvo {

// The levels from which parts of the interface and some features are offered (compared with the
// level of the own compact profile), and the level for an amount of fame points.
class UserUtil {
public:
    // The toolbar's events, groups and inventory entries and the own room panel's expanded form.
    static constexpr uint32_t EXPANDED_UI_MIN_LEVEL = 5;
    static constexpr uint32_t EVENTS_MIN_LEVEL = 5;
    static constexpr uint32_t GROUPING_MIN_LEVEL = 20;
    // Sending gifts.
    static constexpr uint32_t GIFT_MIN_LEVEL = 30;

    // The last level whose barrier the points reach: 0 to 400. The highest barriers lie above
    // 2^31, so the points are unsigned throughout.
    static uint32_t calculateLevel(uint32_t points);
};

}  // namespace kalvo
