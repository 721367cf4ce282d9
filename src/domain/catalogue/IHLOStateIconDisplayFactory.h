#pragma once

#include <memory>

#include "platform/display/DisplayObject.h"

namespace kalvo {

// A state icon of an interactive object that makes its own display.
class IHLOStateIconDisplayFactory {
public:
    virtual ~IHLOStateIconDisplayFactory() = default;
    // A new display object showing the icon, each time it is called.
    virtual std::shared_ptr<platform::DisplayObject> createDisplay() = 0;
};

}  // namespace kalvo
