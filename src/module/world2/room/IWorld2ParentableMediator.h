#pragma once

#include <memory>

namespace kalvo {

namespace platform {
class UIComponent;
}

// What the per-room controller needs of the view member "Mediator" of a room context: the
// container the room view goes into, and the switch that lets the view take input.
class IWorld2ParentableMediator {
public:
    virtual ~IWorld2ParentableMediator() = default;
    virtual void setContainer(std::shared_ptr<platform::UIComponent> container) = 0;
    virtual void enable() = 0;
    virtual void disable() = 0;
};

}  // namespace kalvo
