/*
 * Hands out one process-wide object whose price call forwards to the static rule in ProductRules,
 * so both routes give the same price.
 */
#include "domain/catalogue/ProductImplUtil.h"

#include "domain/catalogue/ProductRules.h"
#include "platform/value/Error.h"

namespace kalvo {

const ProductImplUtil& ProductImplUtil::getInstance() {
    // The Token argument picks the constructor that does not throw.
    static const ProductImplUtil instance{Token{}};
    return instance;
}

ProductImplUtil::ProductImplUtil() {
    throw Error(Text("Singleton, use getInstance()!"));
}

std::shared_ptr<ProductPrice> ProductImplUtil::createProductPrice(const Object* tags, int32_t price, int32_t dimesPrice,
                                                                  int32_t groupCoinsPrice) const {
    return ProductRules::createProductPrice(tags, price, dimesPrice, groupCoinsPrice);
}

}  // namespace kalvo
