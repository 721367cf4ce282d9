#pragma once

#include <cstdint>

namespace kalvo {

// Actions the client adds to the server's HLObjectAction bits; each shares no bit with ENABLE 1,
// BOOST 2, CLICK 4 and TIME 8.
struct LocalHLObjectAction {
    // The reward of the item has run out and can be cleared.
    static constexpr int32_t REWARD_EXPIRED = 16;
};

}  // namespace kalvo
