#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "callproxy/Contexts.gen.h"
#include "framework/bubbles/IHLOStatusBubbleHost.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class CallProxy;
class HLOStatusBubble;
class IProduct;
class ISimpleBubble;
namespace platform {
class Event;
}  // namespace platform

// The base of the functional-item bubbles: it makes the bubble content, an HLOStatusBubble, shows
// it as a simple bubble of "com.kalvo::BubbleManager" beside its owner while it is registered, and
// on mobile screens relays a tap on the bubble to the owner and closes the item manager's bubble
// at a tap elsewhere.
class BaseHLOBubbleMediator : public Mediator, public IHLOStatusBubbleHost {
public:
    static constexpr std::string_view BUBBLE_MANAGER = contexts::BubbleManager;
    static constexpr std::string_view HLO_MANAGER = contexts::HLOManager;

    BaseHLOBubbleMediator(std::shared_ptr<platform::DisplayObjectContainer> view, Text sku, Text objectKey,
                          uint32_t counter, Text clickNowText, Text bubbleStyle = Text("auto"), bool isOthers = false);
    ~BaseHLOBubbleMediator() override;

    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }
    void initialize() override;
    void dispose() override;

    const std::shared_ptr<platform::DisplayObjectContainer>& view() const { return view_; }
    const Text& sku() const { return sku_; }
    const Text& objectKey() const { return objectKey_; }
    uint32_t counter() const { return counter_; }
    const Text& clickNowText() const { return clickNowText_; }
    bool isOthers() const { return isOthers_; }
    const Text& bubbleStyle() const { return bubbleStyle_; }
    const std::shared_ptr<HLOStatusBubble>& content() const { return content_; }
    const std::shared_ptr<ISimpleBubble>& bubble() const { return bubble_; }
    bool registered() const { return registered_; }

    // The text of key "hloClickNow" of bundle "world", or none for a preview.
    static Text clickNowFor(bool preview);

    // What the status bubble asks of the client.
    std::optional<IProductCacheController::Stub> products() const override;
    std::optional<IHLOUtil::Stub> hloUtil() const override;
    std::optional<IConverterUtil::Stub> converter() const override;

protected:
    // The product's text attribute with "{0}" left out; empty when the product lacks it.
    static Text headlineOf(const std::shared_ptr<IProduct>& product, std::string_view attribute);
    static std::shared_ptr<CallProxy> productCache();
    // A callable that runs `step` again while this bubble is registered: for data that still loads.
    template <class T>
    auto refill(void (T::*step)()) const {
        return platform::weaklyGuarded(
            weakSelf<T>(), [](T& bubble) { return bubble.registered(); }, step);
    }

private:
    void listenOnStage();
    void stageTapped(platform::Event& event);

    std::shared_ptr<platform::DisplayObjectContainer> view_;
    Text sku_;
    Text objectKey_;
    uint32_t counter_ = 0;
    Text clickNowText_;
    Text bubbleStyle_;
    bool isOthers_ = false;
    std::shared_ptr<HLOStatusBubble> content_;
    std::shared_ptr<ISimpleBubble> bubble_;
    std::shared_ptr<CallProxy> bubbleManager_;
    bool registered_ = false;
    Subscription stageTimer_;
    Subscription stageClick_;
    Subscription stageDown_;
};

}  // namespace kalvo
