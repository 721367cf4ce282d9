#pragma once

#include <memory>

#include "platform/events/Event.h"
#include "platform/value/Value.h"
#include "uikit/controller/ShopProductInfoOpener.h"

namespace kalvo {

class AvatarChestSize;
class IProduct;
class IProductItem;
class ProductTag;
namespace platform {
class UIComponent;
}

// Events of the shop window: the purchase condition changed, or a menu asked for the owned items
// or the catalogue.
class ShopEvent : public platform::Event {
public:
    static constexpr const char* IS_PURCHASE_ENABLED_CHANGED = "isPurchaseEnabledChanged";
    static constexpr const char* INVENTORY_SELECTED = "inventorySelected";
    static constexpr const char* SHOP_SELECTED = "shopSelected";

    explicit ShopEvent(Text type, bool bubbles = false) : Event(std::move(type), bubbles) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override { return std::make_shared<ShopEvent>(type(), bubbles()); }
};

// A choice of tags in a shop menu.
class ShopTagEvent : public platform::Event {
public:
    static constexpr const char* ROOT_TAG_SELECTED = "rootTagSelected";
    static constexpr const char* TAGS_SELECTED = "tagsSelected";

    ShopTagEvent(Text type, std::vector<std::shared_ptr<ProductTag>> tags, bool bubbles = false)
        : Event(std::move(type), bubbles), tags(std::move(tags)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override { return std::make_shared<ShopTagEvent>(type(), tags, bubbles()); }

    std::vector<std::shared_ptr<ProductTag>> tags;
};

// An administrator asked to edit a product or to see its information.
class ShopAdminEvent : public platform::Event, public IProductRequestEvent {
public:
    static constexpr const char* OPEN_PRODUCT_EDITOR = "openProductEditor";
    static constexpr const char* OPEN_PRODUCT_INFO = "openProductInfo";

    ShopAdminEvent(Text type, std::shared_ptr<IProduct> product, bool bubbles = false)
        : Event(std::move(type), bubbles), product(std::move(product)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<ShopAdminEvent>(type(), product, bubbles());
    }
    std::shared_ptr<IProduct> requestedProduct() const override { return product; }

    std::shared_ptr<IProduct> product;
};

// The chest chooser picked a size.
class ChestSizeChangeEvent : public platform::Event {
public:
    static constexpr const char* CHANGE_CHEST_SIZE = "changeChestSize";

    ChestSizeChangeEvent(Text type, std::shared_ptr<AvatarChestSize> chestSize, bool bubbles = false,
                         bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), chestSize(std::move(chestSize)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<ChestSizeChangeEvent>(type(), chestSize, bubbles(), cancelable());
    }

    std::shared_ptr<AvatarChestSize> chestSize;
};

// The user picked a product in a product tile list.
class AddProductEvent : public platform::Event {
public:
    static constexpr const char* ADD_PRODUCT = "addProduct";

    AddProductEvent(Text type, std::shared_ptr<IProduct> product, bool bubbles = true)
        : Event(std::move(type), bubbles), product(std::move(product)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<AddProductEvent>(type(), product, bubbles());
    }

    std::shared_ptr<IProduct> product;
};

// A tile of an owned item: delete it, or the pointer came or went.
class InventoryItemEvent : public platform::Event {
public:
    static constexpr const char* REMOVE_INVENTORY_LINE_ITEM = "removeInventoryLineItem";
    static constexpr const char* ROLLOVER_INVENTORY_LINE_ITEM = "rolloverInventoryLineItem";
    static constexpr const char* ROLLOUT_INVENTORY_LINE_ITEM = "rolloutInventoryLineItem";

    InventoryItemEvent(Text type, std::shared_ptr<IProductItem> productItem, bool bubbles = false,
                       bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), productItem(std::move(productItem)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<InventoryItemEvent>(type(), productItem, bubbles(), cancelable());
    }

    // A line item or an aggregated entry of one product.
    std::shared_ptr<IProductItem> productItem;
};

// The pointer or a press on a product tile; renderer is the tile.
class ShopItemEvent : public platform::Event {
public:
    static constexpr const char* SHOP_ITEM_ROLL_OVER = "shopItemRollOver";
    static constexpr const char* SHOP_ITEM_ROLL_OUT = "shopItemRollOut";
    static constexpr const char* SHOP_ITEM_MOUSE_DOWN = "shopItemMouseDown";

    ShopItemEvent(Text type, Value product, std::weak_ptr<platform::UIComponent> renderer, bool bubbles = true)
        : Event(std::move(type), bubbles), product(std::move(product)), renderer(std::move(renderer)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<ShopItemEvent>(type(), product, renderer, bubbles());
    }

    // The tile's data: a product, a line item or an aggregated entry.
    Value product;
    std::weak_ptr<platform::UIComponent> renderer;
};

}  // namespace kalvo
