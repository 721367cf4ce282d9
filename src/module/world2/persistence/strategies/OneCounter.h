#pragma once

#include "module/world2/persistence/strategies/CounterStrategy.h"

namespace kalvo {

// A counter with an action text that the owner may be allowed to edit.
class OneCounter : public CounterStrategy {
public:
    static constexpr std::string_view TYPE = "OneCounter";
    OneCounter();
};

}  // namespace kalvo
