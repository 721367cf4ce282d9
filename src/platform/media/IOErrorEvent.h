/*
 * Carries the message and number of a failed operation to listeners as an event.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "platform/events/Event.h"

namespace kalvo::platform {

// A download or a decode failed; text says why.
class IOErrorEvent : public Event {
public:
    static constexpr const char* IO_ERROR = "ioError";

    // The parameters share the members' names: in the initialiser list the outer name is the
    // member and the one in brackets the parameter.
    explicit IOErrorEvent(Text type, Text text = Text(""), int errorID = 0)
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
using platform::IOErrorEvent;
}  // namespace kalvo
