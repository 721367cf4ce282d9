/*
 * Assembles the room-template shop by overriding the assembler's creation hooks, so that it gets
 * the room mediator and controller, and refuses two ways of opening it by throwing.
 */
#include "module/shopRoom/ShopRoomFactory.h"

#include "framework/shop/controller/ShopTagSelectionController.h"
#include "module/shopRoom/ShopRoomController.h"
#include "module/shopRoom/ShopRoomMediator.h"
#include "platform/value/Error.h"

namespace kalvo {

ShopRoomFactory::ShopRoomFactory() = default;
ShopRoomFactory::~ShopRoomFactory() = default;

// Throws whatever the arguments, which stay unnamed because none is read.
void ShopRoomFactory::openShopWithDirectPurchase(std::shared_ptr<Array>, Text, std::shared_ptr<AvatarSex>) {
    throw Error(NO_DIRECT_PURCHASE);
}

void ShopRoomFactory::openShopWithFunctionalItemsInventory(bool) {
    throw Error(NOT_SUPPORTED);
}

std::shared_ptr<ShopMediator> ShopRoomFactory::createShopMediator() const {
    return std::make_shared<ShopRoomMediator>();
}

std::shared_ptr<ShopController> ShopRoomFactory::createShopController() const {
    return std::make_shared<ShopRoomController>();
}

// The framework's class serves unchanged, unlike the mediator and controller.
std::shared_ptr<ShopInventoryTagSelectionController> ShopRoomFactory::createInventoryTagSelectionController() const {
    return std::make_shared<ShopInventoryTagSelectionController>();
}

}  // namespace kalvo
