/*
 * Extends the item queue with two tables keyed by the line item's address: the reward flag and a
 * copy of the transient data of the product's objects. addItemToQueue() fills them, itemClicked()
 * reads them and hands the item to the room, and removeItemFromQueue() erases them. The base class
 * runs first in each of these steps, except that a click reads the tables before it.
 */
#include "module/shopFurniture/queue/ShopFurnitureItemQueueMediator.h"

#include "callproxy/interfaces/world/RoomShops.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/IProduct.h"
#include "domain/content/References.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "platform/value/Error.h"
#include "runtime/proxy/ObjectUtil.h"

namespace kalvo {

// The room is kept as a weak reference, so the queue does not prolong its life; once it is gone, a
// click places nothing.
ShopFurnitureItemQueueMediator::ShopFurnitureItemQueueMediator(std::shared_ptr<IWorld2RoomFurnishing> room)
    : room_(std::move(room)) {}

ShopFurnitureItemQueueMediator::~ShopFurnitureItemQueueMediator() = default;

// Class info written by hand: the factory makes the queue by name with the own room's model.
const ClassInfo& ShopFurnitureItemQueueMediator::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.module.shopFurniture::ShopFurnitureItemQueueMediator",
                                 .base = &ShopItemQueueMediator::classInfoStatic(),
                                 .construct = [](Args arguments) -> std::shared_ptr<Object> {
                                     auto room =
                                         arguments.size() == 1 ? arguments[0].as<IWorld2RoomFurnishing>() : nullptr;
                                     // A missing, extra or wrongly typed argument ends in an
                                     // error, so the factory cannot make a queue without a room.
                                     if (!room)
                                         throw Error(Text("ShopFurnitureItemQueueMediator takes the own room's model"));
                                     return std::make_shared<ShopFurnitureItemQueueMediator>(std::move(room));
                                 }});
    return info;
}

void ShopFurnitureItemQueueMediator::initialize() {
    ShopItemQueueMediator::initialize();
    transientsArrayByLineItem_.clear();
}

void ShopFurnitureItemQueueMediator::dispose() {
    ShopItemQueueMediator::dispose();
    transientsArrayByLineItem_.clear();
    throwHomeValues_.clear();
}

// Follows the product's component to its default attitude, from there to the referenced container
// and its objects. If a link is missing, the list is empty. Otherwise it has one entry per object,
// null where an object has no transients, so positions match: three objects of which the second
// has none give copy, null, copy. Copies keep the stored data apart from the product's own.
std::shared_ptr<Array> ShopFurnitureItemQueueMediator::transientsOfProduct(const ILineItem& item) const {
    // The shop's preview has loaded the product's objects; the queue does not wait for them.
    auto list = std::make_shared<Array>();
    const auto& product = item.product();
    const auto& impl = product ? product->productImpl() : nullptr;
    auto component = impl ? impl->data().as<World2ObjectComponent>() : nullptr;
    if (!component || !component->defaultAttitude() || !component->attitudeReferences()) return list;
    const Value* reference =
        component->attitudeReferences()->members().find(component->defaultAttitude()->val().view());
    auto ref = reference ? reference->as<ObjectRef>() : nullptr;
    auto container = ref ? ref->data().as<World2ObjectContainer>() : nullptr;
    if (!container || !container->objects()) return list;
    for (const Value& value : container->objects()->items()) {
        auto object = value.as<World2Object>();
        if (object && object->transients())
            list->push(
                ObjectUtil::getInstance().copyObject(Value(std::static_pointer_cast<Object>(object->transients()))));
        else
            list->push(Value::null());
    }
    return list;
}

void ShopFurnitureItemQueueMediator::addItemToQueue(std::shared_ptr<ILineItem> item, bool flag) {
    ShopItemQueueMediator::addItemToQueue(item, flag);
    if (!item) return;
    // The entry holds the item itself next to the flag, so the address used as key cannot pass to
    // another line item while the entry exists. Adding the same item again replaces its flag.
    throwHomeValues_[item.get()] = {item, flag};
    const auto& product = item->product();
    const bool pet = product && product->type2() && product->type2()->val().view() == ProductType2::PET_VALUE;
    // Pets get no entry, so a click hands the room a null list; a product whose objects cannot be
    // found gets an empty list instead.
    if (!pet) transientsArrayByLineItem_[item.get()] = transientsOfProduct(*item);
}

// The result points into the table and ends with its entry, so a caller must copy the shared
// pointer before anything can remove the item.
const std::shared_ptr<Array>* ShopFurnitureItemQueueMediator::transientsOf(const ILineItem& item) const {
    auto it = transientsArrayByLineItem_.find(&item);
    return it == transientsArrayByLineItem_.end() ? nullptr : &it->second;
}

// The item must not be null. Both stored values are copied before the base class handles the
// click, because that may take the item out of the queue and so erase them.
void ShopFurnitureItemQueueMediator::itemClicked(const std::shared_ptr<ILineItem>& item) {
    const auto* stored = transientsOf(*item);
    std::shared_ptr<Array> transients = stored ? *stored : nullptr;
    auto flag = throwHomeValues_.find(item.get());
    const bool throwHomeValue = flag != throwHomeValues_.end() && flag->second.second;
    ShopItemQueueMediator::itemClicked(item);
    auto room = room_.lock();
    auto lineItem = std::dynamic_pointer_cast<LineItem>(item);
    if (room && lineItem) room->addLineItem(lineItem, throwHomeValue, true, transients);
}

void ShopFurnitureItemQueueMediator::removeItemFromQueue(std::shared_ptr<ILineItem> item) {
    ShopItemQueueMediator::removeItemFromQueue(item);
    if (!item) return;
    // throwHomeValues_ owns a reference to the item, so without this the item would live on after
    // leaving the queue.
    throwHomeValues_.erase(item.get());
    transientsArrayByLineItem_.erase(item.get());
}

}  // namespace kalvo
