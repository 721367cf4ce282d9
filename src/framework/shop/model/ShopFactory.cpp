/*
 * Supplies a shop's default tile list and the paged product data, so callers needn't name the
 * concrete classes.
 */
#include "framework/shop/model/ShopFactory.h"

#include "domain/catalogue/ShopQueries.gen.h"
#include "framework/shop/model/ShopPageableData.h"
#include "framework/shop/view/IShopProductsTile.h"

namespace kalvo {

std::shared_ptr<IShopProductsTile> ShopFactory::getProductTileList() {
    return IShopProductsTile::create();
}

// The last number is unnamed because this implementation ignores it. A sort value that holds no
// SortCriteria is passed on as an empty pointer, so it raises no error here.
std::shared_ptr<AbstractPageableData> ShopFactory::getPageableProductData(int32_t pageSize,
                                                                          std::shared_ptr<ArrayCollection> tags,
                                                                          Value sort,
                                                                          std::shared_ptr<AdminType> adminType,
                                                                          int32_t) {
    return AbstractPageableData::create<ProductPageableData>(pageSize, std::move(tags), sort.as<SortCriteria>(),
                                                             std::move(adminType));
}

}  // namespace kalvo
