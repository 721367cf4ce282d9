#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace kalvo::platform {

// Text typed by the user; preventing its default keeps it out of an input field.
class TextEvent : public Event {
public:
    static constexpr const char* TEXT_INPUT = "textInput";
    static constexpr const char* LINK = "link";

    TextEvent(Text type, Text text) : Event(std::move(type), true, true), text(std::move(text)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text text;

    std::shared_ptr<Event> clone() const override { return std::make_shared<TextEvent>(type(), text); }
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::TextEvent;
}  // namespace kalvo
