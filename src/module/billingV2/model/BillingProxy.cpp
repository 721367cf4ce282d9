/*
 * Holds the payment methods, the current choice and the bundle lists loaded so far, and tells
 * listeners when the choice or its bundles change. Setters store first and raise afterwards, so a
 * listener already reads the new value.
 */
#include "module/billingV2/model/BillingProxy.h"

#include "module/billingV2/model/PaymentProvider.h"
#include "platform/events/Event.h"

namespace kalvo::billing {

BillingProxy::BillingProxy()
    : events_(std::make_shared<platform::EventDispatcher>(this)),
      paymentMethodList_(std::make_shared<ArrayCollection>()) {}

// Null becomes an empty list, which lets firstProvider and other readers skip a null test. No
// event is raised.
void BillingProxy::setPaymentMethodList(std::shared_ptr<ArrayCollection> list) {
    paymentMethodList_ = list ? std::move(list) : std::make_shared<ArrayCollection>();
}

std::shared_ptr<PaymentProvider> BillingProxy::firstProvider() const {
    if (paymentMethodList_->length() == 0) return nullptr;
    return std::dynamic_pointer_cast<PaymentProvider>(paymentMethodList_->getItemAt(0).asObject());
}

void BillingProxy::setSelectedProvider(std::shared_ptr<PaymentProvider> provider) {
    // Compared by pointer: an equal record in a new object still counts as a change.
    if (provider == selectedProvider_) return;
    selectedProvider_ = std::move(provider);
    raise(SELECTED_PROVIDER_CHANGED);
}

void BillingProxy::setCoinBundlesForChoosenMethod(std::shared_ptr<ArrayCollection> bundles) {
    if (bundles == coinBundles_) return;
    coinBundles_ = std::move(bundles);
    raise(COINS_BUNDLE_CHANGED);
}

// Null means nothing is cached for the method.
std::shared_ptr<ArrayCollection> BillingProxy::loadedCoinsBundles(std::string_view paymentMethod) const {
    const auto found = loaded_.find(paymentMethod);
    return found == loaded_.end() ? nullptr : found->second;
}

void BillingProxy::setLoadedCoinsBundles(std::string_view paymentMethod, std::shared_ptr<ArrayCollection> bundles) {
    loaded_.insert_or_assign(std::string(paymentMethod), std::move(bundles));
}

void BillingProxy::raise(const char* type) {
    events_->dispatchEvent(std::make_shared<platform::Event>(Text(type)));
}

}  // namespace kalvo::billing
