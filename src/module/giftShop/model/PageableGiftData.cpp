/*
 * Fixes the page size at 24 and hands the category's tags to the product source.
 */
#include "module/giftShop/model/PageableGiftData.h"

#include "domain/catalogue/ShopQueries.gen.h"

namespace kalvo::giftShop {

PageableGiftData::PageableGiftData(std::shared_ptr<ArrayCollection> tagFilter)
    : ProductPageableData(ITEMS_PER_PAGE, std::move(tagFilter), nullptr, nullptr, true) {}

}  // namespace kalvo::giftShop
