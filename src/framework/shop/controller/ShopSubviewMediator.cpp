/*
 * Runs the preview and menu panels of the shop: they redraw when a model reports a property
 * change, and the menu passes the user's choices on to the tag controller or the shop mediator. A
 * subview needs both its panel, given by setPanel, and its model before it can draw, and the
 * drawing methods return quietly while either is missing. Model listeners are kept in
 * changeWatchers and the menu's panel listeners in panelEvents_, so a panel can be replaced
 * without touching the model side.
 */
#include "framework/shop/controller/ShopSubviewMediator.h"

#include "callproxy/Contexts.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "framework/shop/controller/ShopController.h"
#include "framework/shop/controller/ShopMediator.h"
#include "framework/shop/controller/ShopTagSelectionController.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/model/ShopTagSelectionProxy.h"
#include "framework/shop/view/ShopPanels.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Log.h"

namespace kalvo {

void ShopSubviewMediator::dispose() {
    changeWatchers.clear();
}

// viewComponent_ mirrors panel_, so change both here only. A null panel gives an empty Value
// instead of one wrapping a null object.
void ShopSubviewMediator::setPanel(std::shared_ptr<platform::UIComponent> panel) {
    panel_ = std::move(panel);
    viewComponent_ = panel_ ? Value(std::static_pointer_cast<Object>(panel_)) : Value();
}

std::optional<IGuiManager::Stub> ShopSubviewMediator::guiManager() const {
    return available<IGuiManager>(contexts::GuiManager);
}

ShopSubviewMediator::UIFactory ShopPreviewMediator::UIClass() const {
    return [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<ShopPreviewPanel>()); };
}

void ShopPreviewMediator::initialize() {
    ShopSubviewMediator::initialize();
    if (!shopProxy) return;
    // The handler gets a weak reference, so the subscription stored in this mediator does not keep
    // the mediator alive.
    changeWatchers.push_back(shopProxy->dispatcher()->addEventListener(
        Text(PropertyChangeEvent::PROPERTY_CHANGE),
        platform::weakly(weakSelf<ShopPreviewMediator>(), [](ShopPreviewMediator* self, platform::Event& event) {
            auto* change = dynamic_cast<PropertyChangeEvent*>(&event);
            if (change && change->property() == "currentLineItem") self->showSelection();
        })));
    // The listener reports later changes only, so a selection made before this point is drawn
    // here.
    showSelection();
}

// Without an item, or with one that has no product, the preview is cleared. The title falls back
// to the sku: an owned item with sku "abc" and no title attribute ends in show("abc", nullptr).
void ShopPreviewMediator::showSelection() {
    auto preview = std::dynamic_pointer_cast<ShopPreviewPanel>(panel_);
    if (!preview || !shopProxy) return;
    const auto& item = shopProxy->currentLineItem();
    auto product = item ? item->product() : nullptr;
    if (!product) return preview->show(Text(""), nullptr);
    Text title = product->attributes() ? product->attributes()->get("title").asText() : Text();
    if (title.empty()) title = product->sku();
    // An owned item costs nothing more.
    preview->show(title, item->inPossession() ? nullptr : product->getProductprice());
}

// Null clears whatever is selected. Otherwise the pointers are compared, so an equal item held in
// another object leaves the selection alone.
void ShopPreviewMediator::resetLineItem(std::shared_ptr<ILineItem> lineItem) {
    if (!shopController || !shopProxy) return;
    if (!lineItem || lineItem == shopProxy->currentLineItem()) shopController->setCurrentLineItem(nullptr);
}

// Calls are not counted: a single restoreInteractions enables the panel again after several of
// these.
void ShopPreviewMediator::avoidInteractions() {
    if (panel_) panel_->setEnabled(false);
}

void ShopPreviewMediator::restoreInteractions() {
    if (panel_) panel_->setEnabled(true);
}

bool ShopKalvoValueMediator::isKalvoValueDisplayed(const std::shared_ptr<ArrayCollection>&) const {
    return true;
}

ShopSubviewMediator::UIFactory ShopMenuMediator::UIClass() const {
    return [] { return std::static_pointer_cast<platform::UIComponent>(std::make_shared<ShopMenuPanel>()); };
}

// The lock ends on return, so the pointer does not keep the mediator alive. Use it at once and do
// not store it.
IShopStateClient* ShopMenuMediator::shopStateClient() const {
    auto mediator = shopMediator.lock();
    return mediator ? static_cast<IShopStateClient*>(mediator.get()) : nullptr;
}

void ShopMenuMediator::setPanel(std::shared_ptr<platform::UIComponent> panel) {
    // Drops the old panel's listeners first, so a replaced panel can no longer steer this menu.
    panelEvents_.clear();
    ShopSubviewMediator::setPanel(std::move(panel));
    // Tests the member because the argument has been moved from.
    if (!panel_) return;
    panelEvents_.push_back(panel_->addEventListener(
        Text(ShopTagEvent::ROOT_TAG_SELECTED),
        platform::weakly(weakSelf<ShopMenuMediator>(), [](ShopMenuMediator* self, platform::Event& event) {
            if (auto* tags = dynamic_cast<ShopTagEvent*>(&event)) self->rootTagSelectedHandler(*tags);
        })));
    panelEvents_.push_back(panel_->addEventListener(Text(ShopEvent::SHOP_SELECTED),
                                                    weakly(&ShopMenuMediator::navigate, ShopState::STATE_CATALOG)));
    panelEvents_.push_back(panel_->addEventListener(Text(ShopEvent::INVENTORY_SELECTED),
                                                    weakly(&ShopMenuMediator::navigate, ShopState::STATE_INVENTORY)));
    // Panel and model may arrive in either order, so initialize calls showMenu as well, and the
    // later of the two draws the menu.
    showMenu();
}

void ShopMenuMediator::initialize() {
    ShopSubviewMediator::initialize();
    auto model = shopTagSelectionController ? shopTagSelectionController->tagSelectionProxy() : nullptr;
    if (!model) return;
    changeWatchers.push_back(model->dispatcher()->addEventListener(
        Text(PropertyChangeEvent::PROPERTY_CHANGE),
        platform::weakly(weakSelf<ShopMenuMediator>(), [](ShopMenuMediator* self, platform::Event& event) {
            auto* change = dynamic_cast<PropertyChangeEvent*>(&event);
            if (change && change->property() == "menuConfiguration") self->showMenu();
        })));
    showMenu();
}

void ShopMenuMediator::dispose() {
    panelEvents_.clear();
    ShopSubviewMediator::dispose();
}

void ShopMenuMediator::showMenu() {
    auto menu = std::dynamic_pointer_cast<ShopMenuPanel>(panel_);
    auto model = shopTagSelectionController ? shopTagSelectionController->tagSelectionProxy() : nullptr;
    if (!menu || !model) return;
    if (shopProxy) menu->setBundle(shopProxy->getResourceBundle());
    menu->setMenu(model->menuConfiguration());
}

void ShopMenuMediator::rootTagSelectedHandler(ShopTagEvent& event) {
    // While ignoreTagChange is set, root tags chosen in the panel do not reach the controller.
    if (ignoreTagChange || !shopTagSelectionController) return;
    shopTagSelectionController->setRootTag(event.tags);
}

void ShopMenuMediator::navigate(std::string_view state) {
    if (auto* client = shopStateClient()) client->setCurrentState(Text(state), true);
}

void ShopCatalogMenuMediator::initialize() {
    // Must run before the base initialize, which takes the model from this controller and returns
    // without listening if there is none. A controller set beforehand is kept; the one taken here
    // is a raw pointer still owned by the shop mediator.
    if (auto mediator = shopMediator.lock(); mediator && !shopTagSelectionController)
        shopTagSelectionController = mediator->shopCatalogTagSelectionController.get();
    ShopMenuMediator::initialize();
}

void ShopInventoryMenuMediator::initialize() {
    // Same order as in the catalog menu, but with the inventory's controller, so the two menus
    // follow separate tag selections.
    if (auto mediator = shopMediator.lock(); mediator && !shopTagSelectionController)
        shopTagSelectionController = mediator->shopInventoryTagSelectionController.get();
    ShopMenuMediator::initialize();
}

}  // namespace kalvo
