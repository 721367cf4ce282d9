/*
 * Feeds the functional items browser with the user's stock and keeps it current. Stock amounts
 * become entries keyed by sku, a sorted view orders them, and a paged wrapper over that view goes
 * to the browser. After the first successful read, a listener for all skus changes, adds or
 * removes entries one by one. Panel, context and stock can arrive at different times, so setPanel,
 * initialize and load each connect what is there by then.
 */
#include "module/shopFurniture/functional/ShopFurnitureFunctionalItemsBrowseMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "module/shopFurniture/functional/FunctionalItemData.h"
#include "module/shopFurniture/functional/ShopFurnitureFunctionalItemsBrowser.h"
#include "platform/log/Log.h"
#include "platform/ui/collections/ListCollectionView.h"
#include "platform/ui/collections/Sort.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/controller/ShopProductInfoOpener.h"
#include "uikit/model/ArrayCollectionPageableData.h"

namespace kalvo {

namespace {

constexpr const char* ALL_SKUS = "*";

// Null for no panel or another kind of panel; callers then skip the browser's part.
std::shared_ptr<ShopFurnitureFunctionalItemsBrowser> browserOf(const std::shared_ptr<platform::UIComponent>& panel) {
    return std::dynamic_pointer_cast<ShopFurnitureFunctionalItemsBrowser>(panel);
}

}  // namespace

ShopFurnitureFunctionalItemsBrowseMediator::ShopFurnitureFunctionalItemsBrowseMediator() = default;
ShopFurnitureFunctionalItemsBrowseMediator::~ShopFurnitureFunctionalItemsBrowseMediator() = default;

ShopSubviewMediator::UIFactory ShopFurnitureFunctionalItemsBrowseMediator::UIClass() const {
    return [] {
        return std::static_pointer_cast<platform::UIComponent>(std::make_shared<ShopFurnitureFunctionalItemsBrowser>());
    };
}

// If the stock was read before the panel came, the pages are handed over here; otherwise load does
// it.
void ShopFurnitureFunctionalItemsBrowseMediator::setPanel(std::shared_ptr<platform::UIComponent> panel) {
    ShopSubviewMediator::setPanel(std::move(panel));
    attachOpener();
    auto browser = browserOf(panel_);
    if (!browser) return;
    browser->setHost(weakSelf<ShopFurnitureFunctionalItemsBrowseMediator>());
    if (paged_) browser->setPageableData(paged_);
}

void ShopFurnitureFunctionalItemsBrowseMediator::attachOpener() {
    // The framework sets the panel before the member joins its context: the opener, which opens
    // its windows beside that context, is made once both are there.
    if (panel_ && !opener_ && facade()) opener_ = std::make_shared<ShopProductInfoOpener>(facade());
    // The tiles' administrator requests bubble up to the browser.
    if (opener_) opener_->setPanel(panel_);
}

void ShopFurnitureFunctionalItemsBrowseMediator::initialize() {
    log().info("initialize");
    ShopSubviewMediator::initialize();
    attachOpener();
    entries_ = std::make_shared<DictionaryCollection>(Text("sku"));
    view_ = platform::ListCollectionView::create(entries_);
    // The largest amount comes first, and equal amounts go by sku regardless of case: lamp 5, Bed
    // 2, chair 2.
    view_->setSort(std::make_shared<Sort>(std::vector<SortField>{
        {.name = Text("amount"), .descending = true, .numeric = true},
        {.name = Text("sku"), .caseInsensitive = true, .numeric = false},
    }));
    if (auto browser = browserOf(panel_)) browser->setFilteredSelectedTags(std::make_shared<ArrayCollection>());
    load();
}

// Can run again as its own retry, so each step guards against repetition: known skus are skipped,
// and pages and listener are set up once. After dispose there are no entries, and a late retry
// ends at once.
void ShopFurnitureFunctionalItemsBrowseMediator::load() {
    if (!entries_) return;
    auto inventory = available<IFunctionalItemInventoryController>(contexts::FunctionalItemInventory);
    if (!inventory) return;
    std::shared_ptr<Object> amounts;
    // While the stock loads, the read is repeated once it has come; a failed load shows nothing.
    if (!readOrRetry([&] { amounts = inventory->functionalItemsBySku(); },
                     weakly(&ShopFurnitureFunctionalItemsBrowseMediator::load)))
        return;
    if (amounts)
        for (const auto& [sku, amount] : amounts->members().entries()) {
            const double n = platform::toNumber(amount);
            // Stock of lamp 3 and rug 0 gives one entry, for the lamp. An amount that is not a
            // number fails the comparison too and is left out.
            if (n > 0 && !entries_->hasKey(Value(sku)))
                entries_->addItem(Value(std::make_shared<FunctionalItemData>(sku, platform::toUint32(amount))));
        }
    // Made only after a successful read, so the browser gets its pages once the stock is known.
    if (!paged_) {
        paged_ = ArrayCollectionPageableData::create(view_, ITEMS_PER_PAGE, true);
        if (auto browser = browserOf(panel_)) browser->setPageableData(paged_);
    }
    if (!listening_) {
        listening_ = true;
        inventory->addFunctionalItemAmountListener(Text(ALL_SKUS), asListener());
    }
    refresh();
}

// Adding and removing the listener both pass this same object, so the inventory can match the two
// calls.
std::shared_ptr<IFunctionItemAmountChangeListener> ShopFurnitureFunctionalItemsBrowseMediator::asListener() const {
    return weakSelf<ShopFurnitureFunctionalItemsBrowseMediator>().lock();
}

void ShopFurnitureFunctionalItemsBrowseMediator::refresh() {
    if (paged_) paged_->refresh();
}

// Four cases: a known sku with a positive amount is updated in place, which also tells its tile;
// at zero or below it is removed. An unknown sku is added if positive and otherwise ignored.
// Changes after dispose are dropped.
void ShopFurnitureFunctionalItemsBrowseMediator::functionalItemAmountChanged(Text sku, int32_t amount) {
    if (!entries_) return;
    const Value key(sku);
    if (auto entry = entries_->itemByKey(key).as<FunctionalItemData>()) {
        if (amount > 0) {
            entry->setAmount(static_cast<uint32_t>(amount));
        } else {
            // Removal goes by position in the view, so the view is brought up to date before the
            // entry's index is looked up. A negative index means the view does not hold it.
            view_->refresh();
            const int32_t index = view_->getItemIndex(Value(std::static_pointer_cast<Object>(entry)));
            if (index >= 0) view_->removeItemAt(static_cast<std::size_t>(index));
        }
    } else if (amount > 0) {
        entries_->addItem(Value(std::make_shared<FunctionalItemData>(sku, static_cast<uint32_t>(amount))));
    }
    // Order and pages follow the new amounts.
    refresh();
}

std::optional<IProductCacheController::Stub> ShopFurnitureFunctionalItemsBrowseMediator::products() const {
    return available<IProductCacheController>(contexts::HLOFIProductCache);
}

std::optional<IBubbleManager::Stub> ShopFurnitureFunctionalItemsBrowseMediator::bubbleManager() const {
    return available<IBubbleManager>(contexts::BubbleManager);
}

// The browser lets go of the pages while the panel is still at hand. Clearing the entries at the
// end makes later loads and amount changes return at once.
void ShopFurnitureFunctionalItemsBrowseMediator::dispose() {
    log().info("dispose");
    if (auto browser = browserOf(panel_)) browser->setPageableData(nullptr);
    ShopSubviewMediator::dispose();
    if (opener_) opener_->dispose();
    opener_ = nullptr;
    if (listening_)
        if (auto inventory = available<IFunctionalItemInventoryController>(contexts::FunctionalItemInventory))
            inventory->removeFunctionalItemAmountListener(Text(ALL_SKUS), asListener());
    listening_ = false;
    if (view_) view_->setSort(nullptr);
    paged_ = nullptr;
    view_ = nullptr;
    entries_ = nullptr;
}

}  // namespace kalvo
