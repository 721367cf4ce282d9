/*
 * Two requests for windows that show products, each passing its answer to a callback and
 * swallowing faults. The product request also informs the product cache and indexes the reply by
 * SKU.
 */
#include "module/world2/room/ProductsBySku.h"

#include <algorithm>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/world2/RoomModelSupport.h"

namespace kalvo::roommodel {

void loadProductsBySku(const std::vector<platform::Text>& skus, std::function<void(ProductsBySku)> done) {
    // Each SKU is compared with those already kept, so A, B, A becomes A, B in that order.
    auto distinct = std::make_shared<ArrayCollection>();
    for (const Text& sku : skus) {
        const auto& known = distinct->items();
        const bool seen =
            std::any_of(known.begin(), known.end(), [&](const Value& v) { return v.isText() && v.asText() == sku; });
        if (!seen) distinct->addItem(Value(sku));
    }
    // The cache is optional and gets the list even when the shop service turns out to be missing.
    if (auto cache = availableContext(contexts::HLOFIProductCache))
        cache->as<IProductCacheController>().setProductSkus(distinct);
    auto service = remoteService<ShopService>("ShopService");
    if (!service) return;
    auto asked = makeArray();
    for (const auto& sku : distinct->items()) asked->push(sku);
    service->getProductsBySku(makeResponder(
                                  [done = std::move(done)](const Value& reply) {
                                      ProductsBySku bySku;
                                      // Entries that are no IProduct are skipped, and of two
                                      // products with one SKU the later wins. A reply without
                                      // products still calls done, with an empty map.
                                      for (const auto& item : itemsOf(resultOf(reply)))
                                          if (auto product = std::dynamic_pointer_cast<IProduct>(item.asObject()))
                                              bySku[product->sku().str()] = product;
                                      done(std::move(bySku));
                                  },
                                  [](const Value&) {}),
                              asked);
}

void loadStageView(std::function<void(const Value&)> done) {
    auto service = remoteService<RoomManagementService>("RoomManagementService");
    if (!service) return;
    // done serves directly as the result callback, so it receives the reply unprocessed.
    service->getStageView(makeResponder(std::move(done), [](const Value&) {}), signedOnProfileId());
}

}  // namespace kalvo::roommodel
