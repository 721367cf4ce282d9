#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace kalvo::platform {

// What a counting timer sends: "timer" at each tick, "timerComplete" after the last one.
class TimerEvent : public Event {
public:
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";

    explicit TimerEvent(Text type) : Event(std::move(type)) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override { return std::make_shared<TimerEvent>(type()); }
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::TimerEvent;
}  // namespace kalvo
