#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/shop/view/ProductItemRenderer.h"
#include "module/world2/room/ProductsBySku.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class CallProxy;
class IProduct;
class LineItem;

// The trash bin of the room editor: a 70 x 70 picture at the lower right of the screen. While the
// pointer is over it, it shows one bubble naming the limit of the trash list; the text is chosen
// when the bubble is made, by whether the list is full.
class RoomItemTrashBin : public platform::Image {
public:
    static constexpr double SIZE = 70;

    RoomItemTrashBin();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool isFull() const { return isFull_; }
    void setIsFull(bool value) { isFull_ = value; }
    // The bubble on screen; null when none.
    const Value& bubble() const { return bubble_; }
    // Where the bin finds the bubble manager when the pointer comes and goes: its mediator says.
    using BubbleManagerSource = std::function<std::shared_ptr<CallProxy>()>;
    void setBubbleManager(BubbleManagerSource source) { bubbles_ = std::move(source); }

protected:
    void createChildren() override;

private:
    void rollOver();
    void rollOut();

    std::shared_ptr<CallProxy> bubbleManager() const { return bubbles_ ? bubbles_() : nullptr; }

    bool isFull_ = false;
    BubbleManagerSource bubbles_;
    Value bubble_;
    std::vector<Subscription> pointer_;
};

// One trashed item in the trash window: the shop's tile of its product and a control that asks for
// the item to be taken off the trash list. The tile raises the shop's "shopItemRollOver" and
// "shopItemRollOut" (as the pointer comes and goes, with the product and the tile); the remove
// control raises "removeInventoryLineItem".
class RoomItemTrashTile : public platform::VBox {
public:
    static constexpr const char* REMOVE_REQUEST = "removeInventoryLineItem";
    explicit RoomItemTrashTile(std::shared_ptr<LineItem> lineItem);
    const std::shared_ptr<LineItem>& lineItem() const { return lineItem_; }
    std::shared_ptr<IProduct> product() const;
    const std::shared_ptr<ProductItemRenderer>& productTile() const { return productTile_; }

protected:
    void createChildren() override;

private:
    // The remove control keeps its click to itself.
    void removeClicked(Event& e);

    std::shared_ptr<LineItem> lineItem_;
    std::shared_ptr<ProductItemRenderer> productTile_;
    std::shared_ptr<platform::Button> remove_;
    Subscription removeClick_;
};

// The trash window: the trash list of the room editor (the same list object, so what is taken off
// here is gone there too), one tile per entry with its product, and two buttons. The first
// confirms ("roomItemTrashConfirmed" with the list), the second and the close button deny
// ("roomItemTrashDenied"); taking off the last entry denies too. Its caller removes it.
class RoomItemTrashWindow : public KalvoWindow {
public:
    static constexpr double WIDTH = 370;
    static constexpr int MAX_ROWS = 4;
    static constexpr int COLUMNS = 4;

    RoomItemTrashWindow();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& inventoryInfos() const { return inventoryInfos_; }
    void setInventoryInfos(std::shared_ptr<ArrayCollection> list) { inventoryInfos_ = std::move(list); }
    bool isConfirmMode() const { return isConfirmMode_; }
    void setIsConfirmMode(bool value) { isConfirmMode_ = value; }
    // The line items built for display, one per trash entry once the products have arrived.
    const std::vector<std::shared_ptr<LineItem>>& lineItems() const { return lineItems_; }
    const std::vector<std::shared_ptr<RoomItemTrashTile>>& tiles() const { return tiles_; }
    const std::shared_ptr<platform::Button>& confirmButton() const { return confirm_; }
    const std::shared_ptr<platform::Button>& denyButton() const { return deny_; }

    // Asks the shop service for the products of the list's SKUs (done when put on the stage).
    void loadProducts();
    // A tile's remove request: the first entry of that line item leaves the list.
    void onRemoveInventoryLineItem(int32_t lineItemId);
    void confirm();
    void deny();

protected:
    void createChildren() override;

private:
    void productsArrived(const roommodel::ProductsBySku& bySku);
    void buildTiles();

    std::shared_ptr<ArrayCollection> inventoryInfos_;
    bool isConfirmMode_ = false;
    std::vector<std::shared_ptr<LineItem>> lineItems_;
    std::vector<std::shared_ptr<RoomItemTrashTile>> tiles_;
    std::shared_ptr<platform::Button> confirm_;
    std::shared_ptr<platform::Button> deny_;
    std::shared_ptr<platform::VBox> rows_;
    std::vector<Subscription> listeners_;
    std::vector<Subscription> tileListeners_;
};

}  // namespace kalvo
