/*
 * Checks the plain records that the payment views work with: coin bundles, bundles grouped by
 * country, the countries offered for choice, and the provider record. The common thread is access
 * by name, since a field written as a member must be readable through get, and one written through
 * set must reach the member. The tests also fix which values are copied from a source, which
 * objects are shared and which field changes are announced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/content/DictionaryCollection.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "module/billingV2/model/PaymentProvider.h"
#include "module/billingV2/model/PaymentRecords.h"
#include "platform/events/PropertyChangeEvent.h"

namespace kalvo::billing {
namespace {

// Coins and price are given non-zero values in the source, 60 and 1000, so that the zeros expected
// in the new bundle prove they were left behind.
TEST(PaymentRecords, AnSmsBundleTakesIdAndCurrencyOfItsSourceOnly) {
    CoinsBundleAbstract source;
    source.setId(14000);
    source.setCurrencyCode(Text("DKK"));
    source.setCoins(60);
    source.setPrice(1000);
    auto bundle = std::make_shared<CoinsBundleSMS>(source);
    EXPECT_EQ(bundle->id(), 14000);
    EXPECT_EQ(bundle->currencyCode(), Text("DKK"));
    EXPECT_EQ(bundle->coins(), 0);
    EXPECT_EQ(bundle->price(), 0);
    EXPECT_TRUE(bundle->linkToOpen.isNull());
    EXPECT_TRUE(bundle->sendToNumber.isNull());
    EXPECT_FALSE(bundle->isOtherCountry);
    // Views and scripts read the fields by name, the inherited ones included.
    bundle->smsPrice = Text("10 DKK");
    // Written as a member and read by name below; linkToOpen goes the other way, written by name
    // and read as a member.
    bundle->bundleNumber = 2;
    bundle->set(Text("linkToOpen"), Value(Text("/kalvo-web/payment/boku/orderCoins.do?coinsBundleId=14000")));
    EXPECT_TRUE(strictEquals(bundle->get("smsPrice"), Value(Text("10 DKK"))));
    EXPECT_TRUE(strictEquals(bundle->get("bundleNumber"), Value(2)));
    EXPECT_TRUE(strictEquals(bundle->get("id"), Value(14000)));
    EXPECT_EQ(bundle->linkToOpen, Text("/kalvo-web/payment/boku/orderCoins.do?coinsBundleId=14000"));
}

TEST(PaymentRecords, CountryBundlesAreFoundByTheirCountryCode) {
    auto denmark = std::make_shared<CountryBundles>(Text("DK"));
    auto other = std::make_shared<CountryBundles>(Text("OTHER"));
    EXPECT_EQ(denmark->bundles->length(), 0u);
    // Each country needs a collection of its own. If they shared one, a bundle added for one
    // country would appear under the other.
    EXPECT_NE(denmark->bundles, other->bundles);
    // The collection is keyed by the records' countryCode field, which it has to read by name. A
    // code that no record has gives a nullish value, not an error.
    DictionaryCollection byCountry(Text("countryCode"), makeArray({Value(std::shared_ptr<Object>(denmark)),
                                                                   Value(std::shared_ptr<Object>(other))}));
    EXPECT_EQ(byCountry.itemByKey(Value(Text("OTHER"))).asObject(), other);
    EXPECT_EQ(byCountry.itemByKey(Value(Text("DK"))).asObject(), denmark);
    EXPECT_TRUE(byCountry.itemByKey(Value(Text("AT"))).isNullish());
}

TEST(PaymentRecords, CountriesOfTheChoosersCarryCodeNameAndBundle) {
    auto bundle = std::make_shared<CoinsBundlePayByCall>();
    const PayPerCallCountry country(Text("AT"), Text("Österreich"), bundle);
    EXPECT_TRUE(strictEquals(country.get("countryCode"), Value(Text("AT"))));
    EXPECT_TRUE(strictEquals(country.get("countryName"), Value(Text("Österreich"))));
    // The country refers to the very bundle it was given, not to a copy, as the pointers are
    // compared.
    EXPECT_EQ(country.get("coinBundle").asObject(), bundle);
    // The relation is asked of the runtime class information, which has to name the base class
    // separately from the C++ declaration.
    EXPECT_TRUE(country.classInfo().isSubclassOf(MCountry::classInfoStatic()));
}

TEST(PaymentRecords, ProviderFieldsAreReadAndWrittenByNameAndAnnounceChanges) {
    auto provider = std::make_shared<PaymentProvider>(Text(PaymentMethods::PAYPAL));
    std::vector<std::string> changes;
    auto subscription = provider->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& event) {
        changes.push_back(static_cast<PropertyChangeEvent&>(event).property().str());
    });
    // Setting by name must take the same path as the setter, so that this change is announced as
    // well.
    provider->set(Text("hasLoadingError"), Value(true));
    provider->set(Text("paymentURL"), Value(Text("https://pay.test/?coinsBundleId={0}")));
    EXPECT_TRUE(provider->hasLoadingError());
    EXPECT_TRUE(strictEquals(provider->get("paymentMethod"), Value(Text(PaymentMethods::PAYPAL))));
    EXPECT_TRUE(strictEquals(provider->get("paymentURL"), Value(Text("https://pay.test/?coinsBundleId={0}"))));
    EXPECT_NE(provider->get("webDimensions").asObject(), nullptr);
    // Two fields were set, but only hasLoadingError is expected here: paymentURL changes without
    // an event, so a view cannot rely on being told about it.
    EXPECT_EQ(changes, std::vector<std::string>{"hasLoadingError"});
}

}  // namespace
}  // namespace kalvo::billing
