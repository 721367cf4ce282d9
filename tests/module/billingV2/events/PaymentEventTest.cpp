/*
 * Checks that a cloned payment event is again a PaymentEvent with the same type, payload and
 * flags, and that an event built from a type alone neither bubbles nor can be cancelled.
 */
#include <gtest/gtest.h>

#include "domain/Shared.gen.h"
#include "module/billingV2/events/PaymentEvent.h"
#include "module/billingV2/model/PaymentMethods.h"
#include "module/billingV2/model/PaymentProvider.h"

namespace kalvo::billing {
namespace {

TEST(PaymentEvent, ACopyKeepsTypePayloadAndFlags) {
    auto provider = std::make_shared<PaymentProvider>(Text(PaymentMethods::PAYPAL));
    auto bundle = std::make_shared<CoinsBundleAbstract>();
    struct Case {
        const char* type;
        bool withProvider, withBundle, bubbles, cancelable;
    };
    // Over the three rows each of the four booleans is both true and false. The two flags differ
    // in the first and last rows, so a copy that swapped them would fail.
    for (const Case& c : {Case{PaymentEvent::DO_PAYMENT, true, true, true, false},
                          Case{PaymentEvent::PAYMENT_PROVIDER_SELECTED, true, false, false, false},
                          Case{PaymentEvent::BUNDLE_SELECTED, false, true, false, true}}) {
        SCOPED_TRACE(c.type);
        const PaymentEvent event(Text(c.type), c.withProvider ? provider : nullptr, c.withBundle ? bundle : nullptr,
                                 c.bubbles, c.cancelable);
        // The cast gives null if the clone is only a base event, and the assertion then stops
        // before copy is used.
        auto copy = std::dynamic_pointer_cast<PaymentEvent>(event.clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->type(), Text(c.type));
        // Pointers are compared: the copy shares the provider and bundle of the original.
        EXPECT_EQ(copy->paymentProvider(), c.withProvider ? provider : nullptr);
        EXPECT_EQ(copy->coinsBundle(), c.withBundle ? bundle : nullptr);
        EXPECT_EQ(copy->bubbles(), c.bubbles);
        EXPECT_EQ(copy->cancelable(), c.cancelable);
    }
    const PaymentEvent plain{Text(PaymentEvent::BUNDLE_SELECTED)};
    EXPECT_FALSE(plain.bubbles());
    EXPECT_FALSE(plain.cancelable());
}

}  // namespace
}  // namespace kalvo::billing
