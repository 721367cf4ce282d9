#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/external/FirebaseWebDimensions.h"
#include "domain/profile/CommonLinkInfo.gen.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/model/PaymentProviderList.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/value/Coerce.h"

namespace kalvo::billing {
namespace {

using M = PaymentMethods;

// Each provider on a host of its own; PayPal's and BoaCompra's links already carry a query.
std::shared_ptr<CommonLinkInfo> testLinks() {
    // Since the hosts differ, a record built from the wrong link shows up as a wrong host in the
    // expected address. Methods that share a link, such as MOPAY and ISP, are told apart by their
    // operation instead.
    auto links = std::make_shared<CommonLinkInfo>();
    links->setPayPalUrl(Text("https://paypal.pay.test/order"));
    links->setMoneybookersUrl(Text("https://mb.pay.test/pay"));
    links->setPaySafeCardRestUrl(Text("https://paysafe.pay.test/rest"));
    links->setPaymentWallUrl(Text("https://wall.pay.test/"));
    links->setVivaUrl(Text("https://viva.pay.test/"));
    links->setDaoPayUrl(Text("https://dao.pay.test/"));
    links->setMopayUrl(Text("https://mopay.pay.test/"));
    links->setKanzarooUrl(Text("https://kanzaroo.pay.test/"));
    // This link is expected to come out unchanged in the SPONSOR_PAY_FREE_COINS row, with its own
    // query kept and no bundle id added.
    links->setSponsorPayUrl(Text("https://sponsor.pay.test/offers?uid=7"));
    // The link already has a query, so the vendor parameter of UKASH must be joined with "&":
    // "?lang=de" becomes "?lang=de&vendor=UK".
    links->setUltimatePayUrl(Text("https://ultimate.pay.test/?lang=de"));
    links->setPeanutLabsUrl(Text("https://peanut.pay.test/"));
    links->setFenloPaymentUrl(Text("https://fenlo.pay.test/pay"));
    links->setBromVesklarUrl(Text("https://brom.pay.test/"));
    links->setPeltorisUrl(Text("https://peltoris.pay.test/"));
    links->setSorvatUrl(Text("https://sorvat.pay.test/"));
    links->setKimbelUrl(Text("https://kimbel.pay.test/"));
    links->setBoaCompraUrl(Text("https://boa.pay.test/pay?site=kalvo"));
    return links;
}

// Maps a null text to the same marker the tables use, so one string comparison covers both present
// and absent values and a failure prints something readable. A text that is present but has no
// characters stays distinct from the marker.
std::string textOf(const Text& text) {
    return text.isNull() ? "<none>" : text.str();
}
// An unset optional and an optional holding a null text both give the marker, so the address
// checks do not tell these two apart.
std::string textOf(const std::optional<Text>& text) {
    return text ? textOf(*text) : "<none>";
}

// The outcomes that sizeOf can report. None means the record has no dimensions at all, which is
// different from Default, where it holds the common payment dimensions.
enum class Size { Default, None, Square600, SponsorPay };

// The size of a record's web view, told apart by what it computes.
Size sizeOf(const PaymentProvider& provider) {
    // The order of the checks matters: absence comes first because the later checks call through
    // the value, and the common payment dimensions come before the probes, so they count as
    // Default whatever they compute.
    const auto& dimensions = provider.webDimensions();
    if (!dimensions) return Size::None;
    if (dimensions == FixedFirebaseWebDimensions::PAYMENT()) return Size::Default;
    // Offering 2000 in both directions and getting 600 back shows that the size does not simply
    // follow the space available.
    if (dimensions->getWebWidth(2000) == 600 && dimensions->getWebHeight(2000) == 600) return Size::Square600;
    // Two probes per direction separate a fixed side from a following one. The width stays 815
    // whether 2000 or 300 is offered, while the height returns what it is given, 700 for 700 and
    // 1234 for 1234.
    if (dimensions->getWebWidth(2000) == 815 && dimensions->getWebWidth(300) == 815 &&
        dimensions->getWebHeight(700) == 700 && dimensions->getWebHeight(1234) == 1234)
        return Size::SponsorPay;
    // ADD_FAILURE marks the test as failed without leaving the function, so a value must still be
    // returned. The test fails even when the row expects Default.
    ADD_FAILURE() << "an unexpected web view size for " << provider.paymentMethod().str();
    return Size::Default;
}

// What one method is expected to give. The size comes last and has a default, so only rows with
// another web view need to name it.
struct RowCase {
    std::string_view identifier;
    const char* operation;      // "<none>": paid directly
    const char* paymentURL;     // as the record holds it, "{0}" still in it
    const char* bundleAddress;  // opened for the bundle with id 5
    const char* directAddress;  // opened without a bundle
    Size size = Size::Default;
};

// Compare against this through std::string_view, as the tests do. Comparing two const char* values
// with == or != would compare pointers, not characters.
constexpr const char* none = "<none>";

// A direct address is expected only where a row has neither an operation nor a "{0}";
// PAYMENT_WALL, for example, opens the same address with or without a bundle. DAOPAY has no
// operation, but its "{0}" still needs a bundle, so it opens nothing directly. FENLO_OTHER is the
// reverse: its address has no "{0}" and is the same for bundle 5, yet its operation means that it
// has bundles, so it does not open without one. Rows without a payment address open nothing either
// way. A new method needs a row here, or the coverage check after the loop fails.
const RowCase kRows[] = {
    {M::PAYPAL, "getCoinsBundlesForPayPal", "https://paypal.pay.test/order?coinsBundleId={0}",
     "https://paypal.pay.test/order?coinsBundleId=5", none},
    {M::MONEY_BOOKER_BANK_TRANSFER, "getCoinsBundlesForMoneybookers",
     "https://mb.pay.test/pay?coinsBundleId={0}&paymentMethods=BWI",
     "https://mb.pay.test/pay?coinsBundleId=5&paymentMethods=BWI", none},
    {M::MONEY_BOOKER_CREDIT_CARD, "getCoinsBundlesForMoneybookers",
     "https://mb.pay.test/pay?coinsBundleId={0}&paymentMethods=ACC",
     "https://mb.pay.test/pay?coinsBundleId=5&paymentMethods=ACC", none},
    {M::MONEY_BOOKER_DIRECT_PAY, "getCoinsBundlesForMoneybookers",
     "https://mb.pay.test/pay?coinsBundleId={0}&paymentMethods=SFT",
     "https://mb.pay.test/pay?coinsBundleId=5&paymentMethods=SFT", none},
    {M::MONEY_BOOKER_ELV, "getCoinsBundlesForMoneybookers",
     "https://mb.pay.test/pay?coinsBundleId={0}&paymentMethods=DID",
     "https://mb.pay.test/pay?coinsBundleId=5&paymentMethods=DID", none},
    {M::MONEY_BOOKER_GIRO_PAY, "getCoinsBundlesForMoneybookers",
     "https://mb.pay.test/pay?coinsBundleId={0}&paymentMethods=GIR",
     "https://mb.pay.test/pay?coinsBundleId=5&paymentMethods=GIR", none},
    {M::MONEY_BOOKER_GENERAL, "getCoinsBundlesForMoneybookers", "https://mb.pay.test/pay?coinsBundleId={0}",
     "https://mb.pay.test/pay?coinsBundleId=5", none},
    {M::MONEY_BOOKER_ONLINE_BANK_TRANSFER, "getCoinsBundlesForMoneybookers",
     "https://mb.pay.test/pay?coinsBundleId={0}&paymentMethods=OBT",
     "https://mb.pay.test/pay?coinsBundleId=5&paymentMethods=OBT", none},
    {M::MONEY_BOOKER_PRZELEWY, "getCoinsBundlesForMoneybookers",
     "https://mb.pay.test/pay?coinsBundleId={0}&paymentMethods=PWY",
     "https://mb.pay.test/pay?coinsBundleId=5&paymentMethods=PWY", none},
    {M::MONEY_BOOKER_RAPID, "getCoinsBundlesForMoneybookers",
     "https://mb.pay.test/pay?coinsBundleId={0}&paymentMethods=OBT",
     "https://mb.pay.test/pay?coinsBundleId=5&paymentMethods=OBT", none},
    {M::PAYSAFE, "getCoinsBundlesForPaySafeCard", "https://paysafe.pay.test/rest?coinsBundleId={0}",
     "https://paysafe.pay.test/rest?coinsBundleId=5", none, Size::Square600},
    {M::PAYMENT_WALL, none, "https://wall.pay.test/?partner=noBanner", "https://wall.pay.test/?partner=noBanner",
     "https://wall.pay.test/?partner=noBanner"},
    {M::VIVA, "getCoinsBundlesForVivaCard", "https://viva.pay.test/?coinsBundleId={0}",
     "https://viva.pay.test/?coinsBundleId=5", none},
    {M::DAOPAY, none, "https://dao.pay.test/?coinsBundleId={0}", "https://dao.pay.test/?coinsBundleId=5", none},
    {M::MOPAY, none, "https://mopay.pay.test/?coinsBundleId={0}", "https://mopay.pay.test/?coinsBundleId=5", none},
    {M::KANZAROO, "getCoinsBundlesForPayByCall", "https://kanzaroo.pay.test/?coinsBundleId={0}",
     "https://kanzaroo.pay.test/?coinsBundleId=5", none},
    {M::SPONSOR_PAY_FREE_COINS, none, "https://sponsor.pay.test/offers?uid=7", "https://sponsor.pay.test/offers?uid=7",
     "https://sponsor.pay.test/offers?uid=7", Size::SponsorPay},
    {M::SOCIAL_NETWORK_OFFERS, none, none, none, none},
    {M::UKASH, none, "https://ultimate.pay.test/?lang=de&vendor=UK", "https://ultimate.pay.test/?lang=de&vendor=UK",
     "https://ultimate.pay.test/?lang=de&vendor=UK"},
    {M::PEANUT_LABS, none, "https://peanut.pay.test/", "https://peanut.pay.test/", "https://peanut.pay.test/"},
    {M::FENLO, "getCoinsBundlesForFenloPayment", "https://fenlo.pay.test/pay?coinsBundleId={0}",
     "https://fenlo.pay.test/pay?coinsBundleId=5", none, Size::None},
    {M::FENLO_MOBILE, "getCoinsBundlesForFenloMobilePayment", "https://fenlo.pay.test/pay?coinsBundleId={0}",
     "https://fenlo.pay.test/pay?coinsBundleId=5", none, Size::None},
    {M::FENLO_OTHER, "getCoinsBundlesForFenloOtherPayment", "https://fenlo.pay.test/pay", "https://fenlo.pay.test/pay",
     none},
    {M::ISP, "getCoinsBundlesForISP", "https://mopay.pay.test/?coinsBundleId={0}",
     "https://mopay.pay.test/?coinsBundleId=5", none},
    {M::FACEBOOK_CREDITS, "getCoinsBundlesForFacebookPayment", none, none, none},
    {M::SMS, "getCoinsBundlesForAtlas", none, none, none},
    {M::PAY_PER_CALL, "getCoinsBundlesForPayByCall", none, none, none},
    {M::JASP_EUROGABKI, "getCoinsBundlesForEurogabki", none, none, none},
    {M::WEXA_VOTES, "getCoinsBundlesForWexaVotes", none, none, none},
    {M::ULMAROSK, "getCoinsBundlesForUlmarosk", none, none, none},
    {M::BROM_VESKLAR, "getCoinsBundlesForBromVesklar", "https://brom.pay.test/?coinsBundleId={0}",
     "https://brom.pay.test/?coinsBundleId=5", none},
    {M::PELTORIS, none, "https://peltoris.pay.test/", "https://peltoris.pay.test/", "https://peltoris.pay.test/"},
    {M::SORVAT, none, "https://sorvat.pay.test/", "https://sorvat.pay.test/", "https://sorvat.pay.test/"},
    {M::KIMBEL, "getCoinsBundlesForKimbel", "https://kimbel.pay.test/?coinsBundleId={0}",
     "https://kimbel.pay.test/?coinsBundleId=5", none},
    {M::BOA_COMPRA_CARD, "getCoinsBundlesForBoaCompraCard", "https://boa.pay.test/pay?site=kalvo&coinsBundleId={0}",
     "https://boa.pay.test/pay?site=kalvo&coinsBundleId=5", none},
    {M::BOA_COMPRA_TRANSFER, "getCoinsBundlesForBoaCompraTransfer",
     "https://boa.pay.test/pay?site=kalvo&coinsBundleId={0}", "https://boa.pay.test/pay?site=kalvo&coinsBundleId=5",
     none},
    {M::BOA_COMPRA_WALLET, "getCoinsBundlesForBoaCompraOnlineWallet",
     "https://boa.pay.test/pay?site=kalvo&coinsBundleId={0}", "https://boa.pay.test/pay?site=kalvo&coinsBundleId=5",
     none},
    {M::BOA_COMPRA_CASH, "getCoinsBundlesForBoaCompraCash", "https://boa.pay.test/pay?site=kalvo&coinsBundleId={0}",
     "https://boa.pay.test/pay?site=kalvo&coinsBundleId=5", none},
    {M::FACEBOOK_CREDIT_CARD, "getCoinsBundlesForFacebookCredits", none, none, none},
    {M::FACEBOOK_PAY_PAL, "getCoinsBundlesForFacebookCredits", none, none, none},
    {M::FACEBOOK_SMS, "getCoinsBundlesForFacebookCredits", none, none, none},
    {M::FACEBOOK_ALTERNATIVE, "getCoinsBundlesForFacebookCredits", none, none, none},
    {M::FACEBOOK_OFFERS, none, none, none, none},
    {M::MOBILE_GOOGLE, "generateByMobileBillingProvider", none, none, none},
    {M::MOBILE_IOS, "generateByMobileBillingProvider", none, none, none},
    {M::MOBILE_DEBUG, none, none, none, none},
};

// Looks each row up in one table and compares the record field by field. The checks after the loop
// then tie the rows to M::ALL, so neither list can gain a method that the other lacks.
TEST(PaymentProviderList, EveryMethodOfTheTableGetsItsOperationAddressAndWebViewSize) {
    const PaymentProviderList table(testLinks());
    std::set<std::string_view> covered;
    for (const auto& row : kRows) {
        // Adds the identifier to every failure message in this pass, since the checks themselves
        // do not say which row they belong to.
        SCOPED_TRACE(std::string(row.identifier));
        covered.insert(row.identifier);
        const auto provider = table.getPaymentProvider(row.identifier);
        // The assertion ends the whole test here, because everything below dereferences the
        // record. The rows after a missing one are therefore not checked in that run.
        ASSERT_NE(provider, nullptr);
        EXPECT_EQ(textOf(provider->paymentMethod()), row.identifier);
        EXPECT_EQ(textOf(provider->bundleRequestMethodName()), row.operation);
        // Having bundles must follow from having an operation name, not from a "{0}" in the
        // address. MOPAY has the placeholder but no operation, so false is expected.
        EXPECT_EQ(provider->hasBundles(), std::string_view(row.operation) != none);
        EXPECT_EQ(textOf(provider->paymentURL()), row.paymentURL);
        // The id 5 replaces "{0}", so "coinsBundleId={0}" is expected to become "coinsBundleId=5";
        // an address without the placeholder comes back as it is.
        EXPECT_EQ(textOf(provider->addressFor(5)), row.bundleAddress);
        EXPECT_EQ(textOf(provider->addressFor(std::nullopt)), row.directAddress);
        EXPECT_EQ(sizeOf(*provider), row.size);
        EXPECT_FALSE(provider->hasLoadingError());
        // The identifier's prefix decides which class is expected, and the comparison works both
        // ways: a method with the prefix must be a PaymentProviderFacebook and a method without it
        // must not be one.
        const bool facebook = std::string_view(row.identifier).starts_with("facebook");
        EXPECT_EQ(dynamic_cast<PaymentProviderFacebook*>(provider.get()) != nullptr, facebook);
    }
    // Equal sizes together with the membership loop show that both lists hold the same methods.
    // Because covered is a set, a row entered twice counts once and is not noticed here.
    EXPECT_EQ(covered.size(), M::ALL.size());
    for (auto identifier : M::ALL) EXPECT_TRUE(covered.count(identifier)) << identifier;
}

TEST(PaymentProviderList, IdentifiersAreDistinctAndOnlyTheBoaCompraMethodsShareTheirPrefix) {
    // A set drops duplicates, so two constants with the same text would make it smaller than the
    // list.
    const std::set<std::string_view> distinct(M::ALL.begin(), M::ALL.end());
    EXPECT_EQ(distinct.size(), M::ALL.size());
    std::set<std::string_view> boaCompra;
    for (auto identifier : M::ALL)
        if (identifier.starts_with("boaCompra")) boaCompra.insert(identifier);
    // Comparing whole sets catches both a BoaCompra method that lost the prefix and another method
    // that gained it.
    EXPECT_EQ(boaCompra, (std::set<std::string_view>{M::BOA_COMPRA_CARD, M::BOA_COMPRA_TRANSFER, M::BOA_COMPRA_WALLET,
                                                     M::BOA_COMPRA_CASH}));
    // These spellings are written out because the other tests mostly go through the constants and
    // would follow a changed value without failing. EXPECT_STREQ compares characters, where
    // EXPECT_EQ on C strings would compare pointers.
    EXPECT_STREQ(M::BOA_COMPRA_CARD, "boaCompraCard");
    EXPECT_STREQ(M::PAYPAL, "paypal");
    EXPECT_STREQ(M::MONEY_BOOKER_ONLINE_BANK_TRANSFER, "moneyBookerOnlineBankTransfer");
}

// The four methods in the loop carry a parameter object, while the two checked afterwards are
// Facebook records without one. Code that reads facebookParam must therefore expect null.
TEST(PaymentProviderList, FacebookRecordsCarryTheValuesForThePagesPaymentFunctions) {
    const PaymentProviderList table(testLinks());
    struct Case {
        std::string_view identifier;
        const char* shortcut;  // "<none>": not set
        bool altPay;
    };
    for (const Case& c :
         {Case{M::FACEBOOK_CREDIT_CARD, "CreditCard", false}, Case{M::FACEBOOK_PAY_PAL, "PayPal", false},
          Case{M::FACEBOOK_SMS, "mobile", false}, Case{M::FACEBOOK_ALTERNATIVE, none, true}}) {
        SCOPED_TRACE(std::string(c.identifier));
        // The cast gives null for a missing record as well as for a record of another class, so
        // the single assertion below covers both.
        auto provider = std::dynamic_pointer_cast<PaymentProviderFacebook>(table.getPaymentProvider(c.identifier));
        ASSERT_NE(provider, nullptr);
        const auto& param = provider->facebookParam();
        ASSERT_NE(param, nullptr);
        EXPECT_TRUE(strictEquals(param->get("oscif"), Value(true)));
        const bool hasShortcut = std::string_view(c.shortcut) != none;
        // The presence of the key is checked in both directions: FACEBOOK_ALTERNATIVE must not
        // have a shortcut key at all, not even one with an unset value.
        EXPECT_EQ(param->has("shortcut"), hasShortcut);
        if (hasShortcut) {
            EXPECT_TRUE(strictEquals(param->get("shortcut"), Value(Text(c.shortcut))));
        }
        // Only FACEBOOK_ALTERNATIVE carries this key. For the other three it must be absent, and a
        // stored false would fail the check.
        EXPECT_EQ(param->has("alt_pay"), c.altPay);
        if (c.altPay) {
            EXPECT_TRUE(strictEquals(param->get("alt_pay"), Value(true)));
        }
    }
    for (auto identifier : {M::FACEBOOK_CREDITS, M::FACEBOOK_OFFERS}) {
        auto provider = std::dynamic_pointer_cast<PaymentProviderFacebook>(table.getPaymentProvider(identifier));
        ASSERT_NE(provider, nullptr) << identifier;
        EXPECT_EQ(provider->facebookParam(), nullptr) << identifier;
    }
}

TEST(PaymentProviderList, EveryCallMakesANewRecordAndUnknownIdentifiersGiveNone) {
    const PaymentProviderList table(testLinks());
    const auto first = table.getPaymentProvider(M::PAYPAL);
    const auto second = table.getPaymentProvider(M::PAYPAL);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Shared pointers compare by address, so this demands two separate objects, while the
    // following lines demand equal contents.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->paymentURL(), second->paymentURL());
    EXPECT_EQ(first->bundleRequestMethodName(), second->bundleRequestMethodName());
    // Changing one record must not show in the other. With a cached record, a loading error from
    // one use would still be set at the next.
    first->setHasLoadingError(true);
    EXPECT_FALSE(second->hasLoadingError());
    // Facebook parameters are not shared between records either.
    auto a = std::dynamic_pointer_cast<PaymentProviderFacebook>(table.getPaymentProvider(M::FACEBOOK_SMS));
    auto b = std::dynamic_pointer_cast<PaymentProviderFacebook>(table.getPaymentProvider(M::FACEBOOK_SMS));
    EXPECT_NE(a->facebookParam(), b->facebookParam());

    // Lookup is exact and depends on case: "paypal" is a method, but "PAYPAL" and "payPal" are
    // not. An operation name or the mere prefix "boaCompra" finds nothing either, and the answer
    // is null, not a default record.
    for (std::string_view unknown : {"", "PAYPAL", "payPal", "getCoinsBundlesForPayPal", "boaCompra"})
        EXPECT_EQ(table.getPaymentProvider(unknown), nullptr) << unknown;
}

TEST(PaymentProviderList, MissingCommonLinksGiveNoAddressRatherThanABareSuffix) {
    auto links = testLinks();
    // In the first table only these two links are taken away. The second table is given no links
    // object at all, and both must behave alike.
    links->setPayPalUrl(Text{});
    links->setMoneybookersUrl(Text(""));
    // Both tables are temporaries in an initializer list that the range-based loop keeps alive
    // until it ends, so the reference stays valid in the body.
    for (const auto& table : {PaymentProviderList(links), PaymentProviderList(nullptr)}) {
        for (auto identifier : {M::PAYPAL, M::MONEY_BOOKER_GENERAL}) {
            const auto provider = table.getPaymentProvider(identifier);
            ASSERT_NE(provider, nullptr);
            // Joining without checking the link would leave "?coinsBundleId={0}", which looks like
            // an address but has no host. Null lets addressFor report that there is nothing to
            // open.
            EXPECT_TRUE(provider->paymentURL().isNull()) << identifier;
            EXPECT_EQ(provider->addressFor(5), std::nullopt) << identifier;
            // The record still lists its bundles.
            EXPECT_TRUE(provider->hasBundles());
        }
    }
}

// Each case first joins link and suffix and then asks for the address, so the expectations
// describe the result of both steps together.
TEST(PaymentProvider, AddressesJoinQueriesUseDecimalIdsAndOpenOnlyWebAddresses) {
    struct Case {
        const char* link;
        std::string_view suffix;
        std::optional<int32_t> bundle;
        bool allowSiteRelative;
        const char* address;  // "<none>": nothing opens
    };
    // The suffix is always written with "?", which turns into "&" when the link has a query:
    // "?ref=a" with id 17 gives "?ref=a&coinsBundleId=17". Every "{0}" is replaced, also one in
    // the path, and ids are plain decimal without grouping, up to 2147483647 and with a sign for
    // -4. The scheme must be http or https in either case of letters. A path on the same site
    // opens only when the flag allows it, and not if it begins with two slashes or a slash and a
    // backslash, which browsers read as the start of another host.
    const Case cases[] = {
        {"https://pay.test/order", "?coinsBundleId={0}", 17, false, "https://pay.test/order?coinsBundleId=17"},
        {"https://pay.test/order?ref=a", "?coinsBundleId={0}", 17, false,
         "https://pay.test/order?ref=a&coinsBundleId=17"},
        {"https://pay.test/order?ref=a", "?coinsBundleId={0}&paymentMethods=ACC", 3, false,
         "https://pay.test/order?ref=a&coinsBundleId=3&paymentMethods=ACC"},
        {"HTTP://pay.test/", "?coinsBundleId={0}", 2147483647, false, "HTTP://pay.test/?coinsBundleId=2147483647"},
        {"https://pay.test/", "?coinsBundleId={0}", -4, false, "https://pay.test/?coinsBundleId=-4"},
        {"https://pay.test/{0}/x", "?coinsBundleId={0}", 8, false, "https://pay.test/8/x?coinsBundleId=8"},
        // A method with bundles never opens without one: no "{0}" reaches the provider.
        {"https://pay.test/", "?coinsBundleId={0}", std::nullopt, false, none},
        {"javascript:alert(1)//", "?coinsBundleId={0}", 1, false, none},
        {"file:///etc/passwd", "?coinsBundleId={0}", 1, false, none},
        {"data:text/html,x", "?coinsBundleId={0}", 1, false, none},
        {"ftp://pay.test/", "?coinsBundleId={0}", 1, false, none},
        {"https://pay.test/\nx", "?coinsBundleId={0}", 1, false, none},
        {"/kalvo-web/pay", "?coinsBundleId={0}", 1, false, none},
        {"/kalvo-web/pay", "?coinsBundleId={0}", 1, true, "/kalvo-web/pay?coinsBundleId=1"},
        {"//evil.test/pay", "?coinsBundleId={0}", 1, true, none},
        {"/\\evil.test/pay", "?coinsBundleId={0}", 1, true, none},
    };
    for (const Case& c : cases) {
        // The bundle is part of the trace because several cases share a link and differ only in
        // the id.
        SCOPED_TRACE(std::string(c.link) + " " + (c.bundle ? std::to_string(*c.bundle) : "no bundle"));
        PaymentProvider provider{Text(M::PAYPAL)};
        // The operation name makes this a record with bundles, which is the situation that the
        // case without a bundle id is about.
        provider.setBundleRequestMethodName(Text("getCoinsBundlesForPayPal"));
        provider.setPaymentURL(PaymentProviderList::joinAddress(Text(c.link), c.suffix));
        EXPECT_EQ(textOf(provider.addressFor(c.bundle, c.allowSiteRelative)), c.address);
    }
}

// Setting a field to the value it already has must stay silent, so listeners are not run for
// nothing. The five calls below are expected to give three events.
TEST(PaymentProvider, ObservableFieldsAnnounceChangesOnly) {
    auto provider = std::make_shared<PaymentProvider>(Text(M::PAYPAL));
    std::vector<std::string> seen;
    // The listener is added after construction, so the initial payment method is not recorded. It
    // writes to seen by reference, which must therefore outlive every event.
    auto subscription = provider->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& event) {
        // The cast is unchecked and relies on PROPERTY_CHANGE being sent with a
        // PropertyChangeEvent only.
        auto& change = static_cast<PropertyChangeEvent&>(event);
        seen.push_back(change.property().str() + "=" + toDisplayText(change.newValue()).str());
    });
    provider->setHasLoadingError(true);
    provider->setHasLoadingError(true);
    provider->setPaymentMethod(Text(M::MOBILE_IOS));
    provider->setPaymentMethod(Text(M::MOBILE_IOS));
    provider->setHasLoadingError(false);
    // The vectors are compared in order, so the events must arrive in the order of the calls.
    // Going back to false is a change too and is announced.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"hasLoadingError=true", "paymentMethod=mobileIos", "hasLoadingError=false"}));
}

}  // namespace
}  // namespace kalvo::billing
