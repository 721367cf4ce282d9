/*
 * Creates the world shops and the furniture queue by class name through the runtime's class
 * registry, so this code needs none of their headers. It also keeps at most one queue in its own
 * context and connects Function listeners to its event dispatcher.
 */
#include "framework/shopWorld/controller/WorldShopFactory.h"

#include "domain/room/Room.gen.h"
#include "platform/log/Log.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IMediator.h"

namespace kalvo {

WorldShopFactory::WorldShopFactory() = default;
WorldShopFactory::~WorldShopFactory() = default;

void WorldShopFactory::dispose() {
    listeners_.clear();
}

// Makes a new instance on each call and leaves its registration to the caller. The result is never
// null: an unknown class and one that is no mediator both throw.
std::shared_ptr<IMediator> WorldShopFactory::makeShop(std::string_view className) const {
    const ClassInfo* cls = runtime().classes().findClass(className);
    if (!cls) throw Error("world shop class " + std::string(className) + " is not registered");
    auto shop = std::dynamic_pointer_cast<IMediator>(cls->create());
    if (!shop) throw Error(std::string(className) + " is no mediator");
    return shop;
}

std::shared_ptr<IMediator> WorldShopFactory::getFurnitureShopMediator() {
    return makeShop(FURNITURE_SHOP);
}

std::shared_ptr<IMediator> WorldShopFactory::getRoomShopMediator() {
    return makeShop(ROOM_SHOP);
}

void WorldShopFactory::initFurnitureQueueMediator(std::shared_ptr<World2Room> room) {
    auto own = facade();
    // A queue already registered is kept and the given room ignored, so a change of room needs
    // killFurnitureQueueMediator first.
    if (!own || !room || own->retrieveMediator(Text(QUEUE))) return;
    // The queue lives in the furniture shop's module and is made by name with the own room.
    const ClassInfo* cls = runtime().classes().findClass(FURNITURE_QUEUE);
    if (!cls) throw Error("world shop class " + std::string(FURNITURE_QUEUE) + " is not registered");
    const Value argument(std::static_pointer_cast<Object>(room));
    auto queue = std::dynamic_pointer_cast<IControllerMediator>(cls->create(Args(&argument, 1)));
    if (!queue) throw Error(std::string(FURNITURE_QUEUE) + " is no mediator");
    own->registerMediator(queue);
}

void WorldShopFactory::killFurnitureQueueMediator() {
    if (auto own = facade(); own && own->retrieveMediator(Text(QUEUE))) own->removeMediator(Text(QUEUE));
}

bool WorldShopFactory::furnitureQueueIsUsed() {
    auto own = facade();
    return own && own->retrieveMediator(Text(QUEUE)) != nullptr;
}

void WorldShopFactory::factoryAddEventListener(Text eventName, std::shared_ptr<Function> listener, bool capture,
                                               int32_t priority, bool) {
    if (!listener) return;
    // Priority isn't part of the key: adding the same listener again with another priority changes
    // nothing, while capture true and false make two entries. The raw pointer stays valid as a key
    // because the entry also holds the shared pointer.
    auto key = std::make_tuple(eventName.str(), listener.get(), capture);
    if (listeners_.count(key)) return;
    auto handler = [listener](platform::Event& event) {
        const Value argument(event.shared_from_this());
        listener->call(Args(&argument, 1));
    };
    Subscription subscription = dispatcher_->addEventListener(eventName, handler, capture, priority);
    listeners_.emplace(std::move(key), std::make_pair(std::move(listener), std::move(subscription)));
}

void WorldShopFactory::factoryRemoveEventListener(Text eventName, std::shared_ptr<Function> listener, bool capture) {
    // Erasing the entry destroys its subscription, which ends the delivery. A combination that was
    // never added is ignored.
    listeners_.erase(std::make_tuple(eventName.str(), listener.get(), capture));
}

}  // namespace kalvo
