/*
 * Connects the shop's controllers, window mediator and proxies by looking each one up by name in
 * the facade and assigning the shared pointers directly to their members. Both tag controllers of
 * the avatar shop call it at the start of their initialisation, so it runs more than once on the
 * same objects.
 */
#include "framework/avatarShop/controller/ShopMemberWiring.h"

#include "framework/shop/controller/ShopController.h"
#include "framework/shop/controller/ShopMediator.h"
#include "framework/shop/controller/ShopTagSelectionController.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/model/ShopTagSelectionProxy.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

// Repeating the call is part of its use: a member not yet registered is null in one pass and is
// filled in by a later one.
void wireShopMembers(IContextFacade& facade) {
    // The cast gives null both for a missing proxy and for one of another type.
    auto model = std::dynamic_pointer_cast<ShopProxy>(facade.retrieveProxy(Text(ShopProxy::NAME)));
    auto catalogModel = std::dynamic_pointer_cast<ShopCatalogProxy>(facade.retrieveProxy(Text(ShopCatalogProxy::NAME)));
    auto inventoryModel =
        std::dynamic_pointer_cast<ShopInventoryProxy>(facade.retrieveProxy(Text(ShopInventoryProxy::NAME)));
    auto controller = std::dynamic_pointer_cast<ShopController>(facade.retrieveMediator(Text(ShopController::NAME)));
    auto catalog = std::dynamic_pointer_cast<ShopCatalogTagSelectionController>(
        facade.retrieveMediator(Text(ShopCatalogTagSelectionController::NAME)));
    auto inventory = std::dynamic_pointer_cast<ShopInventoryTagSelectionController>(
        facade.retrieveMediator(Text(ShopInventoryTagSelectionController::NAME)));
    auto window = std::dynamic_pointer_cast<ShopMediator>(facade.retrieveMediator(Text(ShopMediator::NAME)));
    // Only the receiving object is tested, not the values, so a failed lookup overwrites an
    // earlier pointer with null.
    if (controller) {
        controller->shopProxy = model;
        controller->shopCatalogTagSelectionController = catalog;
        controller->shopInventoryTagSelectionController = inventory;
    }
    if (catalog) {
        catalog->shopProxy = model;
        catalog->shopCatalogProxy = catalogModel;
    }
    if (inventory) {
        inventory->shopProxy = model;
        inventory->shopInventoryProxy = inventoryModel;
    }
    if (window) {
        window->shopProxy = model;
        window->shopController = controller;
        window->shopCatalogTagSelectionController = catalog;
        window->shopCatalogTagSelectionProxy = catalogModel;
        window->shopInventoryTagSelectionController = inventory;
        window->shopInventoryTagSelectionProxy = inventoryModel;
    }
}

}  // namespace kalvo
