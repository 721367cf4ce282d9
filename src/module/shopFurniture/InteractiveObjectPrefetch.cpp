/*
 * Walks a page's items once, collects the products that the HLO util recognises along with their
 * skus, and then hands over each collection in a single call. The util is required for any work,
 * while a missing cache or pool skips only its own call.
 */
#include "module/shopFurniture/InteractiveObjectPrefetch.h"

#include <memory>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

std::shared_ptr<IProduct> productOf(const Value& item) {
    auto object = item.asObject();
    // The object itself is tried as a product first; an object that is neither a product nor an
    // owned item gives null, which the caller skips.
    if (auto product = std::dynamic_pointer_cast<IProduct>(object)) return product;
    auto owned = std::dynamic_pointer_cast<IProductItem>(object);
    return owned ? owned->product() : nullptr;
}

}  // namespace

void prefetchInteractiveObjects(const ValueList& items) {
    auto util = Contexts::available(contexts::HLOUtil);
    if (!util) return;
    auto products = std::make_shared<ArrayCollection>();
    auto skus = makeArray();
    for (const Value& item : items) {
        auto product = productOf(item);
        if (!product || !util->as<IHLOUtil>().productIsHLO(product)) continue;
        // Products and skus grow in step, so both follow the same item order.
        products->addItem(Value(std::dynamic_pointer_cast<Object>(product)));
        skus->push(Value(product->sku()));
    }
    if (products->length() > 0)
        if (auto cache = Contexts::available(contexts::HLOFIProductCache))
            cache->as<IProductCacheController>().addProductsToCache(products);
    if (skus->length() > 0)
        if (auto pool = Contexts::available(contexts::HLONeedsPool))
            pool->as<IHLONeedsPool>().loadHLObjectDescriptors(skus);
}

}  // namespace kalvo
