/*
 * Supplies the furniture versions of the mediator, the controller and the owned-items tag
 * controller that make up a shop. Each call makes a new object and hands it over under its general
 * shop type; the factory keeps no reference, so the caller owns the result.
 */
#include "module/shopFurniture/ShopFurnitureFactory.h"

#include "module/shopFurniture/ShopFurnitureController.h"
#include "module/shopFurniture/ShopFurnitureInventoryTagSelectionController.h"
#include "module/shopFurniture/ShopFurnitureMediator.h"

namespace kalvo {

ShopFurnitureFactory::ShopFurnitureFactory() = default;
ShopFurnitureFactory::~ShopFurnitureFactory() = default;

std::shared_ptr<ShopMediator> ShopFurnitureFactory::createShopMediator() const {
    return std::make_shared<ShopFurnitureMediator>();
}

std::shared_ptr<ShopController> ShopFurnitureFactory::createShopController() const {
    return std::make_shared<ShopFurnitureController>();
}

std::shared_ptr<ShopInventoryTagSelectionController> ShopFurnitureFactory::createInventoryTagSelectionController()
    const {
    return std::make_shared<ShopFurnitureInventoryTagSelectionController>();
}

}  // namespace kalvo
