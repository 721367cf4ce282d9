#include "module/billingV2/view/BundleKinds.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/context/Contexts.h"
#include "domain/Shared.gen.h"
#include "module/billingV2/model/MobileBillingProvider.h"
#include "module/billingV2/model/PaymentRecords.h"
#include "module/billingV2/view/BillingTexts.h"
#include "platform/value/Coerce.h"

namespace kalvo::billing {

namespace {

std::string_view simpleName(std::string_view qualified) {
    const auto cut = qualified.find_last_of(".:");
    return cut == std::string_view::npos ? qualified : qualified.substr(cut + 1);
}

Text textOf(const Object& object, std::string_view field) {
    const Value v = object.get(field);
    return v.isText() ? v.asText() : Text("");
}

Text formatted(const Text& currency, int32_t price, bool noComma) {
    auto converter = Contexts::available(contexts::ConverterUtil);
    if (!converter) return Text("");
    return converter->as<IConverterUtil>().getFormatedPrice(toolbarText("currencySeperator"), currency, price, noComma);
}

}  // namespace

bool isOfClass(const Object& object, std::string_view name) {
    for (const ClassInfo* info = &object.classInfo(); info; info = info->base())
        if (simpleName(info->qualifiedName()) == name) return true;
    return false;
}

BundleKind bundleKind(const CoinsBundleAbstract& bundle) {
    if (dynamic_cast<const CoinsBundleSMS*>(&bundle)) return BundleKind::Sms;
    if (dynamic_cast<const CoinsBundleMobile*>(&bundle)) return BundleKind::Mobile;
    if (isOfClass(bundle, "CoinsBundleFacebookCredits")) return BundleKind::FacebookCredits;
    if (isOfClass(bundle, "CoinsBundleBromVesklar")) return BundleKind::BromVesklar;
    return BundleKind::Other;
}

bool isNoComma(const CoinsBundleAbstract& bundle) {
    return isOfClass(bundle, "ICoinsBundleNoComma");
}

Text stickerPrice(const CoinsBundleAbstract& bundle) {
    switch (bundleKind(bundle)) {
        case BundleKind::Sms:
            return static_cast<const CoinsBundleSMS&>(bundle).smsPrice;
        case BundleKind::Mobile:
            return static_cast<const CoinsBundleMobile&>(bundle).mobilePrice;
        case BundleKind::FacebookCredits:
            return formatted(textOf(bundle, "localCurrency"), toInt32(bundle.get("localPrice")), false);
        case BundleKind::BromVesklar:
            return Text(std::to_string(bundle.price()));
        case BundleKind::Other:
            break;
    }
    return formatted(bundle.currencyCode(), bundle.price(), isNoComma(bundle));
}

}  // namespace kalvo::billing
