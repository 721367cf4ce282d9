/*
 * Adapts the general shop mediator to furniture in two ways. Purchase results take a different
 * path while the controller's item queue is in use, and two states are added that pair a menu
 * mediator with a furniture browse mediator.
 */
#include "module/shopFurniture/ShopFurnitureMediator.h"

#include "domain/catalogue/Catalogue.gen.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/model/ShopState.h"
#include "module/shopFurniture/ShopFurnitureBrowseMediators.h"
#include "module/shopFurniture/ShopFurnitureController.h"
#include "module/shopFurniture/functional/ShopFurnitureFunctionalItemsBrowseMediator.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

ShopFurnitureMediator::ShopFurnitureMediator() = default;
ShopFurnitureMediator::~ShopFurnitureMediator() = default;

// With the queue in use, the product is taken from the nested result: the list must hold one
// collection, and that collection one line item. One result with two items therefore ends here
// without a bought product.
void ShopFurnitureMediator::purchaseResultImpl(const ValueList& results) {
    auto furniture = std::dynamic_pointer_cast<ShopFurnitureController>(shopController);
    if (!furniture || !furniture->itemQueueIsUsed()) return ShopMediator::purchaseResultImpl(results);
    // The bought item went onto the queue bar: the shop lets go of it, and shows the purchase as
    // done only for exactly one bought item.
    furniture->setCurrentLineItem(nullptr);
    if (results.size() != 1) return;
    auto bought = results[0].as<ArrayCollection>();
    if (!bought || bought->length() != 1) return;
    auto item = std::dynamic_pointer_cast<ILineItem>(bought->getItemAt(0).asObject());
    if (!item) return;
    setBoughtProduct(item->product());
    // The base class gets an empty list, since the product was already set above and the results
    // must not be handled a second time.
    ShopMediator::purchaseResultImpl({});
}

// Uses the catalogue menu beside the results; without a shop proxy there are no menu classes to
// take, so no state is added.
void ShopFurnitureMediator::addShopAdminState() {
    if (!shopProxy) return;
    states_.push_back(std::make_shared<ShopState>(
        Text(ShopState::STATE_ADMIN_SEARCH_RESULT), shopProxy->mediatorClassDefinitions().catalogMenuMediatorClass,
        ShopSubviewMediatorClass::of<ShopAdminFurnitureBrowseMediator>("ShopAdminFurnitureBrowseMediator")));
}

// Uses the inventory menu, unlike the administrators' state, because this view lists owned items.
void ShopFurnitureMediator::addFunctionalItemsState() {
    if (!shopProxy) return;
    states_.push_back(std::make_shared<ShopState>(
        Text(ShopState::STATE_FUNCTIONAL_ITEMS), shopProxy->mediatorClassDefinitions().inventoryMenuMediatorClass,
        ShopSubviewMediatorClass::of<ShopFurnitureFunctionalItemsBrowseMediator>(
            ShopFurnitureFunctionalItemsBrowseMediator::classInfoStatic().qualifiedName())));
}

}  // namespace kalvo
