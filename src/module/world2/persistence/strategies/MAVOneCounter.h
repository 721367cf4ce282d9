#pragma once

#include "module/world2/persistence/strategies/CounterStrategy.h"

namespace kalvo {

// The click counter: visitors raise its counter towards the product's goal. Its goal,
// acceleration, rewards and texts come from the product; the click-counter manager reads them
// from the object's properties. It has no editor.
class MAVOneCounter : public CounterStrategy {
public:
    static constexpr std::string_view TYPE = "MAVOneCounter";
    MAVOneCounter();
};

}  // namespace kalvo
