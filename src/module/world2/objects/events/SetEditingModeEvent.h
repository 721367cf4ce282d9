#pragma once

#include <memory>
#include <string_view>

#include "platform/events/Event.h"

namespace kalvo {

// The item menu's change of mode: one of the menu's mode names, or none (null) to end the mode.
class SetEditingModeEvent : public Event {
public:
    static constexpr std::string_view SET_EDITING_MODE = "setEditingMode";

    explicit SetEditingModeEvent(Text mode) : Event(Text(SET_EDITING_MODE)), mode(std::move(mode)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override { return std::make_shared<SetEditingModeEvent>(mode); }

    Text mode;
};

}  // namespace kalvo
