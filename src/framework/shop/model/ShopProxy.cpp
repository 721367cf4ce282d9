#include "framework/shop/model/ShopProxy.h"

#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "framework/shop/events/ShopEvents.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/ui/collections/CollectionEvent.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {

namespace {

// The state the shop was asked to show first: one for the runtime, as every shop of it shares it.
struct PreselectedShopState {
    Text state;
};

}  // namespace

ShopProxy::ShopProxy()
    : dispatcher_(std::make_shared<platform::EventDispatcher>()),
      selectedProducts_(std::make_shared<ArrayCollection>()) {}

void ShopProxy::initialize() {
    // A change of the selection changes what can be bought.
    std::weak_ptr<ShopProxy> weak = weakSelf<ShopProxy>();
    selectionWatch_.push_back(collectionEvents(*selectedProducts_)
                                  .addEventListener(Text(platform::CollectionEvent::COLLECTION_CHANGE),
                                                    weakly(&ShopProxy::purchaseConditionChanged)));
}

void ShopProxy::dispose() {
    selectionWatch_.clear();
}

void ShopProxy::changed(std::string_view property, Value oldValue, Value newValue) {
    dispatcher_->dispatchEvent(
        PropertyChangeEvent::createUpdateEvent(this, Text(property), std::move(oldValue), std::move(newValue)));
}

void ShopProxy::purchaseConditionChanged() {
    dispatcher_->dispatchEvent(std::make_shared<ShopEvent>(Text(ShopEvent::IS_PURCHASE_ENABLED_CHANGED)));
}

void ShopProxy::setInventoryTag(Text tag) {
    if (tag == inventoryTag_) return;
    Value old(inventoryTag_);
    inventoryTag_ = std::move(tag);
    changed("inventoryTag", old, Value(inventoryTag_));
}

void ShopProxy::setIsTransactionInProgress(bool v) {
    if (v == isTransactionInProgress_) return;
    isTransactionInProgress_ = v;
    changed("isTransactionInProgress", Value(!v), Value(v));
    purchaseConditionChanged();
}

void ShopProxy::setNumber(double& field, double v, std::string_view name) {
    if (v == field) return;
    const double old = field;
    field = v;
    changed(name, Value(old), Value(v));
}

void ShopProxy::setCurrentPrice(double v) {
    setNumber(currentPrice_, v, "currentPrice");
}
void ShopProxy::setCurrentDimesPrice(double v) {
    setNumber(currentDimesPrice_, v, "currentDimesPrice");
}
void ShopProxy::setCurrentGroupCoinsPrice(double v) {
    setNumber(currentGroupCoinsPrice_, v, "currentGroupCoinsPrice");
}
void ShopProxy::setFamePoints(double v) {
    setNumber(famePoints_, v, "famePoints");
}

void ShopProxy::setCurrentCurrency(Text v) {
    if (v == currentCurrency_) return;
    Value old(currentCurrency_);
    currentCurrency_ = std::move(v);
    changed("currentCurrency", old, Value(currentCurrency_));
}

void ShopProxy::setFamePointBonus(uint32_t v) {
    if (v == famePointBonus_) return;
    const double old = famePointBonus_;
    famePointBonus_ = v;
    changed("famePointBonus", Value(old), Value(static_cast<double>(v)));
}

void ShopProxy::setInitializationCompleted(bool v) {
    if (v == initializationCompleted_) return;
    initializationCompleted_ = v;
    changed("initializationCompleted", Value(!v), Value(v));
    purchaseConditionChanged();
}

void ShopProxy::setRawMenuConfiguration(std::shared_ptr<MenuConfiguration> v) {
    Value old(rawMenuConfiguration_);
    rawMenuConfiguration_ = std::move(v);
    changed("rawMenuConfiguration", old, Value(rawMenuConfiguration_));
}

void ShopProxy::setShopIntroItems(std::shared_ptr<ArrayCollection> v) {
    Value old(shopIntroItems_);
    shopIntroItems_ = std::move(v);
    changed("shopIntroItems", old, Value(shopIntroItems_));
}

void ShopProxy::setDirectPurchaseData(Value v) {
    Value old = directPurchaseData_;
    directPurchaseData_ = std::move(v);
    changed("directPurchaseData", old, directPurchaseData_);
}

void ShopProxy::setCurrentLineItem(std::shared_ptr<ILineItem> v) {
    if (v == currentLineItem_) return;
    Value old(std::dynamic_pointer_cast<Object>(currentLineItem_));
    currentLineItem_ = std::move(v);
    changed("currentLineItem", old, Value(std::dynamic_pointer_cast<Object>(currentLineItem_)));
    updatePurchseButtonLabel();
    purchaseConditionChanged();
}

void ShopProxy::setExcludedEditTag(Text v) {
    Value old(excludedEditTag_);
    excludedEditTag_ = std::move(v);
    changed("excludedEditTag", old, Value(excludedEditTag_));
}

void ShopProxy::setIncludedEditTag(Text v) {
    Value old(includedEditTag_);
    includedEditTag_ = std::move(v);
    changed("includedEditTag", old, Value(includedEditTag_));
}

void ShopProxy::setShopVersion(Text v) {
    Value old(shopVersion_);
    shopVersion_ = std::move(v);
    changed("shopVersion", old, Value(shopVersion_));
}

void ShopProxy::setCurrentPurchaseButtonLabel(Text v) {
    if (v == currentPurchaseButtonLabel_) return;
    Value old(currentPurchaseButtonLabel_);
    currentPurchaseButtonLabel_ = std::move(v);
    changed("currentPurchaseButtonLabel", old, Value(currentPurchaseButtonLabel_));
}

void ShopProxy::setDisplayTheTagSelector(bool v) {
    if (v == displayTheTagSelector_) return;
    displayTheTagSelector_ = v;
    changed("displayTheTagSelector", Value(!v), Value(v));
}

void ShopProxy::setPurchaseAllowed(bool v) {
    if (v == purchaseAllowed_) return;
    purchaseAllowed_ = v;
    purchaseConditionChanged();
}

void ShopProxy::setOwnedItemAction(bool v) {
    if (v == ownedItemAction_) return;
    ownedItemAction_ = v;
    purchaseConditionChanged();
}

bool ShopProxy::isPurchaseEnabled() const {
    if (!purchaseAllowed_ || isTransactionInProgress_ || !initializationCompleted_) return false;
    if (ownedItemAction_ && currentLineItem_ && currentLineItem_->inPossession()) return true;
    return !getPurchaseableLineItems().empty();
}

Text ShopProxy::getResourceBundle() const {
    return resourceBundle_;
}

std::vector<std::shared_ptr<ILineItem>> ShopProxy::getPurchaseableLineItems() const {
    if (!currentLineItem_ || currentLineItem_->inPossession()) return {};
    return {currentLineItem_};
}

Text ShopProxy::preselectedShopState() {
    return platform::perRuntime<PreselectedShopState>().state;
}

void ShopProxy::setPreselectedShopState(Text state) {
    platform::perRuntime<PreselectedShopState>().state = std::move(state);
}

}  // namespace kalvo
