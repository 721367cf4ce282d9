#include "module/premiumMembership/model/SubscriptionBundleAir.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kalvo::premiumMembership {

Text SubscriptionBundleAir::pricePerMonthText() const {
    // A period of no months would divide by zero: it counts as one month.
    const double months = std::max<int32_t>(durationMonth, 1);
    const double perMonth = price / months / 100;
    char digits[48];
    std::snprintf(digits, sizeof digits, "%.2f", perMonth);
    return Text(digits + currencySymbol.str());
}

int32_t SubscriptionBundleAir::savingPercent() const {
    const double percent = std::round(saving * 100 * 1e6) / 1e6;
    if (!std::isfinite(percent)) return 0;
    return static_cast<int32_t>(std::ceil(percent));
}

}  // namespace kalvo::premiumMembership
