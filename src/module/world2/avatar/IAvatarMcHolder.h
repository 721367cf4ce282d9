#pragma once

#include "platform/display/MovieClip.h"

namespace kalvo {

// What holds the displayed animation of an avatar or pet: the movement manager keeps clips by it.
class IAvatarMcHolder {
public:
    virtual ~IAvatarMcHolder() = default;
    virtual const MovieClipPtr& mc() const = 0;
    virtual void setMc(MovieClipPtr value) = 0;
};

}  // namespace kalvo
