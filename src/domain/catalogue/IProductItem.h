#pragma once

#include <memory>

#include "platform/value/Value.h"

namespace kalvo {

class IProduct;

// An entry of a shop or inventory list that refers to a product.
class IProductItem {
public:
    virtual ~IProductItem() = default;
    virtual const std::shared_ptr<IProduct>& product() const = 0;
    virtual void setProduct(std::shared_ptr<IProduct> value) = 0;
    virtual const Text& markSource() const = 0;
    virtual void setMarkSource(Text value) = 0;
};

}  // namespace kalvo
