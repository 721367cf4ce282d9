#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/ui/UIComponent.h"

namespace kalvo {

// A bubble beside its owner whose style the bubble manager chooses from where the owner lies
// on the screen. Every such bubble is a UI component; styleName, setStyleName and setStyle are
// that component's.
class ISimpleBubble {
public:
    virtual ~ISimpleBubble() = default;
    virtual UIComponent& bubbleComponent() = 0;
    virtual bool centerOnStage() const = 0;
    virtual void setCenterOnStage(bool v) = 0;
    virtual DisplayObjectContainerPtr bubbleOwner() const = 0;
    // The style name the caller asked for ("auto", say), fixed when the bubble is made.
    virtual const Text& originalStyleName() const = 0;
    // Whether the installed application's pop-up manager magnifies it like the other bubbles.
    virtual bool scalesOnMobile() const { return true; }
};

}  // namespace kalvo
