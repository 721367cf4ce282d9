#pragma once

#include <memory>
#include <string_view>

#include "framework/shop/controller/ShopTagSelectionController.h"

namespace kalvo {

class TagNode;

// The furniture shop's owned-items tag controller: the menu gets the functional-items entry as
// its second root node, right behind "all items".
class ShopFurnitureInventoryTagSelectionController : public ShopInventoryTagSelectionController {
public:
    static constexpr std::string_view FUNCTIONAL_ITEMS_ID = "functionalitems";

    ShopFurnitureInventoryTagSelectionController();
    ~ShopFurnitureInventoryTagSelectionController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;

    // The functional-items node: sex UNKNOWN, id "functionalitems", tag "virtual:functionalitems"
    // and the shop bundle's label.
    static std::shared_ptr<TagNode> functionalItemsNode(const Text& label);

protected:
    void addAllItemsNodeToMenuConfiguration(const std::shared_ptr<MenuConfiguration>& menuConfiguration) override;
};

}  // namespace kalvo
