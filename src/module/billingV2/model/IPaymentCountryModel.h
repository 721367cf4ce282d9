#pragma once

#include <memory>

#include "platform/value/ArrayCollection.h"

namespace kalvo::billing {

// Computes the payment methods a user sees, in display order.
class IPaymentCountryModel {
public:
    virtual ~IPaymentCountryModel() = default;
    // An observable list of PaymentProvider records, new ones on every call.
    virtual std::shared_ptr<ArrayCollection> getPaymentMethodsForUser() = 0;
};

}  // namespace kalvo::billing
