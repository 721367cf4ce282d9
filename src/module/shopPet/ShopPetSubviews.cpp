/*
 * Adapts the shop's preview, browse views and menus to pets. The mediators let the framework class
 * do its step first, then adjust the panel or start listening to the model. Model changes arrive
 * as events, and the matching handlers also run once during initialize, because the state may have
 * been set before the listeners existed. The menu buttons do not switch views themselves: they
 * dispatch a ShopEvent that travels up to the window.
 */
#include "module/shopPet/ShopPetSubviews.h"

#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/avatarShop/events/ShopAvatarEvents.h"
#include "framework/avatarShop/model/BaseShopAvatarProxy.h"
#include "framework/avatarShop/view/IAvatarPreviewCanvas.h"
#include "framework/creatorAvatar/view/IAvatarRenderer.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/view/ShopBrowsers.h"
#include "module/shopPet/ShopPet.texts.h"
#include "module/shopPet/ShopPetProxy.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

// Listens on the model for changes of one property.
Subscription onModelChange(ShopProxy& model, std::string_view property, std::function<void()> handler) {
    // The property name is copied into a string of its own, since the listener outlives this call
    // and a string_view might not stay valid that long.
    return model.dispatcher()->addEventListener(
        Text(PropertyChangeEvent::PROPERTY_CHANGE),
        [property = std::string(property), handler = std::move(handler)](platform::Event& event) {
            // One event type covers the changes of all properties, so the name has to be compared
            // before the handler runs.
            auto* change = dynamic_cast<PropertyChangeEvent*>(&event);
            if (change && change->property().view() == property) handler();
        });
}

// Compares the text, not the pointers. Any event type other than SHOP_SELECTED gets the inventory
// label.
std::string_view labelKeyOf(const char* eventType) {
    return std::string_view(eventType) == ShopEvent::SHOP_SELECTED ? texts::shopPet::keys::shopMenuLabel
                                                                   : texts::shopPet::keys::inventoryMenuLabel;
}

void giveBundle(platform::UIComponent* panel, const std::shared_ptr<ShopProxy>& model) {
    // The cast gives null for a missing panel as well as for one that takes no bundle, and both
    // are skipped.
    if (auto* driven = dynamic_cast<IShopResourceBundleDriven*>(panel); driven && model)
        driven->setBundle(model->getResourceBundle());
}

}  // namespace

// --- preview

ShopSubviewMediator::UIFactory ShopPetPreviewMediator::UIClass() const {
    return previewCanvasClass();
}

IAvatarPreviewCanvas* ShopPetPreviewMediator::canvas() const {
    return preview();
}

void ShopPetPreviewMediator::setPanel(std::shared_ptr<platform::UIComponent> panel) {
    BaseShopAvatarPreviewMediator::setPanel(std::move(panel));
    // These settings belong to the panel, so they are applied with each panel that is set rather
    // than once in initialize.
    if (auto* shown = canvas()) {
        shown->setIsNameEditable(false);
        shown->setDisplayGenderChangeButton(false);
    }
}

void ShopPetPreviewMediator::initialize() {
    BaseShopAvatarPreviewMediator::initialize();
    auto model = std::dynamic_pointer_cast<ShopPetProxy>(shopProxy);
    // Without a preview nothing is watched, as there would be nowhere to show the changes.
    if (!model || !preview()) return;
    auto weak = weakSelf<ShopPetPreviewMediator>();
    changeWatchers.push_back(onModelChange(*model, "petBaseProfile", weakly(&ShopPetPreviewMediator::showPetName)));
    changeWatchers.push_back(
        onModelChange(*model, "avatarIsRendering", weakly(&ShopPetPreviewMediator::showRendering)));
    // The watchers report only later changes; a profile or rendering state already in the model is
    // shown here.
    showPetName();
    showRendering();
}

void ShopPetPreviewMediator::showPetName() {
    auto model = std::dynamic_pointer_cast<ShopPetProxy>(shopProxy);
    auto* shown = canvas();
    if (!model || !shown) return;
    // While the compact profile is missing the name is set to empty text, so that the name of an
    // earlier pet does not stay on show.
    shown->setAvatarName(model->petBaseProfile() ? model->petBaseProfile()->name() : Text());
}

void ShopPetPreviewMediator::showRendering() {
    auto model = avatarModel();
    if (auto* shown = preview(); model && shown) shown->setAvatarIsRendering(model->avatarIsRendering());
}

void ShopPetPreviewMediator::prepareRenderer(IAvatarRenderer& renderer) {
    renderer.setInitialRotation(INITIAL_ROTATION);
}

void ShopPetPreviewMediator::resetLineItem(std::shared_ptr<ILineItem> lineItem) {
    // The call names ShopPreviewMediator directly and passes no item, so a resetLineItem in
    // BaseShopAvatarPreviewMediator would not run. The item goes to resetUndressItem instead, null
    // included.
    ShopPreviewMediator::resetLineItem();
    resetUndressItem(lineItem);
}

// --- browse views

void ShopPetCatalogBrowseMediator::initialize() {
    ShopCatalogBrowseMediator::initialize();
    // A panel that is not a catalogue browser is left as it is.
    if (auto* browser = dynamic_cast<ICatalogBrowser*>(panel_.get())) browser->setDisplayCoinsDimesSelector(false);
}

void ShopPetInventoryBrowseMediator::initialize() {
    ShopInventoryBrowseMediator::initialize();
    auto model = std::dynamic_pointer_cast<BaseShopAvatarProxy>(shopProxy);
    if (!model) return;
    // The change notice also comes for every item put on or taken off: only a new configuration counts.
    changeWatchers.push_back(model->dispatcher()->addEventListener(
        Text(ShopAvatarEvent::AVATAR_CONFIG_CHANGED), weakly(&ShopPetInventoryBrowseMediator::configurationChanged)));
    // Covers a configuration that was set before the listener was added. checked_ is still false
    // on the first run, so the check happens even when there is no configuration yet.
    configurationChanged();
}

void ShopPetInventoryBrowseMediator::configurationChanged() {
    auto model = std::dynamic_pointer_cast<BaseShopAvatarProxy>(shopProxy);
    if (!model) return;
    const auto& config = model->avatarConfig();
    // checked_ tells "never checked" from "checked without a configuration", since both leave
    // checkedConfig_ empty. With no configuration, the first call goes on to the check and the
    // second returns here. The weak pointer keeps no old configuration alive; once that one is
    // gone, lock() gives null, which differs from any new configuration.
    if (checked_ && config == checkedConfig_.lock()) return;
    // Recorded before the check, so that a notice raised during it for the same configuration
    // stops at the test above.
    checked_ = true;
    checkedConfig_ = config;
    checkMarkedLineItems();
}

// --- menus

ShopPetTagSelectionMenu::ShopPetTagSelectionMenu(const char* firstEvent, const char* secondEvent)
    : firstEvent_(firstEvent), secondEvent_(secondEvent) {
    setPercentWidth(100);
    setPercentHeight(100);
}

void ShopPetTagSelectionMenu::setBundle(Text bundle) {
    bundle_ = std::move(bundle);
    // The bundle may come before or after the buttons are created: showLabels skips missing
    // buttons, and createChildren calls it again.
    showLabels();
}

void ShopPetTagSelectionMenu::createChildren() {
    platform::Canvas::createChildren();
    auto make = [this](const char* eventType, double y) {
        auto button = std::make_shared<platform::Button>();
        button->setStyleName(Text(BUTTON_STYLE));
        button->setPercentWidth(100);
        button->setHeight(BUTTON_HEIGHT);
        button->move(0, y);
        addChild(button);
        // The handler keeps only the pointer to the event type, so the text must outlive the menu;
        // the two derived menus pass ShopEvent constants.
        clicks_.push_back(
            button->addEventListener(Text(platform::MouseEvent::CLICK), [this, eventType](platform::Event&) {
                // Up to the window, which switches the view.
                dispatchEvent(std::make_shared<ShopEvent>(Text(eventType), true));
            }));
        return button;
    };
    // The first button takes y 0 to 54, and the second starts at 54 + 10 = 64.
    first_ = make(firstEvent_, 0);
    second_ = make(secondEvent_, BUTTON_HEIGHT + BUTTON_GAP);
    second_->setToggle(true);
    second_->setSelected(true);
    showLabels();
}

void ShopPetTagSelectionMenu::showLabels() {
    // Until a bundle is given, the labels come from the pet shop's own bundle.
    const std::string_view bundle = bundle_.empty() ? std::string_view(texts::shopPet::BUNDLE) : bundle_.view();
    if (first_) first_->setLabel(localeText(bundle, labelKeyOf(firstEvent_)));
    if (second_) second_->setLabel(localeText(bundle, labelKeyOf(secondEvent_)));
}

// The event order also sets the labels: INVENTORY_SELECTED gives the upper button the inventory
// label, and SHOP_SELECTED gives the lower one the shop label.
ShopPetCatalogTagSelectionMenu::ShopPetCatalogTagSelectionMenu()
    : ShopPetTagSelectionMenu(ShopEvent::INVENTORY_SELECTED, ShopEvent::SHOP_SELECTED) {}

ShopPetInventoryTagSelectionMenu::ShopPetInventoryTagSelectionMenu()
    : ShopPetTagSelectionMenu(ShopEvent::SHOP_SELECTED, ShopEvent::INVENTORY_SELECTED) {}

ShopSubviewMediator::UIFactory ShopPetCatalogMenuMediator::UIClass() const {
    // The factory captures nothing, so it stays valid without this mediator.
    return [] {
        return std::static_pointer_cast<platform::UIComponent>(std::make_shared<ShopPetCatalogTagSelectionMenu>());
    };
}

void ShopPetCatalogMenuMediator::setPanel(std::shared_ptr<platform::UIComponent> panel) {
    ShopCatalogMenuMediator::setPanel(std::move(panel));
    // The argument has been moved away, so the bundle goes to panel_, which the base class has set
    // by now.
    giveBundle(panel_.get(), shopProxy);
}

ShopSubviewMediator::UIFactory ShopPetInventoryMenuMediator::UIClass() const {
    return [] {
        return std::static_pointer_cast<platform::UIComponent>(std::make_shared<ShopPetInventoryTagSelectionMenu>());
    };
}

void ShopPetInventoryMenuMediator::setPanel(std::shared_ptr<platform::UIComponent> panel) {
    ShopInventoryMenuMediator::setPanel(std::move(panel));
    // Reads panel_ after the base call for the same reason as in the catalogue menu.
    giveBundle(panel_.get(), shopProxy);
}

}  // namespace kalvo
