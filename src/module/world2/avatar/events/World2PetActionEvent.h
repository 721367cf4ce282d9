#pragma once

#include <memory>
#include <string_view>

#include "platform/events/Event.h"

namespace kalvo {

// A trick the user asks of a pet from its info panel: DO_ACTION with the trick as subType
// ("SIT", "SLEEP", "BEG", "DANCE", "EAT", "JUMP", "PLAYDEAD").
class World2PetActionEvent : public Event {
public:
    static constexpr std::string_view DO_ACTION = "doAction";

    World2PetActionEvent(Text type, Text subType, bool bubbles = false)
        : Event(std::move(type), bubbles), subType(std::move(subType)) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<World2PetActionEvent>(type(), subType, bubbles());
    }

    Text subType;
};

}  // namespace kalvo
