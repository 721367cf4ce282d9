/*
 * Defines an event that carries a list of chosen entries in an array of its own, so later
 * additions to the caller's array do not reach it.
 */
#pragma once

#include <memory>
#include <string_view>

#include "platform/events/Event.h"
#include "platform/value/Object.h"

namespace kalvo {

// The friend dialog's confirmation: a copy of the entries chosen (none when none were given).
class FriendSyncEvent : public platform::Event {
public:
    static constexpr std::string_view ADD_FRIENDS_CLICK = "addFriendsClick";

    explicit FriendSyncEvent(Text type, std::shared_ptr<Array> infos = nullptr, bool bubbles = false,
                             bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable),
          socialNetworkInfos(infos ? makeArray(infos->items()) : nullptr) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // Goes through the constructor, so the clone gets a separate array too; a null list stays null
    // and an empty one stays empty.
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<FriendSyncEvent>(type(), socialNetworkInfos, bubbles(), cancelable());
    }

    std::shared_ptr<Array> socialNetworkInfos;
};

}  // namespace kalvo
