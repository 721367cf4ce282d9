#pragma once

#include <memory>

#include "platform/ui/UIComponent.h"

namespace kalvo {

class IContextFacade;
class IWorld2Room;

// A preview of a room model inside another view (a shop, a stage view). It keeps the context
// it was made for, the editable flag and the room model it is given; it draws the room's frame
// only, the room itself being left to the room view.
class SimpleRoomPreviewComponent : public platform::UIComponent {
public:
    SimpleRoomPreviewComponent(std::shared_ptr<IContextFacade> facade, bool editable);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<IContextFacade>& facade() const { return facade_; }
    bool editable() const { return editable_; }
    const std::shared_ptr<IWorld2Room>& room() const { return room_; }
    void setRoom(std::shared_ptr<IWorld2Room> room);

protected:
    void updateDisplayList(double unscaledWidth, double unscaledHeight) override;

private:
    std::shared_ptr<IContextFacade> facade_;
    bool editable_;
    std::shared_ptr<IWorld2Room> room_;
};

}  // namespace kalvo
