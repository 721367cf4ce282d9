#pragma once

#include <cstdint>
#include <memory>

#include "platform/events/Event.h"

namespace kalvo::platform {

// The HTTP status of a download's answer; 0 when no answer came.
class HTTPStatusEvent : public Event {
public:
    static constexpr const char* HTTP_STATUS = "httpStatus";

    HTTPStatusEvent(Text type, int status) : Event(std::move(type)), status(status) {}

    int status;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override;
    Text toString() const override;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::HTTPStatusEvent;
}  // namespace kalvo
