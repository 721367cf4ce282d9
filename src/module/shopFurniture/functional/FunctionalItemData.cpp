/*
 * Holds a sku and its amount, and makes both readable by name so that generic collections can key
 * and sort the entries. The sku is fixed at construction; only the amount changes, and listeners
 * learn of it by event.
 */
#include "module/shopFurniture/functional/FunctionalItemData.h"

#include "platform/events/Event.h"

namespace kalvo {

FunctionalItemData::FunctionalItemData(Text sku, uint32_t amount) : sku_(std::move(sku)), amount_(amount) {}

// The list is keyed by "sku" and sorted by "amount": both are read through the class info.
const ClassInfo& FunctionalItemData::classInfoStatic() {
    static const PropertyInfo props[] = {
        {.name = "sku",
         .type = "String",
         .getter = [](const Object& o) { return Value(static_cast<const FunctionalItemData&>(o).sku()); }},
        {.name = "amount",
         .type = "uint",
         .getter =
             [](const Object& o) {
                 // Every 32-bit unsigned amount fits a double exactly, so sorting by it loses
                 // nothing.
                 return Value(static_cast<double>(static_cast<const FunctionalItemData&>(o).amount()));
             }},
    };
    static const ClassInfo info({.qualifiedName = "com.kalvo.module.shopFurniture::FunctionalItemData",
                                 .base = &platform::EventDispatcher::classInfoStatic(),
                                 .properties = props});
    return info;
}

// The new amount is stored before the event goes out, so a listener that reads it back gets the
// new value.
void FunctionalItemData::setAmount(uint32_t amount) {
    if (amount == amount_) return;
    amount_ = amount;
    dispatchEvent(std::make_shared<platform::Event>(Text(AMOUNT_CHANGED)));
}

}  // namespace kalvo
