/*
 * Sets up the shop for rooms and, after a purchase, takes the bought room to the stage view.
 * startPostPurchaseAction asks for the stage view context, and the answer comes back in
 * stageViewResolved or stageViewFailed. isResolvingStageView_ lets only one such request run at a
 * time, and buying is off meanwhile. The purchase's responder travels along with the callbacks and
 * gets a null result once the room is handed over, the stage view could not be had, or the user
 * has closed the room limit dialog.
 */
#include "module/shopRoom/ShopRoomController.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InventoryTag.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "framework/shop/controller/ShopMediator.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/model/ShopState.h"
#include "framework/shop/view/ConfirmInfoLayer.h"
#include "framework/shopWorld/controller/ShopHomeValueMediator.h"
#include "framework/shopWorld/controller/ShopWorldPreviewMediator.h"
#include "framework/shopWorld/model/WorldShopFamePoints.h"
#include "platform/ui/IFlexDisplayObject.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

ShopRoomController::ShopRoomController() : ShopController(ShopType::ROOM, GiftCategory::ROOM_GIFT) {}
ShopRoomController::~ShopRoomController() = default;

void ShopRoomController::initialize() {
    ShopController::initialize();
    if (shopProxy) {
        shopProxy->setInventoryTag(Text(InventoryTag::ROOM));
        shopProxy->setResourceBundle(Text(RESOURCE_BUNDLE));
        // Taken by reference, so that the assignments below reach the proxy's own definitions and
        // not a copy.
        auto& classes = shopProxy->mediatorClassDefinitions();
        classes.previewMediatorClass =
            ShopSubviewMediatorClass::of<ShopWorldPreviewMediator>("ShopWorldPreviewMediator");
        classes.kalvoValueMediatorClass = ShopSubviewMediatorClass::of<ShopHomeValueMediator>("ShopHomeValueMediator");
    }
    // May be null; the dialog methods test it before use.
    guiManager_ = available(contexts::GuiManager);
}

void ShopRoomController::dispose() {
    ShopController::dispose();
    guiManager_.reset();
    roomLimitLayer_.reset();
}

void ShopRoomController::productSelected(std::shared_ptr<IProduct> product,
                                         std::shared_ptr<platform::UIComponent> renderer) {
    // The product is passed on as a copy because it is needed again below, while the renderer can
    // be moved.
    ShopController::productSelected(product, std::move(renderer));
    if (product && shopProxy) WorldShopFamePoints::apply(*shopProxy, *product);
}

void ShopRoomController::startPostPurchaseAction(std::shared_ptr<IResponder> responder, bool,
                                                 std::shared_ptr<ArrayCollection> lineItems,
                                                 std::shared_ptr<ILineItem> lineItem) {
    // One room at a time goes to the stage view; a second one stays among the owned rooms, and
    // its purchase is answered all the same so that no purchase is left hanging.
    if (isResolvingStageView_) {
        if (responder) responder->result(Value::null());
        return;
    }
    // Set before the request: if the answer came at once, setting it afterwards would undo the
    // callback's reset and block all later rooms.
    isResolvingStageView_ = true;
    setIsPurchaseEnabled(false);
    // The item passed in takes precedence; the model's current item is only the fallback, and the
    // room may still be null after both.
    std::shared_ptr<ILineItem> room = lineItem;
    if (!room && shopProxy) room = shopProxy->currentLineItem();
    // Responder, room and line items are bound into the callbacks, so that no fields are needed to
    // hold them until the answer comes. The line items arrive there as the room's interior.
    Contexts::resolve({Text(contexts::StageView)},
                      weakly(&ShopRoomController::stageViewResolved, responder, room, lineItems),
                      weakly(&ShopRoomController::stageViewFailed, responder));
}

void ShopRoomController::stageViewFailed(const std::shared_ptr<IResponder>& responder) {
    // Without a stage view the bought room stays among the owned rooms; the shop buys again.
    isResolvingStageView_ = false;
    // Undoes the lock from startPostPurchaseAction, as the success path does too.
    setIsPurchaseEnabled(true);
    if (responder) responder->result(Value::null());
}

void ShopRoomController::stageViewResolved(const std::shared_ptr<IResponder>& responder,
                                           const std::shared_ptr<ILineItem>& room,
                                           const std::shared_ptr<ArrayCollection>& interior,
                                           const std::vector<Value>& proxies) {
    try {
        // The lock is released before anything that can return early or throw, so that neither a
        // full set of rooms nor an error leaves buying switched off.
        isResolvingStageView_ = false;
        setIsPurchaseEnabled(true);
        auto users = available<IUserHost>(contexts::User);
        auto user = users ? users->authUser() : nullptr;
        auto profile = user ? user->profile() : nullptr;
        // The slot count is an unsigned number of the profile.
        const uint32_t slots = profile ? static_cast<uint32_t>(profile->roomSlotCount()) : 0;
        // Reaching the limit is enough to refuse. The comparison is unsigned: a count of -1 would
        // become 4294967295 and be refused, while a missing profile counts as 0 slots and passes
        // for any limit above 0.
        if (slots >= static_cast<uint32_t>(StageViewConfig::ADD_ROOMSLOTS_LIMIT)) return showRoomLimit(responder);
        // Only one context was requested, so the stage view is the first entry.
        auto stage = proxies.empty() ? nullptr : proxies[0].as<CallProxy>();
        // Thrown inside the try block, so this error also gets the suffix added in the handler
        // below.
        if (!stage) throw Error("no stage view");
        IStageView::Stub(stage).openStageView();
        IOwnStageViewController::Stub own(stage);
        own.setWaitingRoomLineItem(room);
        // The entries are copied into a new array; without an interior, an empty array is still
        // sent.
        auto items = std::make_shared<Array>();
        if (interior)
            for (const Value& v : interior->items()) items->push(v);
        own.setWaitingRoomInteriorLineItems(items);
        if (responder) responder->result(Value::null());
    } catch (const std::exception& e) {
        // The original message comes first: "no stage view" becomes "no stage view[object
        // ShopRoomController]" followed by STAGE_VIEW_ERROR.
        throw Error(std::string(e.what()) + "[object ShopRoomController]" + std::string(STAGE_VIEW_ERROR));
    }
}

std::shared_ptr<platform::IFlexDisplayObject> ShopRoomController::shopWindow() const {
    auto host = facade();
    auto mediator =
        host ? std::dynamic_pointer_cast<ShopMediator>(host->retrieveMediator(Text(ShopMediator::NAME))) : nullptr;
    // Null when the facade, the mediator or a suitable window is missing.
    return mediator ? std::dynamic_pointer_cast<platform::IFlexDisplayObject>(mediator->window()) : nullptr;
}

void ShopRoomController::showRoomLimit(const std::shared_ptr<IResponder>& responder) {
    auto layer = std::make_shared<ConfirmInfoLayer>();
    layer->setResourceBundleName(Text(RESOURCE_BUNDLE));
    layer->setMessageResource(Text(ROOM_LIMIT_KEY));
    // The responder is bound to the button, so the purchase is answered when the user closes the
    // dialog and not when it appears.
    layer->addButton(Text(OKAY_KEY),
                     platform::weakly(weakSelf<ShopRoomController>(), &ShopRoomController::closeRoomLimit, responder),
                     Text(OKAY_BUNDLE));
    // Kept so that closeRoomLimit can remove this same layer.
    roomLimitLayer_ = layer;
    if (guiManager_) IGuiManager::Stub(guiManager_).addWindowLocalModalDialog(layer, shopWindow());
}

void ShopRoomController::closeRoomLimit(const std::shared_ptr<IResponder>& responder) {
    // Moving empties the field, so a second call finds no layer and does not remove the dialog
    // twice.
    auto layer = std::move(roomLimitLayer_);
    if (layer && guiManager_) IGuiManager::Stub(guiManager_).removeWindowLocalModalDialog(layer, shopWindow());
    // The room waits among the owned rooms; the purchase is done.
    if (responder) responder->result(Value::null());
}

}  // namespace kalvo
