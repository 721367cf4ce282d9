#pragma once

#include "domain/catalogue/ProductFamily.h"

namespace kalvo {

// The client class of general products: the family's tag map and unset type, a price whose
// amounts come from the attribute texts "price", "dimesPrice" and "groupCoinsPrice", and the old
// move type "AVATAR_DANCE" stored as AVATAR_ANIMATION.
class ProductImpl : public ProductFamily<Product> {
public:
    ProductImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setType2(std::shared_ptr<ProductType2> value) override;

    // The attributes are read anew on every call, so a replaced attribute map prices at once.
    std::shared_ptr<ProductPrice> getProductprice() override;
};

}  // namespace kalvo
