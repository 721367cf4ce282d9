#pragma once

#include <limits>

#include "platform/events/Event.h"

namespace kalvo {

// What a simple appearance effect tells its host: the alpha the avatar's picture should take.
class ExternalAvatarEvent : public Event {
public:
    static constexpr const char* ALPHA = "ExternalAvatarEvent.ALPHA";

    explicit ExternalAvatarEvent(Text type) : Event(std::move(type), false, false) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // NaN until assigned.
    double alpha = std::numeric_limits<double>::quiet_NaN();

    EventPtr clone() const override;
};

}  // namespace kalvo
