/*
 * Answers product lookups by SKU from a map that tests fill, and keeps a log of what was asked.
 * The constructor registers one handler that captures this object, so the service has to stay
 * alive for as long as the world can call it. The handler, the setters and the log reader all take
 * the same mutex, so a change to the map or the hold key applies to requests handled after it.
 */
#include "support/world/services/ShopProductsService.h"

#include "platform/value/Coerce.h"
#include "support/world/WorldValues.h"

namespace kalvo::testing {

ShopProductsService::ShopProductsService(TestWorld& world) {
    world.setHandler("ShopService", "getProductsBySku", [this](const WorldCall& call) {
        std::lock_guard lock(mutex_);
        std::vector<std::string> skus;
        auto products = makeArray();
        for (const Value& v : call.arguments.empty() ? ValueList{} : itemsOf(call.arguments[0])) {
            skus.push_back(coerceText(v).str());
            auto known = uris_.find(skus.back());
            if (known == uris_.end()) continue;
            Value impl = typedObject("com.kalvo.domain.ObjectRef",
                                     {{"uri", Value(Text(known->second))}, {"isObject", Value(true)}});
            products->push(
                typedObject("com.kalvo.domain.Product", {{"sku", Value(Text(skus.back()))}, {"productImpl", impl}}));
        }
        // The log takes every SKU asked for, including the unknown ones skipped above, so it can
        // be longer than the answer.
        requests_.push_back(std::move(skus));
        WorldReply answer = WorldReply::ok(Value(std::static_pointer_cast<Object>(products)));
        if (!holdKey_.empty()) answer.held(holdKey_);
        return answer;
    });
}

void ShopProductsService::setProductUri(const std::string& sku, const std::string& uri) {
    std::lock_guard lock(mutex_);
    uris_[sku] = uri;
}

void ShopProductsService::holdRequests(const std::string& key) {
    std::lock_guard lock(mutex_);
    holdKey_ = key;
}

std::vector<std::vector<std::string>> ShopProductsService::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

}  // namespace kalvo::testing
