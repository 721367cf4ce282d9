#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "module/shop/ShopEvents.h"
#include "module/shopFurniture/ShopFurnitureBrowsers.h"
#include "module/shopFurniture/TileBubbles.h"
#include "module/world2/persistence/strategies/hlo/HLOBubbleManager.h"
#include "platform/value/ArrayCollection.h"
#include "support/ui/KalvoWindowFixture.h"
#include "uikit/ArrayCollectionPageableData.h"

namespace kalvo::testing {
namespace {

std::vector<std::string> skusOf(const ValueList& items) {
    std::vector<std::string> out;
    for (const Value& v : items) {
        auto object = v.asObject();
        if (auto product = std::dynamic_pointer_cast<IProduct>(object))
            out.push_back(product->sku().str());
        else
            out.push_back(v.isText() ? v.asText().str() : "?");
    }
    return out;
}

// The interactive-object contexts as the prefetch sees them: a product is interactive when its
// sku starts with "hlo"; the cache and the pool record what they are handed.
class Interactive : public ControllerMediator,
                    public IHLOUtil::Unbuilt,
                    public IProductCacheController::Unbuilt,
                    public IHLONeedsPool::Unbuilt {
public:
    explicit Interactive(const char* name) : name_(name) {}
    Text getMediatorName() const override { return Text(name_); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IHLOUtil::desc, &IProductCacheController::desc, &IHLONeedsPool::desc};
    }
    void initialize() override {}
    void dispose() override {}
    bool productIsHLO(std::shared_ptr<IProduct> product) override {
        return product && product->sku().view().substr(0, 3) == "hlo";
    }
    void addProductsToCache(std::shared_ptr<ArrayCollection> products) override {
        cached.push_back(skusOf(products->items()));
    }
    void loadHLObjectDescriptors(std::shared_ptr<Array> skus, Text) override {
        loaded.push_back(skusOf(skus->items()));
    }
    std::vector<std::vector<std::string>> cached, loaded;

private:
    const char* name_;
};

std::shared_ptr<ProductImpl> product(const char* sku) {
    auto p = std::make_shared<ProductImpl>();
    p->setSku(Text(sku));
    p->setAttributes(std::make_shared<Object>());
    return p;
}

std::shared_ptr<ArrayCollection> listOf(std::vector<Value> items) {
    auto list = std::make_shared<ArrayCollection>();
    for (auto& v : items) list->addItem(v);
    return list;
}

Value productValue(const char* sku) {
    return Value(std::static_pointer_cast<Object>(product(sku)));
}

Value ownedValue(const char* sku) {
    auto item = std::make_shared<LineItem>();
    item->setProduct(product(sku));
    item->setInPossession(true);
    return Value(std::static_pointer_cast<Object>(item));
}

class ShopFurnitureViewsTest : public WindowTest {
protected:
    ShopFurnitureViewsTest() {
        for (const char* name :
             {"com.kalvo.hlo::HLOUtil", "com.kalvo.hlo::HLOFIProductCache", "com.kalvo.hlo::HLONeedsPool"}) {
            auto member = std::make_shared<Interactive>("Interactive");
            facade->createContext(Text(name), Text(), {}, {member});
            members.push_back(member);
        }
    }
    const std::shared_ptr<Interactive>& cache() { return members[1]; }
    const std::shared_ptr<Interactive>& pool() { return members[2]; }
    std::vector<std::shared_ptr<Interactive>> members;
};

// One page change asks the product cache and the needs pool once each, for the page's
// interactive objects in page order; a page without any asks nothing. The catalogue waits for
// the paged data's first change, the owned items' browser fetches its first page at once.
TEST_F(ShopFurnitureViewsTest, EachPageFetchesItsInteractiveObjectsAheadOnce) {
    using Pages = std::vector<std::vector<std::string>>;
    auto catalog = std::make_shared<ShopFurnitureCatalogBrowser>();
    auto data = ArrayCollectionPageableData::create(
        listOf({productValue("hlo-lamp"), productValue("chair"), productValue("hlo-well"), productValue("sofa"),
                productValue("table"), productValue("bed")}),
        3);
    catalog->setPageableData(data);
    EXPECT_TRUE(cache()->cached.empty()) << "the catalogue waits for the first change";
    data->pageTo(1);
    data->pageTo(0);
    EXPECT_EQ(cache()->cached, (Pages{{"hlo-lamp", "hlo-well"}})) << "page 2 holds no interactive object";
    EXPECT_EQ(pool()->loaded, (Pages{{"hlo-lamp", "hlo-well"}}));

    auto owned = std::make_shared<ShopFurnitureInventoryBrowser>();
    owned->setPageableData(
        ArrayCollectionPageableData::create(listOf({ownedValue("bed"), ownedValue("hlo-oven")}), 25));
    EXPECT_EQ(cache()->cached.back(), std::vector<std::string>{"hlo-oven"}) << "owned items at once, by their product";
    EXPECT_EQ(pool()->loaded.size(), 2u);

    // A browser given other paged data no longer follows the old.
    catalog->setPageableData(nullptr);
    data->pageTo(1);
    data->pageTo(0);
    EXPECT_EQ(pool()->loaded.size(), 2u);
}

}  // namespace
}  // namespace kalvo::testing
