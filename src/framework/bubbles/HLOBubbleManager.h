#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "callproxy/Contexts.gen.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/Event.h"
#include "platform/util/Subscription.h"
#include "platform/value/Object.h"

namespace kalvo {

class BaseHLOBubbleMediator;
class IContextFacade;
class IProduct;

// Shows the bubble of a functional-item product beside a tile or a preview in shops, lists and
// dialogs: after an optional delay, once the product's descriptor and the user's inventory counts
// are there, an enable bubble, or a status bubble for products that are clicked or boosted
// without being enabled. Only the last request counts; at most one bubble at a time, registered
// in the caller's context. Callers remove it when the pointer leaves the tile.
class HLOBubbleManager : public Object {
public:
    static constexpr std::string_view UTIL = contexts::HLOUtil;
    static constexpr std::string_view NEEDS_POOL = contexts::HLONeedsPool;
    static constexpr std::string_view INVENTORY = contexts::FunctionalItemInventory;

    explicit HLOBubbleManager(std::shared_ptr<IContextFacade> facade);
    ~HLOBubbleManager() override;

    void showBubbleIfHLO(std::shared_ptr<platform::DisplayObjectContainer> container, std::shared_ptr<IProduct> product,
                         uint32_t delay = 0, Text style = Text("auto"), bool forOthers = false);
    void removeBubble(std::shared_ptr<platform::Event> event = nullptr);
    void dispose();

    const std::shared_ptr<BaseHLOBubbleMediator>& currentMediator() const { return mediator_; }
    bool isWaiting() const { return lastContainer_ != nullptr && !mediator_; }

private:
    struct Request {
        std::shared_ptr<platform::DisplayObjectContainer> container;
        std::shared_ptr<IProduct> product;
        Text style;
        bool forOthers = false;
    };
    void show(const Request& request);
    void retryLater(Request request, const std::exception_ptr& pending);

    std::shared_ptr<IContextFacade> facade_;
    std::shared_ptr<BaseHLOBubbleMediator> mediator_;
    Subscription timer_;
    std::shared_ptr<platform::DisplayObjectContainer> lastContainer_;
    std::shared_ptr<IProduct> lastProduct_;
    Subscription landscape_;
    bool disposed_ = false;
};

}  // namespace kalvo
