#pragma once

#include <cstdint>

namespace kalvo {

// The one rule for what a VIP member pays.
class PriceUtils {
public:
    // The price less the discount percentage, rounded half up: price x (100 - discount) / 100.
    static int32_t getVipPrice(int32_t price, int32_t discountPercent);
};

}  // namespace kalvo
