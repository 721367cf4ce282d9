#pragma once

#include "platform/ui/UIComponent.h"

namespace kalvo {

// A layer for bubbles and other overlays that follow controls inside a container; overlays
// look for the nearest one among their owner's display parents.
class IBubbleContainer {
public:
    virtual ~IBubbleContainer() = default;
    // Adds the component as the layer's topmost child.
    virtual void addBubble(const UIComponentPtr& component) = 0;
    // Removes it when it is a child of the layer; otherwise nothing happens.
    virtual void removeBubble(const UIComponentPtr& component) = 0;
    virtual bool containerIsVisible() const = 0;
};

}  // namespace kalvo
