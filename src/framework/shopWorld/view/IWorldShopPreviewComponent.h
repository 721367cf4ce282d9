#pragma once

#include <memory>

namespace kalvo {

class IContextFacade;
class ILineItem;

// A preview of the world shops: shows one line item in the preview area. It is an event
// dispatcher: IS_PURCHASE_ENABLED_CHANGED of ShopEvent whenever isPurchaseEnabled may have
// changed, and, for room objects, SHOP_ITEM_ROLL_OVER and SHOP_ITEM_ROLL_OUT of ShopItemEvent.
class IWorldShopPreviewComponent {
public:
    virtual ~IWorldShopPreviewComponent() = default;
    // The context holding the shop; null when the component is released.
    virtual void setFacade(std::shared_ptr<IContextFacade> facade) = 0;
    // Null clears the component.
    virtual void setLineItem(std::shared_ptr<ILineItem> lineItem) = 0;
    virtual bool isPurchaseEnabled() const = 0;
};

}  // namespace kalvo
