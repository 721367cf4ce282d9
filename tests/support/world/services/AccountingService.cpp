#include "support/world/services/AccountingService.h"

#include "support/world/WorldValues.h"

namespace kalvo::testing {

AccountingService::AccountingService(TestWorld& world) {
    addDimesHandlers(world);
    world.setHandler(destination, transientBalanceOperation, [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        return WorldReply::ok(transientBalance(balance_, rate_, tid_));
    });
}

Value AccountingService::transientBalance(int32_t balance, int32_t rate, double tid) {
    return typedObject("com.kalvo.user.accounting.TransientBalanceImpl",
                       {{"balance", Value(balance)}, {"rate", Value(rate)}, {"tid", Value(tid)}});
}

// --- dime bundles

void AccountingService::setDimesBundles(std::vector<DimesBundle> bundles) {
    std::lock_guard lock(mutex_);
    dimesBundles_ = std::move(bundles);
}

std::vector<std::string> AccountingService::boughtBundles() const {
    std::lock_guard lock(mutex_);
    return bought_;
}

void AccountingService::addDimesHandlers(TestWorld& world) {
    world.setHandler(destination, "getDimesExchangeBundles", [this](const WorldCall&) {
        std::lock_guard lock(mutex_);
        auto list = makeArray();
        for (const auto& b : dimesBundles_)
            list->push(typedObject(
                "com.kalvo.domain.DimesExchangeBundle",
                {{"bundleId", Value(Text(b.bundleId))}, {"coins", Value(b.coins)}, {"dimes", Value(b.dimes)}}));
        return WorldReply::ok(Value(std::static_pointer_cast<Object>(list)));
    });
    world.setHandler(destination, "buyDimes", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        const std::string id = call.arguments.empty() ? std::string() : textOf(call.arguments[0]);
        bought_.push_back(id);
        for (const auto& b : dimesBundles_)
            if (b.bundleId == id) return WorldReply::ok(Value(b.dimes));
        return WorldReply::ok(Value(0));
    });
}

void AccountingService::setTransientBalance(int32_t balance, int32_t rate, double tid) {
    std::lock_guard lock(mutex_);
    balance_ = balance;
    rate_ = rate;
    tid_ = tid;
}

}  // namespace kalvo::testing
