/*
 * Fills the shop's browser panels with pages of products or owned items, and passes presses and
 * deletions on to the shop controller and the inventory. Pages reach a panel only when two things
 * have come together, the panel and a completed shop configuration, and these may arrive in either
 * order. The shared base handles that meeting; the subclasses supply the pages, or set their own
 * list once its answer is in. Tag models, the shop model and the panel drive later changes through
 * events, and service answers come back through weakly bound methods. A subclass therefore has to
 * run the base's initialize, setPanel and dispose around its own steps.
 */
#include "framework/shop/controller/ShopBrowseMediators.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/shop/IInventoryShopState.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/services/ShopService.gen.h"
#include "framework/shop/Shop.texts.h"
#include "framework/shop/controller/ShopController.h"
#include "framework/shop/controller/ShopTagSelectionController.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/ShopAnswers.h"
#include "framework/shop/model/ShopPageableData.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/model/ShopTagSelectionProxy.h"
#include "framework/shop/view/ShopBrowsers.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Log.h"
#include "runtime/events/KalvoVMEvent.h"
#include "texts/Shared.texts.h"
#include "uikit/model/ArrayCollectionPageableData.h"

namespace kalvo {

namespace {

// The label as the shop's own bundle words it, else as the general shop bundle does.
Text buttonText(const ShopProxy* model, const texts::TextRef<0>& general) {
    // Without a model there is no bundle to ask, so the text stays null and the general wording is
    // used. Only a null text falls back; an empty one from the shop's bundle is kept.
    const Text own = model ? texts::resources().getString(model->getResourceBundle(), Text(general.key)) : Text();
    return own.isNull() ? general() : own;
}

// Null when there is no panel yet or the panel is no ShopBrowser, so callers test the result
// before use.
ShopBrowser* browserOf(const std::shared_ptr<platform::UIComponent>& panel) {
    return dynamic_cast<ShopBrowser*>(panel.get());
}

// Follows "selectedTags" of a tag model.
Subscription onSelectedTags(const std::shared_ptr<ShopTagSelectionProxy>& model, std::function<void()> changed) {
    return model->dispatcher()->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE),
                                                 [changed = std::move(changed)](platform::Event& event) {
                                                     auto* change = dynamic_cast<PropertyChangeEvent*>(&event);
                                                     // The model reports its property changes under one
                                                     // event type, so the property's name decides whether
                                                     // this one matters.
                                                     if (change && change->property() == "selectedTags") changed();
                                                 });
}

}  // namespace

void ShopBrowseMediator::initialize() {
    // The base goes first; the pages made below may already be handed to a panel in this same
    // call.
    ShopSubviewMediator::initialize();
    // Tiles show only once the shop can sell them: before its configuration has arrived the
    // purchase is off, and a tile pressed then would buy nothing.
    if (!shopProxy || shopProxy->initializationCompleted()) return showPages();
    // The flag is read again because the event only says that it changed, not that it is now true.
    // Pages that already exist are kept, so a second notice does not replace them and lose the
    // page the user is on.
    changeWatchers.push_back(shopProxy->dispatcher()->addEventListener(
        Text(PropertyChangeEvent::PROPERTY_CHANGE),
        platform::weakly(weakSelf<ShopBrowseMediator>(), [](ShopBrowseMediator* self, platform::Event& event) {
            auto* change = dynamic_cast<PropertyChangeEvent*>(&event);
            if (change && change->property() == "initializationCompleted" && !self->pageableData_ && self->shopProxy &&
                self->shopProxy->initializationCompleted())
                self->showPages();
        })));
}

// Calls the subclass's createPageableData, which may give null; the browser is then handed null as
// well. Without a panel the pages just stay in pageableData_, and setPanel hands them over later.
void ShopBrowseMediator::showPages() {
    pageableData_ = createPageableData();
    if (auto* browser = browserOf(panel_)) browser->setPageableData(pageableData_);
}

void ShopBrowseMediator::dispose() {
    // Panel listeners and pages go before the base is disposed; a subclass with subscriptions of
    // its own clears them and then calls this.
    panelEvents_.clear();
    pageableData_.reset();
    ShopSubviewMediator::dispose();
}

void ShopBrowseMediator::setPanel(std::shared_ptr<platform::UIComponent> panel) {
    // The old panel's subscriptions are dropped first, so that a replaced panel cannot go on
    // reporting presses here.
    panelEvents_.clear();
    ShopSubviewMediator::setPanel(std::move(panel));
    // The argument has been moved away by now, so the code from here on reads panel_. A null panel
    // ends here with no listeners left.
    if (!panel_) return;
    panelEvents_.push_back(panel_->addEventListener(
        Text(ShopItemEvent::SHOP_ITEM_MOUSE_DOWN),
        platform::weakly(weakSelf<ShopBrowseMediator>(), [](ShopBrowseMediator* self, platform::Event& event) {
            if (auto* item = dynamic_cast<ShopItemEvent*>(&event)) self->itemPressed(*item);
        })));
    // Covers the panel that arrives after the pages were made; in the opposite order showPages
    // does the handing over.
    if (pageableData_)
        if (auto* browser = browserOf(panel_)) browser->setPageableData(pageableData_);
}

void ShopBrowseMediator::itemPressed(ShopItemEvent& event) {
    // The selection stays what is being bought until the purchase has answered.
    if (!shopController || !shopProxy || shopProxy->isTransactionInProgress()) return;
    auto object = event.product.asObject();
    // The event holds its tile weakly, so the renderer may be null here; the selection is still
    // passed on without it.
    auto renderer = event.renderer.lock();
    // Products are tried before owned items, and data that is neither is ignored.
    if (auto product = std::dynamic_pointer_cast<IProduct>(object))
        shopController->productSelected(product, renderer);
    else if (auto owned = std::dynamic_pointer_cast<ILineItem>(object))
        shopController->lineItemSelected(owned, renderer);
}

void ShopBrowseMediator::updatePurchaseButtonLabel() {
    if (shopController)
        shopController->setCurrentPurchaseButtonLabel(buttonText(shopProxy.get(), texts::shop::purchaseButton));
}

void ShopBrowseMediator::reload() {
    // Before the pages exist there is nothing to fetch again: their first page is requested when
    // they are made and shown.
    if (pageableData_) pageableData_->pageTo(0);
}

// Gives a factory, not a view: each call of the returned function makes a new browser.
ShopSubviewMediator::UIFactory ShopCatalogBrowseMediator::UIClass() const {
    return [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<CatalogBrowser>()); };
}

void ShopCatalogBrowseMediator::initialize() {
    ShopBrowseMediator::initialize();
    auto controller = shopController ? shopController->shopCatalogTagSelectionController : nullptr;
    auto model = controller ? controller->tagSelectionProxy() : nullptr;
    // The tag controller and its model are optional; without them the pages are made with null
    // tags and no tag change is followed.
    if (!model) return;
    std::weak_ptr<ShopCatalogBrowseMediator> weak = weakSelf<ShopCatalogBrowseMediator>();
    changeWatchers.push_back(onSelectedTags(model, weakly(&ShopCatalogBrowseMediator::tagsChanged)));
}

// Runs from showPages, which can be during the base's initialize and so before the tag listener
// exists. Nothing is lost by that, because the selection is read from the model here, at the
// moment the pages are made.
std::shared_ptr<AbstractPageableData> ShopCatalogBrowseMediator::createPageableData() {
    auto controller = shopController ? shopController->shopCatalogTagSelectionController : nullptr;
    auto model = controller ? controller->tagSelectionProxy() : nullptr;
    return AbstractPageableData::create<ProductPageableData>(ITEMS_PER_PAGE, model ? model->selectedTags() : nullptr,
                                                             nullptr, AdminType::NONE);
}

void ShopCatalogBrowseMediator::tagsChanged() {
    // Tags changed before the pages exist find null data and are skipped; createPageableData picks
    // up the selection later. Existing pages are kept and only given the new tags.
    auto data = std::dynamic_pointer_cast<ProductPageableData>(pageableData_);
    auto controller = shopController ? shopController->shopCatalogTagSelectionController : nullptr;
    auto model = controller ? controller->tagSelectionProxy() : nullptr;
    if (data && model) data->setTags(model->selectedTags());
}

ShopSubviewMediator::UIFactory ShopIntroBrowseMediator::UIClass() const {
    return [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<CatalogBrowser>()); };
}

void ShopIntroBrowseMediator::initialize() {
    // This class makes no pageableData_, so the base hands the browser null pages when the shop is
    // ready; showIntroItems below then sets the real ones.
    ShopBrowseMediator::initialize();
    if (!shopProxy) return;
    changeWatchers.push_back(shopProxy->dispatcher()->addEventListener(
        Text(PropertyChangeEvent::PROPERTY_CHANGE),
        platform::weakly(weakSelf<ShopIntroBrowseMediator>(), [](ShopIntroBrowseMediator* self,
                                                                 platform::Event& event) {
            auto* change = dynamic_cast<PropertyChangeEvent*>(&event);
            // Either the items or the configuration can come last, so both changes lead to the
            // same method, which checks for itself whether it can show anything.
            if (change && (change->property() == "shopIntroItems" || change->property() == "initializationCompleted"))
                self->showIntroItems();
        })));
    // Items already in the model start no request and are shown by the next call; otherwise the
    // answer changes the model and the listener above shows them.
    loadIntroItems();
    showIntroItems();
}

// The base's reload would do nothing here, as pageableData_ stays null. Items the model already
// holds are not fetched again, so this matters after a failed or unfinished load.
void ShopIntroBrowseMediator::reload() {
    loadIntroItems();
}

void ShopIntroBrowseMediator::loadIntroItems() {
    // Held items or a request under way stop a second fetch, for instance when reload is called
    // twice before the first answer.
    if (!shopProxy || shopProxy->shopIntroItems() || loading_ || !shopController) return;
    auto service = shopController->shopService();
    if (!service) return;
    // Set before the call, so that an answer that came at once would clear it and not be
    // overwritten afterwards.
    loading_ = true;
    service->getShopStartPage(
        makeResponder(weakly(&ShopIntroBrowseMediator::introAnswered), weakly(&ShopIntroBrowseMediator::introFaulted)),
        shopController->shopType(), shopProxy->shopVersion());
}

void ShopIntroBrowseMediator::introFaulted() {
    // Clearing the flag lets a later reload try again; the model still holds no items.
    loading_ = false;
}

void ShopIntroBrowseMediator::introAnswered(const Value& answer) {
    loading_ = false;
    if (!shopProxy) return;
    // The items are stored in the model and not shown from here: the listener set in initialize
    // reacts to "shopIntroItems". An empty answer is stored as an empty list, which counts as held
    // and is not fetched again.
    shopProxy->setShopIntroItems(std::make_shared<ArrayCollection>(shopanswers::listItems(platform::resultOf(answer))));
}

void ShopIntroBrowseMediator::showIntroItems() {
    auto* browser = browserOf(panel_);
    // As the catalogue pages: shown once the shop can sell them.
    if (!browser || !shopProxy || !shopProxy->initializationCompleted()) return;
    auto products = std::make_shared<ArrayCollection>();
    // Flattens the containers into one list in their order: containers with 20 and 10 products
    // give 30, shown as a page of 25 and a page of 5. With no containers the browser gets empty
    // pages.
    if (const auto& containers = shopProxy->shopIntroItems())
        for (const Value& container : containers->items())
            if (auto object = container.asObject())
                for (const Value& product : shopanswers::listItems(object->get("items"))) products->addItem(product);
    // Handed over as pages: the browser fills its tiles from its pages on every refresh, so a
    // list set on the tiles directly would be wiped at the next one.
    browser->setPageableData(ArrayCollectionPageableData::create(products, ShopCatalogBrowseMediator::ITEMS_PER_PAGE));
}

ShopSubviewMediator::UIFactory ShopDirectPurchaseBrowseMediator::UIClass() const {
    return [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<DirectPurchaseBrowser>()); };
}

void ShopDirectPurchaseBrowseMediator::initialize() {
    ShopBrowseMediator::initialize();
    auto skus = shopProxy ? shopProxy->directPurchaseData().as<Array>() : nullptr;
    auto service = shopController ? shopController->shopService() : nullptr;
    // Without a list of SKUs or a shop service nothing is requested and the panel stays without
    // products.
    if (!skus || !service) return;
    // Follows the configuration before asking for the products, so whichever of the two comes last
    // calls showProducts with everything in place.
    changeWatchers.push_back(shopProxy->dispatcher()->addEventListener(
        Text(PropertyChangeEvent::PROPERTY_CHANGE),
        platform::weakly(weakSelf<ShopDirectPurchaseBrowseMediator>(),
                         [](ShopDirectPurchaseBrowseMediator* self, platform::Event& event) {
                             auto* change = dynamic_cast<PropertyChangeEvent*>(&event);
                             if (change && change->property() == "initializationCompleted") self->showProducts();
                         })));
    service->getProductsBySkuForDirectPurchase(
        makeResponder(weakly(&ShopDirectPurchaseBrowseMediator::productsAnswered), nullptr), skus);
}

void ShopDirectPurchaseBrowseMediator::productsAnswered(const Value& answer) {
    // Kept in the mediator because the configuration may still be on its way; showProducts then
    // returns early and is called again when it completes.
    products_ = std::make_shared<ArrayCollection>(shopanswers::listItems(platform::resultOf(answer)));
    showProducts();
}

void ShopDirectPurchaseBrowseMediator::showProducts() {
    auto* browser = browserOf(panel_);
    // As the catalogue pages: shown once the shop can sell them.
    if (!browser || !products_ || !shopProxy || !shopProxy->initializationCompleted()) return;
    browser->setPageableData(ArrayCollectionPageableData::create(products_, ShopCatalogBrowseMediator::ITEMS_PER_PAGE));
}

ShopSubviewMediator::UIFactory ShopInventoryBrowseMediator::UIClass() const {
    return [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<InventoryBrowser>()); };
}

void ShopInventoryBrowseMediator::initialize() {
    ShopBrowseMediator::initialize();
    auto controller = shopController ? shopController->shopInventoryTagSelectionController : nullptr;
    auto model = controller ? controller->tagSelectionProxy() : nullptr;
    if (model) {
        std::weak_ptr<ShopInventoryBrowseMediator> weak = weakSelf<ShopInventoryBrowseMediator>();
        changeWatchers.push_back(onSelectedTags(model, weakly(&ShopInventoryBrowseMediator::tagsChanged)));
    }
    // Comes last, so that the base has had its chance to hand pages to the panel before a marked
    // item is set on the browser and selected.
    checkMarkedLineItems();
}

void ShopInventoryBrowseMediator::dispose() {
    // These listeners are kept apart from the base's own list, which the base clears in its
    // dispose.
    removeEvents_.clear();
    ShopBrowseMediator::dispose();
}

std::shared_ptr<AbstractPageableData> ShopInventoryBrowseMediator::createPageableData() {
    auto controller = shopController ? shopController->shopInventoryTagSelectionController : nullptr;
    auto model = controller ? controller->tagSelectionProxy() : nullptr;
    // The inventory tag and the edit tags come from the shop model, so without it no pages can be
    // described. A missing tag model only leaves the tag filter null.
    if (!shopProxy) return nullptr;
    return AbstractPageableData::create<InventoryPageableData>(
        ITEMS_PER_PAGE, shopProxy->inventoryTag(), shopProxy->includedEditTag(), shopProxy->excludedEditTag(),
        model ? model->selectedTags() : nullptr);
}

// Works as in the catalogue: existing pages get the new selection, and pages made later read it
// themselves.
void ShopInventoryBrowseMediator::tagsChanged() {
    auto data = std::dynamic_pointer_cast<InventoryPageableData>(pageableData_);
    auto controller = shopController ? shopController->shopInventoryTagSelectionController : nullptr;
    auto model = controller ? controller->tagSelectionProxy() : nullptr;
    if (data && model) data->setTags(model->selectedTags());
}

void ShopInventoryBrowseMediator::setPanel(std::shared_ptr<platform::UIComponent> panel) {
    removeEvents_.clear();
    // The base stores the panel and adds the press listener; only after this call does panel_ name
    // the new panel.
    ShopBrowseMediator::setPanel(std::move(panel));
    if (!panel_) return;
    std::weak_ptr<ShopInventoryBrowseMediator> weak = weakSelf<ShopInventoryBrowseMediator>();
    removeEvents_.push_back(
        panel_->addEventListener(Text(InventoryItemEvent::REMOVE_INVENTORY_LINE_ITEM),
                                 platform::weakly(weak, [](ShopInventoryBrowseMediator* self, platform::Event& event) {
                                     if (auto* remove = dynamic_cast<InventoryItemEvent*>(&event))
                                         self->onLineItemRemove(*remove);
                                 })));
    // Deletions of aggregated entries arrive as a data event of their own, since they carry one
    // entry or a list where the event above carries a single item.
    removeEvents_.push_back(panel_->addEventListener(
        Text(DELETE_AGGREGATION), platform::weakly(weak, [](ShopInventoryBrowseMediator* self, platform::Event& event) {
            if (auto* data = dynamic_cast<KalvoVMDataEvent*>(&event))
                self->deleteInventoryItemsByProductIdWithCount(*data);
        })));
}

void ShopInventoryBrowseMediator::updatePurchaseButtonLabel() {
    if (shopController)
        shopController->setCurrentPurchaseButtonLabel(buttonText(shopProxy.get(), texts::shop::insertButton));
}

void ShopInventoryBrowseMediator::checkMarkedLineItems() {
    auto inventory = available<IInventory>(contexts::Inventory);
    if (!inventory || !shopProxy) return;
    auto state = inventory->getShopState(shopProxy->inventoryTag());
    // A missing state and one without marks both end here, so the panel's selection is left as it
    // is.
    if (!state || !state->hasMarkedLineItems()) return;
    for (const auto& item : state->markedLineItems()) applyMarkedLineItem(item);
}

void ShopInventoryBrowseMediator::applyMarkedLineItem(std::shared_ptr<ILineItem> lineItem) {
    if (!lineItem) return;
    if (auto* browser = dynamic_cast<InventoryBrowser*>(panel_.get())) browser->setCurrentMarkedLineItem(lineItem);
    // No tile was pressed for this selection, so there is no renderer to pass.
    if (shopController) shopController->lineItemSelected(lineItem, nullptr);
    // Shown once: the mark is taken out.
    if (auto inventory = available<IInventory>(contexts::Inventory); inventory && shopProxy)
        if (auto state = inventory->getShopState(shopProxy->inventoryTag()))
            state->disableMarkedLineItem(lineItem->id());
}

void ShopInventoryBrowseMediator::onLineItemRemove(InventoryItemEvent& event) {
    auto object = std::dynamic_pointer_cast<Object>(event.productItem);
    // An entry standing for several items of one product is wrapped in the data event and takes
    // the aggregated path, so both ways of asking for such a deletion share one implementation.
    if (auto aggregated = std::dynamic_pointer_cast<ProductIdWithCount>(object)) {
        KalvoVMDataEvent data{Text(DELETE_AGGREGATION), Value(std::static_pointer_cast<Object>(aggregated))};
        return deleteInventoryItemsByProductIdWithCount(data);
    }
    // What remains must be an owned item; other data, or a missing inventory, ends the request
    // without a call.
    auto lineItem = std::dynamic_pointer_cast<ILineItem>(object);
    auto inventory = available<IInventory>(contexts::Inventory);
    if (!lineItem || !inventory) return;
    // The item is bound into the success responder because lineItemRemoveResult takes it from
    // there, not from the answer.
    inventory->removeLineItem(makeResponder(weakly(&ShopInventoryBrowseMediator::lineItemRemoveResult, lineItem),
                                            weakly(&ShopInventoryBrowseMediator::removeFaulted)),
                              lineItem);
}

void ShopInventoryBrowseMediator::lineItemRemoveResult(std::shared_ptr<ILineItem> lineItem, const Value&) {
    // The item leaves the local pages first, then the controller hears of it, and last the current
    // page is requested again, so the user stays on the same page.
    if (auto data = std::dynamic_pointer_cast<InventoryPageableData>(pageableData_))
        data->removeItem(Value(std::dynamic_pointer_cast<Object>(lineItem)));
    if (shopController) shopController->lineItemRemoved(lineItem);
    if (pageableData_) pageableData_->pageTo(pageableData_->currentPage());
}

void ShopInventoryBrowseMediator::deleteInventoryItemsByProductIdWithCount(KalvoVMDataEvent& event) {
    auto inventory = available<IInventory>(contexts::Inventory);
    if (!inventory) return;
    ValueList entries = shopanswers::listItems(event.data);
    // Data that yields no list items is tried as a single entry; if it is no ProductIdWithCount
    // either, the loop skips it.
    if (entries.empty()) entries.push_back(event.data);
    for (const Value& entry : entries) {
        auto aggregated = entry.as<ProductIdWithCount>();
        if (!aggregated) continue;
        // Counted before the request leaves, so even an immediate answer finds its deletion in the
        // count. Entries skipped above are not counted, as no answer will come for them.
        ++pendingAggregatedDeletions_;
        inventory->removeLineItemsByProductIdWithCount(
            makeResponder(weakly(&ShopInventoryBrowseMediator::lineItemProductIdWithCountRemoveResult, aggregated),
                          weakly(&ShopInventoryBrowseMediator::removeFaulted)),
            aggregated, Text(DELETE_FIRST), Text(DELETE_SECOND));
    }
}

void ShopInventoryBrowseMediator::lineItemProductIdWithCountRemoveResult(
    std::shared_ptr<ProductIdWithCount> productIdWithCount, const Value& result) {
    std::vector<int32_t> ids;
    auto answer = platform::resultOf(result).asObject();
    // An answer that holds no object leaves the ids empty, and the controller is still told which
    // entry was removed. Two move infos for line items 7 and 9 give the ids 7 and 9.
    if (answer)
        for (const Value& info : shopanswers::listItems(answer->get("lineItemMoveInfos")))
            if (auto moved = info.as<LineItemMoveInfo>()) ids.push_back(moved->lineItemId());
    if (shopController) shopController->productIdWithCountRemoved(productIdWithCount, ids);
    // The page is fetched when the count reaches zero, not after every answer: with three
    // successful deletions it goes 3, 2, 1, 0 and the refresh comes once.
    if (pendingAggregatedDeletions_ > 0 && --pendingAggregatedDeletions_ == 0) finishDeleteAggregation();
}

void ShopInventoryBrowseMediator::finishDeleteAggregation() {
    // Asks for the page the user is on and not the first one; before any pages exist there is
    // nothing to refresh.
    if (pageableData_) pageableData_->pageTo(pageableData_->currentPage());
}

void ShopInventoryBrowseMediator::removeFaulted(const Value&) {
    if (pendingAggregatedDeletions_ > 0 && --pendingAggregatedDeletions_ == 0) finishDeleteAggregation();
    log().warn("an owned item could not be deleted");
}

}  // namespace kalvo
