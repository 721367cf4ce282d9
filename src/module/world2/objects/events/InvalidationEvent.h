#pragma once

#include <memory>
#include <string_view>

#include "platform/events/Event.h"

namespace kalvo {

class World2ObjectContainer;

// Announced on a room's context when an item leaves its place to be dragged ("remove") and when
// it is put down again ("add"), so that what draws or sorts the room can hold the item aside
// meanwhile.
class InvalidationEvent : public Event {
public:
    static constexpr std::string_view INVALIDATION = "invalidation";
    static constexpr std::string_view ADD = "add";
    static constexpr std::string_view REMOVE = "remove";

    InvalidationEvent(Text kind, std::shared_ptr<World2ObjectContainer> container)
        : Event(Text(INVALIDATION)), kind(std::move(kind)), container(std::move(container)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override { return std::make_shared<InvalidationEvent>(kind, container); }

    Text kind;
    std::shared_ptr<World2ObjectContainer> container;
};

}  // namespace kalvo
