/*
 * Checks the furniture shop controller's decisions: whether a room is the profile's own, whether a
 * purchase throws the home-value reward, and when deleted items leave the queue bar. The first two
 * are static functions run over case tables. The queue test goes through a context instead: the
 * fixture registers a recording factory, the controller's calls land in a shared log, and the log
 * also supplies the answer to whether the queue is in use. That answer has to be set before the
 * controller call that depends on it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "callproxy/CallLog.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "module/shopFurniture/ShopFurnitureController.h"
#include "platform/value/Runtime.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

// The fields are split at the dashes and compared whole: "0-10010-0" is not owned by 1001 although
// the number begins with it, and "00-1001-0" fails on its first field. The third field may differ
// or be absent, as in "0-1001". An empty owner field does not count as profile 0, which "0--0"
// pins down.
TEST(ShopFurnitureControllerTest, TheOwnRoomIsTheOneWhoseOwnerFieldIsTheProfile) {
    struct Case {
        const char* room;
        int32_t profile;
        bool own;
    } const cases[] = {
        {"0-1001-0", 1001, true},   {"0-1001-3", 1001, true}, {"0-1002-0", 1001, false}, {"1-1001-0", 1001, false},
        {"0-10010-0", 1001, false}, {"0-1001", 1001, true},   {"0-x-0", 1001, false},    {"", 1001, false},
        {"00-1001-0", 1001, false}, {"0--0", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShopFurnitureController::isOwnRoom(c.room, c.profile), c.own) << c.room << " " << c.profile;
}

std::shared_ptr<LineItem> itemOf(const char* type, std::map<std::string, std::string> attributes) {
    auto product = std::make_shared<ProductImpl>();
    // A null type leaves the product without a type object, which is a different case from a type
    // with empty text.
    if (type) product->setType2(std::make_shared<ProductType2>(Text(type)));
    auto map = std::make_shared<Object>();
    // Attribute values are stored as text even when they look numeric, so the cases can also hold
    // words such as "much".
    for (const auto& [k, v] : attributes) map->set(Text(k), Value(Text(v)));
    product->setAttributes(map);
    auto item = std::make_shared<LineItem>();
    item->setProduct(product);
    return item;
}

// The home-value reward shows only for something bought now, no pet, with a home value or a price.
TEST(ShopFurnitureControllerTest, TheHomeValueRewardNeedsABoughtNonPetWithAValue) {
    platform::Runtime runtime;
    struct Case {
        bool flag;
        const char* type;
        // One positive number in either attribute is enough. Zero, a word or a missing key counts
        // as no value, so {"homeValue": "much", "price": "free"} throws nothing.
        std::map<std::string, std::string> attributes;
        bool thrown;
    } const cases[] = {
        {true, "FURNITURE", {{"homeValue", "5"}}, true},
        {true, "FURNITURE", {{"price", "100"}}, true},
        {false, "FURNITURE", {{"homeValue", "5"}, {"price", "100"}}, false},
        {true, "PET", {{"homeValue", "5"}, {"price", "100"}}, false},
        {true, "FURNITURE", {{"homeValue", "0"}, {"price", "0"}}, false},
        {true, "FURNITURE", {{"homeValue", "much"}, {"price", "free"}}, false},
        {true, "FURNITURE", {}, false},
        {true, nullptr, {{"homeValue", "3"}}, true},
    };
    for (const auto& c : cases) {
        auto item = itemOf(c.type, c.attributes);
        EXPECT_EQ(ShopFurnitureController::throwsHomeValue(c.flag, item.get()), c.thrown)
            << c.flag << " " << (c.type ? c.type : "none") << " " << c.attributes.size();
    }
    EXPECT_FALSE(ShopFurnitureController::throwsHomeValue(true, nullptr));
}

// The world shops' factory as the furniture controller reaches it: the queue of bought furniture
// and whether it is in use, recorded.
class RecordingQueueFactory final : public ControllerMediator,
                                    public Recording<IShopItemQueue>,
                                    public Recording<IShopFurnitureFactory> {
public:
    // Both recorders get the same log, so calls through either interface end up in one record.
    explicit RecordingQueueFactory(const std::shared_ptr<CallLog>& log)
        : Recording<IShopItemQueue>(log), Recording<IShopFurnitureFactory>(log) {}
    Text getMediatorName() const override { return Text("WorldShopFactory"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IShopItemQueue::desc, &IShopFurnitureFactory::desc};
    }
};

class ShopFurnitureQueueTest : public testing::CoreTest {
protected:
    ShopFurnitureQueueTest() {
        // The log's default initializer has already run when this constructor body starts, so the
        // factory shares the log that the tests read.
        facade->createContext(contexts::WorldShopFactory, Text(), {}, {std::make_shared<RecordingQueueFactory>(log)});
    }
    static std::shared_ptr<ProductIdWithCount> entryOf(const char* sku) {
        auto product = std::make_shared<ProductImpl>();
        // A null sku yields an entry that has a product but no sku, distinct from a null entry.
        if (sku) product->setSku(Text(sku));
        auto entry = std::make_shared<ProductIdWithCount>();
        entry->setProduct(product);
        entry->setTag(Text("room"));
        entry->setCount(3);
        return entry;
    }
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<ShopFurnitureController> controller = std::make_shared<ShopFurnitureController>();
};

// The deletion of all owned items of a product takes every entry of its sku off the queue bar,
// while the bar is in use; an entry without a product's sku, or an unused bar, is left alone.
TEST_F(ShopFurnitureQueueTest, AProductsDeletedItemsLeaveTheQueueBySku) {
    log->answer("furnitureQueueIsUsed", Value(true));
    // Three deleted ids still give a single removal, because the queue is cleared by sku and not
    // per item.
    controller->productIdWithCountRemoved(entryOf("LAMP"), {501, 502, 503});
    EXPECT_EQ(log->of("removeItemFromQueueBySku"), std::vector<std::string>{"removeItemFromQueueBySku LAMP"});

    controller->productIdWithCountRemoved(entryOf(nullptr), {504});
    controller->productIdWithCountRemoved(nullptr, {});
    // The log accumulates, so an unchanged count of 1 means that neither call above added a
    // removal.
    EXPECT_EQ(log->count("removeItemFromQueueBySku"), 1u);

    log->answer("furnitureQueueIsUsed", Value(false));
    // This entry has a sku, so the unused bar alone accounts for the missing removal.
    controller->productIdWithCountRemoved(entryOf("CHAIR"), {505});
    EXPECT_EQ(log->count("removeItemFromQueueBySku"), 1u) << "no bar, nothing to take off it";
}

}  // namespace
}  // namespace kalvo
