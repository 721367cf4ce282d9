/*
 * Fakes a product cache, a descriptor pool and an item inventory whose data arrives late, and
 * builds the small objects they hand out. Each fake keeps its answers in a PendingStore: a read
 * before delivery throws a pending error, and the later give or load stores the item and answers
 * the responders attached to that error. A test can so take its readers through both the waiting
 * and the loaded path.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ItemPendingError.h"
#include "support/client/CoreTest.h"

namespace kalvo::testing {

// Data that arrives later: readers of an absent key get one pending-data error per key, which
// delivering the key answers, in the order the readers came.
template <class T>
class PendingStore {
public:
    // The read is counted before the lookup, so reads that throw count too. Two early reads of one
    // key throw errors over the same PendingState: one delivery serves both, and reads[key] stands
    // at 2.
    std::shared_ptr<T> read(const std::string& key, const char* message) {
        ++reads[key];
        auto it = items_.find(key);
        if (it != items_.end()) return it->second;
        auto& state = pending_[key];
        if (!state) {
            state = std::make_shared<PendingState>();
            state->message = Text(message + key);
        }
        throw ItemPendingError(state);
    }
    // The item is stored and the pending entry removed before any responder runs, so a responder
    // that reads the key again gets the item instead of another error. A second delivery replaces
    // the item and finds nobody waiting.
    void deliver(const std::string& key, std::shared_ptr<T> item) {
        items_[key] = item;
        auto it = pending_.find(key);
        if (it == pending_.end()) return;
        auto state = it->second;
        pending_.erase(it);
        // A copy, so the loop stays valid if a responder changes the list.
        const auto responders = state->responders;
        for (const auto& r : responders) r->result(Value(std::static_pointer_cast<Object>(item)));
    }
    // A read alone is not enough: this needs a responder attached to the error's state, and
    // delivery turns it false again.
    bool waiting(const std::string& key) const {
        auto it = pending_.find(key);
        return it != pending_.end() && !it->second->responders.empty();
    }
    std::map<std::string, int> reads;

private:
    std::map<std::string, std::shared_ptr<T>> items_;
    std::map<std::string, std::shared_ptr<PendingState>> pending_;
};

// "com.kalvo.hlo::HLOFIProductCache" as its readers see it: products by sku, pending until given.
class ProductCacheStandIn : public LambdaMediator, public IProductCacheController::Unbuilt {
public:
    ProductCacheStandIn() : LambdaMediator(Text("ProductCacheController"), {&IProductCacheController::desc}) {}
    std::shared_ptr<IProduct> getProductBySku(Text sku) override {
        return std::dynamic_pointer_cast<IProduct>(store.read(sku.str(), "product pending: "));
    }
    // Files the product under its own sku, so the sku must be set before the call and the pointer
    // must not be null.
    void give(const std::shared_ptr<Product>& product) { store.deliver(product->sku().str(), product); }
    PendingStore<Product> store;
};

// "com.kalvo.hlo::HLONeedsPool": descriptors by sku, pending until given.
class NeedsPoolStandIn : public LambdaMediator, public IHLONeedsPool::Unbuilt {
public:
    NeedsPoolStandIn() : LambdaMediator(Text("HLONeedsPool"), {&IHLONeedsPool::desc}) {}
    std::shared_ptr<HLObjectDescriptor> getHLObjectDescriptor(Text sku) override {
        return store.read(sku.str(), "descriptor pending: ");
    }
    void give(const std::string& sku, std::shared_ptr<HLObjectDescriptor> d) { store.deliver(sku, std::move(d)); }
    PendingStore<HLObjectDescriptor> store;
};

// "com.kalvo.hlo::FunctionalItemInventoryController": the counts, pending until loaded; the reads
// that started a load are counted.
class FunctionalItemsStandIn : public LambdaMediator, public IFunctionalItemInventoryController::Unbuilt {
public:
    FunctionalItemsStandIn()
        : LambdaMediator(Text("FunctionalItemInventoryController"), {&IFunctionalItemInventoryController::desc}) {}
    // The whole count map sits under one key, so early readers share one pending error whichever
    // sku they are after.
    std::shared_ptr<Object> functionalItemsBySku() override { return store.read("counts", "inventory pending: "); }
    // Builds a new map on each call. Loading again swaps the map for later readers but calls none
    // of the registered listeners; a test reaches those through the public list.
    void load(std::map<std::string, int> counts) {
        auto map = std::make_shared<Object>();
        for (const auto& [sku, n] : counts) map->members().set(Text(sku), Value(n));
        store.deliver("counts", map);
    }
    void addFunctionalItemAmountListener(Text sku, std::shared_ptr<IFunctionItemAmountChangeListener> l) override {
        listeners.emplace_back(sku.str(), l);
    }
    void removeFunctionalItemAmountListener(Text sku, std::shared_ptr<IFunctionItemAmountChangeListener> l) override {
        // Both sku and listener must match, so the same listener under another sku stays. Adding
        // does not check for duplicates, so one removal can drop several equal entries.
        std::erase_if(listeners, [&](const auto& e) { return e.first == sku.str() && e.second == l; });
    }
    PendingStore<Object> store;
    std::vector<std::pair<std::string, std::shared_ptr<IFunctionItemAmountChangeListener>>> listeners;
};

// A functional item's product: tagged "type:hlo", with the given attributes.
inline std::shared_ptr<Product> hloProduct(const std::string& sku, std::map<std::string, Value> attributes = {},
                                           bool functional = true) {
    auto p = std::make_shared<Product>();
    p->setSku(Text(sku));
    auto attrs = std::make_shared<Object>();
    for (const auto& [k, v] : attributes) attrs->members().set(Text(k), v);
    p->setAttributes(attrs);
    auto tags = std::make_shared<Object>();
    // Set on non-functional products as well, so their tag map is not empty and differs only by
    // the missing type tag.
    tags->members().set(Text("theme:garden"), Value(true));
    if (functional) tags->members().set(Text("type:hlo"), Value(true));
    p->setProductTagsMap(tags);
    p->setBoughtCount(0);
    return p;
}

inline std::shared_ptr<Object> rewardsOf(std::map<std::string, Value> entries) {
    auto map = std::make_shared<Object>();
    for (const auto& [k, v] : entries) map->members().set(Text(k), v);
    return map;
}

inline std::shared_ptr<HLONeedItem> need(const std::string& sku, int count) {
    auto n = std::make_shared<HLONeedItem>();
    n->setSku(Text(sku));
    n->setNeededCount(count);
    return n;
}

inline std::shared_ptr<HLObjectDescriptor> descriptor(std::map<std::string, Value> rewards,
                                                      std::vector<std::shared_ptr<HLONeedItem>> needs = {}) {
    auto d = std::make_shared<HLObjectDescriptor>();
    d->setRewards(rewardsOf(std::move(rewards)));
    ValueList list;
    for (const auto& n : needs) list.push_back(Value(std::static_pointer_cast<Object>(n)));
    // Without needs this is an empty collection, not null.
    d->setNeeds(std::make_shared<ArrayCollection>(list));
    return d;
}

}  // namespace kalvo::testing
