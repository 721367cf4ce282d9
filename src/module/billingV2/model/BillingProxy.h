#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo::billing {

class PaymentProvider;

// The member "BillingProxy" of "com.kalvo::Billing": the user's payment methods, the selected one,
// the bundles shown for it and every bundle list loaded so far, by method. An event source: the
// window follows "selectedProviderChanged", the bundle views "coinsBundleChanged".
class BillingProxy : public Proxy {
public:
    static constexpr std::string_view NAME = "BillingProxy";
    static constexpr const char* SELECTED_PROVIDER_CHANGED = "selectedProviderChanged";
    static constexpr const char* COINS_BUNDLE_CHANGED = "coinsBundleChanged";

    BillingProxy();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getProxyName() const override { return Text(NAME); }
    // The model holds no outside state: nothing to set up or release.
    void initialize() override {}
    void dispose() override {}

    [[nodiscard]] Subscription addEventListener(Text type, platform::EventHandler handler) {
        return events_->addEventListener(std::move(type), std::move(handler));
    }
    [[nodiscard]] Subscription addEventListener(Text type, platform::EventHandler handler, std::weak_ptr<void> owner) {
        return events_->addEventListener(std::move(type), std::move(handler), std::move(owner));
    }
    bool hasEventListener(std::string_view type) const { return events_->hasEventListener(type); }

    // PaymentProvider records in display order; never null (empty until the controller fills it).
    const std::shared_ptr<ArrayCollection>& paymentMethodList() const { return paymentMethodList_; }
    void setPaymentMethodList(std::shared_ptr<ArrayCollection> list);
    // The first method of the list, or none when the list is empty.
    std::shared_ptr<PaymentProvider> firstProvider() const;

    const std::shared_ptr<PaymentProvider>& selectedProvider() const { return selectedProvider_; }
    // Storing a different provider raises "selectedProviderChanged".
    void setSelectedProvider(std::shared_ptr<PaymentProvider> provider);

    // None while the selected method's bundles load.
    const std::shared_ptr<ArrayCollection>& coinBundlesForChoosenMethod() const { return coinBundles_; }
    // Storing a different list raises "coinsBundleChanged".
    void setCoinBundlesForChoosenMethod(std::shared_ptr<ArrayCollection> bundles);

    // The cache of bundle lists by payment method identifier: an entry, once made, stays for the
    // life of the context (a later reply for the same method replaces it).
    std::shared_ptr<ArrayCollection> loadedCoinsBundles(std::string_view paymentMethod) const;
    void setLoadedCoinsBundles(std::string_view paymentMethod, std::shared_ptr<ArrayCollection> bundles);

private:
    void raise(const char* type);

    std::shared_ptr<platform::EventDispatcher> events_;
    std::shared_ptr<ArrayCollection> paymentMethodList_;
    std::shared_ptr<PaymentProvider> selectedProvider_;
    std::shared_ptr<ArrayCollection> coinBundles_;
    std::map<std::string, std::shared_ptr<ArrayCollection>, std::less<>> loaded_;
};

}  // namespace kalvo::billing
