#pragma once

#include <memory>
#include <vector>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class FromShopToQueueAnimation;
class IInventoryShopState;
class ShopItemQueueCanvas;
class ShopItemQueueEvent;

// The queue of items bought while the own room is edited: it shows them in a bar above the
// toolbar, flying each one in from the shop, until the user takes it out (to place it, or to
// leave it in the inventory). Only its variants have a member name.
class ShopItemQueueMediator : public Mediator, public IShopItemQueue {
public:
    static constexpr double BAR_OFFSET = 15;
    static constexpr double BAR_TWEEN_SECONDS = 0.35;

    ShopItemQueueMediator();
    ~ShopItemQueueMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IShopItemQueue::desc}; }
    void initialize() override {}
    void dispose() override;

    void addItemToQueue(std::shared_ptr<ILineItem> item, bool flag = false) override;
    void removeItemFromQueue(std::shared_ptr<ILineItem> item) override;
    void removeItemFromQueueBySku(Text sku) override;
    void killAnimation() override;
    void toolBarHeightChanged(double height) override;

    // The mediator's own events (ITEMS_CHANGED); the world shop factory passes them on.
    platform::EventDispatcher& events() { return *dispatcher_; }
    const std::shared_ptr<ShopItemQueueCanvas>& bar() const { return bar_; }
    const std::shared_ptr<FromShopToQueueAnimation>& animation() const { return animation_; }

protected:
    // A press on a queued tile.
    virtual void itemClicked(const std::shared_ptr<ILineItem>& item);

private:
    void showBar();
    void removeBar();
    void killAllFlights();
    void flyIn(const std::shared_ptr<ILineItem>& item);
    void flightComplete(const std::weak_ptr<FromShopToQueueAnimation>& flight, platform::Event& event);
    void removed(const std::shared_ptr<ILineItem>& item);
    void sendItemsChanged(bool hasItems);
    std::shared_ptr<IInventoryShopState> shopStateOf(const ILineItem& item) const;
    void barEvent(platform::Event& event);

    std::shared_ptr<platform::EventDispatcher> dispatcher_ = std::make_shared<platform::EventDispatcher>();
    std::shared_ptr<ShopItemQueueCanvas> bar_;
    bool barOnScreen_ = false;
    std::vector<Subscription> barListening_;
    std::shared_ptr<FromShopToQueueAnimation> animation_;
    // Every fly-in still under way, each with its completion listener.
    std::vector<std::pair<std::shared_ptr<FromShopToQueueAnimation>, Subscription>> flights_;
};

}  // namespace kalvo
