/*
 * Keeps the room model it is given and draws a one-pixel frame over its own area whenever the
 * display list is validated; without a room the area stays blank.
 */
#include "module/world2/room/view/SimpleRoomPreviewComponent.h"

#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

SimpleRoomPreviewComponent::SimpleRoomPreviewComponent(std::shared_ptr<IContextFacade> facade, bool editable)
    : facade_(std::move(facade)), editable_(editable) {
    setPercentWidth(100);
    setPercentHeight(100);
}

void SimpleRoomPreviewComponent::setRoom(std::shared_ptr<IWorld2Room> room) {
    room_ = std::move(room);
    // Redrawing is only requested here; updateDisplayList clears the old frame, so passing null
    // removes it.
    invalidateDisplayList();
}

void SimpleRoomPreviewComponent::updateDisplayList(double unscaledWidth, double unscaledHeight) {
    UIComponent::updateDisplayList(unscaledWidth, unscaledHeight);
    auto& g = graphics();
    g.clear();
    if (!room_ || unscaledWidth <= 0 || unscaledHeight <= 0) return;
    g.lineStyle(1, 0x557799);
    // One less than the area, so a width of 100 puts the right edge at x 99, still inside.
    g.drawRect(0, 0, unscaledWidth - 1, unscaledHeight - 1);
}

}  // namespace kalvo
