#pragma once

#include <cstdint>
#include <memory>

#include "platform/events/Event.h"

namespace kalvo::platform {

// Access to content was refused.
class SecurityErrorEvent : public Event {
public:
    static constexpr const char* SECURITY_ERROR = "securityError";

    explicit SecurityErrorEvent(Text type, Text text = Text(""), int errorID = 0)
        : Event(std::move(type)), text(std::move(text)), errorID(errorID) {}

    Text text;
    int errorID;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override;
    Text toString() const override;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::SecurityErrorEvent;
}  // namespace kalvo
