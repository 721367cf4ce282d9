/*
 * Places a pop-up over its owner or to its left, in the coordinates of the owner's system manager.
 * A change of an offset style invalidates the display list, and the base class then schedules
 * placeBubble().
 */
#include "module/guimanager/view/MoveablePopUp.h"

#include "platform/ui/managers/SystemManager.h"

namespace kalvo {

MoveablePopUp::MoveablePopUp(const std::shared_ptr<BubbleManager>& manager, bool onlyVisibleContainer, Text position)
    : MovingWithParentsCanvas(manager, onlyVisibleContainer), position_(std::move(position)) {}

void MoveablePopUp::styleChanged(const Text& name) {
    MovingWithParentsCanvas::styleChanged(name);
    // A null name does not say which style changed, so it is treated as possibly an offset.
    if (name.isNull() || name.view() == "offsetX" || name.view() == "offsetY") invalidateDisplayList();
}

void MoveablePopUp::placeBubble() {
    auto owner = bubbleOwner();
    if (!owner || !dynamic_cast<UIComponent*>(owner.get())) return;
    const platform::Rectangle r = owner->getBounds(platform::SystemManager::of(*owner));
    const double w = width() * scaleX(), h = height() * scaleY();
    const double offsetX = getStyleNumber("offsetX", 0), offsetY = getStyleNumber("offsetY", 0);
    double x = 0, y = 0;
    if (position_.view() == "above") {
        // An owner at x 100 and 80 wide with a pop-up 40 wide gives 100 + 40 - 20 = 120.
        x = r.x + r.width / 2 - w / 2;
        y = r.y - h;
        if (offsetY) y += offsetY;
    } else if (position_.view() == "topLeft") {
        x = r.x - w;
        y = r.y;
        if (offsetY) y += offsetY;
        if (offsetX) x += offsetX;
    } else {
        return;
    }
    UIComponent::move(x, y);
}

}  // namespace kalvo
