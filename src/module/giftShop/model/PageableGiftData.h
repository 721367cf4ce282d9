#pragma once

#include <cstdint>
#include <memory>

#include "framework/shop/model/ShopPageableData.h"

namespace kalvo::giftShop {

// The gift catalogue of one category, 24 products a page, newest first, for every user (admin
// type NONE). Made through AbstractPageableData::create, it asks for page 0 at once.
class PageableGiftData : public ProductPageableData {
public:
    static constexpr int32_t ITEMS_PER_PAGE = 24;

    explicit PageableGiftData(std::shared_ptr<ArrayCollection> tagFilter);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The tags sent with every page request, in order.
    const std::shared_ptr<ArrayCollection>& tagFilter() const { return tags(); }
};

using PageableGiftDataPtr = std::shared_ptr<PageableGiftData>;

}  // namespace kalvo::giftShop
