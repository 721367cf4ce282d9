#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/geom/Rectangle.h"

namespace kalvo {

namespace platform {
class UIComponent;
}
class ToolbarItem;

// The screen's toolbar as its users see it; the toolbar component of the GUI shell answers it.
class IToolBar {
public:
    virtual ~IToolBar() = default;

    // The bounds of the own stage view's entry in the space of the given object.
    virtual platform::Rectangle getStageViewBounds(const platform::DisplayObject& space) = 0;
    // The entry that opens the own stage view (slot USER_ROOM).
    virtual std::shared_ptr<ToolbarItem> getStageViewToolbarIcon() = 0;
    virtual std::shared_ptr<platform::DisplayObjectContainer> getFullscreenToolbarIcon() = 0;
    // The promotion button; null when there is none.
    virtual std::shared_ptr<platform::UIComponent> getPromotionIcon() = 0;
    // The bounds of the shopping-cart entry in the space of the given object.
    virtual platform::Rectangle getShoppingCartBounds(const platform::DisplayObject& space) = 0;
    virtual bool isHighQuality() const = 0;
    virtual void setIsHighQuality(bool v) = 0;
    virtual void updateFullscreenAvailable(bool available) = 0;
    // The bounds of the chat docked at the bar's left end, in the space of the given object; empty
    // without one. What stands at the lower left keeps clear of it.
    virtual platform::Rectangle getDockedChatBounds(const platform::DisplayObject& space) {
        (void)space;
        return {};
    }
};

}  // namespace kalvo
