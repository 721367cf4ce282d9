#pragma once

#include <cstdint>
#include <mutex>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The coin balance of "AccountingService": "getTransientBalance" answers the balance set here
// as a TransientBalance (balance, coins per minute, transaction id). A fault or a hold for one
// call is a script of the world (TestWorld::script) on the same operation.
class AccountingService {
public:
    static constexpr const char* destination = "AccountingService";
    static constexpr const char* transientBalanceOperation = "getTransientBalance";

    explicit AccountingService(TestWorld& world);

    void setTransientBalance(int32_t balance, int32_t rate, double tid);

private:
    mutable std::mutex mutex_;
    int32_t balance_ = 0;
    int32_t rate_ = 0;
    double tid_ = 0;
};

}  // namespace kalvo::testing
