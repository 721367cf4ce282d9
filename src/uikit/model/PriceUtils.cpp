/*
 * Adds 0.5 and floors: 25 less 10 percent is 22.5, which gives 23.
 */
#include "uikit/model/PriceUtils.h"

#include <cmath>

namespace kalvo {

int32_t PriceUtils::getVipPrice(int32_t price, int32_t discountPercent) {
    return static_cast<int32_t>(std::floor(static_cast<double>(price) * (100.0 - discountPercent) / 100.0 + 0.5));
}

}  // namespace kalvo
