#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/value/ArrayCollection.h"
#include "platform/value/Object.h"

namespace kalvo {

// The line-item lookup of avatar and pet configurations: turns the stored form of what a figure
// wears (SKU lists, or the older owned-item id lists, per slot) into line items, builds the
// default items of a slot and writes the SKU lists back.
//
// A lookup answers every slot's delivery exactly once, during the call or later on the loop; a
// slot without entries, and every slot when the lookup fails, gets an empty list. The owned item
// of the tagged inventory stands for a SKU the user owns; any other SKU gets a line item of its
// product that is not in possession, which the shops count as still to be bought.
class AvatarConfigDelegate {
public:
    using Deliver = std::function<void(std::shared_ptr<ArrayCollection> items)>;
    // Slot name ("head", "animation" ...) and what takes its items, in the configuration's order.
    using Deliveries = std::vector<std::pair<Text, Deliver>>;
    // Slot name and the slot's stored owned-item ids.
    using IdLists = std::vector<std::pair<Text, std::shared_ptr<ArrayCollection>>>;
    using Factory = std::function<std::shared_ptr<AvatarConfigDelegate>()>;

    virtual ~AvatarConfigDelegate() = default;

    // compressedSkus maps slot names to SKU lists; a slot missing there gets an empty list.
    virtual void extractLineItemsFromSkus(Text inventoryTag, std::shared_ptr<Object> compressedSkus,
                                          const Deliveries& deliveries) = 0;
    virtual void extractLineItems(Text inventoryTag, const IdLists& ids, const Deliveries& deliveries) = 0;
    // The default items of a slot, at once: one item per reference, not in possession, whose
    // product's implementation is the referenced component and whose type is the slot's.
    virtual std::shared_ptr<ArrayCollection> createDefaultLineItems(std::shared_ptr<ArrayCollection> references,
                                                                    Text componentType);
    // Stores under slotName in compressedSkus the SKUs of the items' products, in list order.
    virtual void compressLineItemIds(std::shared_ptr<ArrayCollection> items, Text slotName,
                                     std::shared_ptr<Object> compressedSkus);

    // The lookup a new configuration starts with: what the factory installed for this runtime
    // makes (start-up installs the one over the shop service); without one, a lookup that
    // builds defaults and SKU lists but refuses, with an Error, to look up owned items.
    static std::shared_ptr<AvatarConfigDelegate> createDefault();
    static void setDefaultFactory(Factory factory);
};

}  // namespace kalvo
