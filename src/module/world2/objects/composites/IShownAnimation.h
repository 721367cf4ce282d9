#pragma once

#include "platform/value/Text.h"

namespace kalvo {

// What an avatar's clip tells of the animation it shows: a bed lays its sitter down only while
// the clip shows the "lie" animation.
class IShownAnimation {
public:
    virtual ~IShownAnimation() = default;
    virtual Text animationFile() const = 0;
};

}  // namespace kalvo
