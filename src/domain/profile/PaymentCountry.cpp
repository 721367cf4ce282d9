/*
 * Picks a country code from a profile by trying the present location, then the profile's country,
 * then a fallback, and builds display keys.
 */
#include "domain/profile/PaymentCountry.h"

#include <string>

#include "domain/profile/Country.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"

namespace kalvo {

namespace {

bool known(const Text& code) {
    // Null is ruled out before the text is viewed.
    return !code.isNull() && !code.view().empty() && code.view() != Country::UNKNOWN_VALUE;
}

}  // namespace

Text PaymentCountry::displayKey(std::string_view code) {
    return Text("Country" + std::string(code));
}

Text PaymentCountry::choose(const Text& currentCountry, const Text& country, std::string_view fallback) {
    // With "UNKNOWN" here and "DE" as country, the result is "DE".
    if (known(currentCountry)) return currentCountry;
    if (known(country)) return country;
    return Text(std::string(fallback));
}

Text PaymentCountry::of(const MyProfileInfo& profile) {
    return choose(profile.currentCountry(), profile.country());
}

Text PaymentCountry::forPayByCall(const MyProfileInfo& profile) {
    return choose(profile.currentCountry(), profile.country(), Country::OTHER_VALUE);
}

}  // namespace kalvo
