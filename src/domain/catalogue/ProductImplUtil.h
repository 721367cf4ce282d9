#pragma once

#include <cstdint>
#include <memory>

#include "platform/value/Object.h"

namespace kalvo {

class ProductPrice;

// The price rule of the client product classes, as one stateless object for the whole process.
class ProductImplUtil {
    struct Token {};

public:
    // Made on first use; it holds nothing, so every runtime may share it.
    static const ProductImplUtil& getInstance();
    // Any other construction fails with "Singleton, use getInstance()!".
    ProductImplUtil();
    explicit ProductImplUtil(Token) {}

    // A new price from the tag map (a keyed list or a plain map; null for none) and the amounts
    // in coins, dimes and group coins.
    std::shared_ptr<ProductPrice> createProductPrice(const Object* tags, int32_t price, int32_t dimesPrice,
                                                     int32_t groupCoinsPrice) const;
};

}  // namespace kalvo
