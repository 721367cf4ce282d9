/*
 * Builds payment records from a constant table with one row per method. getPaymentProvider finds
 * the row, picks the record class, and then fills in the bundle operation, the address and the web
 * view size. The address joins a link of the signed-on user with the row's suffix, and it may
 * still contain "{0}", which PaymentProvider::addressFor replaces when the payment is opened. The
 * only state is the pointer to the common links; records are not cached, so a caller may change
 * the one it gets.
 */
#include "module/billingV2/model/PaymentProviderList.h"

#include <string>

#include "core/external/FirebaseWebDimensions.h"
#include "domain/profile/CommonLinkInfo.api.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "module/billingV2/model/PaymentProvider.h"

namespace kalvo::billing {

namespace {

using Links = ICommonLinkInfo;
using LinkReader = const Text& (Links::*)() const;

// Chooses the class of the record. Facebook gives a PaymentProviderFacebook even when the row has
// no parameters, as for facebookCredits and facebookOffers.
enum class Record { Plain, Facebook };
// None is not the same as Default: it leaves the record with null dimensions, while Default gives
// the standard payment size.
enum class Size { Default, None, PaySafe, SponsorPay };
// Selects which named values paramOf builds for the payment dialog; None means no object at all.
enum class FacebookParam { None, CreditCard, PayPal, Mobile, Alternative };

// Rows are filled by position, so the order of these fields matters, and a row that sets param
// must spell out size before it. The views point at string literals, which live as long as the
// program.
struct Row {
    std::string_view identifier;
    Record record;
    std::string_view operation;  // empty: paid directly
    LinkReader link;             // null: no address
    std::string_view suffix;
    Size size = Size::Default;
    FacebookParam param = FacebookParam::None;
};

// The "{0}" must stay equal to PaymentProvider::BUNDLE_ID_PLACEHOLDER; otherwise the id is never
// filled in and the braces stay in the address.
constexpr std::string_view kBundle = "?coinsBundleId={0}";
constexpr std::string_view kMoneybookers = "getCoinsBundlesForMoneybookers";
// Shared by the four Facebook rows that carry parameters. The facebookCredits row names a
// different operation.
constexpr std::string_view kFacebookCredits = "getCoinsBundlesForFacebookCredits";
// Being non-empty, it makes hasBundles true for the two store methods although they have no
// address.
constexpr std::string_view kStore = "generateByMobileBillingProvider";

using M = PaymentMethods;

// To add a method, add its constant to PaymentMethods and a row here. Operation and link are
// independent: sms has an operation but no link, paymentWall a link but no operation, and
// mobileDebug neither. For ukash the row gives a record without bundles whose address is the
// ultimatePayUrl link plus "?vendor=UK".
const Row kRows[] = {
    {M::PAYPAL, Record::Plain, "getCoinsBundlesForPayPal", &Links::payPalUrl, kBundle},
    {M::MONEY_BOOKER_BANK_TRANSFER, Record::Plain, kMoneybookers, &Links::moneybookersUrl,
     "?coinsBundleId={0}&paymentMethods=BWI"},
    {M::MONEY_BOOKER_CREDIT_CARD, Record::Plain, kMoneybookers, &Links::moneybookersUrl,
     "?coinsBundleId={0}&paymentMethods=ACC"},
    {M::MONEY_BOOKER_DIRECT_PAY, Record::Plain, kMoneybookers, &Links::moneybookersUrl,
     "?coinsBundleId={0}&paymentMethods=SFT"},
    {M::MONEY_BOOKER_ELV, Record::Plain, kMoneybookers, &Links::moneybookersUrl,
     "?coinsBundleId={0}&paymentMethods=DID"},
    {M::MONEY_BOOKER_GIRO_PAY, Record::Plain, kMoneybookers, &Links::moneybookersUrl,
     "?coinsBundleId={0}&paymentMethods=GIR"},
    {M::MONEY_BOOKER_GENERAL, Record::Plain, kMoneybookers, &Links::moneybookersUrl, kBundle},
    {M::MONEY_BOOKER_ONLINE_BANK_TRANSFER, Record::Plain, kMoneybookers, &Links::moneybookersUrl,
     "?coinsBundleId={0}&paymentMethods=OBT"},
    {M::MONEY_BOOKER_PRZELEWY, Record::Plain, kMoneybookers, &Links::moneybookersUrl,
     "?coinsBundleId={0}&paymentMethods=PWY"},
    // Rapid transfer goes through the online bank transfer of the provider.
    {M::MONEY_BOOKER_RAPID, Record::Plain, kMoneybookers, &Links::moneybookersUrl,
     "?coinsBundleId={0}&paymentMethods=OBT"},
    {M::PAYSAFE, Record::Plain, "getCoinsBundlesForPaySafeCard", &Links::paySafeCardRestUrl, kBundle, Size::PaySafe},
    {M::PAYMENT_WALL, Record::Plain, {}, &Links::paymentWallUrl, "?partner=noBanner"},
    {M::VIVA, Record::Plain, "getCoinsBundlesForVivaCard", &Links::vivaUrl, kBundle},
    {M::DAOPAY, Record::Plain, {}, &Links::daoPayUrl, kBundle},
    {M::MOPAY, Record::Plain, {}, &Links::mopayUrl, kBundle},
    {M::KANZAROO, Record::Plain, "getCoinsBundlesForPayByCall", &Links::kanzarooUrl, kBundle},
    {M::SPONSOR_PAY_FREE_COINS, Record::Plain, {}, &Links::sponsorPayUrl, {}, Size::SponsorPay},
    {M::SOCIAL_NETWORK_OFFERS, Record::Plain, {}, nullptr, {}},
    {M::UKASH, Record::Plain, {}, &Links::ultimatePayUrl, "?vendor=UK"},
    {M::PEANUT_LABS, Record::Plain, {}, &Links::peanutLabsUrl, {}},
    {M::FENLO, Record::Plain, "getCoinsBundlesForFenloPayment", &Links::fenloPaymentUrl, kBundle, Size::None},
    {M::FENLO_MOBILE, Record::Plain, "getCoinsBundlesForFenloMobilePayment", &Links::fenloPaymentUrl, kBundle,
     Size::None},
    {M::FENLO_OTHER, Record::Plain, "getCoinsBundlesForFenloOtherPayment", &Links::fenloPaymentUrl, {}},
    {M::ISP, Record::Plain, "getCoinsBundlesForISP", &Links::mopayUrl, kBundle},
    {M::FACEBOOK_CREDITS, Record::Facebook, "getCoinsBundlesForFacebookPayment", nullptr, {}},
    // Marks a method with bundles; the SMS bundles come from the locale and carry their own address.
    {M::SMS, Record::Plain, "getCoinsBundlesForAtlas", nullptr, {}},
    {M::PAY_PER_CALL, Record::Plain, "getCoinsBundlesForPayByCall", nullptr, {}},
    {M::JASP_EUROGABKI, Record::Plain, "getCoinsBundlesForEurogabki", nullptr, {}},
    {M::WEXA_VOTES, Record::Plain, "getCoinsBundlesForWexaVotes", nullptr, {}},
    {M::ULMAROSK, Record::Plain, "getCoinsBundlesForUlmarosk", nullptr, {}},
    {M::BROM_VESKLAR, Record::Plain, "getCoinsBundlesForBromVesklar", &Links::bromVesklarUrl, kBundle},
    {M::PELTORIS, Record::Plain, {}, &Links::peltorisUrl, {}},
    {M::SORVAT, Record::Plain, {}, &Links::sorvatUrl, {}},
    {M::KIMBEL, Record::Plain, "getCoinsBundlesForKimbel", &Links::kimbelUrl, kBundle},
    {M::BOA_COMPRA_CARD, Record::Plain, "getCoinsBundlesForBoaCompraCard", &Links::boaCompraUrl, kBundle},
    {M::BOA_COMPRA_TRANSFER, Record::Plain, "getCoinsBundlesForBoaCompraTransfer", &Links::boaCompraUrl, kBundle},
    {M::BOA_COMPRA_WALLET, Record::Plain, "getCoinsBundlesForBoaCompraOnlineWallet", &Links::boaCompraUrl, kBundle},
    {M::BOA_COMPRA_CASH, Record::Plain, "getCoinsBundlesForBoaCompraCash", &Links::boaCompraUrl, kBundle},
    {M::FACEBOOK_CREDIT_CARD,
     Record::Facebook,
     kFacebookCredits,
     nullptr,
     {},
     Size::Default,
     FacebookParam::CreditCard},
    {M::FACEBOOK_PAY_PAL, Record::Facebook, kFacebookCredits, nullptr, {}, Size::Default, FacebookParam::PayPal},
    {M::FACEBOOK_SMS, Record::Facebook, kFacebookCredits, nullptr, {}, Size::Default, FacebookParam::Mobile},
    {M::FACEBOOK_ALTERNATIVE,
     Record::Facebook,
     kFacebookCredits,
     nullptr,
     {},
     Size::Default,
     FacebookParam::Alternative},
    {M::FACEBOOK_OFFERS, Record::Facebook, {}, nullptr, {}},
    // The store marker: no remote operation, the bundles come from the app store.
    {M::MOBILE_GOOGLE, Record::Plain, kStore, nullptr, {}},
    {M::MOBILE_IOS, Record::Plain, kStore, nullptr, {}},
    {M::MOBILE_DEBUG, Record::Plain, {}, nullptr, {}},
};

// A linear search that returns the first match, so a second row with the same identifier would
// never be reached. The comparison respects case: "PayPal" finds nothing where "paypal" does. The
// pointer refers to the constant table and stays valid.
const Row* rowOf(std::string_view identifier) {
    for (const auto& row : kRows)
        if (row.identifier == identifier) return &row;
    return nullptr;
}

std::shared_ptr<const FirebaseWebDimensions> sizeOf(Size size) {
    switch (size) {
        case Size::Default:
            return FixedFirebaseWebDimensions::PAYMENT();
        case Size::None:
            // The null is passed on to setWebDimensions on purpose, where it replaces the size set
            // by the provider's constructor.
            return nullptr;
        case Size::PaySafe:
            return std::make_shared<FixedFirebaseWebDimensions>(600, 600);
        case Size::SponsorPay: {
            // The offer wall is exactly 815 wide and takes the whole height available.
            auto dynamic = std::make_shared<DynamicFirebaseWebDimensions>();
            dynamic->setWidth(100, 815, 815).setHeight(100);
            return dynamic;
        }
    }
    // Every named size returns inside the switch; this line covers a value outside the enum, so
    // the function cannot end without a result.
    return FixedFirebaseWebDimensions::PAYMENT();
}

// Gives a null pointer for None, not an empty object, so a reader can tell "no parameters" from a
// set of them. Otherwise a new object is made on each call: PayPal gives oscif = true and shortcut
// = "PayPal", while Alternative has alt_pay = true and no shortcut.
std::shared_ptr<Object> paramOf(FacebookParam param) {
    if (param == FacebookParam::None) return nullptr;
    auto values = makeObject();
    values->set(Text("oscif"), Value(true));
    switch (param) {
        case FacebookParam::CreditCard:
            values->set(Text("shortcut"), Value(Text("CreditCard")));
            break;
        case FacebookParam::PayPal:
            values->set(Text("shortcut"), Value(Text("PayPal")));
            break;
        case FacebookParam::Mobile:
            values->set(Text("shortcut"), Value(Text("mobile")));
            break;
        case FacebookParam::Alternative:
            values->set(Text("alt_pay"), Value(true));
            break;
        // Already handled by the return above; listed so that the switch names every enumerator.
        case FacebookParam::None:
            break;
    }
    return values;
}

}  // namespace

// The links may be null: records are then still made, but without addresses.
PaymentProviderList::PaymentProviderList(std::shared_ptr<ICommonLinkInfo> commonLinks)
    : commonLinks_(std::move(commonLinks)) {}

Text PaymentProviderList::joinAddress(const Text& link, std::string_view suffix) {
    // Must come before the suffix is added, or a missing link would give an address such as
    // "?vendor=UK".
    if (link.isNull() || link.empty()) return Text{};
    std::string address = link.str();
    // A second "?" would not start a new query, so the suffix's own is swapped for "&": a link
    // ending in "?lang=de" with "?vendor=UK" ends in "?lang=de&vendor=UK". A link without a query
    // keeps the "?" of the suffix. Only the local view is shortened, not the caller's text.
    if (!suffix.empty() && suffix.front() == '?' && address.find('?') != std::string::npos) {
        address += '&';
        suffix.remove_prefix(1);
    }
    address += suffix;
    return Text(address);
}

std::shared_ptr<PaymentProvider> PaymentProviderList::getPaymentProvider(std::string_view identifier) const {
    const Row* row = rowOf(identifier);
    // An unknown identifier gives null, so callers must test the result before using it.
    if (!row) return nullptr;
    std::shared_ptr<PaymentProvider> provider;
    if (row->record == Record::Facebook) {
        // Held by its own type first, because setFacebookParam exists only on the derived class;
        // the pointer then moves into the common one.
        auto facebook = std::make_shared<PaymentProviderFacebook>(Text(row->identifier));
        facebook->setFacebookParam(paramOf(row->param));
        provider = std::move(facebook);
    } else {
        provider = std::make_shared<PaymentProvider>(Text(row->identifier));
    }
    // With no operation the name stays unset, hasBundles is false, and the method counts as paid
    // directly.
    if (!row->operation.empty()) provider->setBundleRequestMethodName(Text(row->operation));
    // Calls the link getter that the row points to. The address is read now and stored in the
    // record, so links that change later reach only records made after that.
    if (row->link && commonLinks_) provider->setPaymentURL(joinAddress(((*commonLinks_).*(row->link))(), row->suffix));
    // Set for every row, since a row with Size::None has to clear the constructor's default.
    provider->setWebDimensions(sizeOf(row->size));
    return provider;
}

}  // namespace kalvo::billing
