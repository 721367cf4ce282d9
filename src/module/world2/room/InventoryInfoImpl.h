#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "domain/catalogue/Catalogue.gen.h"
#include "module/world2/objects/IInventoryInfoImplData.h"
#include "platform/value/ItemPendingError.h"

namespace kalvo {

class ObjectRefImpl;

// Which catalogue item and which owned item a room, a tile or a placed container is. It loads
// the item's stored object on demand: one load at a time, every reader during that load gets
// the same pending-data error and is served in the order it added its responder.
class InventoryInfoImpl : public InventoryInfo, public IInventoryInfoImplData {
public:
    // Lookup priorities at the repository.
    static constexpr int32_t FACING_PRIORITY = 50;
    static constexpr int32_t PLAIN_PRIORITY = 100;
    static constexpr int32_t FALLBACK_PRIORITY = 0;

    InventoryInfoImpl() = default;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Every space is removed.
    void setSku(Text value) override;
    // Not kept: reads give none.
    const std::shared_ptr<ILineItem>& lineItem() const override;
    void setLineItem(std::shared_ptr<ILineItem>) override {}

    // The item's object (a private copy): at once when loaded, by uri, or by SKU through the
    // shop first; throws the shared ItemPendingError while loading. None without uri and SKU.
    Value data();
    // Forgets the loaded object and any running wait; the next read loads again.
    void resetData();
    // Whether the product's implementation holds its object already. Without a product, a uri
    // alone makes a repository product; with neither, "product missing" unless quiet.
    bool hasImplData(bool quiet = false) override;
    bool isLoading() const { return pending_.has_value(); }

    // "InventoryInfo(uri:<uri>, sku:<sku>)".
    Text toString() const override;

private:
    // True when the object was there at once.
    bool lookupByUri();
    void skuAnswered(const Value& reply);
    void arrived(const Value& event);
    void failed(bool fallbackAllowed, const Value& info);
    // Keeps a copy of what arrived; an object component gives its implementation for the facing.
    bool take(const Value& object);
    void serveWaiters();
    void faultWaiters(const Value& info);
    void addRefResponder(ItemPendingError& pending, bool fallbackAllowed);
    Text facing() const;

    Value loaded_;
    std::optional<ItemPendingError> pending_;
    // The reference a running lookup waits on: kept alive until it answers.
    std::shared_ptr<ObjectRefImpl> ref_;
};

}  // namespace kalvo
