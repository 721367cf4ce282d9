#pragma once

namespace kalvo {

// What the path mediator asks of its room model (the room context's member "Model") beyond the
// room's fields, of which it reads the walkable area and the placed containers.
class IWorld2PathRoom {
public:
    virtual ~IWorld2PathRoom() = default;
    // A room shown in place of another starts with its editing display drawn.
    virtual bool isReplacing() const = 0;
};

}  // namespace kalvo
