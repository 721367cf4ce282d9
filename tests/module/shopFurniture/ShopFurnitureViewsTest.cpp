#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/shop/Shop.rec.h"
#include "callproxy/interfaces/world/RoomShops.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "framework/bubbles/HLOBubbleManager.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/ShopProxy.h"
#include "module/shopFurniture/ShopFurnitureBrowseMediators.h"
#include "module/shopFurniture/ShopFurnitureBrowsers.h"
#include "module/shopFurniture/TileBubbles.h"
#include "module/world2/room/view/LineItemMoveInfoWindow.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/events/KalvoVMEvent.h"
#include "support/ui/KalvoWindowFixture.h"
#include "uikit/model/ArrayCollectionPageableData.h"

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
                    public Recording<IHLOUtil>,
                    public Recording<IProductCacheController>,
                    public Recording<IHLONeedsPool> {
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
             {contexts::HLOUtil.data(), contexts::HLOFIProductCache.data(), contexts::HLONeedsPool.data()}) {
            auto member = std::make_shared<Interactive>("Interactive");
            client.facade().createContext(Text(name), Text(), {}, {member});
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

// One container of the intro page: its kind ("HOT_ITEMS", "NEW_ITEMS" ...) and its products.
Value introContainer(const char* kind, std::vector<Value> products) {
    auto type = makeObject();
    type->set(Text("val"), Value(Text(kind)));
    auto container = makeObject();
    container->set(Text("type"), Value(type));
    container->set(Text("items"), Value(listOf(std::move(products))));
    return Value(container);
}

// The intro page fetches ahead the interactive objects of its first hot-items container only, in
// one call each, at once for the page it starts with and again whenever the page is replaced; a
// page without hot items, or whose hot items hold no interactive object, asks nothing.
TEST_F(ShopFurnitureViewsTest, TheIntroPageFetchesAheadOnlyItsFirstHotItems) {
    using Pages = std::vector<std::vector<std::string>>;
    auto model = std::make_shared<ShopProxy>();
    model->setShopIntroItems(
        listOf({introContainer("NEW_ITEMS", {productValue("hlo-new")}),
                introContainer("HOT_ITEMS", {productValue("chair"), productValue("hlo-b"), productValue("hlo-a")}),
                introContainer("HOT_ITEMS", {productValue("hlo-later")})}));
    auto view = std::make_shared<ShopFurnitureIntroBrowseMediator>();
    view->shopProxy = model;
    view->setPanel(view->UIClass()());
    auto shop = client.facade().createContext(Text("com.kalvo.test::Shop"), Text(), {}, {view});
    EXPECT_EQ(cache()->cached, (Pages{{"hlo-b", "hlo-a"}})) << "the page it starts with, at once";
    EXPECT_EQ(pool()->loaded, (Pages{{"hlo-b", "hlo-a"}}));

    struct Case {
        const char* name;
        std::vector<Value> containers;
        Pages asked;  // added to what was asked before
    } const cases[] = {
        {"no hot items", {introContainer("NEW_ITEMS", {productValue("hlo-new")})}, {}},
        {"hot items without interactive objects", {introContainer("HOT_ITEMS", {productValue("sofa")})}, {}},
        {"a new page with hot items", {introContainer("HOT_ITEMS", {productValue("hlo-c")})}, {{"hlo-c"}}},
    };
    for (const auto& c : cases) {
        const auto before = cache()->cached;
        model->setShopIntroItems(listOf(c.containers));
        Pages added(cache()->cached.begin() + static_cast<std::ptrdiff_t>(before.size()), cache()->cached.end());
        EXPECT_EQ(added, c.asked) << c.name;
        EXPECT_EQ(pool()->loaded, cache()->cached) << c.name;
    }
    model->setShopIntroItems(nullptr);
    EXPECT_EQ(pool()->loaded.size(), 2u) << "an emptied page asks nothing";

    // Gone with its view: the model's later pages are not followed.
    shop->deleteContext();
    model->setShopIntroItems(listOf({introContainer("HOT_ITEMS", {productValue("hlo-d")})}));
    EXPECT_EQ(pool()->loaded.size(), 2u);
}

// The inventory's deletions, answered when the test says; the GUI manager's modal dialogs.
class Deletions : public ControllerMediator,
                  public Recording<IInventory>,
                  public Recording<IGuiManager>,
                  public ILineItemMoveInfoWindowFactory {
public:
    Text getMediatorName() const override { return Text("Deletions"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IInventory::desc, &IGuiManager::desc, &ILineItemMoveInfoWindowFactory::desc};
    }
    // The world's window of moved items, as the world makes it.
    std::shared_ptr<KalvoWindow> createLineItemMoveInfoWindow(std::shared_ptr<Array> infos) override {
        auto window = std::make_shared<LineItemMoveInfoWindow>();
        if (infos) window->setLineItemMoveInfos(infos->items());
        return window;
    }
    void initialize() override {}
    void dispose() override {}
    void removeLineItem(std::shared_ptr<IResponder> responder, std::shared_ptr<ILineItem>) override {
        waiting.push_back(std::move(responder));
    }
    void removeLineItemsByProductIdWithCount(std::shared_ptr<IResponder> responder, std::shared_ptr<ProductIdWithCount>,
                                             Text, Text) override {
        waiting.push_back(std::move(responder));
    }
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool, bool, bool, bool) override {
        dialogs.push_back(std::dynamic_pointer_cast<LineItemMoveInfoWindow>(dialog));
    }
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) override {
        std::erase_if(dialogs,
                      [&](const auto& d) { return d == std::dynamic_pointer_cast<LineItemMoveInfoWindow>(dialog); });
    }
    std::vector<std::shared_ptr<IResponder>> waiting;
    std::vector<std::shared_ptr<LineItemMoveInfoWindow>> dialogs;
};

class OwnedItemsView : public ShopFurnitureInventoryBrowseMediator {
public:
    using ShopFurnitureInventoryBrowseMediator::deleteInventoryItemsByProductIdWithCount;
    using ShopFurnitureInventoryBrowseMediator::onLineItemRemove;
};

Value moved(const char* sku) {
    auto info = std::make_shared<LineItemMoveInfo>();
    info->setSku(Text(sku));
    info->setIsrn(Text("room-2"));
    return Value(std::static_pointer_cast<Object>(info));
}

// A group's answer: the moved items it names (none: no list at all).
Value deletionAnswer(std::vector<Value> infos) {
    auto result = std::make_shared<DeleteLineItemsResult>();
    if (!infos.empty()) result->set(Text("lineItemMoveInfos"), Value(listOf(std::move(infos))));
    return Value(std::static_pointer_cast<Object>(result));
}

std::vector<std::string> rowsOf(const std::shared_ptr<LineItemMoveInfoWindow>& window) {
    std::vector<std::string> skus;
    for (const Value& v : window->lineItemMoveInfos()) skus.push_back(v.as<LineItemMoveInfo>()->sku().str());
    return skus;
}

// The owned items that the server moved while deleting are listed once the deletion is over: an
// aggregated deletion shows one dialog with the rows of all its answers, in the order they came,
// after the last; one whose answers name nothing shows none. Closing a dialog takes it away.
TEST_F(ShopFurnitureViewsTest, MovedItemsOfADeletionShowInOneDialogAfterTheLastAnswer) {
    using Rows = std::vector<std::vector<std::string>>;
    auto deletions = std::make_shared<Deletions>();
    client.context(contexts::Inventory, deletions);
    client.context(contexts::GuiManager, deletions);
    client.context(contexts::World, deletions);
    auto view = std::make_shared<OwnedItemsView>();
    auto groups = [](int n) {
        std::vector<Value> list;
        for (int i = 0; i < n; ++i)
            list.push_back(Value(std::static_pointer_cast<Object>(std::make_shared<ProductIdWithCount>())));
        return Value(listOf(std::move(list)));
    };
    struct Case {
        const char* name;
        std::vector<std::vector<Value>> answers;  // in the order they arrive
        Rows dialogs;
    } const cases[] = {
        {"two of three name moved items", {{moved("C")}, {}, {moved("A"), moved("B")}}, {{"C", "A", "B"}}},
        {"nothing moved", {{}, {}, {}}, {}},
    };
    for (const auto& c : cases) {
        KalvoVMDataEvent event(Text(ShopInventoryBrowseMediator::DELETE_AGGREGATION), groups(3));
        view->deleteInventoryItemsByProductIdWithCount(event);
        ASSERT_EQ(deletions->waiting.size(), c.answers.size()) << c.name;
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            EXPECT_TRUE(deletions->dialogs.empty()) << c.name << ": a dialog before the last answer";
            deletions->waiting[i]->result(deletionAnswer(c.answers[i]));
        }
        deletions->waiting.clear();
        Rows shown;
        for (const auto& d : deletions->dialogs) shown.push_back(rowsOf(d));
        EXPECT_EQ(shown, c.dialogs) << c.name;
        EXPECT_TRUE(view->lineItemMoveInfos().empty()) << c.name;
        for (const auto& d : std::vector(deletions->dialogs))
            d->dispatchEvent(std::make_shared<platform::Event>(Text("close")));
        EXPECT_TRUE(deletions->dialogs.empty()) << c.name << ": closed";
        EXPECT_TRUE(view->moveInfoWindows().empty()) << c.name;
    }

    // One owned item deleted: a dialog with its row when the server moved it, none otherwise.
    auto item = std::make_shared<LineItem>();
    for (const bool wasMoved : {false, true}) {
        InventoryItemEvent event(Text(InventoryItemEvent::REMOVE_INVENTORY_LINE_ITEM), item);
        view->onLineItemRemove(event);
        ASSERT_EQ(deletions->waiting.size(), 1u);
        deletions->waiting[0]->result(wasMoved ? moved("D") : Value::null());
        deletions->waiting.clear();
        Rows shown;
        for (const auto& d : deletions->dialogs) shown.push_back(rowsOf(d));
        EXPECT_EQ(shown, wasMoved ? Rows{{"D"}} : Rows{}) << wasMoved;
    }
}

}  // namespace
}  // namespace kalvo::testing
