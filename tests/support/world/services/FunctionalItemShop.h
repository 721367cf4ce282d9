#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/world/TestWorld.h"

namespace kalvo::testing {

// The functional-item operations of the shop destination, a part of ShopService
// (ShopService::functionalItems()):
// - "getHLObjectDescriptors" (skus) answers a map from each asked sku that has a descriptor here
//   to its HLObjectDescriptor (needs as HLONeedItems, rewards as texts); other skus are left out.
// - "getHlosOrFisBySku" (skus) answers the known products of the asked skus, in order, each with
//   its tags ("type:hlo" for functional items) and attributes.
// - "getHelpProducts" () answers the products set as help products, with their type2.
// - "getFunctionalItemInventory" (attempt) answers the user's counts by sku; each attempt number
//   is recorded.
// - "purchaseHelpProducts" (skus) answers nothing, or the fault set with setHelpPurchaseFault;
//   each call is recorded as the caller's profile id and the skus.
// Each call's skus are recorded; faults and holds by call number go through TestWorld::script.
// Pushed changes reach a user's channel as the server sends them.
class FunctionalItemShop {
public:
    static constexpr const char* destination = "ShopService";

    struct Need {
        std::string sku;
        int32_t count = 1;
    };
    struct Product {
        std::string sku;
        std::vector<std::string> tags = {};
        std::string type2 = {};
        std::map<std::string, std::string> attributes = {};
        // A limited product: how many there are (0: no limit) and how many are sold.
        int32_t limit = 0;
        int32_t sold = 0;
    };
    void setDescriptor(const std::string& sku, std::vector<Need> needs, std::map<std::string, std::string> rewards);
    void addProduct(Product product);
    void addHelpProduct(Product product);
    void setCount(const std::string& sku, int32_t count);

    std::vector<std::vector<std::string>> descriptorRequests() const;
    std::vector<std::vector<std::string>> productRequests() const;
    std::vector<int32_t> inventoryAttempts() const;

    // The help purchases: "<profile id> <sku> <sku>...", in order; a code that every later one is
    // refused with (empty: none).
    std::vector<std::string> helpPurchases() const;
    void setHelpPurchaseFault(std::string code);

    // Help purchases that cost and give: from now on each "purchaseHelpProducts" that no fault
    // refuses charges its skus in order through `charge` (buyer, sku: empty, or the code it
    // refuses with; a refusal answers that code and gives nothing, the skus before it staying
    // charged), then adds each bought help product's attribute "helps" to the buyer's helps and
    // "maxhelps" to their maximum and pushes "HelpInfoChangedMessage" {helpInfo} to the buyer.
    using Charge = std::function<std::string(int32_t profileId, const std::string& sku)>;
    void sellHelps(Charge charge);
    void setHelps(int32_t profileId, int32_t count, int32_t maxCount);
    // The user's helps as the own profile and the pushed message carry them: a HelpInfo {count,
    // maxCount, lastIncrementDelta 0, addPerUpdate 1}.
    Value helpInfo(int32_t profileId) const;

    // "com.kalvo.service.room.message.FunctionalItemIncrementedMessage" {sku, delta} and
    // "com.kalvo.service.room.message.EnergyChangedMessage" {energy, delta, transactionId} on the
    // user's channel.
    static void pushIncrement(TestWorld& world, int32_t userId, const std::string& sku, int32_t delta);
    static void pushEnergy(TestWorld& world, int32_t userId, int32_t energy, int32_t delta, int32_t transactionId);

private:
    friend class ShopService;
    explicit FunctionalItemShop(TestWorld& world);

    struct Descriptor {
        std::vector<Need> needs;
        std::map<std::string, std::string> rewards;
    };
    Value helpInfoLocked(int32_t profileId) const;

    TestWorld& world_;
    mutable std::mutex mutex_;
    std::map<std::string, Descriptor> descriptors_;
    std::map<std::string, Product> products_;
    std::vector<Product> helpProducts_;
    std::map<std::string, int32_t> counts_;
    std::vector<std::vector<std::string>> descriptorRequests_;
    std::vector<std::vector<std::string>> productRequests_;
    std::vector<int32_t> attempts_;
    std::vector<std::string> helpPurchases_;
    std::string helpPurchaseFault_;
    Charge charge_;
    std::map<int32_t, std::pair<int32_t, int32_t>> helps_;
};

}  // namespace kalvo::testing
