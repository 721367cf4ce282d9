/*
 * Adds a functional-items entry to the menu of owned items. The base class builds its own part of
 * the menu first, then the override makes a node with a label from the shop's resource bundle and
 * inserts it by position. That order matters, because the position is counted in the menu the base
 * class leaves behind.
 */
#include "module/shopFurniture/ShopFurnitureInventoryTagSelectionController.h"

#include <algorithm>

#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "framework/shop/model/ProductTagImpl.h"
#include "framework/shop/model/ShopProxy.h"
#include "module/shopFurniture/ShopFurniture.texts.h"
#include "platform/log/Log.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

ShopFurnitureInventoryTagSelectionController::ShopFurnitureInventoryTagSelectionController() = default;
ShopFurnitureInventoryTagSelectionController::~ShopFurnitureInventoryTagSelectionController() = default;

void ShopFurnitureInventoryTagSelectionController::initialize() {
    log().info("initialize");
    ShopInventoryTagSelectionController::initialize();
}

void ShopFurnitureInventoryTagSelectionController::dispose() {
    log().info("dispose");
    ShopInventoryTagSelectionController::dispose();
}

std::shared_ptr<TagNode> ShopFurnitureInventoryTagSelectionController::functionalItemsNode(const Text& label) {
    auto node = std::make_shared<TagNode>();
    node->setSex(Sex::UNKNOWN);
    node->setId(Text(FUNCTIONAL_ITEMS_ID));
    node->setTag(ProductTagImpl::createProductTag(FUNCTIONAL_ITEMS_ID, "virtual"));
    node->setLabel(label);
    // An empty collection rather than none: the node is a leaf, yet code that walks the children
    // finds a list.
    node->setChildren(std::make_shared<ArrayCollection>());
    return node;
}

// Without a configuration or a menu in it, the method stops after the base class's work and adds
// no node.
void ShopFurnitureInventoryTagSelectionController::addAllItemsNodeToMenuConfiguration(
    const std::shared_ptr<MenuConfiguration>& menuConfiguration) {
    ShopInventoryTagSelectionController::addAllItemsNodeToMenuConfiguration(menuConfiguration);
    auto menu = menuConfiguration ? menuConfiguration->menu() : nullptr;
    if (!menu) return;
    const Text bundle = shopProxy ? shopProxy->getResourceBundle() : Text();
    // The label comes from the bundle the shop was given.
    auto node = functionalItemsNode(
        texts::resources().getString(bundle, Text(texts::shopFurniture::keys::functionalItemsLabel)));
    // Right behind "all items".
    menu->addItemAt(Value(std::static_pointer_cast<Object>(node)), std::min<std::size_t>(1, menu->length()));
}

}  // namespace kalvo
