/*
 * Turns the shop's selection into one live preview component and keeps the purchase button in step
 * with it. Two sources feed it: the first product of the selection list, which the inventory
 * packages into a line item, and the line item the shop's model announces. Both end in
 * setCurrentLineItem, which takes the old preview down before showPreview builds the next.
 * Purchase events from the component, and the stage view's loading flag, lead to
 * purchaseStateChanged. Nothing can be shown before the panel and its main container exist, so the
 * selection is looked at again once the panel is created.
 */
#include "framework/shopWorld/controller/ShopWorldPreviewMediator.h"

#include "callproxy/Contexts.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "framework/bubbles/HLOBubbleManager.h"
#include "framework/shop/controller/ShopController.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shopWorld/model/WorldShopPreviewRules.h"
#include "framework/shopWorld/view/InteractivePreview.h"
#include "framework/shopWorld/view/PetPreview.h"
#include "framework/shopWorld/view/RoomScenePreviewComponent.h"
#include "framework/shopWorld/view/WorldObjectComponentPreview.h"
#include "framework/shopWorld/view/WorldPreviewCanvas.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Log.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {}  // namespace

using namespace worldshoppreview;

ShopWorldPreviewMediator::ShopWorldPreviewMediator() : events_(std::make_shared<platform::EventDispatcher>()) {}
ShopWorldPreviewMediator::~ShopWorldPreviewMediator() = default;

ShopSubviewMediator::UIFactory ShopWorldPreviewMediator::UIClass() const {
    return [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<WorldPreviewCanvas>()); };
}

// Null while there is no panel or the panel is of another class, so callers test the result.
// releasePreview and showPreview don't, because setCurrentLineItem has already checked the canvas
// and its main container for them.
std::shared_ptr<WorldPreviewCanvas> ShopWorldPreviewMediator::preview() const {
    return std::dynamic_pointer_cast<WorldPreviewCanvas>(panel_);
}

void ShopWorldPreviewMediator::setPanel(std::shared_ptr<platform::UIComponent> panel) {
    // The subscription belongs to the previous panel and goes before the base class swaps panels,
    // so a late creationComplete from the old one can't start the selection rule.
    creationComplete_.reset();
    ShopPreviewMediator::setPanel(std::move(panel));
    if (!panel_) return;
    creationComplete_ = panel_->addEventListener(
        Text("creationComplete"),
        platform::weakly(weakSelf<ShopWorldPreviewMediator>(), &ShopWorldPreviewMediator::previewCreated));
}

void ShopWorldPreviewMediator::initialize() {
    log().info("initialize");
    ShopPreviewMediator::initialize();
    if (shopProxy) {
        // The model's selection list is one object for the whole opening: bound once.
        setSelectedProducts(shopProxy->selectedProducts());
        // The watcher hears every property of the model and filters by name. It reads the item
        // from the model again instead of relying on the values in the event.
        changeWatchers.push_back(shopProxy->dispatcher()->addEventListener(
            Text(PropertyChangeEvent::PROPERTY_CHANGE),
            platform::weakly(weakSelf<ShopWorldPreviewMediator>(),
                             [](ShopWorldPreviewMediator* self, platform::Event& event) {
                                 auto* change = dynamic_cast<PropertyChangeEvent*>(&event);
                                 if (change && change->property() == "currentLineItem" && self->shopProxy)
                                     self->setCurrentLineItem(self->shopProxy->currentLineItem());
                             })));
        // The watcher reports later changes only, so an item chosen before this point has to be
        // fetched once by hand.
        setCurrentLineItem(shopProxy->currentLineItem());
    }
    // setCurrentProductName skips the canvas when there is none, so a name stored earlier is
    // handed over here.
    if (auto canvas = preview()) canvas->setProductName(currentProductName_);
    // selectionRule returns early without the inventory, so the run started by setSelectedProducts
    // above packages nothing on a first initialize. The panel's creation or the next change of the
    // list brings it about.
    inventory_ = available<IInventory>(contexts::Inventory);
    hloBubbleManager_ = std::make_shared<HLOBubbleManager>(facade());
    updateLabel();
}

void ShopWorldPreviewMediator::dispose() {
    log().info("dispose");
    ShopPreviewMediator::dispose();
    if (hloBubbleManager_) hloBubbleManager_->dispose();
    hloBubbleManager_.reset();
    // Passing null ends the collection listener and announces the change, then returns before
    // selectionRule could package anything.
    setSelectedProducts(nullptr);
    setCurrentLineItem(nullptr);
    inventory_.reset();
    creationComplete_.reset();
}

// The argument goes to the base class alone; here the item is cleared whatever was passed. With no
// current item, selectionRule no longer takes the same first product for one already shown and can
// package it afresh.
void ShopWorldPreviewMediator::resetLineItem(std::shared_ptr<ILineItem> lineItem) {
    ShopPreviewMediator::resetLineItem(std::move(lineItem));
    setCurrentLineItem(nullptr);
}

// The event carries empty old and new values, so a listener has to read the new state from the
// getter.
void ShopWorldPreviewMediator::changed(std::string_view property) {
    events_->dispatchEvent(PropertyChangeEvent::createUpdateEvent(this, Text(property), Value(), Value()));
}

void ShopWorldPreviewMediator::updateLabel() {
    if (!shopController || !shopProxy) return;
    shopController->setCurrentPurchaseButtonLabel(localeText(shopProxy->getResourceBundle().view(), "purchaseButton"));
}

// The purchase button stays off while loading is true; an unchanged value returns early and causes
// no new evaluation.
void ShopWorldPreviewMediator::setIsLoadingStageView(bool loading) {
    if (loading == isLoadingStageView_) return;
    isLoadingStageView_ = loading;
    purchaseStateChanged();
}

void ShopWorldPreviewMediator::setCurrentProductName(Text name) {
    currentProductName_ = std::move(name);
    if (auto canvas = preview()) canvas->setProductName(currentProductName_);
    changed("currentProductName");
}

void ShopWorldPreviewMediator::setSelectedProducts(std::shared_ptr<ArrayCollection> products) {
    // Dropped before the list is replaced, so changes to the old list no longer reach this
    // mediator.
    selectionChanges_.reset();
    selectedProducts_ = std::move(products);
    changed("selectedProducts");
    if (!selectedProducts_) return;
    selectionChanges_ = collectionEvents(*selectedProducts_)
                            .addEventListener(Text(platform::CollectionEvent::COLLECTION_CHANGE),
                                              platform::weakly(weakSelf<ShopWorldPreviewMediator>(),
                                                               &ShopWorldPreviewMediator::selectedProductsChanged));
    // The listener hears only later changes, so a list that arrives already filled is handled now.
    selectionRule();
}

std::shared_ptr<IUserData> ShopWorldPreviewMediator::ownUser() const {
    auto users = available<IUserHost>(contexts::User);
    return users ? users->authUser() : nullptr;
}

// Looked up on each call, as in the getters below, and not kept like inventory_. The optional is
// empty when the service isn't available, which the preview components have to handle.
std::optional<IProfileHost::Stub> ShopWorldPreviewMediator::profiles() const {
    return available<IProfileHost>(contexts::ProfileManager);
}

std::optional<IBubbleManager::Stub> ShopWorldPreviewMediator::bubbleManager() const {
    return available<IBubbleManager>(contexts::BubbleManager);
}

std::optional<IHLOUtil::Stub> ShopWorldPreviewMediator::hloUtil() const {
    return available<IHLOUtil>(contexts::HLOUtil);
}

std::optional<IHLONeedsPool::Stub> ShopWorldPreviewMediator::hloNeedsPool() const {
    return available<IHLONeedsPool>(contexts::HLONeedsPool);
}

std::optional<IRoomObjectPreviewer::Stub> ShopWorldPreviewMediator::roomObjectPreviewer() const {
    return available<IRoomObjectPreviewer>(contexts::World);
}

void ShopWorldPreviewMediator::previewCreated() {
    // The creation event is needed once per panel; setPanel subscribes again for the next one.
    creationComplete_.reset();
    selectionRule();
}

void ShopWorldPreviewMediator::selectedProductsChanged() {
    log().debug("selectedProductsChange");
    selectionRule();
}

// Only the product at index 0 counts, compared by identity. With the list [A, B], A is packaged;
// appending C leaves A first, so the method returns and the preview stays. Removing A makes B
// first, and B is packaged. An empty list changes nothing, so an owned item set by the model stays
// on show.
void ShopWorldPreviewMediator::selectionRule() {
    if (!selectedProducts_ || selectedProducts_->length() == 0) return;
    auto first = std::dynamic_pointer_cast<IProduct>(selectedProducts_->getItemAt(0).asObject());
    const auto current = currentLineItem_ ? currentLineItem_->product() : nullptr;
    if (!first || current == first || !inventory_) return;
    setCurrentLineItem(inventory_->packageLineItem(first));
    // Passes on the stored item, not the packaged one, since setCurrentLineItem may have dropped
    // the latter. Should the model announce the same item back, the equality test there ends the
    // round.
    if (shopController) shopController->setCurrentLineItem(currentLineItem_);
    updateLabel();
}

void ShopWorldPreviewMediator::setCurrentLineItem(std::shared_ptr<ILineItem> lineItem) {
    auto canvas = preview();
    // Until the panel exists, line items are dropped.
    if (!canvas || !canvas->main() || lineItem == currentLineItem_) return;
    if (currentLineItem_) {
        // Cleared while the old item is still current, so that a null successor leaves no stale
        // title above an empty preview.
        setCurrentProductName(Text(""));
        releasePreview();
    }
    currentLineItem_ = std::move(lineItem);
    changed("currentLineItem");
    if (!currentLineItem_) return;
    showPreview();
}

void ShopWorldPreviewMediator::releasePreview() {
    if (!currentPreview_) return;
    preview()->main()->removeAllChildren();
    auto released = currentPreview_;
    // Released while its purchase event is still heard: the state falls back to disabled.
    released->setFacade(nullptr);
    released->setHost({});
    released->setLineItem(nullptr);
    // Cleared only after setLineItem(nullptr), and currentPreview_ is reset later still: a
    // purchase event sent by that call has to reach purchaseStateChanged while it can still ask
    // this component.
    previewEvents_.clear();
    currentPreview_.reset();
}

// False means that no request was sent, so the caller can't wait for the answer. True says only
// that the call went out, not that it succeeded.
bool ShopWorldPreviewMediator::loadPropertyStates(int32_t lineItemId, std::shared_ptr<IResponder> answer) {
    auto service = remote<RoomManagementService>();
    if (!service) return false;
    service->getPropertyStatesByLineItemId(std::move(answer), lineItemId);
    return true;
}

// Needs a current line item and a canvas with its main container, both ensured by
// setCurrentLineItem. A title that is missing or isn't text gives an empty name, and an item
// without a product ends with that.
void ShopWorldPreviewMediator::showPreview() {
    const auto product = currentLineItem_->product();
    const Value title = product && product->attributes() ? product->attributes()->get("title") : Value();
    setCurrentProductName(title.isText() ? title.asText() : Text(""));
    if (!product) return;
    std::shared_ptr<WorldShopPreviewComponent> component;
    bool withFacade = true;
    std::shared_ptr<WorldObjectComponentPreview> objectPreview;
    switch (previewKindOf(*product)) {
        case PreviewKind::RoomTemplate:
            component = std::make_shared<RoomScenePreviewComponent>();
            break;
        case PreviewKind::None:
            // currentPreview_ stays null here, which purchaseStateChanged counts as not
            // purchasable.
            return;
        case PreviewKind::Pet:
            component = std::make_shared<PetPreview>();
            withFacade = false;
            break;
        case PreviewKind::Interactive:
            component = std::make_shared<InteractivePreview>();
            break;
        case PreviewKind::Object:
            objectPreview = std::make_shared<WorldObjectComponentPreview>();
            component = objectPreview;
            break;
    }
    // Stored before the component gets its line item, because a purchase event sent during
    // setLineItem makes purchaseStateChanged read this field.
    currentPreview_ = component;
    // The component gets a weak reference, so it doesn't keep the mediator alive. Host, facade and
    // loader are all in place before setLineItem, which may already use them.
    component->setHost(weakSelf<ShopWorldPreviewMediator>());
    if (withFacade) component->setFacade(facade());
    if (objectPreview) objectPreview->setPropertyStateLoader(weakly(&ShopWorldPreviewMediator::loadPropertyStates));
    std::weak_ptr<ShopWorldPreviewMediator> weak = weakSelf<ShopWorldPreviewMediator>();
    // The preview's events stop here, even once the mediator is gone.
    const auto stopped = [](auto handler) {
        return [handler = std::move(handler)](platform::Event& event) mutable {
            event.stopPropagation();
            handler(event);
        };
    };
    // Subscribed ahead of setLineItem below; otherwise a state change sent from within that call
    // would be missed and the button would keep its old state.
    previewEvents_.push_back(
        component->addEventListener(Text(ShopEvent::IS_PURCHASE_ENABLED_CHANGED),
                                    stopped(platform::weakly(weak, &ShopWorldPreviewMediator::purchaseStateChanged))));
    component->setLineItem(currentLineItem_);
    // Chosen from the owned items, not the catalogue.
    if (objectPreview) objectPreview->setIsInventory(!selectedProducts_ || selectedProducts_->length() == 0);
    preview()->main()->addChild(component);
    previewEvents_.push_back(component->addEventListener(
        Text(ShopItemEvent::SHOP_ITEM_ROLL_OVER),
        stopped(platform::weakly(weak, [](ShopWorldPreviewMediator* self, platform::Event& event) {
            auto* item = dynamic_cast<ShopItemEvent*>(&event);
            if (!item || !self->hloBubbleManager_) return;
            auto renderer = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(item->renderer.lock());
            auto shown = std::dynamic_pointer_cast<IProduct>(item->product.asObject());
            const char* style = features::on(features::lessIsMoreUI) ? "bubbleNoPointer" : "bubbleRightBottom";
            self->hloBubbleManager_->showBubbleIfHLO(renderer, shown, 0, Text(style));
        }))));
    previewEvents_.push_back(component->addEventListener(
        Text(ShopItemEvent::SHOP_ITEM_ROLL_OUT), stopped(platform::weakly(weak, [](ShopWorldPreviewMediator* self) {
            if (self->hloBubbleManager_) self->hloBubbleManager_->removeBubble();
        }))));
}

void ShopWorldPreviewMediator::purchaseStateChanged() {
    if (!shopController) return;
    // All four conditions must hold. With a purchasable preview and loading true the result is
    // false; when loading ends, setIsLoadingStageView calls this again and the result becomes
    // true.
    shopController->setIsPurchaseEnabled(currentLineItem_ && currentPreview_ && currentPreview_->isPurchaseEnabled() &&
                                         !isLoadingStageView_);
}

}  // namespace kalvo
