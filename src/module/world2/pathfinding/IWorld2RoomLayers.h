#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"

namespace kalvo {

// The layers of the room view that the path mediator fills: validation (directly above the room
// background; holds the click validator) and avatarBackground (above the shadows, below the
// depth-sorted content; holds the path finder's overlay). Neither has an offset or a scale, so
// their coordinates are room pixels. The room view is the view component of the room context's
// member "Mediator".
class IWorld2RoomLayers {
public:
    virtual ~IWorld2RoomLayers() = default;
    virtual std::shared_ptr<platform::DisplayObjectContainer> validation() const = 0;
    virtual std::shared_ptr<platform::DisplayObjectContainer> avatarBackground() const = 0;
};

}  // namespace kalvo
