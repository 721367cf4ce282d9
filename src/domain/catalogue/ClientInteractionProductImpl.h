#pragma once

#include "domain/catalogue/ProductFamily.h"

namespace kalvo {

// The client class of interaction products: the family's tag map and unset type, and a price
// whose amounts are the record's own price, dimesPrice and groupCoinsPrice.
class ClientInteractionProductImpl : public ProductFamily<ClientInteractionProduct> {
public:
    ClientInteractionProductImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // A new price on every call; the product keeps none.
    std::shared_ptr<ProductPrice> getProductprice() override;
};

}  // namespace kalvo
