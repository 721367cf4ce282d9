#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/value/Value.h"

namespace kalvo {

class BaseHLOBubbleMediator;
class HLObjectDescriptor;
class HLObjectExtendedStatus;

// Makes the two bubbles the room shows over a functional item when it is clicked, so that the room
// names neither bubble's class: the bubble of an item still to enable (what it needs and gives) and
// the status bubble of an item on the floor, running or full. The caller registers the bubble in
// its context.
class HLOBubbleFactory {
public:
    static std::shared_ptr<BaseHLOBubbleMediator> enableBubble(std::shared_ptr<platform::DisplayObjectContainer> view,
                                                               Text sku, Text objectKey, uint32_t counter,
                                                               std::shared_ptr<HLObjectDescriptor> descriptor,
                                                               bool preview = false, Text bubbleStyle = Text("auto"));
    static std::shared_ptr<BaseHLOBubbleMediator> statusBubble(std::shared_ptr<platform::DisplayObjectContainer> view,
                                                               Text sku, Text objectKey, uint32_t counter,
                                                               std::shared_ptr<HLObjectExtendedStatus> status,
                                                               bool preview = false, Text bubbleStyle = Text("auto"));
};

}  // namespace kalvo
