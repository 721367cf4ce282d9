/*
 * Works out which payment methods a user is offered and in what order, from a snapshot of settings
 * that ofClient gathers. paymentMethodsForUser picks one source: the mobile list, an edition's own
 * list, a Latin American country's list, or a list composed from common and country-bound methods.
 * The chosen identifiers are then turned into fresh provider records, with the user's links passed
 * to the table that makes them. The Facebook variant skips the choice and offers a single method.
 */
#include "module/billingV2/model/PaymentCountryModel.h"

#include <algorithm>
#include <array>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "core/loader/DeviceHelper.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/model/PaymentProviderList.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/context/Contexts.h"

namespace kalvo::billing {

namespace {

using M = PaymentMethods;
using List = std::span<const std::string_view>;

// Handed out through countriesSmsAvailable only; composed does not consult it and offers SMS
// whatever the country.
constexpr std::array<std::string_view, 22> kSmsCountries = {"AT", "AR", "BE", "BR", "CA", "CH", "DE", "DK",
                                                            "ES", "FR", "GB", "GR", "ID", "IT", "NO", "PL",
                                                            "SE", "TR", "TH", "MY", "MX", "HR"};
constexpr std::array<std::string_view, 24> kPaySafeCountries = {"DE", "AT", "CH", "FR", "PL", "GB", "ES", "GR",
                                                                "US", "NL", "BE", "PT", "IE", "SE", "LU", "IT",
                                                                "AR", "CY", "FI", "NO", "DK", "CA", "TR", "MX"};
constexpr std::array<std::string_view, 1> kVivaCountries = {"GR"};
constexpr std::array<std::string_view, 3> kDirectPayCountries = {"DE", "CH", "AT"};
constexpr std::array<std::string_view, 1> kGermanyOnly = {"DE"};
constexpr std::array<std::string_view, 1> kPrzelewyCountries = {"PL"};
constexpr std::array<std::string_view, 8> kRapidCountries = {"AT", "DE", "ES", "FR", "GB", "IT", "PL", "SE"};
// An empty country list makes holds false for everyone, so a method bound to it keeps its place in
// the table but is never offered.
constexpr std::array<std::string_view, 0> kNowhere = {};

constexpr std::array<std::string_view, 5> kBegin = {M::SMS, M::MONEY_BOOKER_CREDIT_CARD, M::PAYPAL, M::PAY_PER_CALL,
                                                    M::SPONSOR_PAY_FREE_COINS};
// Same methods as kBegin with the first two swapped, so the credit card leads and SMS follows.
constexpr std::array<std::string_view, 5> kBeginUs = {M::MONEY_BOOKER_CREDIT_CARD, M::SMS, M::PAYPAL, M::PAY_PER_CALL,
                                                      M::SPONSOR_PAY_FREE_COINS};
constexpr std::array<std::string_view, 1> kEnd = {M::MONEY_BOOKER_GENERAL};

// The key is an edition in one table and a country code in the other; the order of methods is the
// display order.
struct Listed {
    std::string_view key;
    std::vector<std::string_view> methods;
};

// The lists of the partner editions that have their own.
const std::vector<Listed>& editionLists() {
    static const std::vector<Listed> lists = {
        {"fenlo", {M::FENLO, M::PAYMENT_WALL, M::FENLO_MOBILE, M::PAYSAFE, M::SPONSOR_PAY_FREE_COINS}},
        {"jasp", {M::JASP_EUROGABKI}},
        {"wexa", {M::WEXA_VOTES, M::SOCIAL_NETWORK_OFFERS}},
        {"veriko", {M::WEXA_VOTES, M::SOCIAL_NETWORK_OFFERS}},
        {"ulmarosk", {M::ULMAROSK}},
        {"peltoris", {M::PELTORIS}},
        {"sorvat", {M::SORVAT}},
        {"kimbel", {M::KIMBEL}},
    };
    return lists;
}

const std::vector<std::string_view>& tamselGreeceList() {
    static const std::vector<std::string_view> list = {M::PAYSAFE, M::PAYMENT_WALL, M::SPONSOR_PAY_FREE_COINS};
    return list;
}

// Latin America: each country has a list of its own, BoaCompra's methods first.
const std::vector<Listed>& latinAmericaLists() {
    static const std::vector<Listed> lists = {
        {"AR", {M::BOA_COMPRA_CASH, M::SMS, M::SPONSOR_PAY_FREE_COINS}},
        {"BO", {M::SMS, M::SPONSOR_PAY_FREE_COINS}},
        {"BR",
         {M::BOA_COMPRA_CARD, M::BOA_COMPRA_CASH, M::BOA_COMPRA_TRANSFER, M::BOA_COMPRA_WALLET, M::SMS,
          M::SPONSOR_PAY_FREE_COINS}},
        {"CL", {M::BOA_COMPRA_CARD, M::BOA_COMPRA_TRANSFER, M::BOA_COMPRA_WALLET, M::SPONSOR_PAY_FREE_COINS}},
        {"CO",
         {M::BOA_COMPRA_WALLET, M::BOA_COMPRA_CASH, M::BOA_COMPRA_TRANSFER, M::BOA_COMPRA_CARD,
          M::SPONSOR_PAY_FREE_COINS}},
        {"MX",
         {M::BOA_COMPRA_CASH, M::BOA_COMPRA_CARD, M::BOA_COMPRA_TRANSFER, M::BOA_COMPRA_WALLET, M::SMS,
          M::SPONSOR_PAY_FREE_COINS}},
        {"PE", {M::BOA_COMPRA_TRANSFER, M::SPONSOR_PAY_FREE_COINS}},
        {"VE", {M::SMS, M::SPONSOR_PAY_FREE_COINS}},
        {"UY",
         {M::MONEY_BOOKER_CREDIT_CARD, M::PAYPAL, M::PAY_PER_CALL, M::SPONSOR_PAY_FREE_COINS, M::MONEY_BOOKER_GENERAL}},
        {"EC",
         {M::MONEY_BOOKER_CREDIT_CARD, M::PAYPAL, M::PAY_PER_CALL, M::SPONSOR_PAY_FREE_COINS, M::MONEY_BOOKER_GENERAL}},
    };
    return lists;
}

// Null means the key has no list of its own and the caller goes on to its next rule. The result
// points into a static table and stays valid.
const Listed* find(const std::vector<Listed>& lists, const Text& key) {
    for (const auto& listed : lists)
        if (key == listed.key) return &listed;
    return nullptr;
}

std::shared_ptr<ArrayCollection> providersOf(const std::vector<std::string_view>& methods,
                                             const std::shared_ptr<ICommonLinkInfo>& links) {
    // A new table for the call: every record is new.
    const PaymentProviderList table(links);
    auto list = std::make_shared<ArrayCollection>();
    // A method the table has no provider for is left out silently, so the result can be shorter
    // than the list of identifiers.
    for (auto method : methods)
        if (auto provider = table.getPaymentProvider(method)) list->addItem(Value(std::shared_ptr<Object>(provider)));
    return list;
}

}  // namespace

// The order of specialMethods_ is the order in which composed appends them. The mobile list is
// chosen from settings_, since the parameter has been moved from by then.
PaymentCountryModel::PaymentCountryModel(PaymentUserSettings settings)
    : settings_(std::move(settings)),
      specialMethods_{{M::ISP, kNowhere},
                      {M::MONEY_BOOKER_PRZELEWY, kPrzelewyCountries},
                      {M::PAYSAFE, kPaySafeCountries},
                      {M::MONEY_BOOKER_RAPID, kRapidCountries},
                      {M::VIVA, kVivaCountries},
                      {M::MONEY_BOOKER_DIRECT_PAY, kDirectPayCountries},
                      {M::MONEY_BOOKER_ELV, kGermanyOnly},
                      {M::MONEY_BOOKER_GIRO_PAY, kGermanyOnly},
                      {M::MONEY_BOOKER_ONLINE_BANK_TRANSFER, kGermanyOnly}},
      specialMethodsWithLink_{{M::PEANUT_LABS, kNowhere}},
      mobileList_{settings_.iphone ? M::MOBILE_IOS : M::MOBILE_GOOGLE} {}

std::span<const std::string_view> PaymentCountryModel::countriesSmsAvailable() {
    return kSmsCountries;
}

bool PaymentCountryModel::holds(std::span<const std::string_view> countries) const {
    return std::any_of(countries.begin(), countries.end(),
                       [&](std::string_view code) { return settings_.paymentCountry == code; });
}

// For Germany as current and payment country, without Facebook, this gives the five of kBegin,
// then PAYSAFE, MONEY_BOOKER_RAPID, the direct pay, ELV, giro and online transfer methods, and
// MONEY_BOOKER_GENERAL last: twelve in all.
std::vector<std::string_view> PaymentCountryModel::composed() const {
    std::vector<std::string_view> methods;
    if (settings_.profileAffiliate == "bromvesklar") methods.push_back(M::BROM_VESKLAR);
    // The opening block follows the current country, while holds tests the payment country.
    // Someone in the US with payment country "DE" gets the US order plus the German methods.
    const List begin = settings_.currentCountry == "US" ? List(kBeginUs) : List(kBegin);
    methods.insert(methods.end(), begin.begin(), begin.end());
    for (const auto& special : specialMethods_)
        if (holds(special.countries)) methods.push_back(special.method);
    const bool ownPaymentEdition = settings_.clientEdition == "fenlo" || settings_.clientEdition == "tamsel";
    if (!ownPaymentEdition && settings_.facebookConnected) methods.push_back(M::FACEBOOK_CREDITS);
    methods.insert(methods.end(), kEnd.begin(), kEnd.end());
    for (const auto& special : specialMethodsWithLink_)
        if (holds(special.countries)) methods.push_back(special.method);
    return methods;
}

void PaymentCountryModel::filter(std::vector<std::string_view>& methods) const {
    auto drop = [&](std::string_view method) { std::erase(methods, method); };
    // Both conditions must hold: a Turkish user on another domain keeps PayPal.
    if (settings_.paymentCountry == "TR" && settings_.currentDomain == FENLO_DOMAIN) drop(M::PAYPAL);
    if (!(settings_.paymentCountry == "GR")) drop(M::VIVA);
}

// The order of the tests is the precedence. An edition's list beats the country, so "jasp" with
// payment country "BR" gets only its own method, while an edition without a list gets the
// Brazilian one there. "tamsel" has a list of its own for "GR" only and otherwise goes through the
// country rules.
std::vector<std::string_view> PaymentCountryModel::paymentMethodsForUser() const {
    // Leaves before any edition or country rule, so a mobile user sees the one store method and
    // nothing else.
    if (settings_.mobile) return mobileList_;
    std::vector<std::string_view> methods;
    if (const Listed* edition = find(editionLists(), settings_.clientEdition)) {
        methods = edition->methods;
    } else if (settings_.clientEdition == "tamsel" && settings_.paymentCountry == "GR") {
        methods = tamselGreeceList();
    } else if (const Listed* country = find(latinAmericaLists(), settings_.paymentCountry)) {
        // Returned as it stands, without passing through filter, unlike the other lists below the
        // mobile test.
        return country->methods;
    } else {
        methods = composed();
    }
    filter(methods);
    return methods;
}

std::shared_ptr<ArrayCollection> PaymentCountryModel::getPaymentMethodsForUser() {
    return providersOf(paymentMethodsForUser(), settings_.commonLinks);
}

// Country and edition play no part here.
std::shared_ptr<ArrayCollection> PaymentCountryModelFacebook::getPaymentMethodsForUser() {
    return providersOf({M::FACEBOOK_CREDITS}, commonLinks_);
}

// Each context may be unavailable, and its fields then keep their defaults. The result is a
// snapshot: a later change of country or sign-on needs a new call.
PaymentUserSettings PaymentUserSettings::ofClient() {
    PaymentUserSettings settings;
    settings.mobile = features::on(features::mobile);
    // Can be true only together with mobile, so an iPhone without the mobile feature counts as
    // neither.
    settings.iphone = settings.mobile && DeviceHelper::isIphone();
    // The profile cache never gives an empty country; without it the fallback is the same "US".
    settings.paymentCountry = Text("US");
    if (auto profiles = Contexts::available(contexts::ProfileManager))
        settings.paymentCountry = profiles->as<IProfileHost>().getPaymentCountryVal();
    if (auto users = Contexts::available(contexts::User)) {
        // Domain and links need just a signed-on user; the profile's affiliate and current country
        // also need a loaded profile.
        if (auto user = users->as<IUserHost>().authUser()) {
            settings.currentDomain = user->currentDomain();
            settings.commonLinks = user->commonLinkInfo();
            if (auto profile = user->profile()) {
                settings.profileAffiliate = profile->affiliate();
                settings.currentCountry = profile->currentCountry();
            }
        }
    }
    if (auto resources = Contexts::available(contexts::ResourceManager))
        settings.clientEdition = resources->as<IKalvoResourceManager>().affiliate();
    // Facebook counts as connected only if its controller is available and says so; this is what
    // lets composed add Facebook credits.
    if (auto facebook = Contexts::available(contexts::FacebookController))
        settings.facebookConnected = facebook->as<IFacebookController>().isFacebookConnected();
    return settings;
}

}  // namespace kalvo::billing
