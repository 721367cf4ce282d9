#pragma once

#include <memory>

#include "platform/events/Event.h"

namespace kalvo {

// A stream view asks for more entries, or for the stream settings.
class ActivityStreamEvent : public Event {
public:
    static constexpr const char* SHOW_MORE = "activityStreamShowMore";
    static constexpr const char* OPEN_ACTIVITY_SETTINGS = "openActivitySettings";

    explicit ActivityStreamEvent(Text type) : Event(std::move(type), true, true) {}
    std::shared_ptr<Event> clone() const override { return std::make_shared<ActivityStreamEvent>(type()); }
};

}  // namespace kalvo
