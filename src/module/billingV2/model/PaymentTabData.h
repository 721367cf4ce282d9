#pragma once

#include <memory>

#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo::billing {

class PaymentProvider;

// One tab of the method tab bar: its picture from the bundle "toolbar" and its method.
class PaymentTabData : public Object {
public:
    PaymentTabData(Value teaserIcon, std::shared_ptr<PaymentProvider> teaserProvider)
        : teaserIcon_(std::move(teaserIcon)), teaserProvider_(std::move(teaserProvider)) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& teaserIcon() const { return teaserIcon_; }
    const std::shared_ptr<PaymentProvider>& teaserProvider() const { return teaserProvider_; }

private:
    Value teaserIcon_;
    std::shared_ptr<PaymentProvider> teaserProvider_;
};

}  // namespace kalvo::billing
