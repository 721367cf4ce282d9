/*
 * Fills the undress panel with the line items the model is wearing and passes the tiles' events on
 * to the shop controller. Data comes in through updateAvatarConfig, which runs once at start and
 * again on each configuration notice from the model. User actions go the other way: a canvas event
 * reaches a handler, shownItem checks its item against the tiles on display, and the controller is
 * then asked to remove or preview the product. The panel is shown and hidden through the overlay
 * client found under "ShopMediator". After dispose the canvas is gone, so the methods that touch
 * it test for it first.
 */
#include "framework/avatarShop/controller/UndressMediator.h"

#include <algorithm>
#include <cmath>

#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "framework/avatarShop/AvatarShop.texts.h"
#include "framework/avatarShop/controller/IShopAvatarController.h"
#include "framework/avatarShop/events/ShopAvatarEvents.h"
#include "framework/avatarShop/model/BaseShopAvatarProxy.h"
#include "framework/avatarShop/view/UndressTileList.h"
#include "framework/shop/controller/ShopController.h"
#include "framework/shop/events/ShopEvents.h"
#include "framework/shop/model/IShopClients.h"
#include "platform/display/Graphics.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/tweens/Easing.h"
#include "platform/ui/tweens/Tween.h"
#include "platform/util/WeakSelf.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/controller/ShopProductInfoOpener.h"

namespace kalvo {

Value UndressMediator::getViewComponent() const {
    return Value(std::static_pointer_cast<Object>(canvas_));
}

void UndressMediator::initialize() {
    BaseShopMediator::initialize();
    // The canvas has to exist before the listeners are attached and before the first fill, which
    // gives up without one.
    canvas_ = std::make_shared<AvatarUndressCanvas>();
    auto listen = [this](const char* type, void (UndressMediator::*handler)(platform::Event&)) {
        canvasListeners_.push_back(canvas_->addEventListener(Text(type), weakly(handler)));
    };
    listen(AvatarUndressCanvas::CLOSE, &UndressMediator::onClose);
    listen(InventoryItemEvent::REMOVE_INVENTORY_LINE_ITEM, &UndressMediator::onRemove);
    listen(InventoryItemEvent::ROLLOVER_INVENTORY_LINE_ITEM, &UndressMediator::onRollOver);
    listen(InventoryItemEvent::ROLLOUT_INVENTORY_LINE_ITEM, &UndressMediator::onRollOut);
    if (auto model = std::dynamic_pointer_cast<BaseShopAvatarProxy>(shopProxy_)) {
        configWatch_ = model->dispatcher()->addEventListener(Text(ShopAvatarEvent::AVATAR_CONFIG_CHANGED),
                                                             weakly(&UndressMediator::updateAvatarConfig));
    }
    // The watch above reports later changes alone, so the configuration already held is drawn here
    // by hand.
    updateAvatarConfig();
    if (auto own = facade()) {
        productInfoOpener_ = std::make_shared<ShopProductInfoOpener>(own);
        productInfoOpener_->setPanel(canvas_);
    }
}

void UndressMediator::dispose() {
    BaseShopMediator::dispose();
    canvasListeners_.clear();
    if (canvas_) {
        if (auto parent = canvas_->parent()) parent->removeChild(canvas_);
        canvas_.reset();
    }
    configWatch_ = {};
    // Moving the opener out empties the member first, so nothing reached from its dispose can find
    // it here again.
    if (auto opener = std::move(productInfoOpener_)) opener->dispose();
}

void UndressMediator::openShopUndressPanel() {
    // Does nothing when the facade or canvas is gone, or when the mediator found offers no overlay
    // client.
    auto own = facade();
    if (!own || !canvas_) return;
    if (auto* overlays = dynamic_cast<IShopOverlayClient*>(own->retrieveMediator(Text("ShopMediator")).get()))
        overlays->addOverlay(canvas_);
}

void UndressMediator::updateAvatarConfig() {
    auto model = std::dynamic_pointer_cast<BaseShopAvatarProxy>(shopProxy_);
    const auto config = model ? model->avatarConfig() : nullptr;
    // Without a configuration the tiles on display stay as they are; the list is not emptied.
    if (!config || !canvas_) return;
    std::vector<std::shared_ptr<ArrayCollection>> lists;
    if (auto collections = config->getComponentCollections())
        for (const Value& v : collections->items())
            if (auto list = v.as<ArrayCollection>()) lists.push_back(list);
    // A pet's effects are among its slots too; the sku filter shows them once.
    if (auto accessor = std::dynamic_pointer_cast<IBaseAvatarComponentsAccessor>(config))
        lists.push_back(accessor->appearanceEffect());
    // The set serves one pass. Left uncleared, it would drop each sku shown by the previous pass,
    // and an unchanged outfit would come out empty.
    seenSkus_.clear();
    auto shown = std::make_shared<ArrayCollection>();
    for (const auto& list : lists) {
        if (!list) continue;
        for (const Value& v : list->items()) {
            auto line = v.as<ILineItem>();
            const auto& product = line ? line->product() : nullptr;
            if (!product) continue;
            // The insert fails for a sku already taken, so the earliest list wins. With slots
            // holding A and B and effects holding B and C, the tiles are A, B, C.
            if (!seenSkus_.insert(product->sku().str()).second) continue;
            shown->addItem(v);
        }
    }
    // A fresh collection is handed over on each pass instead of editing the one on display.
    canvas_->setInventoryData(shown);
}

// Stops the event before looking at it, so one with an unknown item ends here too. The match is by
// object identity: an item from an earlier fill that is no longer among the tiles gives null, and
// the handlers then do nothing.
std::shared_ptr<Object> UndressMediator::shownItem(platform::Event& event) const {
    // The tiles' events end here.
    event.stopImmediatePropagation();
    auto* tileEvent = dynamic_cast<InventoryItemEvent*>(&event);
    auto item = tileEvent ? std::dynamic_pointer_cast<Object>(tileEvent->productItem) : nullptr;
    if (!item || !canvas_) return nullptr;
    for (const Value& v : canvas_->inventoryData()->items())
        if (v.asObject() == item) return item;
    return nullptr;
}

namespace {

// Appearance products and avatar animations can be tried on by pointing. Roll-over and roll-out
// share this test, so a stop is asked for just those products that could have started a preview.
bool previewable(const IProduct& product) {
    if (dynamic_cast<const ClientAppearanceProduct*>(&product)) return true;
    return product.type2() && product.type2()->val() == ProductType2::AVATAR_ANIMATION_VALUE;
}

}  // namespace

void UndressMediator::onRemove(platform::Event& event) {
    auto line = std::dynamic_pointer_cast<ILineItem>(shownItem(event));
    auto controller = std::dynamic_pointer_cast<IBaseShopAvatarController>(shopController_);
    if (!line || !controller) return;
    controller->deleteLineItemFromConfig(line->id(), line->product());
    // The theme tags are updated after the removal, so that they are worked out without the
    // removed item.
    if (shopController_) shopController_->updateProductThemeTags();
}

void UndressMediator::onRollOver(platform::Event& event) {
    auto line = std::dynamic_pointer_cast<ILineItem>(shownItem(event));
    auto controller = std::dynamic_pointer_cast<IBaseShopAvatarController>(shopController_);
    if (line && controller && line->product() && previewable(*line->product()))
        controller->previewAppearanceOrAnimation(line->product());
}

void UndressMediator::onRollOut(platform::Event& event) {
    auto line = std::dynamic_pointer_cast<ILineItem>(shownItem(event));
    auto controller = std::dynamic_pointer_cast<IBaseShopAvatarController>(shopController_);
    if (line && controller && line->product() && previewable(*line->product()))
        controller->stopPreviewAppearanceOrAnimation();
}

// Takes the overlay away but keeps canvas_, so the same panel can be opened again.
void UndressMediator::onClose(platform::Event&) {
    auto own = facade();
    if (!own) return;
    if (auto* overlays = dynamic_cast<IShopOverlayClient*>(own->retrieveMediator(Text("ShopMediator")).get()))
        overlays->removeOverlay();
}

}  // namespace kalvo
