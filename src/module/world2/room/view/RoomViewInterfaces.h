#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/DisplayObject.h"

namespace kalvo {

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
