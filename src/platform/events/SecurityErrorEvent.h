/*
 * Specialises ErrorEvent for refused access: it inherits the constructors, adds no data, and
 * overrides classInfo and clone so a caller holding a base pointer reaches this class's versions.
 */
#pragma once

#include <memory>

#include "platform/events/ErrorEvent.h"

namespace kalvo::platform {

// Access to content was refused.
class SecurityErrorEvent : public ErrorEvent {
public:
    static constexpr const char* SECURITY_ERROR = "securityError";

    using ErrorEvent::ErrorEvent;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::SecurityErrorEvent;
}  // namespace kalvo
