#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "module/world2/room/IWorld2ParentableMediator.h"
#include "platform/display/DisplayObject.h"

namespace kalvo {

namespace platform {
class UIComponent;
}

// The overlay member ("OverlayMediator") of an avatar's or a pet's context: the name, badges and
// marks above the clip, in the room's overlay layer, and the shadow below it.
class IWorld2OverlayMediator : public IWorld2ParentableMediator {
public:
    virtual void setRoomBackground(std::shared_ptr<platform::UIComponent> container) = 0;
    // The win animation of the roulette over the avatar.
    virtual void playRouletteAnimation() = 0;
};

// Plays a named room animation at a point of the room container.
class IRoomAnimationHost {
public:
    virtual ~IRoomAnimationHost() = default;
    virtual void hostRoomAnimation(const Text& id, double x, double y) = 0;
};

// The room animations the client knows, by id: each makes a fresh clip that dispatches
// "complete" when it has played. An id that is not registered shows nothing.
class RoomAnimations {
public:
    using Factory = std::function<std::shared_ptr<platform::DisplayObject>()>;

    static RoomAnimations& getInstance();
    void registerAnimation(std::string id, Factory factory) { factories_[std::move(id)] = std::move(factory); }
    // Null for an id without an animation.
    std::shared_ptr<platform::DisplayObject> create(std::string_view id) const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace kalvo
