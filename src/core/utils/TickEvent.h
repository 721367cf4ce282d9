/*
 * Carries a tick state to its listeners, with the event type telling what happened. The state is
 * shared and not a snapshot, so a listener that reads it later sees the count of that later
 * moment.
 */
#pragma once

#include <memory>
#include <string_view>

#include "core/utils/ITickState.h"
#include "platform/events/Event.h"

namespace kalvo {

// What a tick state reports: its count moved, reached its target, or ended.
class TickEvent : public Event {
public:
    static constexpr std::string_view TICK = "TickEvent.TICK";
    static constexpr std::string_view DONE = "TickEvent.DONE";
    static constexpr std::string_view UNREGISTERED = "TickEvent.UNREGISTERED";

    TickEvent(Text type, std::shared_ptr<ITickState> state, bool bubbles = false, bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), state_(std::move(state)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ITickState>& state() const { return state_; }
    // The clone refers to the same tick state, so both events show the same count.
    EventPtr clone() const override { return std::make_shared<TickEvent>(type(), state_, bubbles(), cancelable()); }

private:
    std::shared_ptr<ITickState> state_;
};

}  // namespace kalvo
