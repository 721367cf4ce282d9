/*
 * Names the wheel's five signals by type string. The event carries nothing but its type, so
 * clone() has only that to copy, and a listener that needs the prize or the spins left must get
 * them elsewhere.
 */
#pragma once

#include <utility>

#include "platform/events/Event.h"

namespace kalvo {

// What the wheel panel tells its mediator.
class WheelOfFortuneEvent : public platform::Event {
public:
    static constexpr const char* START_WHEEL = "startWheel";
    static constexpr const char* STOP_WHEEL = "stopWheel";
    static constexpr const char* BUY_CLICKED = "buyClicked";
    static constexpr const char* RESTART_GAME_CLICKED = "restartGameClicked";
    static constexpr const char* CLOSE_CLICKED = "closeClicked";

    explicit WheelOfFortuneEvent(Text type) : Event(std::move(type)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    EventPtr clone() const override { return std::make_shared<WheelOfFortuneEvent>(type()); }
};

}  // namespace kalvo
