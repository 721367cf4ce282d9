/*
 * Swaps one old move type for the avatar animation type on its way to the base setter, and prices
 * a product from three attribute texts through the inherited priceFor.
 */
#include "domain/catalogue/ProductImpl.h"

#include "domain/catalogue/AppearanceRules.h"

namespace kalvo {

void ProductImpl::setType2(std::shared_ptr<ProductType2> value) {
    // Null skips the comparison and goes to the base setter as it is.
    if (value && value->val() == AppearanceRules::OLD_ANIMATION_TYPE)
        value = std::make_shared<ProductType2>(Text(ProductType2::AVATAR_ANIMATION_VALUE));
    Product::setType2(std::move(value));
}

std::shared_ptr<ProductPrice> ProductImpl::getProductprice() {
    const Object* attrs = attributes().get();
    return priceFor(ProductRules::amountOf(attrs, "price"), ProductRules::amountOf(attrs, "dimesPrice"),
                    ProductRules::amountOf(attrs, "groupCoinsPrice"));
}

}  // namespace kalvo
