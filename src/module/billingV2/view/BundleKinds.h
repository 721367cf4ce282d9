#pragma once

#include <string_view>

#include "platform/value/Object.h"

namespace kalvo {
class CoinsBundleAbstract;
}

namespace kalvo::billing {

// The kinds of coin bundle that the teasers show differently, tested in this order.
enum class BundleKind { Sms, Mobile, FacebookCredits, BromVesklar, Other };

BundleKind bundleKind(const CoinsBundleAbstract& bundle);
// The price in hundredths formatted in its currency with the toolbar's "currencySeperator".
Text formattedPrice(const Text& currency, int32_t price, bool noComma);
// Whether the bundle's formatted price always drops a zero fraction.
bool isNoComma(const CoinsBundleAbstract& bundle);

// The price text of the bundle's sticker: the SMS price text, the store's price text, or the
// price formatted in its currency ("currencySeperator" of "toolbar"); the partner portal's
// bundles show their price as plain digits.
Text stickerPrice(const CoinsBundleAbstract& bundle);

}  // namespace kalvo::billing
