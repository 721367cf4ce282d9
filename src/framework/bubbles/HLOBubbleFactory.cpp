/*
 * Builds a new mediator on each call and hands it out through its base type, keeping no reference
 * to it. Making one shows nothing yet; the bubble appears only once the mediator is initialised.
 * The for-others argument is not passed, so it keeps its default here, whereas HLOBubbleManager
 * sets it explicitly.
 */
#include "framework/bubbles/HLOBubbleFactory.h"

#include "framework/bubbles/HLOEnableBubbleMediator.h"
#include "framework/bubbles/HLOStatusBubbleMediator.h"

namespace kalvo {

std::shared_ptr<BaseHLOBubbleMediator> HLOBubbleFactory::enableBubble(
    std::shared_ptr<platform::DisplayObjectContainer> view, Text sku, Text objectKey, uint32_t counter,
    std::shared_ptr<HLObjectDescriptor> descriptor, bool preview, Text bubbleStyle) {
    return std::make_shared<HLOEnableBubbleMediator>(std::move(view), std::move(sku), std::move(objectKey), counter,
                                                     std::move(descriptor), preview, std::move(bubbleStyle));
}

std::shared_ptr<BaseHLOBubbleMediator> HLOBubbleFactory::statusBubble(
    std::shared_ptr<platform::DisplayObjectContainer> view, Text sku, Text objectKey, uint32_t counter,
    std::shared_ptr<HLObjectExtendedStatus> status, bool preview, Text bubbleStyle) {
    return std::make_shared<HLOStatusBubbleMediator>(std::move(view), std::move(sku), std::move(objectKey), counter,
                                                     std::move(status), preview, std::move(bubbleStyle));
}

}  // namespace kalvo
