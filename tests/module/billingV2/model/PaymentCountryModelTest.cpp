/*
 * Pins down which payment methods a user is offered, and in which order, as a table of settings
 * and complete expected lists. The helpers build on one default user and change single settings,
 * so a row shows only what matters to it. Each row is checked twice, first as method names and
 * then as the provider records made from them. Further tests cover methods limited to one country
 * or offered nowhere, the links carried by the records, the SMS countries and the separate model
 * for the Facebook canvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/profile/CommonLinkInfo.gen.h"
#include "module/billingV2/model/PaymentCountryModel.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo::billing {
namespace {

using M = PaymentMethods;
using Methods = std::vector<std::string_view>;

// A user of the operator's own edition, without Facebook, whose current country is the payment
// country.
PaymentUserSettings user(const char* country) {
    PaymentUserSettings settings;
    settings.paymentCountry = Text(country);
    settings.currentCountry = Text(country);
    // The profile's affiliate and the client edition are separate inputs that merely start out
    // equal. Rows change one of them to show which one a rule reads.
    settings.profileAffiliate = Text("kalvo_de");
    settings.clientEdition = Text("kalvo_de");
    settings.currentDomain = 1;
    return settings;
}

// Changes the client edition only; the profile's affiliate stays "kalvo_de".
PaymentUserSettings edition(const char* clientEdition, const char* country) {
    auto settings = user(country);
    settings.clientEdition = Text(clientEdition);
    return settings;
}

// Takes the settings by value and returns the changed copy, so calls can be nested:
// with(with(user("BR"), facebook), bromvesklar) applies Facebook first and then the affiliate.
template <class Change>
PaymentUserSettings with(PaymentUserSettings settings, Change change) {
    change(settings);
    return settings;
}

// The order is part of the expectation, since the lists are compared element by element. Rows that
// must behave just like a plain user in Germany reuse this list.
const Methods kGermany = {M::SMS,
                          M::MONEY_BOOKER_CREDIT_CARD,
                          M::PAYPAL,
                          M::PAY_PER_CALL,
                          M::SPONSOR_PAY_FREE_COINS,
                          M::PAYSAFE,
                          M::MONEY_BOOKER_RAPID,
                          M::MONEY_BOOKER_DIRECT_PAY,
                          M::MONEY_BOOKER_ELV,
                          M::MONEY_BOOKER_GIRO_PAY,
                          M::MONEY_BOOKER_ONLINE_BANK_TRANSFER,
                          M::MONEY_BOOKER_GENERAL};
// With Facebook connected, its credits stand just before the general method.
Methods withFacebookCredits(Methods methods) {
    // Needs a list that is not empty and ends with the general method. With the 12 German methods,
    // the credits go in at index 11 and the general method moves to index 12. The parameter is a
    // copy, so kGermany itself is not changed.
    methods.insert(methods.end() - 1, M::FACEBOOK_CREDITS);
    return methods;
}
// Must stay below kGermany: constants in one file are initialised from top to bottom, and this one
// reads the other.
const Methods kGermanyWithFacebook = withFacebookCredits(kGermany);
// One list for the fenlo edition in every country tried below, Germany, Turkey and Brazil.
const Methods kFenlo = {M::FENLO, M::PAYMENT_WALL, M::FENLO_MOBILE, M::PAYSAFE, M::SPONSOR_PAY_FREE_COINS};
// The card comes first here, while other Latin American countries below have their own order and
// selection.
const Methods kBrazil = {
    M::BOA_COMPRA_CARD,       M::BOA_COMPRA_CASH, M::BOA_COMPRA_TRANSFER, M::BOA_COMPRA_WALLET, M::SMS,
    M::SPONSOR_PAY_FREE_COINS};

// The name is used only to label a failure; methods is the whole list expected, in order.
struct ListCase {
    const char* name;
    PaymentUserSettings settings;
    Methods methods;
};

// The rows also settle which rule wins when several apply. Mobile beats edition and country: fenlo
// in BR on mobile gives MOBILE_GOOGLE alone. The fenlo edition beats the country, so BR gives
// kFenlo, but tamsel has a list of its own only for GR: in BR it gives kBrazil and in DE kGermany,
// there without Facebook credits even when Facebook is connected.
std::vector<ListCase> listCases() {
    auto facebook = [](PaymentUserSettings& s) { s.facebookConnected = true; };
    // Sets the profile's affiliate. In DE this puts BROM_VESKLAR in front of the list and leaves
    // the rest as it was; in BR it changes nothing.
    auto bromvesklar = [](PaymentUserSettings& s) { s.profileAffiliate = Text("bromvesklar"); };
    // The default user is on domain 1. Domain and country must both match for PayPal to drop out,
    // which is why Turkey appears with and without this change.
    auto domain11 = [](PaymentUserSettings& s) { s.currentDomain = PaymentCountryModel::FENLO_DOMAIN; };
    auto mobile = [](PaymentUserSettings& s) { s.mobile = true; };
    // An iPhone is also a mobile device, so both flags are set; with mobile alone the expected
    // method is MOBILE_GOOGLE.
    auto iphone = [](PaymentUserSettings& s) {
        s.mobile = true;
        s.iphone = true;
    };
    return {
        // The worked rows of the composed list.
        {"DE", user("DE"), kGermany},
        {"PL",
         user("PL"),
         {M::SMS, M::MONEY_BOOKER_CREDIT_CARD, M::PAYPAL, M::PAY_PER_CALL, M::SPONSOR_PAY_FREE_COINS,
          M::MONEY_BOOKER_PRZELEWY, M::PAYSAFE, M::MONEY_BOOKER_RAPID, M::MONEY_BOOKER_GENERAL}},
        {"GR",
         user("GR"),
         {M::SMS, M::MONEY_BOOKER_CREDIT_CARD, M::PAYPAL, M::PAY_PER_CALL, M::SPONSOR_PAY_FREE_COINS, M::PAYSAFE,
          M::VIVA, M::MONEY_BOOKER_GENERAL}},
        {"US",
         user("US"),
         {M::MONEY_BOOKER_CREDIT_CARD, M::SMS, M::PAYPAL, M::PAY_PER_CALL, M::SPONSOR_PAY_FREE_COINS, M::PAYSAFE,
          M::MONEY_BOOKER_GENERAL}},
        {"TR on domain 11",
         with(user("TR"), domain11),
         {M::SMS, M::MONEY_BOOKER_CREDIT_CARD, M::PAY_PER_CALL, M::SPONSOR_PAY_FREE_COINS, M::PAYSAFE,
          M::MONEY_BOOKER_GENERAL}},
        {"JP",
         user("JP"),
         {M::SMS, M::MONEY_BOOKER_CREDIT_CARD, M::PAYPAL, M::PAY_PER_CALL, M::SPONSOR_PAY_FREE_COINS,
          M::MONEY_BOOKER_GENERAL}},
        // PayPal goes only for Turkey on the fenlo domain.
        {"TR elsewhere",
         user("TR"),
         {M::SMS, M::MONEY_BOOKER_CREDIT_CARD, M::PAYPAL, M::PAY_PER_CALL, M::SPONSOR_PAY_FREE_COINS, M::PAYSAFE,
          M::MONEY_BOOKER_GENERAL}},
        // The fallback country "US" does not bring the US begin list: only the current country does.
        {"no country",
         with(user("US"), [](PaymentUserSettings& s) { s.currentCountry = Text(""); }),
         {M::SMS, M::MONEY_BOOKER_CREDIT_CARD, M::PAYPAL, M::PAY_PER_CALL, M::SPONSOR_PAY_FREE_COINS, M::PAYSAFE,
          M::MONEY_BOOKER_GENERAL}},
        {"DE with Facebook", with(user("DE"), facebook), kGermanyWithFacebook},
        {"bromvesklar in DE",
         with(user("DE"), bromvesklar),
         {M::BROM_VESKLAR, M::SMS, M::MONEY_BOOKER_CREDIT_CARD, M::PAYPAL, M::PAY_PER_CALL, M::SPONSOR_PAY_FREE_COINS,
          M::PAYSAFE, M::MONEY_BOOKER_RAPID, M::MONEY_BOOKER_DIRECT_PAY, M::MONEY_BOOKER_ELV, M::MONEY_BOOKER_GIRO_PAY,
          M::MONEY_BOOKER_ONLINE_BANK_TRANSFER, M::MONEY_BOOKER_GENERAL}},
        // The client edition, not the profile's, chooses an edition list.
        {"bromvesklar client edition", edition("bromvesklar", "DE"), kGermany},
        // Latin America: the country's list, whatever Facebook and the profile's edition say.
        {"BR", user("BR"), kBrazil},
        {"BR with Facebook, bromvesklar", with(with(user("BR"), facebook), bromvesklar), kBrazil},
        {"AR", user("AR"), {M::BOA_COMPRA_CASH, M::SMS, M::SPONSOR_PAY_FREE_COINS}},
        {"CO",
         user("CO"),
         {M::BOA_COMPRA_WALLET, M::BOA_COMPRA_CASH, M::BOA_COMPRA_TRANSFER, M::BOA_COMPRA_CARD,
          M::SPONSOR_PAY_FREE_COINS}},
        {"PE", user("PE"), {M::BOA_COMPRA_TRANSFER, M::SPONSOR_PAY_FREE_COINS}},
        {"UY",
         user("UY"),
         {M::MONEY_BOOKER_CREDIT_CARD, M::PAYPAL, M::PAY_PER_CALL, M::SPONSOR_PAY_FREE_COINS, M::MONEY_BOOKER_GENERAL}},
        // Partner editions.
        {"fenlo DE", edition("fenlo", "DE"), kFenlo},
        {"fenlo TR on domain 11", with(edition("fenlo", "TR"), domain11), kFenlo},
        {"fenlo BR", edition("fenlo", "BR"), kFenlo},
        {"tamsel GR", edition("tamsel", "GR"), {M::PAYSAFE, M::PAYMENT_WALL, M::SPONSOR_PAY_FREE_COINS}},
        {"tamsel DE with Facebook", with(edition("tamsel", "DE"), facebook), kGermany},
        {"tamsel BR", edition("tamsel", "BR"), kBrazil},
        {"jasp", edition("jasp", "PL"), {M::JASP_EUROGABKI}},
        {"wexa", edition("wexa", "GR"), {M::WEXA_VOTES, M::SOCIAL_NETWORK_OFFERS}},
        {"veriko", edition("veriko", "BR"), {M::WEXA_VOTES, M::SOCIAL_NETWORK_OFFERS}},
        {"ulmarosk", edition("ulmarosk", "DE"), {M::ULMAROSK}},
        {"peltoris", edition("peltoris", "DE"), {M::PELTORIS}},
        {"sorvat", edition("sorvat", "DE"), {M::SORVAT}},
        {"kimbel", edition("kimbel", "DE"), {M::KIMBEL}},
        // Edition tags are exact texts.
        {"Fenlo", edition("Fenlo", "DE"), kGermany},
        // Mobile: one method for every edition and country.
        {"mobile DE", with(user("DE"), mobile), {M::MOBILE_GOOGLE}},
        {"mobile fenlo BR", with(edition("fenlo", "BR"), mobile), {M::MOBILE_GOOGLE}},
        {"iPhone DE", with(user("DE"), iphone), {M::MOBILE_IOS}},
        {"iPhone tamsel GR", with(edition("tamsel", "GR"), iphone), {M::MOBILE_IOS}},
    };
}

TEST(PaymentCountryModel, MethodsByPlatformEditionAndCountry) {
    for (const auto& c : listCases()) {
        SCOPED_TRACE(c.name);
        PaymentCountryModel model(c.settings);
        // The names are checked before the records, so a wrong choice of methods shows up apart
        // from a fault in building the providers.
        EXPECT_EQ(model.paymentMethodsForUser(), c.methods);
        const auto providers = model.getPaymentMethodsForUser();
        // Equal lengths are asserted, because the loop below uses the expected list's indexes on
        // the providers.
        ASSERT_EQ(providers->length(), c.methods.size());
        for (std::size_t i = 0; i < c.methods.size(); ++i) {
            // The collection holds general values, so each is cast back; null would mean that the
            // entry is not a PaymentProvider.
            auto provider = std::dynamic_pointer_cast<PaymentProvider>(providers->getItemAt(i).asObject());
            ASSERT_NE(provider, nullptr);
            EXPECT_EQ(provider->paymentMethod(), c.methods[i]);
        }
    }
}

// Goes through 35 country codes, with and without Facebook, which makes 70 lists. All use the
// default edition, so the lists of partner editions are not covered here.
TEST(PaymentCountryModel, VivaOnlyInGreeceAndIspAndPeanutLabsNowhere) {
    for (const char* country :
         {"AT", "AR", "BE", "BR", "CA", "CH", "CL", "CY", "DE", "DK", "EC", "ES", "FI", "FR", "GB", "GR",    "HR", "ID",
          "IE", "IT", "LU", "MX", "MY", "NL", "NO", "PL", "PT", "SE", "TH", "TR", "US", "UY", "VE", "OTHER", "XX"}) {
        for (bool facebook : {false, true}) {
            auto settings = user(country);
            settings.facebookConnected = facebook;
            const auto methods = PaymentCountryModel(settings).paymentMethodsForUser();
            // Searches the whole list, because the position of a method does not matter in this
            // test.
            auto has = [&](std::string_view m) {
                return std::find(methods.begin(), methods.end(), m) != methods.end();
            };
            // Compares two booleans, so it fails both when VIVA is missing in GR and when it
            // appears anywhere else.
            EXPECT_EQ(has(M::VIVA), std::string_view(country) == "GR") << country;
            EXPECT_FALSE(has(M::ISP)) << country;
            EXPECT_FALSE(has(M::PEANUT_LABS)) << country;
        }
    }
}

TEST(PaymentCountryModel, RecordsAreNewOnEveryCallAndCarryTheUsersLinks) {
    auto links = std::make_shared<CommonLinkInfo>();
    links->setPayPalUrl(Text("https://paypal.pay.test/order"));
    auto settings = user("DE");
    // The links are part of the settings and must be set before the model is built from them.
    settings.commonLinks = links;
    PaymentCountryModel model(settings);
    const auto first = model.getPaymentMethodsForUser();
    const auto second = model.getPaymentMethodsForUser();
    // PayPal is the third method of the German list, hence index 2. The name is checked below, so
    // a change in that order fails there and not in the address.
    auto paypal = std::dynamic_pointer_cast<PaymentProvider>(first->getItemAt(2).asObject());
    ASSERT_NE(paypal, nullptr);
    EXPECT_EQ(paypal->paymentMethod(), M::PAYPAL);
    // The address is the user's own PayPal link with the bundle's id added as a query: id 17 gives
    // "?coinsBundleId=17".
    EXPECT_EQ(paypal->addressFor(17), Text("https://paypal.pay.test/order?coinsBundleId=17"));
    // Pointers are compared: two calls on the same model give two PayPal records, so changing one
    // does not touch the other.
    EXPECT_NE(first->getItemAt(2).asObject(), second->getItemAt(2).asObject());
}

// The order is fixed but not alphabetical: AT stands before AR, and TH before MY. Sorting the list
// would break this test.
TEST(PaymentCountryModel, TheSmsCountriesInTheirOrder) {
    const auto countries = PaymentCountryModel::countriesSmsAvailable();
    const std::vector<std::string_view> expected = {"AT", "AR", "BE", "BR", "CA", "CH", "DE", "DK", "ES", "FR", "GB",
                                                    "GR", "ID", "IT", "NO", "PL", "SE", "TR", "TH", "MY", "MX", "HR"};
    // Copied into a vector of the same type as expected, so that one comparison covers length,
    // content and order.
    EXPECT_EQ(std::vector<std::string_view>(countries.begin(), countries.end()), expected);
}

TEST(PaymentCountryModelFacebook, TheCanvasOffersTheSocialNetworksPaymentAlone) {
    // This model is built with null as its argument and must still offer its one method.
    PaymentCountryModelFacebook model(nullptr);
    const auto providers = model.getPaymentMethodsForUser();
    ASSERT_EQ(providers->length(), 1u);
    // The cast checks the concrete type: a plain PaymentProvider with the Facebook method would
    // not do.
    auto provider = std::dynamic_pointer_cast<PaymentProviderFacebook>(providers->getItemAt(0).asObject());
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->paymentMethod(), M::FACEBOOK_CREDITS);
    // The record names the server method that supplies its bundles, so the text must match
    // exactly.
    EXPECT_EQ(provider->bundleRequestMethodName(), Text("getCoinsBundlesForFacebookPayment"));
    // As with the other model, a second call returns a new record and not the earlier one.
    EXPECT_NE(model.getPaymentMethodsForUser()->getItemAt(0).asObject(), providers->getItemAt(0).asObject());
}

}  // namespace
}  // namespace kalvo::billing
