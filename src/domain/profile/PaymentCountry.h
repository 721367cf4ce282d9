#pragma once

#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

class MyProfileInfo;

// The country by which the payment windows choose their methods, and a country's display key.
class PaymentCountry {
public:
    static constexpr std::string_view kBundle = "toolbar";
    static constexpr std::string_view kFallback = "US";

    // The key of a country's name in the bundle "toolbar": "Country" followed by its text.
    static Text displayKey(std::string_view code);
    // The present location when known, else the profile's country, else the fallback. Null,
    // empty and "UNKNOWN" count as not known.
    static Text choose(const Text& currentCountry, const Text& country, std::string_view fallback = kFallback);
    static Text of(const MyProfileInfo& profile);
    // The pay-by-call window falls back to OTHER instead of "US".
    static Text forPayByCall(const MyProfileInfo& profile);
};

}  // namespace kalvo
