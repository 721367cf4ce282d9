#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "callproxy/interfaces/shop/Shop.gen.h"
#include "framework/shopWorld/controller/IWorldShopFactoryEvents.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The member "WorldShopFactory" of "com.kalvo.world::WorldShopFactory": it hands out a new world
// shop per request (the caller registers it as "WorldShop" in its own context), tells whether the
// queue bar of bought furniture is in use, and keeps listeners to the factory's own events.
//
// The shops are made by class name, since each lives in its own module beside the factory's.
class WorldShopFactory : public Mediator,
                         public IShopFurnitureFactory,
                         public IShopRoomFactory,
                         public IWorldShopFactoryEvents {
public:
    static constexpr std::string_view NAME = MEMBER;
    static constexpr std::string_view QUEUE = "FurnitureShopItemQueue";
    static constexpr std::string_view FURNITURE_SHOP = "com.kalvo.module.shopFurniture::ShopFurnitureFactory";
    static constexpr std::string_view ROOM_SHOP = "com.kalvo.module.shopRoom::ShopRoomFactory";
    static constexpr std::string_view FURNITURE_QUEUE =
        "com.kalvo.module.shopFurniture::ShopFurnitureItemQueueMediator";

    WorldShopFactory();
    ~WorldShopFactory() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IShopFurnitureFactory::desc, &IShopRoomFactory::desc};
    }
    void initialize() override {}
    void dispose() override;

    std::shared_ptr<IMediator> getFurnitureShopMediator() override;
    std::shared_ptr<IMediator> getRoomShopMediator() override;
    // The queue of bought furniture is a member of this context while the own room is edited.
    void initFurnitureQueueMediator(std::shared_ptr<World2Room> room) override;
    void killFurnitureQueueMediator() override;
    bool furnitureQueueIsUsed() override;
    // Listeners are held strongly: the weak flag is not passed on.
    void factoryAddEventListener(Text eventName, std::shared_ptr<Function> listener, bool capture = false,
                                 int32_t priority = 0, bool weak = false) override;
    void factoryRemoveEventListener(Text eventName, std::shared_ptr<Function> listener, bool capture = false) override;

    // The factory's own events go to its listeners.
    bool dispatchFactoryEvent(const platform::EventPtr& event) override { return dispatcher_->dispatchEvent(event); }

private:
    std::shared_ptr<IMediator> makeShop(std::string_view className) const;

    std::shared_ptr<platform::EventDispatcher> dispatcher_ = std::make_shared<platform::EventDispatcher>();
    // One registration per event name, listener and phase, as a dispatcher keeps them.
    std::map<std::tuple<std::string, const Function*, bool>, std::pair<std::shared_ptr<Function>, Subscription>>
        listeners_;
};

}  // namespace kalvo
