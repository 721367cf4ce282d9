#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace kalvo::platform {

// A failure reported as an event: text says why; errorID is a numeric code where the failure
// has one (the messaging layer's), 0 otherwise.
class ErrorEvent : public Event {
public:
    explicit ErrorEvent(Text type, Text text = Text(""), int errorID = 0)
        : Event(std::move(type)), text(std::move(text)), errorID(errorID) {}

    Text text;
    int errorID;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override;
    // "[IOErrorEvent type="ioError" text="..."]", named after the event's own class.
    Text toString() const override;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::ErrorEvent;
}  // namespace kalvo
