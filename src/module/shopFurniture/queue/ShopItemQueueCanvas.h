#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/view/controls/Canvas.h"

namespace kalvo {

class ArrayCollectionPageableData;
class ILineItem;
class IShopProductsTile;

// The bar of bought items above the toolbar: full width, 100 pixels high, the newest item
// first, a page of product tiles between a backward and a forward control. A press on a tile
// asks for its item (ITEM_CLICKED), its delete button for its removal (ITEM_REMOVE_CLICKED);
// each item asks once until it is added again.
class ShopItemQueueCanvas : public uikit::Canvas {
public:
    static constexpr double HEIGHT = 100;
    static constexpr double TILE_GAP = 10;
    // Room for the two paging controls beside the tiles.
    static constexpr double CONTROLS_WIDTH = 62;
    static constexpr int32_t INITIAL_PAGE_SIZE = 5;

    ShopItemQueueCanvas();
    ~ShopItemQueueCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The largest number of tiles with their gaps that fits the width beside the controls, at
    // least one.
    static int32_t pageSizeFor(double width);

    bool addItem(const std::shared_ptr<ILineItem>& lineItem);
    bool removeItem(const std::shared_ptr<ILineItem>& lineItem);
    // The removed items, in queue order.
    std::vector<std::shared_ptr<ILineItem>> removeItemsBySku(const Text& sku);
    bool hasItem(const std::shared_ptr<ILineItem>& lineItem) const;
    bool hasItems() const;

    // Newest first.
    std::shared_ptr<ArrayCollection> queue();
    std::shared_ptr<ArrayCollectionPageableData> pager();
    int32_t pageSize() const { return pageSize_; }
    const std::shared_ptr<IShopProductsTile>& tileList() const { return tileList_; }
    const std::shared_ptr<platform::UIComponent>& prevButton() const { return prevButton_; }
    const std::shared_ptr<platform::UIComponent>& nextButton() const { return nextButton_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    int indexOf(const ILineItem& lineItem) const;
    void refreshPager();
    // A tile asked for its item: sent once until the item is added again.
    void request(const Value& item, const char* type);

    std::shared_ptr<IShopProductsTile> tileList_;
    std::shared_ptr<platform::UIComponent> prevButton_;
    std::shared_ptr<platform::UIComponent> nextButton_;
    std::shared_ptr<ArrayCollectionPageableData> pager_;
    int32_t pageSize_ = 0;
    std::set<const Object*> lockedItems_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
