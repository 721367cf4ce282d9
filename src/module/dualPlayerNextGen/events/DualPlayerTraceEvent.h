/*
 * Carries one log line as an event: the text travels in a public field, and clone builds a new
 * event with the same type and text, so a copy loses neither.
 */
#pragma once

#include <memory>
#include <utility>

#include "platform/events/Event.h"

namespace kalvo::dualPlayerNextGen {

// A line that a loaded game asked to be logged.
class DualPlayerTraceEvent : public platform::Event {
public:
    static constexpr const char* TRACE = "trace";

    DualPlayerTraceEvent(Text type, Text output) : Event(std::move(type)), output(std::move(output)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    platform::EventPtr clone() const override { return std::make_shared<DualPlayerTraceEvent>(type(), output); }

    Text output;
};

}  // namespace kalvo::dualPlayerNextGen
