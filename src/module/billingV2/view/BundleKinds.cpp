/*
 * Sorts coin bundles by their runtime type and works out the price text on a bundle's sticker.
 * stickerPrice asks bundleKind which source to use: a ready-made text, the local currency of
 * Facebook credits, plain digits, or the common formatting through the converter service.
 */
#include "module/billingV2/view/BundleKinds.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/Shared.gen.h"
#include "domain/support/BaseInterfaces.h"
#include "framework/billing/MobileBillingProvider.h"
#include "module/billingV2/model/PaymentRecords.h"
#include "module/billingV2/view/BillingTexts.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "texts/Shared.texts.h"

namespace kalvo::billing {

BundleKind bundleKind(const CoinsBundleAbstract& bundle) {
    // The first matching cast wins, so a type derived from another one listed here has to be
    // tested before its base.
    if (dynamic_cast<const CoinsBundleSMS*>(&bundle)) return BundleKind::Sms;
    if (dynamic_cast<const CoinsBundleMobile*>(&bundle)) return BundleKind::Mobile;
    if (dynamic_cast<const CoinsBundleFacebookCredits*>(&bundle)) return BundleKind::FacebookCredits;
    if (dynamic_cast<const CoinsBundleBromVesklar*>(&bundle)) return BundleKind::BromVesklar;
    return BundleKind::Other;
}

Text formattedPrice(const Text& currency, int32_t price, bool noComma) {
    auto converter = Contexts::available(contexts::ConverterUtil);
    // While the converter service is unavailable the price is an empty text.
    if (!converter) return Text("");
    return converter->as<IConverterUtil>().getFormatedPrice(texts::toolbar::currencySeperator(), currency, price,
                                                            noComma);
}

bool isNoComma(const CoinsBundleAbstract& bundle) {
    return dynamic_cast<const ICoinsBundleNoComma*>(&bundle) != nullptr;
}

Text stickerPrice(const CoinsBundleAbstract& bundle) {
    switch (bundleKind(bundle)) {
        case BundleKind::Sms:
            // The static casts rely on bundleKind having tested for exactly this type; keep the
            // two in step.
            return static_cast<const CoinsBundleSMS&>(bundle).smsPrice;
        case BundleKind::Mobile:
            return static_cast<const CoinsBundleMobile&>(bundle).mobilePrice;
        case BundleKind::FacebookCredits: {
            const auto& credits = static_cast<const CoinsBundleFacebookCredits&>(bundle);
            return formattedPrice(credits.localCurrency(), credits.localPrice(), false);
        }
        case BundleKind::BromVesklar:
            // No separator or currency is added: a price of 1999 reads "1999".
            return Text(std::to_string(bundle.price()));
        case BundleKind::Other:
            break;
    }
    // Reached only for Other, since the remaining cases return.
    return formattedPrice(bundle.currencyCode(), bundle.price(), isNoComma(bundle));
}

}  // namespace kalvo::billing
