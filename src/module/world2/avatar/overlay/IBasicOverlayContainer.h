#pragma once

#include "platform/value/Text.h"
#include "platform/value/Value.h"

namespace kalvo {

// A box shown above an avatar or pet.
class IBasicOverlayContainer {
public:
    virtual ~IBasicOverlayContainer() = default;
    // The box's text.
    virtual void setText(const Text& text) = 0;
    // The box's picture: a URL, an embedded picture class or instance, or a loader.
    virtual void setImageSource(const Value& source) = 0;
    // Releases the box's listeners and references; taking the box off the display is the owner's.
    virtual void dispose() = 0;
};

}  // namespace kalvo
