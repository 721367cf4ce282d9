#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// Inventory items bought by sku at "ShopService", a part of ShopService (ShopService::itemPurchases()):
// "buyFunctionalItem" (sku, amount, currency) answers 0 and is recorded as "<caller> <sku> <amount> <currency>"; faults
// and holds by call number go through TestWorld::script ("IllegalState.InsufficientCredit", ...).
class FunctionalItemPurchases {
public:
    static constexpr const char* destination = "ShopService";
    static constexpr const char* operation = "buyFunctionalItem";

    std::vector<std::string> purchases() const;

private:
    friend class ShopService;
    explicit FunctionalItemPurchases(TestWorld& world);

    mutable std::mutex mutex_;
    std::vector<std::string> purchases_;
};

}  // namespace kalvo::testing
