#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/value/Text.h"
#include "platform/value/Value.h"

namespace kalvo {

class IProduct;

namespace roommodel {

using ProductsBySku = std::map<std::string, std::shared_ptr<IProduct>>;

// What the windows that list line items do to show their products: the distinct SKUs, in the order
// first met, go to the functional-item product cache, and the shop service is asked for their
// products; done gets the answer indexed by SKU. On a fault, or without the shop service, done is
// not called.
void loadProductsBySku(const std::vector<platform::Text>& skus, std::function<void(ProductsBySku)> done);

// The signed-on user's stage view (the rooms the windows name), from the room management service;
// done gets the service's reply. On a fault, or without the service, done is not called.
void loadStageView(std::function<void(const platform::Value&)> done);

}  // namespace roommodel
}  // namespace kalvo
