/*
 * Sets up the furniture shop and carries out what follows a purchase. initialize fills the shop
 * proxy with the inventory tag, the texts and the mediator classes, and in the own room with the
 * edit tags. startPostPurchaseAction chooses by room ownership between placeOrQueue and
 * sendBoughtNotice, each of which runs once its context is resolved. Items placed, queued or
 * removed also leave the room editor's trash. itemQueueIsUsed_ and factory_ carry the queue's
 * state from placeOrQueue to dispose.
 */
#include "module/shopFurniture/ShopFurnitureController.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/RoomShops.gen.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InventoryTag.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/model/ShopState.h"
#include "framework/shopWorld/controller/ShopHomeValueMediator.h"
#include "framework/shopWorld/controller/ShopWorldPreviewMediator.h"
#include "framework/shopWorld/model/WorldShopFamePoints.h"
#include "module/shopFurniture/ShopFurniture.texts.h"
#include "module/shopFurniture/ShopFurnitureBrowseMediators.h"
#include "platform/log/Log.h"
#include "platform/util/ParseNumber.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/model/ProductUtils.h"

namespace kalvo {

ShopFurnitureController::ShopFurnitureController()
    : ShopController(ShopType::FURNITURE, GiftCategory::FURNITURE_GIFT) {}
ShopFurnitureController::~ShopFurnitureController() = default;

// For profile 42 the id "0-42-7" splits into "0" and "42-7", and the owner is read as 42, so the
// result is true. "1-42-7" fails on its first part, and an id without a dash fails at once.
bool ShopFurnitureController::isOwnRoom(std::string_view roomId, int32_t profileId) {
    const auto first = roomId.find('-');
    if (first == std::string_view::npos || roomId.substr(0, first) != "0") return false;
    const auto rest = roomId.substr(first + 1);
    // Without a second dash find gives npos and substr takes the whole rest, so "0-42" is read as
    // owner 42 too.
    const auto owner = platform::parseInteger<int32_t>(rest.substr(0, rest.find('-')));
    return owner && *owner == profileId;
}

void ShopFurnitureController::initialize() {
    ShopController::initialize();
    if (!shopProxy) return;
    shopProxy->setInventoryTag(Text(InventoryTag::ROOM));
    shopProxy->setResourceBundle(Text(texts::shopFurniture::BUNDLE));
    // Done before the room is looked at, so the furniture views are used in every room.
    useFurnitureSubviews(shopProxy->mediatorClassDefinitions());
    // In the own room the owned-items lists leave out what was just placed in this room and take
    // in what was just taken out of it.
    auto users = available<IUserHost>(contexts::User);
    auto user = users ? users->authUser() : nullptr;
    // The user and the room id are tested for null before the id is parsed. Outside the own room
    // neither edit tag is set here.
    if (!user || user->currentRoom().isNull() || !isOwnRoom(user->currentRoom().view(), user->profileId())) return;
    // In room "0-42-7" the excluded tag is the room prefix followed by "0-42-7", which names this
    // one room, while the included tag is the general room tag.
    shopProxy->setExcludedEditTag(Text(std::string(InventoryTag::ROOMPREFIX) + user->currentRoom().str()));
    shopProxy->setIncludedEditTag(Text(InventoryTag::ROOM));
}

// Writes only the entries named here; the other fields of the struct keep the values they came
// with.
void ShopFurnitureController::useFurnitureSubviews(ShopViewMediatorClassDefinitions& classes) {
    using C = ShopSubviewMediatorClass;
    classes.introBrowseMediatorClass = C::of<ShopFurnitureIntroBrowseMediator>("ShopFurnitureIntroBrowseMediator");
    classes.catalogBrowseMediatorClass =
        C::of<ShopFurnitureCatalogBrowseMediator>("ShopFurnitureCatalogBrowseMediator");
    classes.inventoryBrowseMediatorClass =
        C::of<ShopFurnitureInventoryBrowseMediator>("ShopFurnitureInventoryBrowseMediator");
    classes.inventoryMenuMediatorClass =
        C::of<ShopFurnitureInventoryMenuMediator>("ShopFurnitureInventoryMenuMediator");
    classes.directPurchaseBrowseMediatorClass =
        C::of<ShopFurnitureDirectPurchaseBrowseMediator>("ShopFurnitureDirectPurchaseBrowseMediator");
    classes.previewMediatorClass = C::of<ShopWorldPreviewMediator>("ShopWorldPreviewMediator");
    classes.kalvoValueMediatorClass = C::of<ShopHomeValueMediator>("ShopHomeValueMediator");
}

void ShopFurnitureController::dispose() {
    // A fly-in of the queue bar still under way ends with the shop.
    if (factory_ && itemQueueIsUsed_) IShopItemQueue::Stub(factory_).killAnimation();
    // Released only after the stub above has used it. It is set only once a purchase has gone to
    // the queue.
    factory_.reset();
    ShopController::dispose();
}

void ShopFurnitureController::productSelected(std::shared_ptr<IProduct> product,
                                              std::shared_ptr<platform::UIComponent> renderer) {
    // The product is passed as a copy because it is needed again below; the renderer isn't, so it
    // is moved.
    ShopController::productSelected(product, std::move(renderer));
    if (product && shopProxy) WorldShopFamePoints::apply(*shopProxy, *product);
}

// The flag, the item and its product must all be there. The pet test comes before the attributes,
// so a pet with a price still gives false. For other products one of the two attributes is enough:
// an item without a home value passes on its price.
bool ShopFurnitureController::throwsHomeValue(bool flag, const ILineItem* item) {
    if (!flag || !item || !item->product()) return false;
    const IProduct* product = item->product().get();
    if (product->type2() && product->type2()->val().view() == ProductType2::PET_VALUE) return false;
    return ProductUtils::hasAttributeIntBiggerThan(product, "homeValue") ||
           ProductUtils::hasAttributeIntBiggerThan(product, "price");
}

// Only a missing facade is reported as a fault. Otherwise the responder gets its result whichever
// way the item takes.
void ShopFurnitureController::startPostPurchaseAction(std::shared_ptr<IResponder> responder, bool flag,
                                                      std::shared_ptr<ArrayCollection> lineItems,
                                                      std::shared_ptr<ILineItem> lineItem) {
    auto host = facade();
    if (!host) {
        if (responder) responder->fault(Value(Text(MISSING_FACADE)));
        return;
    }
    // The very item the purchase bought (or the owned one chosen), never a selection made since.
    std::shared_ptr<ILineItem> item = lineItem;
    if (!item && shopProxy) item = shopProxy->currentLineItem();
    // Worked out now and bound into the callback together with the item, so both still belong to
    // this purchase when the context arrives.
    const bool throwHomeValue = throwsHomeValue(flag, item.get());
    auto room = std::dynamic_pointer_cast<IWorld2RoomFurnishing>(host->retrieveProxy(Text(ROOM_MODEL)));
    auto users = available<IUserHost>(contexts::User);
    auto user = users ? users->authUser() : nullptr;
    // Without a room model or a user the room counts as not the own one, and the notice is sent
    // instead.
    if (room && user && room->roomOwner() == user->profileId()) {
        Contexts::resolve({Text(contexts::WorldShopFactory)},
                          weakly(&ShopFurnitureController::placeOrQueue, item, throwHomeValue));
    } else {
        Contexts::resolve({Text(contexts::Alert)}, weakly(&ShopFurnitureController::sendBoughtNotice, item));
    }
    // The answer doesn't depend on how the placing or the notice turns out. It carries the line
    // items passed in, or null if there were none.
    if (responder) responder->result(lineItems ? Value(std::static_pointer_cast<Object>(lineItems)) : Value::null());
}

void ShopFurnitureController::placeOrQueue(const std::shared_ptr<ILineItem>& item, bool throwHomeValue,
                                           const std::vector<Value>& proxies) {
    auto factory = proxies.empty() ? nullptr : proxies[0].as<CallProxy>();
    // Without a factory or an item nothing is placed, and itemQueueIsUsed_ keeps its earlier
    // value.
    if (!factory || !item) return;
    itemQueueIsUsed_ = IShopFurnitureFactory::Stub(factory).furnitureQueueIsUsed();
    if (itemQueueIsUsed_) {
        // Kept so that dispose can stop the queue's animation.
        factory_ = factory;
        IShopItemQueue::Stub(factory).addItemToQueue(item, throwHomeValue);
    } else if (auto host = facade()) {
        // The room model is looked up again rather than carried over from startPostPurchaseAction,
        // so it is the one present when this callback runs.
        auto room = std::dynamic_pointer_cast<IWorld2RoomFurnishing>(host->retrieveProxy(Text(ROOM_MODEL)));
        auto bought = std::dynamic_pointer_cast<LineItem>(item);
        // The room takes a LineItem, so an item of another class isn't placed.
        if (room && bought) room->addLineItem(bought, throwHomeValue, true);
    }
    // Runs after both ways, as an item that goes back into use must not stay listed as trash.
    removeFromTrash(item->id());
}

void ShopFurnitureController::sendBoughtNotice(const std::shared_ptr<ILineItem>& item,
                                               const std::vector<Value>& proxies) {
    auto alert = proxies.empty() ? nullptr : proxies[0].as<CallProxy>();
    if (!alert) return;
    auto message = std::make_shared<BuyableObjectBoughtMessage>();
    // The cast gives null for a missing item or one of another class; the message is then sent
    // with a null line item.
    message->setLineItem(std::dynamic_pointer_cast<LineItem>(item));
    IMessagingPostOffice::Stub postOffice(alert);
    postOffice.addNotificationEnvelope(postOffice.createNotificationEnvelope(message));
}

void ShopFurnitureController::removeFromTrash(int32_t lineItemId) const {
    auto host = facade();
    auto editor =
        host ? std::dynamic_pointer_cast<IRoomItemTrashEditor>(host->retrieveMediator(Text(ROOM_EDITOR))) : nullptr;
    // Without a facade or a room editor there is no trash to update, so callers needn't test for
    // one.
    if (editor) editor->removeTrashItem(lineItemId);
}

void ShopFurnitureController::lineItemRemoved(std::shared_ptr<ILineItem> lineItem) {
    ShopController::lineItemRemoved(lineItem);
    if (lineItem) removeFromTrash(lineItem->id());
}

void ShopFurnitureController::productIdWithCountRemoved(std::shared_ptr<ProductIdWithCount> productIdWithCount,
                                                        std::vector<int32_t> lineItemIds) {
    // The ids are passed on as a copy because the loop below still needs them.
    ShopController::productIdWithCountRemoved(productIdWithCount, lineItemIds);
    for (const int32_t id : lineItemIds) removeFromTrash(id);
    // Every entry of that product leaves the queue bar too, while there is one.
    auto factory = Contexts::available(contexts::WorldShopFactory);
    // The stub is made only after the factory has been found, and the queue is asked afresh
    // instead of relying on itemQueueIsUsed_, which dates from the last placing.
    if (!factory || !productIdWithCount || !IShopFurnitureFactory::Stub(factory).furnitureQueueIsUsed()) return;
    // The entry carries its product; the sku is the product's.
    auto product = productIdWithCount->product();
    const Text sku = product ? product->sku() : Text();
    // The trash is cleared by item id but the queue by sku: removing the ids 11 and 12 makes two
    // trash calls and one queue call. Without a sku there is nothing to match, so the queue stays
    // as it is.
    if (!sku.isNull()) IShopItemQueue::Stub(factory).removeItemFromQueueBySku(sku);
}

}  // namespace kalvo
