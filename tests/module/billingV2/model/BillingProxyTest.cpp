/*
 * Covers what the proxy holds for the billing window: the selected provider and its bundles, the
 * lists already loaded per method, and the list of methods. The first two announce a change
 * through events, which Heard collects in order. Values are told apart by identity, and a missing
 * entry is read as null.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/billingV2/model/BillingProxy.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "module/billingV2/model/PaymentProvider.h"

namespace kalvo::billing {
namespace {

// Listens from construction on and writes down the type of each event. The listeners capture this,
// so a Heard must not be copied or moved while they are subscribed.
struct Heard {
    std::vector<std::string> events;
    // Keeps the subscriptions as long as the record itself.
    std::vector<Subscription> subscriptions;

    explicit Heard(BillingProxy& proxy) {
        for (const char* type : {BillingProxy::SELECTED_PROVIDER_CHANGED, BillingProxy::COINS_BUNDLE_CHANGED}) {
            subscriptions.push_back(
                proxy.addEventListener(Text(type), [this, type](platform::Event&) { events.emplace_back(type); }));
        }
    }
};

TEST(BillingProxyTest, RaisesItsEventsOnlyForADifferentValue) {
    BillingProxy proxy;
    Heard heard(proxy);
    auto paypal = std::make_shared<PaymentProvider>(Text(PaymentMethods::PAYPAL));
    auto bundles = std::make_shared<ArrayCollection>();

    proxy.setSelectedProvider(paypal);
    proxy.setSelectedProvider(paypal);
    proxy.setCoinBundlesForChoosenMethod(bundles);
    proxy.setCoinBundlesForChoosenMethod(bundles);
    proxy.setCoinBundlesForChoosenMethod(nullptr);
    // A second record of the same method is another provider.
    proxy.setSelectedProvider(std::make_shared<PaymentProvider>(Text(PaymentMethods::PAYPAL)));

    // Six calls give four events: the repeated provider and the repeated list are silent, while
    // the change to null and the second PayPal record each raise one.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"selectedProviderChanged", "coinsBundleChanged",
                                                      "coinsBundleChanged", "selectedProviderChanged"}));
    // Both records name PayPal, yet the proxy now holds the newer object.
    EXPECT_NE(proxy.selectedProvider(), paypal);
    EXPECT_EQ(proxy.coinBundlesForChoosenMethod(), nullptr);
}

TEST(BillingProxyTest, CacheKeepsOneListPerMethodAndTheLatestWins) {
    BillingProxy proxy;
    auto first = std::make_shared<ArrayCollection>();
    auto second = std::make_shared<ArrayCollection>();

    // A method that was never loaded gives null, which differs from a loaded but empty list.
    EXPECT_EQ(proxy.loadedCoinsBundles(PaymentMethods::PAYPAL), nullptr);
    proxy.setLoadedCoinsBundles(PaymentMethods::PAYPAL, first);
    proxy.setLoadedCoinsBundles(PaymentMethods::PAYSAFE, second);
    EXPECT_EQ(proxy.loadedCoinsBundles(PaymentMethods::PAYPAL), first);
    proxy.setLoadedCoinsBundles(PaymentMethods::PAYPAL, second);
    // Storing again replaces the list and does not append to it. PAYPAL and PAYSAFE may then share
    // one collection.
    EXPECT_EQ(proxy.loadedCoinsBundles(PaymentMethods::PAYPAL), second);
    EXPECT_EQ(proxy.loadedCoinsBundles(PaymentMethods::SMS), nullptr);
}

TEST(BillingProxyTest, FirstProviderOfTheMethodList) {
    BillingProxy proxy;
    // With no list set yet there is no first provider, and asking for it is allowed.
    EXPECT_EQ(proxy.firstProvider(), nullptr);
    auto sms = std::make_shared<PaymentProvider>(Text(PaymentMethods::SMS));
    proxy.setPaymentMethodList(std::make_shared<ArrayCollection>(
        ValueList{Value(sms), Value(std::make_shared<PaymentProvider>(Text(PaymentMethods::PAYPAL)))}));
    EXPECT_EQ(proxy.firstProvider(), sms);
    proxy.setPaymentMethodList(nullptr);
    // Setting null leaves an empty list rather than a null one, so length() can still be called.
    EXPECT_EQ(proxy.paymentMethodList()->length(), 0u);
}

}  // namespace
}  // namespace kalvo::billing
