#pragma once

#include <memory>
#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

class BetLevel;

// The chip stack shown above an avatar at the roulette table, by the size of the stake.
class BetLevelChips {
public:
    static constexpr std::string_view kBundle = "world";

    // The key of the stack's text in the world texts: ONE "rouletteBet1", TWO "rouletteBet2",
    // THREE and FOUR "rouletteBet3"; null (no chips) for ZERO, a null or an unknown level.
    static Text textKey(const std::shared_ptr<BetLevel>& level);
};

}  // namespace kalvo
