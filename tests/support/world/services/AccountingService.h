#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The coin balance of "AccountingService": "getTransientBalance" answers the balance set here
// as a TransientBalance (balance, coins per minute, transaction id). A fault or a hold for one
// call is a script of the world (TestWorld::script) on the same operation.
//
// The dime bundles: "getDimesExchangeBundles" answers a DimesExchangeBundle {bundleId, coins,
// dimes} per bundle set here, in order; "buyDimes" (bundle id) is recorded and answers the
// bundle's dimes (0 for an unknown id).
class AccountingService {
public:
    static constexpr const char* destination = "AccountingService";
    static constexpr const char* transientBalanceOperation = "getTransientBalance";

    explicit AccountingService(TestWorld& world);

    void setTransientBalance(int32_t balance, int32_t rate, double tid);
    // The TransientBalance value the operation answers with; for a world whose balance operation
    // another service answers, a script of it (TestWorld::script) gives a balance.
    static Value transientBalance(int32_t balance, int32_t rate, double tid);

    // --- dime bundles
    struct DimesBundle {
        std::string bundleId;
        int32_t coins = 0;
        int32_t dimes = 0;
    };
    void setDimesBundles(std::vector<DimesBundle> bundles);
    // The bundle ids of the buyDimes calls, in order.
    std::vector<std::string> boughtBundles() const;

private:
    void addDimesHandlers(TestWorld& world);

    std::vector<DimesBundle> dimesBundles_;
    std::vector<std::string> bought_;
    mutable std::mutex mutex_;
    int32_t balance_ = 0;
    int32_t rate_ = 0;
    double tid_ = 0;
};

}  // namespace kalvo::testing
