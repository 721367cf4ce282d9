#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "core/profile/PendingTable.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IProduct;

// The member "ProductCacheController" of "com.kalvo.hlo::HLOFIProductCache": the products of
// functional items and of the inventory items they need or give, by sku, for the run of the
// client. Users announce skus; each announcement sends at most one "getHlosOrFisBySku" for the
// skus neither loaded nor loading. Sticky skus join every announcement.
class ProductCacheController : public ControllerMediator, public virtual IProductCacheController {
public:
    static constexpr std::string_view NAME = "ProductCacheController";
    static constexpr std::string_view PENDING_PREFIX =
        "Error:getProductBySku - sku should be available at this stage - sku : ";
    static constexpr std::string_view MISSING_FAULT_CODE = "ProductMissing";

    ProductCacheController();
    ~ProductCacheController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IProductCacheController::desc};
    }
    void initialize() override {}
    void dispose() override {}

    std::shared_ptr<IProduct> getProductBySku(Text sku) override;
    // The sticky skus are appended to the caller's collection.
    void setProductSkus(std::shared_ptr<ArrayCollection> skus) override;
    void cleanCache() override;
    void addProductsToCache(std::shared_ptr<ArrayCollection> products) override;
    void setStickySkus(std::shared_ptr<Array> value) override;

    // --- state, for tests
    bool isLoading(const std::string& sku) const { return loading_.count(sku) != 0; }

protected:
    // Stores the products by sku, clears their marks, then wakes those waiting for them.
    void storeProducts(const std::vector<std::shared_ptr<IProduct>>& products);

private:
    void announce(const std::shared_ptr<ArrayCollection>& skus);
    void batchReplied(const std::vector<std::string>& requested, const Value& answer);
    void batchFailed(const std::vector<std::string>& requested, const Value& fault);

    PendingTable<std::shared_ptr<IProduct>> products_;
    std::set<std::string> loading_;
    std::shared_ptr<Array> sticky_;      // the list as set, to tell a new list from the same one
    std::shared_ptr<Array> stickyCopy_;  // what is announced
};

}  // namespace kalvo
