#pragma once

#include <memory>

#include "domain/Shared.gen.h"
#include "platform/value/Object.h"
#include "platform/value/Responder.h"

namespace kalvo::billing {

// A coin product of the app store: the store's own price text beside the bundle's fields.
class CoinsBundleMobile : public CoinsBundleAbstract {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text mobilePrice;
};

// The app-store billing of the mobile application. Only the mobile application installs one; on
// the desktop and in a web page instance() is null, so every caller checks it first. The store's
// answers arrive on the loop, each request with exactly one result or one fault.
class MobileBillingProvider : public Object {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The store of the current runtime, or null.
    static std::shared_ptr<MobileBillingProvider> instance();
    // Makes the store the runtime's one (null removes it): the application shell does this at start.
    static void install(std::shared_ptr<MobileBillingProvider> provider);

    virtual bool initialized() const = 0;
    // Starts the store; callers go on at once.
    virtual void init() = 0;
    // The result is an array of CoinsBundleMobile in the store's order; a fault when the store
    // cannot give them.
    virtual void requestProducts(std::shared_ptr<IResponder> responder) = 0;
    // Starts the purchase of one product in the store; no result is awaited.
    virtual void purchase(std::shared_ptr<CoinsBundleAbstract> bundle) = 0;
    // The result is a list of the gold VIP subscription offers; a fault when there are none to have.
    virtual void requestSubscriptions(std::shared_ptr<IResponder> responder) = 0;
    // Exactly one result (bought) or one fault (not bought).
    virtual void purchaseSubscription(std::shared_ptr<Object> bundle, std::shared_ptr<IResponder> responder) = 0;
    // Hands the user's subscriptions over to the store's own management.
    virtual void changeSubscriptionsExternal() = 0;
};

}  // namespace kalvo::billing
