/*
 * Defines an event with a text payload, used to hand a validation message to the component it
 * concerns.
 */
#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace kalvo {

// An event that carries one text.
class DataEvent : public Event {
public:
    static constexpr const char* ERROR_MESSAGE = "errorMessage";

    DataEvent(Text type, bool bubbles, bool cancelable, Text data)
        : Event(std::move(type), bubbles, cancelable), data(std::move(data)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // Overridden so that a copy keeps its dynamic type and its text, not just the base event's
    // fields.
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<DataEvent>(type(), bubbles(), cancelable(), data);
    }

    Text data;
};

}  // namespace kalvo
