#pragma once

#include <memory>

#include "domain/catalogue/AvatarConfigDelegate.h"

namespace kalvo {

class IRPCManager;
class ShopService;

// The line-item lookup every configuration starts with: the owned items of the tagged inventory
// come from the shop service's getLineItems, the products of the other SKUs from
// getProductsBySku, each as a line item that is not in possession. A failed request delivers an
// empty list to every slot (and is logged), so the extraction still ends.
class ShopAvatarConfigDelegate final : public AvatarConfigDelegate,
                                       public std::enable_shared_from_this<ShopAvatarConfigDelegate> {
public:
    explicit ShopAvatarConfigDelegate(std::weak_ptr<IRPCManager> manager) : manager_(std::move(manager)) {}

    // Makes this the lookup of every configuration made from now on in the current runtime.
    static void install(std::weak_ptr<IRPCManager> manager);

    void extractLineItemsFromSkus(Text inventoryTag, std::shared_ptr<Object> compressedSkus,
                                  const Deliveries& deliveries) override;
    void extractLineItems(Text inventoryTag, const IdLists& ids, const Deliveries& deliveries) override;

private:
    struct Round;

    // The stub, or null after failing the round.
    std::shared_ptr<ShopService> shop(const Round& round) const;
    void fetchOwned(const std::shared_ptr<Round>& round);
    void ownedArrived(const std::shared_ptr<Round>& round, const Value& items);
    void productsArrived(const std::shared_ptr<Round>& round, const Value& products);
    static void deliver(const Round& round);
    static void fail(const Round& round, const std::string& why);

    std::weak_ptr<IRPCManager> manager_;
};

}  // namespace kalvo
