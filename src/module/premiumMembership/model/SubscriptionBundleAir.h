#pragma once

#include <cstdint>
#include <limits>

#include "platform/value/Object.h"

namespace kalvo::premiumMembership {

// One gold VIP subscription offer of the apps' VIP dialog: reported by the app store on mobile,
// made from the server's gold VIP bundle on the desktop.
class SubscriptionBundleAir : public Object {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The store's product id; on the desktop the gold VIP bundle's id as text.
    Text shopID;
    // In hundredths of the currency; NaN while unknown.
    double price = std::numeric_limits<double>::quiet_NaN();
    // The price as shown, currency included.
    Text mobilePrice;
    // Written directly behind amounts computed from price; on the desktop the currency code.
    Text currencySymbol;
    int32_t coins = 0;
    // Months per period; 1 is the monthly offer.
    int32_t durationMonth = 0;
    // The user's running subscription.
    bool active = false;
    // The fraction saved (0.25: 25 %).
    double saving = 0;
    // The gold bundle's query for payment pages (desktop only).
    Text orderCoinsUrlQuery;

    // price / durationMonth / 100 with two decimals, then currencySymbol ("8.33€").
    Text pricePerMonthText() const;
    // The saving in whole percent, rounded up; a product that is a whole number only through
    // the binary error of saving × 100 (0.07 × 100) counts as that whole number.
    int32_t savingPercent() const;
};

}  // namespace kalvo::premiumMembership
