#include "support/world/services/AccountingService.h"

#include "support/world/WorldValues.h"

namespace kalvo::testing {

AccountingService::AccountingService(TestWorld& world) {
    world.setHandler(destination, transientBalanceOperation, [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        return WorldReply::ok(
            typedObject("com.kalvo.user.accounting.TransientBalanceImpl",
                        {{"balance", Value(balance_)}, {"rate", Value(rate_)}, {"tid", Value(tid_)}}));
    });
}

void AccountingService::setTransientBalance(int32_t balance, int32_t rate, double tid) {
    std::lock_guard lock(mutex_);
    balance_ = balance;
    rate_ = rate;
    tid_ = tid;
}

}  // namespace kalvo::testing
