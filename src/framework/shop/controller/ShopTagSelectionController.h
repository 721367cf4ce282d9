#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class MenuConfiguration;
class ProductTag;
class ShopCatalogProxy;
class ShopInventoryProxy;
class ShopProxy;
class ShopTagSelectionProxy;

// What the menus and the window mediator ask of a tag controller.
class IShopTagSelectionController {
public:
    virtual ~IShopTagSelectionController() = default;
    // Builds the menu of the tag model from the shop's configuration.
    virtual void buildMenuData() = 0;
    // The tags selected when a view starts again.
    virtual void resetSelectedTags() = 0;
    virtual void setPreselectedProductTags(const std::vector<std::shared_ptr<ProductTag>>& tags) = 0;
    // The tags become the menu's root selection.
    virtual void setRootTag(const std::vector<std::shared_ptr<ProductTag>>& tags) = 0;
    virtual std::shared_ptr<ShopTagSelectionProxy> tagSelectionProxy() const = 0;
};

// The base of both tag controllers: the menu from the shop configuration, the initial, root and
// preselected tags.
class ShopTagSelectionController : public ControllerMediator, public IShopTagSelectionController {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }

    std::shared_ptr<ShopProxy> shopProxy;

    void buildMenuData() override;
    void resetSelectedTags() override;
    void setPreselectedProductTags(const std::vector<std::shared_ptr<ProductTag>>& tags) override;
    void setRootTag(const std::vector<std::shared_ptr<ProductTag>>& tags) override;

protected:
    ShopTagSelectionController() = default;
    // ProductTag objects: the initial tag ("virtual:" + initialTagName) unless that is empty.
    virtual std::shared_ptr<ArrayCollection> createInitialSelectedTags();
    virtual Text initialTagName() const { return {}; }
    virtual void resetSelectedTagsImpl();
    // The menu to show: a copy of the model's raw menu (so edits never reach the loaded one).
    std::shared_ptr<MenuConfiguration> copyOfRawMenu() const;
    void selectTags(const std::vector<std::shared_ptr<ProductTag>>& tags);
};

class ShopCatalogTagSelectionController : public ShopTagSelectionController {
public:
    static constexpr std::string_view NAME = "ShopCatalogTagSelectionController";

    ShopCatalogTagSelectionController() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }

    std::shared_ptr<ShopCatalogProxy> shopCatalogProxy;
    std::shared_ptr<ShopTagSelectionProxy> tagSelectionProxy() const override;
};

class ShopInventoryTagSelectionController : public ShopTagSelectionController {
public:
    static constexpr std::string_view NAME = "ShopInventoryTagSelectionController";
    // The identifier of the "all items" node's tag.
    static constexpr std::string_view ALL_ITEMS_TAG = "virtual:allitems";
    static constexpr std::string_view ALL_ITEMS_ID = "allitems";

    ShopInventoryTagSelectionController() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }

    std::shared_ptr<ShopInventoryProxy> shopInventoryProxy;
    std::shared_ptr<ShopTagSelectionProxy> tagSelectionProxy() const override;

    void buildMenuData() override;
    // Rebuilds the menu from a raw menu.
    void setRawMenuData(std::shared_ptr<MenuConfiguration> rawMenuConfiguration);

protected:
    // Called when the menu is built; adds the "all items" node.
    virtual void finishBuildMenuData(const std::shared_ptr<MenuConfiguration>& menuConfiguration);
    // Puts the "all items" node first in the menu. The built menu's "menu" is an ArrayCollection of
    // its nodes (TagNode objects with "id", "tag", "label" and "children"), so subclasses insert theirs.
    virtual void addAllItemsNodeToMenuConfiguration(const std::shared_ptr<MenuConfiguration>& menuConfiguration);
};

}  // namespace kalvo
