#pragma once

namespace kalvo {

// How purchases turn into fame points: fame points per coin, and coins per dime. Client settings
// of the runtime; every shop reads them here.
struct ShopValueSettings {
    static constexpr double DEFAULT_COINS_FAMEPOINTS = 1;
    static constexpr double DEFAULT_DIMES_VALUE_FACTOR = 10;

    double COINS_FAMEPOINTS = DEFAULT_COINS_FAMEPOINTS;
    double DIMES_VALUE_FACTOR = DEFAULT_DIMES_VALUE_FACTOR;

    // The settings of the current runtime.
    static ShopValueSettings& current();
};

}  // namespace kalvo
