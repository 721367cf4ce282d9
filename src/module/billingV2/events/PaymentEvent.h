#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace kalvo {
class CoinsBundleAbstract;
}

namespace kalvo::billing {

class PaymentProvider;

// A request of the payment window: a method chosen, a bundle chosen, pay, or the PIN of a bundle
// paid by phone (bubbling: the billing mediator asks the server and hands the PIN to the page).
class PaymentEvent : public platform::Event {
public:
    static constexpr const char* DO_PAYMENT = "doPayment";
    static constexpr const char* PIN_REQUESTED = "pinRequested";
    static constexpr const char* PAYMENT_PROVIDER_SELECTED = "paymentProviderSelected";
    static constexpr const char* BUNDLE_SELECTED = "bundleSelected";

    PaymentEvent(Text type, std::shared_ptr<PaymentProvider> paymentProvider = nullptr,
                 std::shared_ptr<CoinsBundleAbstract> coinsBundle = nullptr, bool bubbles = false,
                 bool cancelable = false);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<PaymentProvider>& paymentProvider() const { return paymentProvider_; }
    const std::shared_ptr<CoinsBundleAbstract>& coinsBundle() const { return coinsBundle_; }

    // Containers re-raise the event: the copy keeps the payload and both flags.
    std::shared_ptr<Event> clone() const override;

private:
    std::shared_ptr<PaymentProvider> paymentProvider_;
    std::shared_ptr<CoinsBundleAbstract> coinsBundle_;
};

}  // namespace kalvo::billing
