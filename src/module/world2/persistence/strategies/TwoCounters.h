#pragma once

#include "module/world2/persistence/strategies/CounterStrategy.h"

namespace kalvo {

// Two counters with an action text.
class TwoCounters : public CounterStrategy {
public:
    static constexpr std::string_view TYPE = "TwoCounters";
    TwoCounters();
};

}  // namespace kalvo
