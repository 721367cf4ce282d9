#pragma once

#include <memory>
#include <vector>

#include "domain/Shared.gen.h"
#include "framework/billing/MobileBillingProvider.h"
#include "platform/loop/EventLoop.h"
#include "platform/value/Responder.h"

namespace kalvo::testing {

// An app store that records what it is asked and answers when the test says so: the
// subscription offers, once set, on the loop's next turn as a real store would; a subscription
// purchase only when the test answers its responder.
class RecordingStore : public billing::MobileBillingProvider {
public:
    struct SubscriptionPurchase {
        std::shared_ptr<Object> bundle;
        std::shared_ptr<IResponder> responder;
    };

    bool initialized() const override { return started; }
    void init() override { started = true; }
    void requestProducts(std::shared_ptr<IResponder> responder) override { productRequests.push_back(responder); }
    void purchase(std::shared_ptr<CoinsBundleAbstract> bundle) override { purchases.push_back(bundle); }
    void requestSubscriptions(std::shared_ptr<IResponder> responder) override {
        subscriptionRequests.push_back(responder);
        if (subscriptionOffers.isUndefined()) return;
        platform::EventLoop::current().later([responder, offers = subscriptionOffers, fail = subscriptionsFail] {
            if (fail)
                responder->fault(Value(Text("no subscriptions")));
            else
                responder->result(offers);
        });
    }
    void purchaseSubscription(std::shared_ptr<Object> bundle, std::shared_ptr<IResponder> responder) override {
        subscriptionPurchases.push_back({std::move(bundle), std::move(responder)});
    }
    void changeSubscriptionsExternal() override { ++externalChanges; }

    // A product of the store.
    static Value product(int32_t id, int32_t coins, const char* price) {
        auto bundle = std::make_shared<billing::CoinsBundleMobile>();
        bundle->setId(id);
        bundle->setCoins(coins);
        bundle->mobilePrice = Text(price);
        return Value(bundle);
    }

    bool started = false;
    std::vector<std::shared_ptr<IResponder>> productRequests;
    std::vector<std::shared_ptr<CoinsBundleAbstract>> purchases;
    // What requestSubscriptions answers (a list of offers); undefined: the test answers itself.
    Value subscriptionOffers;
    // The answer is a fault instead.
    bool subscriptionsFail = false;
    std::vector<std::shared_ptr<IResponder>> subscriptionRequests;
    std::vector<SubscriptionPurchase> subscriptionPurchases;
    // How often the user's subscriptions were handed over to the store's own management.
    int externalChanges = 0;
};

}  // namespace kalvo::testing
