#pragma once

#include <cstdint>
#include <memory>

#include "uikit/model/AbstractPageableData.h"

namespace kalvo {

class AdminType;
class SortCriteria;

// Catalogue pages from the shop service: selectShopFilteredProducts (admin type, the tag
// filter, the sort, the page), answered with a Page of products.
class ProductPageableData : public AbstractPageableData {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // tags: ProductTag objects (copied); sort: newest first when null; adminType: NONE when null.
    ProductPageableData(int32_t itemsPerPage, std::shared_ptr<ArrayCollection> tags, std::shared_ptr<SortCriteria> sort,
                        std::shared_ptr<AdminType> adminType, bool loadFirstPage = true);

    const std::shared_ptr<ArrayCollection>& tags() const { return tags_; }
    // A new filter shows its first page.
    void setTags(std::shared_ptr<ArrayCollection> tags);

protected:
    void loadPage(int32_t page) override;

private:
    std::shared_ptr<ArrayCollection> tags_;
    std::shared_ptr<SortCriteria> sort_;
    std::shared_ptr<AdminType> adminType_;
};

// Pages of owned items from the shop service: getPagedLineItems (the line-item tags taken in,
// the product tag filter, the inventory tag, the line-item tags left out, the offset, the count),
// answered with a Page of line items. Items whose tag is left out are dropped from a page also
// when the server sent them, so an item standing in the room is never offered again.
class InventoryPageableData : public AbstractPageableData {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    InventoryPageableData(int32_t itemsPerPage, Text inventoryTag, Text includedEditTag, Text excludedEditTag,
                          std::shared_ptr<ArrayCollection> tags, bool loadFirstPage = true);

    void setTags(std::shared_ptr<ArrayCollection> tags);
    // The item is gone: it leaves the current page at once; the page is fetched again.
    void removeItem(const Value& item);

protected:
    void loadPage(int32_t page) override;
    void pageResult(const Value& event, const Value& token) override;

private:
    Text inventoryTag_, includedEditTag_, excludedEditTag_;
    std::shared_ptr<ArrayCollection> tags_;
};

}  // namespace kalvo
