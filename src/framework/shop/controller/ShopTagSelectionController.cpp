/*
 * Fills a shop's tag model with a menu and a tag selection. Subclasses name the model through
 * tagSelectionProxy, and without one the model updates are skipped. Initialization sets the
 * starting selection but builds no menu, so buildMenuData has to be called separately. Menus start
 * from the raw configuration held by shopProxy, and the inventory variant puts an extra node in
 * front before handing the menu to its model.
 */
#include "framework/shop/controller/ShopTagSelectionController.h"

#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "framework/shop/Shop.texts.h"
#include "framework/shop/model/ProductTagImpl.h"
#include "framework/shop/model/ShopAnswers.h"
#include "framework/shop/model/ShopProxy.h"
#include "framework/shop/model/ShopTagSelectionProxy.h"

namespace kalvo {

void ShopTagSelectionController::initialize() {
    resetSelectedTags();
}

void ShopTagSelectionController::dispose() {}

std::shared_ptr<ArrayCollection> ShopTagSelectionController::createInitialSelectedTags() {
    auto tags = std::make_shared<ArrayCollection>();
    const Text name = initialTagName();
    // With an initial name of "Hats" the list starts with the tag "virtual:hats"; the base's empty
    // name gives an empty list, not null.
    if (!name.empty()) tags->addItem(Value(ProductTagImpl::createProductTag(name.view(), "virtual")));
    return tags;
}

void ShopTagSelectionController::resetSelectedTags() {
    resetSelectedTagsImpl();
}

void ShopTagSelectionController::resetSelectedTagsImpl() {
    if (auto model = tagSelectionProxy()) {
        model->setSelectedTags(createInitialSelectedTags());
        model->setLastSelectedTag(nullptr);
    }
}

void ShopTagSelectionController::selectTags(const std::vector<std::shared_ptr<ProductTag>>& tags) {
    auto model = tagSelectionProxy();
    if (!model) return;
    // Each selection replaces the previous one and starts with the initial tags: {a, null, b} is
    // stored as the initial tag, a, b, with b as the last selected tag. An empty list acts like a
    // reset.
    auto selected = createInitialSelectedTags();
    for (const auto& tag : tags)
        if (tag) selected->addItem(Value(tag));
    model->setSelectedTags(selected);
    model->setLastSelectedTag(tags.empty() ? nullptr : tags.back());
}

void ShopTagSelectionController::setPreselectedProductTags(const std::vector<std::shared_ptr<ProductTag>>& tags) {
    selectTags(tags);
}

void ShopTagSelectionController::setRootTag(const std::vector<std::shared_ptr<ProductTag>>& tags) {
    selectTags(tags);
}

std::shared_ptr<MenuConfiguration> ShopTagSelectionController::copyOfRawMenu() const {
    auto menu = std::make_shared<MenuConfiguration>();
    // The list is new, so inserting a node leaves the raw menu's list alone, but the nodes are
    // added as they are, not cloned. Without a raw menu the result is an empty menu.
    auto nodes = std::make_shared<ArrayCollection>();
    if (shopProxy && shopProxy->rawMenuConfiguration())
        for (const Value& node : shopanswers::listItems(shopProxy->rawMenuConfiguration()->get("menu")))
            nodes->addItem(node);
    menu->setMenu(std::move(nodes));
    return menu;
}

void ShopTagSelectionController::buildMenuData() {
    if (auto model = tagSelectionProxy()) model->setMenuConfiguration(copyOfRawMenu());
}

std::shared_ptr<ShopTagSelectionProxy> ShopCatalogTagSelectionController::tagSelectionProxy() const {
    return shopCatalogProxy;
}

std::shared_ptr<ShopTagSelectionProxy> ShopInventoryTagSelectionController::tagSelectionProxy() const {
    return shopInventoryProxy;
}

void ShopInventoryTagSelectionController::buildMenuData() {
    auto menu = copyOfRawMenu();
    // The extra node goes in before the model gets the menu. Because every build starts from a new
    // copy, repeated builds don't pile up such nodes.
    finishBuildMenuData(menu);
    if (shopInventoryProxy) shopInventoryProxy->setMenuConfiguration(menu);
}

void ShopInventoryTagSelectionController::setRawMenuData(std::shared_ptr<MenuConfiguration> rawMenuConfiguration) {
    // Stored first, because buildMenuData reads the raw menu back from shopProxy.
    if (shopProxy) shopProxy->setRawMenuConfiguration(std::move(rawMenuConfiguration));
    buildMenuData();
}

void ShopInventoryTagSelectionController::finishBuildMenuData(
    const std::shared_ptr<MenuConfiguration>& menuConfiguration) {
    addAllItemsNodeToMenuConfiguration(menuConfiguration);
}

void ShopInventoryTagSelectionController::addAllItemsNodeToMenuConfiguration(
    const std::shared_ptr<MenuConfiguration>& menuConfiguration) {
    auto nodes = menuConfiguration ? menuConfiguration->menu() : nullptr;
    if (!nodes) return;
    auto node = std::make_shared<TagNode>();
    node->setId(Text(ALL_ITEMS_ID));
    node->setTag(ProductTagImpl::createProductTagFromString(ALL_ITEMS_TAG));
    node->setLabel(texts::shop::allItems());
    node->setChildren(std::make_shared<ArrayCollection>());
    // Index 0 moves the configured nodes down by one.
    nodes->addItemAt(Value(std::static_pointer_cast<Object>(node)), 0);
}

}  // namespace kalvo
