#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// Purchases of owned items at "ShopService", a part of ShopService (ShopService::lineItemPurchases()).
// "purchase" comes in two forms: (inventory tag, list of requests, purchase type) and, for bundles,
// (inventory tag, main request, list of further requests, purchase type). Each request {sku,
// productConfig} is charged its sku's price (setPrice; 0 when unset) to the caller: coins, or
// dimes for a dimes price. A caller without enough of them gets "IllegalState.InsufficientCredit"
// and nothing is charged; otherwise the new balance is pushed to the caller as the session reads it
// (TransientBalanceChanged for coins, DimesBalanceChangedMessage for dimes) and the answer holds one
// LineItemPurchaseResponse {lineItemId: {tag, id}} per request, in request order, the id being the
// sku's set id (setPurchasedLineItem) or the next of 5001, 5002, .... Bought items are kept under
// their tag for ShopService's "getLineItems". "updateLineItems" records the ids it is given and
// answers null. "deleteLineItem" (LineItemId) and "deleteLineItemsBySku" (tag, text, text, skus)
// are recorded ("<id>", "<tag> <sku>...") and answer null and an empty DeleteLineItemsResult;
// "getFunctionalItemCount" (sku) answers the count set, which "incrementFunctionalItemCount" (sku,
// amount) raises and answers. Faults and holds by call number go through TestWorld::script; scripted calls are
// not charged.
class LineItemPurchases {
public:
    static constexpr const char* destination = "ShopService";
    static constexpr const char* userDestination = "userMessagingDestination";

    struct Purchase {
        std::string tag, sku, type;
        bool operator==(const Purchase&) const = default;
    };
    struct Bought {
        std::string tag;
        int32_t id = 0;
        std::string sku;
    };

    void setPrice(const std::string& sku, int32_t price, bool dimes = false);
    void setBalance(int32_t profileId, int32_t coins, int32_t dimes = 0);
    int32_t coins(int32_t profileId) const;
    void setPurchasedLineItem(const std::string& sku, int32_t lineItemId);
    // Every request charged, one entry per request (the first of a bundle is its main request).
    std::vector<Purchase> purchases() const;
    // How many "purchase" calls were charged.
    int charges() const;
    std::vector<Bought> bought() const;
    void setFunctionalItemCount(const std::string& sku, int32_t count);
    std::vector<std::string> deletions() const;
    // The ids of each "updateLineItems" call.
    std::vector<std::vector<int32_t>> updates() const;
    // Takes the sku's price (coins or dimes) from the caller and pushes the new balance: empty, or
    // "IllegalState.InsufficientCredit" with nothing taken.
    std::string charge(int32_t profileId, const std::string& sku);

private:
    friend class ShopService;
    explicit LineItemPurchases(TestWorld& world);

    TestWorld& world_;
    mutable std::mutex mutex_;
    std::map<std::string, std::pair<int32_t, bool>> prices_;
    std::map<int32_t, std::pair<int32_t, int32_t>> balances_;
    std::map<std::string, int32_t> ids_;
    int32_t nextId_ = 5001;
    double transaction_ = 1;
    std::vector<Purchase> purchases_;
    int charges_ = 0;
    std::vector<Bought> bought_;
    std::vector<std::vector<int32_t>> updates_;
    std::vector<std::string> deletions_;
    std::map<std::string, int32_t> counts_;
};

}  // namespace kalvo::testing
