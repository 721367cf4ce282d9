#pragma once

#include <memory>
#include <string_view>

#include "platform/events/Event.h"

namespace kalvo {

// Sent on an avatar's context for its overlay: "action" with subType "winner" shows the winner
// sign; "emote" shows the emote that subType names.
class World2ActionEvent : public Event {
public:
    static constexpr std::string_view ACTION = "action";
    static constexpr std::string_view EMOTE = "emote";
    static constexpr std::string_view WINNER = "winner";
    static constexpr std::string_view KISS = "kiss";

    World2ActionEvent(Text type, Text subType) : Event(std::move(type)), subType(std::move(subType)) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override { return std::make_shared<World2ActionEvent>(type(), subType); }

    Text subType;
};

}  // namespace kalvo
