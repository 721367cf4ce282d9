#pragma once

#include <memory>
#include <string_view>

#include "platform/events/EventDispatcher.h"

namespace kalvo {

class P2D;

// Something that follows an avatar on screen: windows and bubbles placed near a user's or a
// pet's avatar take either kind of bundle through this.
class IAvatarPositionDispatcher : public EventDispatcher {
public:
    static constexpr std::string_view AVATAR_SCREEN_POSITION_CHANGED = "avatarScreenPositionChanged";

    // The avatar's position on screen in the current room; null while it is in no room.
    // Observers re-read it on "avatarScreenPositionChanged" and copy the point before use.
    virtual const std::shared_ptr<P2D>& avatarScreenPosition() const = 0;
};

}  // namespace kalvo
