#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// "PaymentService" as coin purchase uses it, and the payment providers behind it.
//
// Each bundle operation ("getCoinsBundlesFor...") answers the bundles set for it, in the order
// set (none set: an empty list); an operation can fail or be held for the test to release. The
// providers' pages are the common links "https://pay.kalvo.test/<method>", where nothing is
// served: the test plays provider and user with completePayment, and only then does the world
// raise the user's balance and push "TransientBalanceChanged" and a TopUpMessage notice. The
// world keeps no card or account data: a payment is a profile id and a bundle id.
class PaymentService {
public:
    static constexpr const char* destination = "PaymentService";
    static constexpr const char* providerHost = "https://pay.kalvo.test/";
    static constexpr const char* userDestination = "userMessagingDestination";

    struct Bundle {
        int32_t id = 0;
        int32_t coins = 0;
        int32_t price = 0;  // in hundredths
        std::string currencyCode = "EUR";
        // The wire kind ("CoinsBundleDaoPay", "CoinsBundleKanzaloo", ...) and, for the kinds
        // paid by phone, the country ("CX": the other countries).
        std::string kind = "CoinsBundleAbstract";
        std::string countryCode = "";
    };
    static constexpr const char* payByCallOperation = "getCoinsBundlesForPayByCall";
    static constexpr const char* pinOperation = "requestKanzalooPin";

    // Also answers "ProfileService" "getCommonLinks" with the base address and the providers' links.
    PaymentService(TestWorld& world, std::string baseUrl);

    // The common links: the base address's and one per provider under providerHost.
    static Value commonLinks(const std::string& baseUrl);

    void setBundles(const std::string& operation, std::vector<Bundle> bundles);
    // The pay-by-call bundles: one ListContainer per country, in the order given.
    void setPayByCallBundles(std::vector<std::vector<Bundle>> countries);
    // The PIN issued for a bundle ("-1" when none is set); hold and fail take pinOperation.
    void setKanzalooPin(int32_t bundleId, std::string pin);
    // The operation fails for every call from now on (an empty code: answers again).
    void fail(const std::string& operation, const std::string& code);
    // Every call of the operation from now on waits until the world releases key.
    void hold(const std::string& operation, const std::string& key);
    void setBalance(int32_t profileId, int32_t balance);
    int32_t balance(int32_t profileId) const;

    // The provider took the user's money for the bundle: the bundle's coins are credited and the
    // user's client hears of it. False, changing nothing, for a bundle no operation offers.
    bool completePayment(int32_t profileId, int32_t bundleId);

private:
    struct State {
        mutable std::mutex mutex;
        std::map<std::string, std::vector<Bundle>> bundles;
        std::vector<std::vector<Bundle>> payByCall;
        std::map<int32_t, std::string> pins;
        std::map<std::string, std::string> faults;
        std::map<std::string, std::string> holds;
        std::map<int32_t, int32_t> balances;
        double transaction = 0;
    };
    static WorldReply answer(const State& state, const std::string& operation);
    static WorldReply answerPin(const State& state, const WorldCall& call);
    // The reply held or failed as the test set it for the operation.
    static WorldReply shaped(const State& state, const std::string& operation, Value result);

    TestWorld& world_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kalvo::testing
