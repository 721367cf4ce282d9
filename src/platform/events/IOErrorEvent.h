#pragma once

#include <memory>

#include "platform/events/ErrorEvent.h"

namespace kalvo::platform {

// A download or a decode failed.
class IOErrorEvent : public ErrorEvent {
public:
    static constexpr const char* IO_ERROR = "ioError";

    using ErrorEvent::ErrorEvent;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::IOErrorEvent;
}  // namespace kalvo
