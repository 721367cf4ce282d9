/*
 * Runs the functional items view of the furniture shop against a fake stock and a fake product
 * cache, both of which can answer late. A read of data not given yet throws a pending error, and
 * giving the data later calls the responders waiting on it, so the tests decide when loading ends.
 * The stock's amounts become a sorted, paged list; a shown page asks the cache for its products,
 * and a tile combines an entry's amount with its product. The fixture puts the fakes and the user
 * into their contexts before it registers the view, which asks for the stock from then on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/features/FeatureHost.h"
#include "core/user/UserHost.h"
#include "domain/DomainTypeBridges.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "framework/shop/events/ShopEvents.h"
#include "module/shopFurniture/functional/FunctionalItemData.h"
#include "module/shopFurniture/functional/FunctionalItemProductItemRenderer.h"
#include "module/shopFurniture/functional/ShopFurnitureFunctionalItemsBrowseMediator.h"
#include "module/shopFurniture/functional/ShopFurnitureFunctionalItemsBrowser.h"
#include "module/world2/hlo/HloMembers.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/collections/ListCollectionView.h"
#include "platform/value/ItemPendingError.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/CoreTest.h"
#include "support/ui/Named.h"
#include "uikit/model/ArrayCollectionPageableData.h"

using kalvo::testing::named;

namespace kalvo::testing {
namespace {

// Data that arrives later: a read of a key not given yet throws the key's pending-data error,
// which giving the key answers.
template <class T>
class Later {
public:
    // Given data is returned directly. Otherwise the reads of one key share a single pending
    // state, so one give() answers everyone who waits on it.
    std::shared_ptr<T> read(const std::string& key) {
        if (auto it = given_.find(key); it != given_.end()) return it->second;
        // operator[] makes an empty slot on the first read of a key; the check below fills it once
        // and later reads reuse it.
        auto& state = pending_[key];
        if (!state) {
            state = std::make_shared<PendingState>();
            state->message = Text("pending: " + key);
        }
        // The error carries the shared state, and whoever catches it waits by adding a responder
        // there.
        throw ItemPendingError(state);
    }
    void give(const std::string& key, std::shared_ptr<T> item) {
        // Stored before anyone is answered, so a responder that reads the key again gets the item
        // instead of another error.
        given_[key] = item;
        auto it = pending_.find(key);
        // Nobody has asked for the key yet: the item is kept and the next read simply returns it.
        if (it == pending_.end()) return;
        // The responders are copied and the entry erased before the calls, because a responder may
        // read or give again and change the map while this loop runs.
        const auto responders = it->second->responders;
        pending_.erase(it);
        for (const auto& r : responders) r->result(Value(std::static_pointer_cast<Object>(item)));
    }

private:
    // A key with an item here has no entry in pending_: read() looks here first, and give() clears
    // the other side.
    std::map<std::string, std::shared_ptr<T>> given_;
    std::map<std::string, std::shared_ptr<PendingState>> pending_;
};

// The functional item inventory: the stock, pending until loaded, and its amount listeners.
class Stock : public LambdaMediator, public IFunctionalItemInventoryController::Unbuilt {
public:
    Stock() : LambdaMediator(Text("FunctionalItemInventoryController"), {&IFunctionalItemInventoryController::desc}) {}
    // Throws the pending error until load() has been called, then returns the amounts.
    std::shared_ptr<Object> functionalItemsBySku() override { return counts.read("counts"); }
    // Turns the amounts into one object with a member per sku, and answers the waiting view in the
    // same call. Skus with amount 0 are passed on too; leaving them out is up to the view.
    void load(const std::map<std::string, int>& amounts) {
        auto map = std::make_shared<Object>();
        for (const auto& [sku, n] : amounts) map->members().set(Text(sku), Value(n));
        counts.give("counts", map);
    }
    void addFunctionalItemAmountListener(Text sku, std::shared_ptr<IFunctionItemAmountChangeListener> l) override {
        listeners.emplace_back(sku.str(), l);
    }
    void removeFunctionalItemAmountListener(Text sku, std::shared_ptr<IFunctionItemAmountChangeListener> l) override {
        // Sku and listener must both match, so a listener registered under another sku as well
        // keeps that registration.
        std::erase_if(listeners, [&](const auto& e) { return e.first == sku.str() && e.second == l; });
    }
    Later<Object> counts;
    // Kept as plain pairs so the tests can see who listens to which sku.
    std::vector<std::pair<std::string, std::shared_ptr<IFunctionItemAmountChangeListener>>> listeners;
};

// The product cache as the functional items ask it: products by sku, pending until given, and
// the page requests.
class RecordingProductCache : public LambdaMediator, public IProductCacheController::Unbuilt {
public:
    RecordingProductCache() : LambdaMediator(Text("ProductCacheController"), {&IProductCacheController::desc}) {}
    // Like the stock, this throws the pending error until give() supplies the product of that sku.
    std::shared_ptr<IProduct> getProductBySku(Text sku) override { return products.read(sku.str()); }
    void give(const std::shared_ptr<Product>& product) { products.give(product->sku().str(), product); }
    // Only notes which skus were asked for, one entry per request. No product is delivered by it;
    // tests do that with give().
    void setProductSkus(std::shared_ptr<ArrayCollection> skus) override {
        std::vector<std::string> page;
        for (const Value& sku : skus->items()) page.push_back(sku.asText().str());
        requests.push_back(page);
    }
    Later<Product> products;
    std::vector<std::vector<std::string>> requests;
};

class TestUser : public IUserData::Unbuilt {
public:
    // Looks at the list on each call, so a test can change the privileges between two clicks.
    bool hasPrivilege(Text privilege) override {
        return std::find(privileges.begin(), privileges.end(), privilege.str()) != privileges.end();
    }
    std::vector<std::string> privileges;
};

// The view in a shop context of its own, with the functional item inventory and the product cache.
class FunctionalItemsViewTest : public CoreTest {
protected:
    // The order matters: type bridges first, then the contexts of stock, cache and user, and the
    // view last, as it looks for the stock once it is registered.
    FunctionalItemsViewTest() {
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerHloTypeBridges(TypeBridges::of(runtime));
        facade->createContext(contexts::FunctionalItemInventory, Text(), {}, {inventory});
        facade->createContext(contexts::HLOFIProductCache, Text(), {}, {cache});
        users->setAuthUser(user);
        facade->createContext(contexts::User, Text(), {}, {users});
        shop = facade->createContext(Text("com.kalvo.world::WorldShop"));
        view->setMemberName(Text("functionalItemsBrowse"));
        // UIClass() returns a factory, and the second pair of parentheses calls it. The panel is
        // in place before the view is registered.
        view->setPanel(view->UIClass()());
        shop->registerMediator(view);
    }
    // The destructor's body runs before the members are destroyed, so the view is taken down while
    // the stock and cache it uses still exist.
    ~FunctionalItemsViewTest() override { shop->deleteContext(); }

    // The skus of the whole sorted list across all pages, whereas page() gives only those of the
    // page on show.
    std::vector<std::string> listed() const {
        std::vector<std::string> skus;
        for (const Value& item : view->list()->toArray()) skus.push_back(item.as<FunctionalItemData>()->sku().str());
        return skus;
    }
    std::vector<std::string> page() const {
        std::vector<std::string> skus;
        for (const Value& item : view->pagedList()->data()->items())
            skus.push_back(item.as<FunctionalItemData>()->sku().str());
        return skus;
    }
    // Returns the entry object itself, so tests can check that the same one is kept, or null if
    // the sku is not listed.
    std::shared_ptr<FunctionalItemData> entry(const std::string& sku) const {
        for (const Value& item : view->list()->toArray())
            if (auto e = item.as<FunctionalItemData>(); e->sku().str() == sku) return e;
        return nullptr;
    }

    std::shared_ptr<Stock> inventory = std::make_shared<Stock>();
    std::shared_ptr<RecordingProductCache> cache = std::make_shared<RecordingProductCache>();
    std::shared_ptr<TestUser> user = std::make_shared<TestUser>();
    std::shared_ptr<UserHost> users = std::make_shared<UserHost>();
    std::shared_ptr<IContextFacade> shop;
    std::shared_ptr<ShopFurnitureFunctionalItemsBrowseMediator> view =
        std::make_shared<ShopFurnitureFunctionalItemsBrowseMediator>();
};

// The stock arrives after the view asked: only skus held at least once are listed, the largest
// amounts first and equal amounts by sku with letter case ignored; the first page's products are
// asked for in one request, and from now on every sku's changes reach the view.
TEST_F(FunctionalItemsViewTest, TheStockIsListedByAmountThenSkuOnceItHasLoaded) {
    EXPECT_EQ(view->pagedList(), nullptr) << "nothing is listed while the stock loads";
    // x is held 0 times and is left out. big leads with 5, and the three with 2 follow by name:
    // comparing with letter case would put "Banana" before "apple", as capitals sort first.
    inventory->load({{"cherry", 2}, {"x", 0}, {"Banana", 2}, {"apple", 2}, {"big", 5}});
    EXPECT_EQ(listed(), (std::vector<std::string>{"big", "apple", "Banana", "cherry"}));
    ASSERT_EQ(cache->requests.size(), 1u);
    EXPECT_EQ(cache->requests[0], (std::vector<std::string>{"big", "apple", "Banana", "cherry"}));
    ASSERT_EQ(inventory->listeners.size(), 1u);
    // One registration under "*" covers all skus, so entries that join later need no listener of
    // their own.
    EXPECT_EQ(inventory->listeners[0].first, "*");
    auto browser = std::dynamic_pointer_cast<ShopFurnitureFunctionalItemsBrowser>(view->panel());
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(browser->hasNoItems(view->pagedList()));

    shop->removeMediator(view->getMediatorName());
    // The fake stock holds a shared pointer to each listener, so a registration left behind would
    // keep its listener alive.
    EXPECT_TRUE(inventory->listeners.empty()) << "the view stops listening when it goes";
}

// 26 skus make a page of 25 and one of 1, each asked for once when shown; a stock without any
// sku held shows the empty notice.
TEST_F(FunctionalItemsViewTest, TwentySixSkusMakeTwoPagesEachFetchedWhenShown) {
    std::map<std::string, int> stock;
    // a to y get 2 and z gets 1, so z sorts last by amount and is the one entry left for the
    // second page.
    for (char c = 'a'; c <= 'z'; ++c) stock[std::string(1, c)] = c == 'z' ? 1 : 2;
    inventory->load(stock);
    EXPECT_EQ(view->pagedList()->totalPages(), 2);
    EXPECT_EQ(page().size(), 25u);
    view->pagedList()->pageForward();
    EXPECT_EQ(page(), (std::vector<std::string>{"z"}));
    // Loading asked for the first page and paging forward for the second; nothing was fetched
    // ahead.
    ASSERT_EQ(cache->requests.size(), 2u);
    EXPECT_EQ(cache->requests[1], (std::vector<std::string>{"z"}));
}

TEST_F(FunctionalItemsViewTest, AStockWithNothingHeldShowsTheEmptyNotice) {
    // The stock has loaded and knows a sku, but none is held, which must look the same as having
    // no items.
    inventory->load({{"x", 0}});
    auto browser = std::dynamic_pointer_cast<ShopFurnitureFunctionalItemsBrowser>(view->panel());
    EXPECT_TRUE(browser->hasNoItems(view->pagedList()));
    EXPECT_TRUE(cache->requests.empty()) << "an empty page asks for nothing";
}

// Each reported amount in turn: a rise reorders the same entry, 0 removes it, an unlisted sku at 0
// changes nothing, and one above 0 joins at its sorted place.
TEST_F(FunctionalItemsViewTest, ReportedAmountsReorderRemoveAndAddEntries) {
    inventory->load({{"apple", 2}, {"Banana", 2}, {"cherry", 2}});
    // Fetched before any change, to compare the object's identity at the end.
    const auto cherry = entry("cherry");
    // The rows build on each other, and each list is the state after its row. For example, date
    // with 3 goes between cherry with 5 and apple with 2. A negative amount acts like 0: Banana
    // with -1 is removed.
    struct Case {
        const char* sku;
        int32_t amount;
        std::vector<std::string> listed;
    } const cases[] = {
        {"cherry", 5, {"cherry", "apple", "Banana"}},
        {"apple", 0, {"cherry", "Banana"}},
        {"x", 0, {"cherry", "Banana"}},
        {"apple", 2, {"cherry", "apple", "Banana"}},
        {"Banana", -1, {"cherry", "apple"}},
        {"date", 3, {"cherry", "date", "apple"}},
    };
    for (const auto& c : cases) {
        // Calls the view's listener method directly, as the stock would on a change.
        view->functionalItemAmountChanged(Text(c.sku), c.amount);
        EXPECT_EQ(listed(), c.listed) << c.sku << " " << c.amount;
        // So few entries fit on the first page, so the page has to match the whole list after
        // every change.
        EXPECT_EQ(page(), c.listed) << c.sku << " " << c.amount;
    }
    EXPECT_EQ(entry("cherry"), cherry) << "a changed amount keeps its entry";
    EXPECT_EQ(cherry->amount(), 5u);
}

// A null durable leaves the "server.durable" attribute out altogether, which differs from giving
// it the value "no".
std::shared_ptr<Product> functionalProduct(const std::string& sku, const char* durable) {
    auto product = std::make_shared<Product>();
    product->setSku(Text(sku));
    auto attributes = std::make_shared<Object>();
    attributes->members().set(Text("title"), Value(Text("T " + sku)));
    if (durable) attributes->members().set(Text("server.durable"), Value(Text(durable)));
    product->setAttributes(attributes);
    return product;
}

// A tile shows its entry's amount at once and the product only once it has come for that very
// entry; the check mark only on a durable item held.
TEST_F(FunctionalItemsViewTest, ATileShowsTheAmountAtOnceAndTheCheckMarkOnDurableItems) {
    auto tile = std::make_shared<FunctionalItemProductItemRenderer>();
    tile->setHost(view);
    tile->validateNow();
    auto apple = std::make_shared<FunctionalItemData>(Text("apple"), 1);
    auto pear = std::make_shared<FunctionalItemData>(Text("pear"), 4);
    tile->setData(Value(std::static_pointer_cast<Object>(apple)));
    // The second entry replaces the first before the tile is validated, as when a tile is reused
    // for another item while products are still loading.
    tile->setData(Value(std::static_pointer_cast<Object>(pear)));
    tile->validateNow();
    EXPECT_EQ(named<platform::Label>(*tile, "amountLabel")->text().str(), "4");
    // This product belongs to the entry the tile has left. Showing it would pair apple's product
    // with pear's amount of 4.
    cache->give(functionalProduct("apple", "yes"));
    tile->validateNow();
    EXPECT_EQ(tile->product(), nullptr) << "the answer for the entry it left is dropped";
    // Written with a capital here, and the check mark still appears, so letter case in the
    // attribute does not matter.
    cache->give(functionalProduct("pear", "Yes"));
    tile->validateNow();
    ASSERT_NE(tile->product(), nullptr);
    EXPECT_EQ(tile->product()->sku().str(), "pear");
    EXPECT_NE(tile->checker(), nullptr);
    // Changes the entry itself without a new setData(), and the tile's label has to follow.
    pear->setAmount(7);
    tile->validateNow();
    EXPECT_EQ(named<platform::Label>(*tile, "amountLabel")->text().str(), "7");

    // The mark needs both a durable value and an amount above 0: "checked" with 2 has it, "no"
    // with 1 lacks the first, and the last row has amount 0.
    struct Case {
        const char* durable;
        uint32_t amount;
        bool checked;
    } const cases[] = {{"1", 1, true}, {"checked", 2, true}, {"no", 1, false}, {nullptr, 1, false}, {"y", 0, false}};
    int n = 0;
    for (const auto& c : cases) {
        // A new sku per row, so the product given for an earlier row is not found again.
        const std::string sku = "item" + std::to_string(n++);
        // Given before the tile asks, so the product is there at once and no pending error is
        // involved.
        cache->give(functionalProduct(sku, c.durable));
        tile->setData(
            Value(std::static_pointer_cast<Object>(std::make_shared<FunctionalItemData>(Text(sku), c.amount))));
        tile->validateNow();
        EXPECT_EQ(tile->checker() != nullptr, c.checked) << (c.durable ? c.durable : "none") << " " << c.amount;
    }
}

// Ctrl+Alt on a tile asks for the product's information, with Shift for its editor, only for a
// user with either privilege while "administration" is on; any other click passes on.
TEST_F(FunctionalItemsViewTest, OnlyAdministratorsOpenInformationOrEditorFromATile) {
    // The product is available before the tile gets its entry, so every click below meets a tile
    // that has one.
    cache->give(functionalProduct("apple", nullptr));
    auto tile = std::make_shared<FunctionalItemProductItemRenderer>();
    tile->setHost(view);
    tile->validateNow();
    tile->setData(Value(std::static_pointer_cast<Object>(std::make_shared<FunctionalItemData>(Text("apple"), 1))));
    tile->validateNow();
    std::vector<std::string> asked;
    // The returned subscriptions are held in local variables for the rest of the test. The
    // listeners write to asked, which is declared earlier and so outlives them.
    auto a = tile->addEventListener(Text(ShopAdminEvent::OPEN_PRODUCT_INFO),
                                    [&](platform::Event& e) { asked.push_back(e.type().str()); });
    auto b = tile->addEventListener(Text(ShopAdminEvent::OPEN_PRODUCT_EDITOR),
                                    [&](platform::Event& e) { asked.push_back(e.type().str()); });
    // opens names the one event expected, or null for none. The last four rows each break one
    // condition: the feature is off, the privilege is another one, Alt is missing, or Ctrl is
    // missing.
    struct Case {
        const char* privilege;
        bool administration;
        bool ctrl, alt, shift;
        const char* opens;
    } const cases[] = {
        {"EDIT_OBJECTS", true, true, true, false, ShopAdminEvent::OPEN_PRODUCT_INFO},
        {"SHOW_DEBUG_INFO", true, true, true, true, ShopAdminEvent::OPEN_PRODUCT_EDITOR},
        {"EDIT_OBJECTS", false, true, true, false, nullptr},
        {"CHAT", true, true, true, false, nullptr},
        {"EDIT_OBJECTS", true, true, false, false, nullptr},
        {"EDIT_OBJECTS", true, false, true, true, nullptr},
    };
    for (const auto& c : cases) {
        // Replaces the whole list, so the user has exactly one privilege in each row.
        user->privileges = {c.privilege};
        if (c.administration)
            features::enable(features::administration);
        else
            features::disable(features::administration);
        // Forgets the events of the row before, so the comparison covers this click alone.
        asked.clear();
        auto click = std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK), true);
        click->ctrlKey = c.ctrl;
        click->altKey = c.alt;
        click->shiftKey = c.shift;
        tile->dispatchEvent(click);
        const std::vector<std::string> expected =
            c.opens ? std::vector<std::string>{c.opens} : std::vector<std::string>{};
        // Comparing the full list also catches both events being sent for one click: with Shift
        // the editor opens instead of the information, not in addition to it.
        EXPECT_EQ(asked, expected) << c.privilege << c.administration << c.ctrl << c.alt << c.shift;
        EXPECT_EQ(click->isPropagationStopped(), c.opens != nullptr) << "an ordinary click passes on";
    }
}

}  // namespace
}  // namespace kalvo::testing
