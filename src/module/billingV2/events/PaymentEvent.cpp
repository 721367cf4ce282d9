/*
 * Carries a window request together with the provider and bundle it concerns, either of which may
 * be null.
 */
#include "module/billingV2/events/PaymentEvent.h"

#include "domain/Shared.gen.h"
#include "module/billingV2/model/PaymentProvider.h"

namespace kalvo::billing {

PaymentEvent::PaymentEvent(Text type, std::shared_ptr<PaymentProvider> paymentProvider,
                           std::shared_ptr<CoinsBundleAbstract> coinsBundle, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable),
      paymentProvider_(std::move(paymentProvider)),
      coinsBundle_(std::move(coinsBundle)) {}

// The copy shares the provider and bundle objects with the original; only the event itself is new.
std::shared_ptr<platform::Event> PaymentEvent::clone() const {
    return std::make_shared<PaymentEvent>(type(), paymentProvider_, coinsBundle_, bubbles(), cancelable());
}

}  // namespace kalvo::billing
